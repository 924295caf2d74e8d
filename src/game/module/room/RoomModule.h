#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/BusEvent.h"
#include "framework/core/Value.h"
#include "framework/core/module/IModule.h"
#include "framework/core/module/ModuleBase.h"
#include "game/data/room/RequestLoginData.h"
#include "game/data/room/SendGiftsData.h"

namespace platform {
class Application;
class Event;
}  // namespace platform

namespace game {

class RoomSocketDataProvider;
struct ChatData;
struct LoginSuccData;
struct SuperLottoVO;
class SlotSocketDataProvider;
class LabaSocketDataProvider;

// The controller of table visits: owns the table, broadcast and calculator clients and the one login
// record, enters tables (a given one, or play-now through the web CGI), reacts to refused logins, renews
// the session key, offers retry-or-return and double-login dialogs, leaves, probes the table link,
// follows the application's deactivation, suspension and activation, forwards every table request the
// views raise, and runs the room's web CGI side services.
class RoomModule final : public framework::ModuleBase, public framework::IModule {
  public:
    explicit RoomModule(platform::Application& app);
    ~RoomModule() override;

    void initialize() override;

    // A table address as the web CGI or a hall hands it over; none when the port or table id is not a
    // number (or numeric text), the port is outside 1–65535, or the host is empty or holds spaces or
    // control characters.
    struct TableAddress {
        int tid = 0;
        std::string ip;
        int port = 0;
    };
    static std::optional<TableAddress> validAddress(const framework::Value& tid, const framework::Value& ip,
                                                    const framework::Value& port);
    // The chat text with every occurrence of each banned name (its characters with any white space between
    // them) replaced by "**", the first name first.
    static std::string maskChat(const std::string& text, const std::vector<std::string>& names);

  private:
    // Entering, re-entering, leaving (and the dialogs).
    void onUserLoggedIn(const framework::BusEvent& e);
    void onPrepareLoginRoom(const framework::BusEvent& e);
    void onLeaveGameRoom(const framework::BusEvent& e);
    void onRoomSocketError(const framework::BusEvent& e);
    void onDetermineRoomSocket(const framework::BusEvent& e);
    void onDoubleLoginError(const framework::BusEvent& e);
    void onLoginFail(const framework::Value& code);
    void fillUserFields();
    void handOver(const TableAddress& address);
    void handOverAgain();
    void relogin();
    void doubleLogin();
    void retryOrReturn();
    void noticeAndLeave(const std::string& messageKey);
    void openDialog(const std::string& messageKey, const std::string& confirmKey,
                    const std::string& cancelKey, bool cancelSP,
                    std::function<void(const std::string&)> callback);
    void passiveLeave(bool stay);
    void onActivate();
    void onDeactivate();
    void onSuspend();

    // Forwarded table requests and side services.
    void onPlayCardOperation(const framework::BusEvent& e);
    void onUserStandUp(const framework::BusEvent& e);
    void onUserBuyIn(const framework::BusEvent& e);
    void onShowHandCard(const framework::BusEvent& e);
    void onChatSendMessage(const framework::BusEvent& e);
    void onChatSendExpression(const framework::BusEvent& e);
    void onSendChip(const framework::BusEvent& e);
    void onSendDealerChip(const framework::BusEvent& e);
    void onAddFriendAnimation(const framework::BusEvent& e);
    void onSendHddj(const framework::BusEvent& e);
    void onGiftForTable(const framework::BusEvent& e);
    void onLottoBuyNext(const framework::BusEvent& e);
    void onLottoAutoBuy(const framework::BusEvent& e);
    void onLottoCancelAutoBuy(const framework::BusEvent& e);
    void onCalculatePoker(const framework::BusEvent& e);
    void getDealerList();
    void askDealerList();
    void onDealerChangeConfirm(const framework::BusEvent& e);
    void onGetUserHddjNumber(const framework::BusEvent& e);
    void onRequestAddFriend(const framework::BusEvent& e);
    void onGetUserProps(const framework::BusEvent& e);
    void onGetUserRanking(const framework::BusEvent& e);
    void onUseExpCard(const framework::BusEvent& e);
    void onSetMaxAward(const framework::BusEvent& e);
    void onSetBestPoker(const framework::BusEvent& e);
    void onSendDealerChipFail(const framework::BusEvent& e);
    void onChatData(const std::shared_ptr<ChatData>& chat);
    // Also with nullptr: the table's login record was cleared.
    void onLoginSucc(const std::shared_ptr<LoginSuccData>& login);
    void onBuyLottoFail(const framework::Value& value);
    void onLottoIsCurrentBuy(const framework::Value& value);
    void onLottoReward(const std::shared_ptr<SuperLottoVO>& prize);
    void topTip(const std::string& key);

    platform::Application& app_;
    std::shared_ptr<RequestLoginData> _requestLoginData;
    std::unique_ptr<RoomSocketDataProvider> _roomSocketDataProvider;
    std::unique_ptr<SlotSocketDataProvider> _slotSocketDataProvider;
    std::unique_ptr<LabaSocketDataProvider> _labaSocketDataProvider;
    bool _needReconnect = false;
    bool _isSuspend = false;
    // Whether the record has ever held a valid table address (a retry has something to dial).
    bool hasTableAddress_ = false;
    std::shared_ptr<SendGiftsData> _sendGiftsData;
    int regetTimes = 5;
    // Cleared on destruction, so that web CGI replies that outlive the module do nothing.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
