#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/core/Value.h"
#include "game/screens/component/room/RoomScreenContext.h"
#include "platform/app/Timer.h"
#include "platform/display/DisplayObject.h"
#include "platform/ui/Control.h"

namespace framework {
struct BusEvent;
}  // namespace framework

namespace platform {
class Image;
class Label;
class Sprite;
class TouchEvent;
}  // namespace platform

namespace game {

struct GameOverData;
struct GameStartData;
struct LoginSuccData;
struct OperationResultData;
struct OperationTurnToData;
struct RequestLoginData;
struct ShowHandCardData;
struct TableIdData;
struct TablePublicCard;
struct UserOutKData;
struct UserPlayGameData;
struct UserRankingData;
struct UserSitDownData;
struct UserStandUpData;

class CalculatorPanel;
class CardsShownGate;
class ChatBubble;
class ChatButtonGroup;
class DealerButtonGroup;
class DiscountLabel;
class DynamicHitAreaButton;
class GameBackground;
class HeaderSmallButton;
class KnockoutResult;
class KnockoutTip;
class LabelLoading;
class PokerTable;
class SignalLabel;
class SuperLotto;
class SuperLottoIcon;
class TimeLabel;
class TreasureBox;

// The "gameRoom" screen: the table. Created once by the game root and kept for the whole run. It owns the
// table's display tree, hands each room manager a layer at a fixed depth, shows a loading overlay whenever
// no table login is active, and conducts the table visit: entering, leaving and switching tables.
class GameRoomScreen : public platform::Control, public RoomScreenContext {
  public:
    static constexpr const char* INVALIDATION_FLAG_MATCH_STATUS = "INVALIDATION_FLAG_KNOCKTOUT";
    // Milliseconds.
    static constexpr double LEAVE_TIMEOUT_MS = 5000;
    static constexpr double MOVE_BACK_DELAY_MS = 250;
    static constexpr double AUTO_SIT_DOWN_DELAY_MS = 100;
    static constexpr double DEALER_BUBBLE_MS = 4000;
    static constexpr double DEAL_PERIOD_MS = 100;
    static constexpr int MAX_HIGH_LEVEL_OFFERS = 3;
    // Milliseconds of a hand's steps.
    static constexpr double GATHER_POTS_DELAY_MS = 700;
    static constexpr double VIBRATE_MS = 500;
    static constexpr double SPLIT_DELAY_MS = 1700;
    static constexpr double RUN_OUT_FIRST_MS = 1500;
    static constexpr double RUN_OUT_AFTER_FLOP_MS = 2000;
    static constexpr double RUN_OUT_AFTER_TURN_MS = 2500;
    static constexpr double RUN_OUT_AFTER_RIVER_MS = 1500;
    static constexpr double RUN_OUT_SPLIT_MS = 500;
    static constexpr double REFRESH_PER_POT_MS = 2000;
    static constexpr double REFRESH_BASE_MS = 2000;
    static constexpr double HIGH_LEVEL_OFFER_MS = 3000;

    GameRoomScreen();
    ~GameRoomScreen() override;

    // What the table's managers and views use of the screen (RoomScreenContext).
    platform::DisplayObjectContainer& layers() override { return *this; }
    platform::DisplayObject* gameBackground() const override;
    double getTotalChipsInTable() const override;
    bool handledGameOver() const override;
    bool selfTrueWin() const override;
    void invalidSelfTrueWin() override;
    const std::array<int, 2>& handCardArr() const override { return _handCardArr; }
    void setStandUpButton(bool visible) override;
    // On another screen runs `enterRoom` at once.
    void switchRoom(std::function<void()> enterRoom) override;
    void returnToHall() override;
    void playAgain() override;

    // Switches to a table the server chooses; `enterFrom` (when not negative) becomes the visit's origin.
    void playNow(int enterFrom = -1);
    // Ends a departure that the table server did not close: back to the origin at once.
    void leaveRoomTimeout();
    // A login record is held and its table is a match.
    bool isMatch() const;
    // The table id the room information names: the requested table, or a match's own table.
    int shownTableId() const;
    // The higher-table offer, 3000 ms after each hand's end.
    void checkToHighLevelTable();

    // What the screen shows (views of other parts and tests read these).
    LabelLoading* labelLoading() const { return labelLoading_.get(); }
    bool labelLoadingShown() const;
    DynamicHitAreaButton* returnButton() const;
    DynamicHitAreaButton* standUpButton() const;
    DynamicHitAreaButton* switchButton() const;
    DynamicHitAreaButton* addCashButton() const;
    DynamicHitAreaButton* calculatorButton() const;
    CalculatorPanel* calculatorPanel() const { return calculatorPanel_.get(); }
    platform::Sprite* addCashHolder() const { return addCashHolder_.get(); }
    platform::Sprite* tableGroup() const { return tableGroup_.get(); }
    platform::Sprite* lowerRightAct() const { return lowerRightAct_.get(); }
    SuperLottoIcon* superLottoIcon() const { return superLottoIcon_.get(); }
    SuperLotto* superLottoPopUp() const { return superLotto_.get(); }
    platform::Image* dealerImage() const { return dealer_.get(); }
    platform::Label* roomInfoLabel() const { return roomInfoLabel_.get(); }
    KnockoutTip* knockoutTip() const { return knockoutTip_.get(); }
    ChatBubble* dealerBubble() const { return dealerBubble_.get(); }
    ChatButtonGroup* chatButtonGroup() const { return chatButtonGroup_.get(); }
    // The dealer menu, once the first tap on the dealer made it.
    DealerButtonGroup* dealerButtonGroup() const { return dealerButtonGroup_.get(); }
    const std::shared_ptr<LoginSuccData>& loginSuccData() const { return _loginSuccData; }
    std::uint32_t currentRoundCount() const { return _currentRoundCount; }
    std::uint32_t tempRoundCount() const { return _tempRoundCount; }
    // The hand as the screen follows it (tests and views that look at it).
    const std::array<int, 5>& publicCardArr() const { return _publicCardArr; }
    const std::array<int, 5>& publicCardIndexArr() const { return _publicCardIndexArr; }
    bool allAllIn() const { return _allAllIn; }
    bool selfAllIn() const { return _selfAllIn; }
    int lastRaiseSeatId() const { return _lastRaiseSeatId; }
    bool gameRefreshed() const { return _gameRefresh; }
    bool canShowSelfHandCard() const { return _canShowSelfHandCard; }
    std::int32_t handsPlayed() const { return _userPlayGameCounts; }
    std::int32_t handsWon() const { return _userPlayGameWinCounts; }
    bool isMatchStart() const { return _isMatchStart; }
    double newSmallBlind() const { return _newSmallBlind; }
    int userRanking() const { return _userRanking; }
    KnockoutResult* knockoutResult() const { return knockoutResult_.get(); }

    // Forgets what was offered and shown once a run (test harness only).
    static void resetRunState();

  protected:
    void initialize() override;
    void draw() override;

  private:
    // Building, in this order (initialize).
    void buildBackground();
    void buildTableGroup();
    void buildRoomInfoLabel();
    void buildHeader();
    void registerNewerTips();
    void loadDealerPhrases();
    void buildSignalAndClock();
    void buildCalculator();
    void buildKnockoutTip();
    void addTableAndManagerLayers();
    void buildLowerRightSlot();
    void buildChatButtons();
    void buildLoadingOverlay();
    void placePublicCardsAndTable();
    void watchTableVisit();

    // Stage phases.
    void addToStageHandler();
    void removeFromStageHandler();
    void hookStageListeners();
    void unhookStageListeners();
    void showOperationButton();
    void hideOperationButton();
    void slideTo(platform::DisplayObject& object, double y);

    // Table login and room information.
    // Also with nullptr: the request was cleared.
    void onRequestLoginData(const std::shared_ptr<RequestLoginData>& record);
    void roomLoginSuccHandler(const std::shared_ptr<LoginSuccData>& record);
    void resetRoomInfo();
    void checkRoomRule();
    void setLowerRightAct();
    void bindWatchData();
    void releaseWatchData();
    void bindHandWatchData(const void* owner);
    void setUpActionBar(const LoginSuccData& record);
    void placeLoginPlayers(const LoginSuccData& record);
    void offerSeating(const LoginSuccData& record);
    void autoSitDown();
    void redrawMatchStatus();

    // Refresh between hands and clean-up on leaving.
    void resetHandState();
    void refreshGameRoom();
    void cleanUpGameRoom();

    // Playing a hand (GameRoomScreenHand.cpp).
    void gameStart(const std::shared_ptr<GameStartData>& record);
    void dealHandCard();
    void dealTick();
    void userSitDown(const UserSitDownData& record);
    void sitDownFail(int code);
    void userStandUp(const UserStandUpData& record);
    void operationTurnTo(const OperationTurnToData& record);
    // What a turn asks of the action bar, once the cards it is about show: the own-turn case (with the
    // automatic action) or the case of another player's turn.
    void applyTurnToActionBar(bool ownTurn, int ownCase);
    // Something lies over the table: a popup, a dialog or a chat panel.
    bool tableCovered() const;
    void operationResult(const OperationResultData& record);
    void publicCards(int street, const TablePublicCard& record);
    void prizePoolInfo(const framework::List& pots);
    void lottoBuySucceed(const framework::Value& record);
    void sendChipFail(int code);
    // Evaluates the player's hand with the first `boardCards` public cards and names it on the seat ring.
    int showHandClass(int boardCards);
    void calculatePoker(int boardCards);

    // The hand's end (GameRoomScreenHandEnd.cpp).
    void allIn(const framework::Value& flag);
    void gameOver(const std::shared_ptr<GameOverData>& record);
    void allInTimerHandler();
    void startRunOutTimer(double ms);
    void scheduleSplitAndRefresh(double splitMs);
    void gatherPrizePoolComplete();
    void userShowHandCard(const ShowHandCardData& record);

    // Knockout games (GameRoomScreenKnockout.cpp).
    void blindChange(const framework::Value& smallBlind);
    void blindStep(const framework::Value& record);
    void matchRanking(const UserRankingData& record);
    void isMatchStartK(const framework::Value& flag);
    void isMatchEndK(const framework::Value& flag);
    void isMatchClose(const framework::Value& flag);
    void tableIdK(const TableIdData& record);
    void userOutK(const std::shared_ptr<UserOutKData>& record);
    void releaseBlindStep();
    void resetKnockoutState();

    // Leaving and switching.
    void returnButtonTriggeredHandler();
    void returnFlow();
    void confirmReturn(const std::string& result);
    void onLeaveSocketClose();
    void dispatchLeaveRoomScreen();
    void passiveLeaveRoom(const framework::BusEvent& event);
    void onRoomSocketClose(const framework::BusEvent& event);
    void onSwitchSocketClose();
    void onSwitchTimeout();
    void playNowEnterRoom();
    void playAgainEnterRoom();
    // Arms `timer` to call `fn` once after `ms` (nothing without a running application).
    void after(platform::Timer& timer, double ms, std::function<void()> fn);

    // Header and dealer.
    void standUpButtonTriggeredHandler();
    void switchButtonTriggeredHandler();
    void addCashButtonTriggeredHandler();
    void onDealerTouch(platform::TouchEvent& event);
    void onStageTouch(platform::TouchEvent& event);
    void onDealerMenuAdded();
    void onConfirmDealerInfo(const framework::BusEvent& event);
    void onShowDealerAction(const framework::BusEvent& event);
    void placeDealer(int dealerId);
    void onBackKey();
    // Closes what lies over the table, the top-most first: a popup, the dealer menu, the chat or
    // expression panel, the hand-odds panel, the lotto panel, the raise panel. False when none was open.
    bool closeTopmost();

    void openDialog(const std::string& messageKey, const std::string& confirmKey,
                    const std::string& cancelKey, std::function<void(const std::string&)> callback,
                    bool cancelSP = false, const framework::List& args = {});

    // Controls.
    std::shared_ptr<GameBackground> gameBackground_;
    std::shared_ptr<platform::Sprite> tableGroup_;
    std::shared_ptr<platform::Image> tableShadow_;
    std::shared_ptr<PokerTable> pokerTable_;
    std::shared_ptr<platform::Image> dealer_;
    std::shared_ptr<platform::Label> roomInfoLabel_;
    std::shared_ptr<platform::Label> newerTipLabel_;
    std::shared_ptr<HeaderSmallButton> returnButton_;
    std::shared_ptr<HeaderSmallButton> standUpButton_;
    std::shared_ptr<HeaderSmallButton> switchButton_;
    std::shared_ptr<platform::Sprite> addCashHolder_;
    std::shared_ptr<DynamicHitAreaButton> addCashButton_;
    std::shared_ptr<DiscountLabel> discountLabel_;
    std::shared_ptr<SignalLabel> signalLabel_;
    std::shared_ptr<TimeLabel> timeLabel_;
    std::shared_ptr<DynamicHitAreaButton> calculatorButton_;
    std::shared_ptr<CalculatorPanel> calculatorPanel_;
    std::shared_ptr<KnockoutTip> knockoutTip_;
    std::shared_ptr<KnockoutResult> knockoutResult_;
    std::shared_ptr<platform::Sprite> lowerRightAct_;
    std::shared_ptr<TreasureBox> treasureBox_;
    std::shared_ptr<SuperLottoIcon> superLottoIcon_;
    std::shared_ptr<SuperLotto> superLotto_;
    std::shared_ptr<ChatButtonGroup> chatButtonGroup_;
    std::shared_ptr<LabelLoading> labelLoading_;
    std::shared_ptr<DealerButtonGroup> dealerButtonGroup_;
    std::shared_ptr<ChatBubble> dealerBubble_;
    std::vector<std::string> dealerPhrases_;

    // Table records.
    std::shared_ptr<RequestLoginData> _requestLoginData;
    std::shared_ptr<LoginSuccData> _loginSuccData;
    std::shared_ptr<GameOverData> _gameOverData;
    std::shared_ptr<UserPlayGameData> _userPlayGameData;

    // Hand state; the table refresh puts the marked ones (R) back.
    std::shared_ptr<GameStartData> _gameStartData;
    std::array<int, 2> _handCardArr{};         // R
    std::array<int, 5> _publicCardArr{};       // R
    std::array<int, 5> _publicCardIndexArr{};  // R
    int _currentDealPublicCard = -1;           // R
    bool _allAllIn = false;                    // R
    bool _selfAllIn = false;                   // R
    int _lastRaiseSeatId = -1;                 // R
    int _smallBlindUserSeatId = -1;
    bool _canShowSelfHandCard = false;  // R
    std::uint32_t _currentRoundCount = 0;
    std::uint32_t _tempRoundCount = 0;
    bool _gameRefresh = false;
    double _totalPrizePoolChips = 0;  // R
    double _totalBetChips = 0;        // R
    double _totalWinChips = 0;        // R
    int _totalHandCard = 0;
    int _currentDealSeatId = -1;
    int _tempSeatArrIndex = 0;
    platform::Timer dealTimer_;
    std::unique_ptr<CardsShownGate> turnGate_;
    platform::Timer allInTimer_;
    platform::Timer splitTimer_;
    platform::Timer gatherTimer_;
    platform::Timer refreshTimer_;
    platform::Timer highLevelTimer_;

    // Knockout state.
    bool _isMatchStart = false;
    double _newSmallBlind = 0;
    int _userRanking = 0;

    // Visit state.
    std::int32_t _userPlayGameCounts = 0;
    std::int32_t _userPlayGameWinCounts = 0;
    std::function<void()> pendingEntry_;
    bool leavePending_ = false;
    bool switchPending_ = false;
    platform::Timer leaveTimeout_;
    platform::Timer switchTimeout_;
    platform::Timer moveBackTimer_;
    platform::Timer autoSitTimer_;
    platform::Timer bubbleTimer_;
    int playNowEnterFrom_ = -1;
    bool backKeyActive_ = false;
    bool stageListening_ = false;
    bool onStage_ = false;
    std::vector<platform::ListenerId> stageListeners_;

    // Once a run of the application.
    static inline bool toHighLevelOffered_ = false;
    static inline std::set<std::string> shownRules_;
};

}  // namespace game
