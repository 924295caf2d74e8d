#pragma once

#include <memory>

#include "game/data/room/LoginSuccData.h"
#include "game/data/room/OperationRequestData.h"
#include "platform/display/Sprite.h"

namespace platform {
class Button;
class Label;
class ToggleGroup;
}  // namespace platform

namespace game {

class OperationButton;
class OperationCheck;
class RaiseSlider;
class RoomScreenContext;
class RoomTip;
class TwoLinesLabelButton;
class UserSeat;

// The action bar: check, call, fold and raise, the automatic choices, the quick sit-down and rebuy offers
// and the room information. It shows one display at a time; every action fills the one request record and
// raises "PLAY_CARD_OPERATION". Static; reset() drops it (test harness only).
class OperationManager {
  public:
    // The automatic actions, each also the index of its box.
    static constexpr int AUTO_NOTHING = -1;
    static constexpr int AUTO_CHECK_SELECTED = 0;
    static constexpr int AUTO_CHECK_OR_FOLD_SELECTED = 1;
    static constexpr int AUTO_CALL_ANY_SELECTED = 2;
    static constexpr int AUTO_CALL_SELECTED = 3;
    // The action results' codes of the status texts.
    static constexpr int STATUS_FOLD = 2;
    static constexpr int STATUS_CHECK = 7;
    static constexpr double STRIP_HEIGHT = 80;  // design units above the bottom edge
    static constexpr double DOUBLE_TAP_MS = 250;
    // A display the bar changes to by itself (a turn) takes no press for this long: a press that soon
    // went down on what showed there before.
    static constexpr double PRESS_HOLD_MS = 400;
    static constexpr double TAP_INCHES = 0.04;

    static void initialize(RoomScreenContext& screen, int childrenIndex);
    static void addEvents();
    static void removeEvents();
    // The bar's holder, which the screen slides in and out.
    static platform::Sprite* buttonContainer();
    static void handleLoginSucc(const LoginSuccData& record);

    // Case 0: check, fold and raise shown disabled; also cancels the bar's own turn time-out.
    static void showDisabledCase();
    static void showEnabledCase1();
    static void showEnabledCase2();
    static void showEnabledCase3();
    static void showEnabledCase4();
    static void showEnabledCase5();
    static void applyCaseFlag();
    static void applyAutoOperation();
    static void setCurrentMaxBetInChips(double value);
    static void setCurrentMaxRaiseChips(double value);
    // The figures of the player's turn; the turn's fall-back (cases 1 to 3) counts from this call.
    static void setOperationTurnToData(double callChips, double minRaiseChips, double maxRaiseChips);
    // Sends a bet of that amount (the raise panel's confirm, quick raises and all-in).
    static void raiseOperation(double raiseChips);
    // The bar's buttons and boxes take no press that begins within `ms` from now (infinity: until the next
    // call; 0: at once again).
    static void holdPresses(double ms);
    // The action buttons and boxes take a press now: no hold runs.
    static bool takesPresses();
    // Closes the raise panel when it is open, Raise taking Confirm's place again; false when it was not.
    static bool closeRaisePanel();
    // A new street.
    static void refresh();
    // Leaving or losing the table: case 0, and a buy-in again under way is dropped.
    static void cleanUp();

    // The standalone displays; each leaves the case numbers alone.
    // Quick sit-down with its default buy-in, or case 0 when the money does not reach the minimum.
    static void showQuickSitdownBtn(double minBuyIn, double maxBuyIn);
    static void showRoomTip();
    // Show my hand for 3.5 s. A tap shows case 0, lifts the own pair and raises "ROOM_SHOW_HAND_CARD".
    static void showShowHandCardBtn();
    // Buy in again with the last buy-in. A tap raises "USER_STAND_UP"; when the next stand-up is the
    // player's own, "USER_BUY_IN" for the seat left follows 600 ms later.
    static void showBuyInAgainBtn();
    static void setRoomInfoLabel(int tid, double smallBlind);
    static bool quickSitdownBtnVisible();
    static bool roomTipVisible();

    static void reset();

    // The player's seat, or none while standing.
    static UserSeat* selfSeat();
    // The call need as the server states it, and the own call need (the current maximum bet less the
    // player's bet, capped at the seat chips).
    static double callNeedChips();
    static double selfCallNeedChips();
    // The one request record every action refills.
    static const std::shared_ptr<OperationRequestData>& request();
    // The controls, for the views' tests; none before initialize.
    static OperationButton* checkButton();
    static OperationButton* foldButton();
    static OperationButton* raiseButton();
    static OperationButton* callButton();
    static OperationButton* confirmButton();
    // By automatic-action code, 0 to 3.
    static OperationCheck* operationCheck(int code);
    static RaiseSlider* raiseSlider();
    static RoomTip* roomTip();
    static TwoLinesLabelButton* quickSitdownButton();
    static TwoLinesLabelButton* buyInAgainButton();
    static platform::Button* showHandCardButton();
    static platform::Label* roomInfoLabel();
    // Whether the own-turn fall-back is armed.
    static bool fallbackPending();

    static inline int caseFlag = 0;
    static inline int currentCase = 0;
    static inline int currentCheckFlag = -1;
    static inline bool hasRaise = false;
    static inline double myBetInChips = 0;
    static inline double currentMaxBetInChips = 0;
    static inline double currentMaxRaiseChips = 0;
    static inline bool isSelfFold = false;
};

}  // namespace game
