/*
 * Keeps the broadcast connection alive and turns its packets into changes of the user record,
 * Model data and UI events. startConnect() dials and starts a repeating heartbeat timer, which
 * also redials when it finds the link down. Incoming packets go through the decoder to handle(),
 * which picks the action by kind. The heartbeat members form one small state machine: heartBeat()
 * sends and stamps the time, handle() records the answer, checkHeartBeat() counts misses, and
 * concludeProbe() decides whether the player must leave the table.
 */
#include "game/module/room/LabaSocketDataProvider.h"

#include "framework/core/DetachOwner.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/FrameworkGlobal.h"
#include "framework/core/model/Model.h"
#include "framework/util/JsonValue.h"
#include "framework/util/Logger.h"
#include "framework/util/socket/CommonFunction.h"
#include "framework/util/socket/SocketEvent.h"
#include "framework/util/socket/TcpSocket.h"
#include "game/events/CommandEventNames.h"
#include "game/events/UIEventNames.h"
#include "game/model/ModelKeys.h"
#include "game/module/room/LabaPacketDecoder.h"
#include "game/module/room/RoomServices.h"
#include "game/module/room/ServerAddress.h"
#include "game/module/room/ServerCommand.h"
#include "game/module/room/ServerDialing.h"
#include "game/util/SoundManager.h"
#include "game/util/ValueReading.h"
#include "platform/app/Application.h"

namespace game {
namespace {

using framework::BusEvent;
using framework::CommonFunction;
using framework::Model;
using framework::SocketEvent;
using framework::Value;
using Kind = LabaMessage::Kind;

// Gives an empty Value when no user record is stored, which callers test with holdsData(). A set()
// on the returned handle is how the handlers below change the user data.
Value userData() {
    const Value user = Model::instance().getData(ModelKeys::USER_DATA);
    return user.isRecord() ? user : Value();
}

bool atTable() {
    return Model::instance().getData(ModelKeys::USER_LOGINED_ROOM).asFlag();
}

void dispatch(const std::string& type, Value data = {}) {
    if (auto* context = framework::FrameworkGlobal::context()) {
        context->dispatchEventWith(type, false, std::move(data));
    }
}

// A reward field that counts: present, and neither 0 nor empty.
bool counts(const Value& v) {
    // The last test rejects text that reads as zero, such as "0". Text that is no number at all
    // passes, since an absent number does not equal 0.0.
    return v.holdsData() && !v.isEmpty() && !(v.isText() && ValueReading::numberOf(v) == 0.0);
}

}  // namespace

LabaSocketDataProvider::LabaSocketDataProvider(platform::Application& app)
    : app_(app),
      link_(app, "the broadcast server", REDIAL_DELAY_MS, NO_MORE_REDIALS),
      logger_(framework::Logger::getLogger<LabaSocketDataProvider>()) {}

// The flag is cleared first, so a delayed call arriving during the teardown finds it false; after
// the teardown the weak pointer no longer locks.
LabaSocketDataProvider::~LabaSocketDataProvider() {
    *alive_ = false;
    framework::detachOwner(this);
    link_.socket().removeEventListenersOf(this);
}

bool LabaSocketDataProvider::connected() const {
    return link_.connected();
}

bool LabaSocketDataProvider::connecting() const {
    return link_.connecting();
}

void LabaSocketDataProvider::startConnect() {
    const Value user = userData();
    link_.setServer(ValueReading::textOf(user["BROADCAST_IP"]),
                    ServerAddress::portOf(user["BROADCAST_PORT"]));
    // The listeners, server and proxy are set before dial(), so that the dial uses the right
    // address and its outcome is heard.
    listenToSocket();
    std::string proxyIp;
    int proxyPort = 0;
    const bool isProxy = ServerDialing::readProxy(user, proxyIp, proxyPort);
    link_.setProxy(isProxy, std::move(proxyIp), proxyPort);
    link_.dial();
    _interval.setInterval(app_.timers(), HEARTBEAT_INTERVAL_MS, [this] { heartBeat(); });
}

// Also called on each redial, because closeSocket() takes the listeners off while the heartbeat
// timer can still bring the link back. An ordinary error and a security error share one handler
// and both lead to a redial.
void LabaSocketDataProvider::listenToSocket() {
    link_.socket().addEventListener(SocketEvent::SOCKET_CONNECTED,
                                    {this, &LabaSocketDataProvider::socketConnHandler});
    link_.socket().addEventListener(SocketEvent::SOCKET_ERR,
                                    {this, &LabaSocketDataProvider::socketErrorHandler});
    link_.socket().addEventListener(SocketEvent::SOCKET_SEC,
                                    {this, &LabaSocketDataProvider::socketErrorHandler});
    link_.socket().addEventListener(SocketEvent::SOCKET_INPUT,
                                    {this, &LabaSocketDataProvider::socketInputHandler});
    link_.socket().addEventListener(SocketEvent::SOCKET_CLOSE,
                                    {this, &LabaSocketDataProvider::socketCloseHandler});
}

void LabaSocketDataProvider::closeSocket() {
    // The listeners come off first, so the close itself raises no event in this object.
    link_.socket().removeEventListenersOf(this);
    link_.close();
}

// The server learns who is connected from the login sent here. Without a user record nothing is
// sent and the redial count is left as it was.
void LabaSocketDataProvider::socketConnHandler(const BusEvent&) {
    const Value user = userData();
    if (!user.holdsData()) {
        return;
    }
    ServerDialing::login(link_, user, ServerCommand::CLI_CMD_LOGIN);
    link_.resetRedials();
}

void LabaSocketDataProvider::socketErrorHandler(const BusEvent&) {
    redial();
}

// A close is not acted on here: the next heartbeat sees that the link is down and redials.
void LabaSocketDataProvider::socketCloseHandler(const BusEvent&) {}

void LabaSocketDataProvider::redial() {
    link_.socket().close();
    listenToSocket();
    link_.redialLater();
}

// Runs every 10 s. The redial happens away from a table too, while the beat is for the table
// alone. At a table the code goes on after starting a redial, so an outage also counts towards the
// misses.
void LabaSocketDataProvider::heartBeat() {
    if (!connected()) {
        redial();
    }
    if (!atTable()) {
        return;
    }
    platform::ByteArray beat;
    CommonFunction::writePackageHead(beat, ServerCommand::LB_SVR_CMD_HEARTBEAT, 1);
    CommonFunction::writeBodylenth(beat);
    link_.socket().sendToSvr(beat);
    // Start of the round trip: a beat stamped at 10000 and answered at 10080 reports a signal of
    // 80. The check comes 2 s after the beat, well before the next one, so a single answer flag is
    // enough.
    _tempTimer = app_.nowMs();
    _returnFlag = false;
    const std::weak_ptr<bool> alive = alive_;
    app_.timers().setTimeout(HEARTBEAT_CHECK_MS, [this, alive] {
        if (auto a = alive.lock(); a && *a) {
            checkHeartBeat();
        }
    });
}

void LabaSocketDataProvider::checkHeartBeat() {
    if (_returnFlag) {
        return;
    }
    // Misses are counted even while the check is not armed. That does no harm to the limit of two,
    // because the answer that arms the check also sets the count to 0.
    ++_heartBeatTimeout;
    if (!_checkSwitch) {
        return;
    }
    // With no answer yet, the time waited so far, about 2000 ms, is reported as the signal.
    dispatch(UIEventNames::ROOM_NETWORK_SIGNAL, app_.nowMs() - _tempTimer);
    // With beats at 10, 20 and 30 s and the first one answered, the check at 22 s counts 1 and
    // returns, and the one at 32 s counts 2 and goes on.
    if (_heartBeatTimeout < 2) {
        return;
    }
    _heartBeatTimeout = 0;
    // Without any network there is nothing to probe, so the player leaves at once. Otherwise the
    // table link is asked about and gets 2 s to answer.
    if (!RoomServices::isNetworkAvailable()) {
        leaveTableForBadNetwork();
        closeSocket();
        _checkSwitch = false;
        return;
    }
    dispatch(CommandEventNames::ROOM_DETERMINE_ROOM_SOCKET);
    if (auto* context = framework::FrameworkGlobal::context()) {
        context->addEventListener(CommandEventNames::ROOM_SOCKET_CONNECTED_DETERMINED,
                                  {this, &LabaSocketDataProvider::onRoomSocketDetermined});
    }
    _timeout.setTimeout(app_.timers(), PROBE_MS, [this] { concludeProbe(); });
}

void LabaSocketDataProvider::onRoomSocketDetermined(const BusEvent&) {
    _roomSocketConnected = true;
}

// Ends the probe. If the table link answered, the player stays, even though the broadcast server
// is silent. Clearing the switch in both cases keeps the probe from repeating until a heartbeat
// answer arms the check again, and clearing the answer flag readies it for the next probe.
void LabaSocketDataProvider::concludeProbe() {
    if (auto* context = framework::FrameworkGlobal::context()) {
        context->removeEventListener(CommandEventNames::ROOM_SOCKET_CONNECTED_DETERMINED,
                                     {this, &LabaSocketDataProvider::onRoomSocketDetermined});
    }
    if (!_roomSocketConnected) {
        leaveTableForBadNetwork();
        closeSocket();
    }
    _roomSocketConnected = false;
    _heartBeatTimeout = 0;
    _checkSwitch = false;
}

void LabaSocketDataProvider::leaveTableForBadNetwork() {
    // Tested again because the player may have left the table during the 2 s of the probe.
    if (!atTable()) {
        return;
    }
    dispatch(CommandEventNames::CLOSE_ROOM_SOCKET);
    dispatch(UIEventNames::ROOM_PASSIVE_LEAVE_ROOM);
    topTip(RoomServices::text("COMMON.BAD_NETWORK"));
}

void LabaSocketDataProvider::socketInputHandler(const BusEvent& event) {
    const auto packet = event.data.as<platform::ByteArray>();
    if (!packet) {
        return;
    }
    const LabaMessage message = LabaPacketDecoder::decode(*packet);
    // The message holds its own copies of the fields, so the packet can be emptied before handling
    // starts.
    packet->clear();
    handle(message);
}

void LabaSocketDataProvider::handle(const LabaMessage& m) {
    Model& model = Model::instance();
    const Value user = userData();
    switch (m.kind) {
        case Kind::HeartbeatAnswer:
            // An answer later than the 2 s check still counts: it reports its full delay and wipes
            // the misses counted so far.
            dispatch(UIEventNames::ROOM_NETWORK_SIGNAL, app_.nowMs() - _tempTimer);
            _returnFlag = true;
            _checkSwitch = true;
            _heartBeatTimeout = 0;
            return;
        case Kind::DoubleLogin:
            // Redialing stops before the notice goes out; otherwise a later socket error would
            // dial in again with the same login.
            link_.stopRedialing();
            dispatch(CommandEventNames::ROOM_DOUBLE_LOGIN_ERROR);
            return;
        case Kind::LevelUp:
            levelUp(m.number);
            return;
        case Kind::GloryFinish:
            gloryFinish(m.number);
            return;
        case Kind::Exp:
            if (user.holdsData()) {
                // The message carries a gain, so it is added: 120 with a gain of 30 becomes 150. A
                // missing value counts as 0.
                user.set("experience", ValueReading::numberOr(user["experience"], 0) + m.number);
            }
            return;
        case Kind::EditChip:
            editChip(m.text);
            return;
        case Kind::Discount:
            if (user.holdsData()) {
                user.set("discount", m.number);
            }
            return;
        case Kind::ItemDiscount:
            if (user.holdsData()) {
                // Text that does not parse stores an empty Value, which replaces the earlier
                // discount.
                user.set("itemDiscount", framework::JsonValue::parse(m.text).value_or(Value()));
            }
            return;
        case Kind::SysMsg:
        case Kind::AllTip:
            topTip(Value::record({{"type", "BROADCAST"}, {"message", m.text}}));
            return;
        case Kind::BigLaba:
            bigLaba(m.text);
            return;
        case Kind::LottoReward:
            model.setData(ModelKeys::LOTTO_REWARD, Value(m.lotto));
            return;
        case Kind::LottoPool:
            model.setData(ModelKeys::LOTTO_POOL, m.amount);
            return;
        case Kind::Ignored:
            return;
    }
}

// Stores the level and asks the server for the reward; the notice waits for that reply. The title
// is updated without waiting, and it follows from the stored experience, not from the level
// number.
void LabaSocketDataProvider::levelUp(int level) {
    const Value user = userData();
    if (!user.holdsData()) {
        return;
    }
    user.set("level", level);
    const std::weak_ptr<bool> alive = alive_;
    RoomServices::post(Value::record({{"mod", "user"}, {"act", "addLevelExp"}}),
                       [this, alive](const framework::HttpReply& reply) {
                           if (auto a = alive.lock(); a && *a) {
                               showLevelUpNotice(reply);
                           }
                       });
    const std::string title = RoomServices::titleByExp(ValueReading::numberOr(user["experience"], 0));
    if (!title.empty() && title != ValueReading::textOf(user["title"])) {
        user.set("title", title);
    }
}

void LabaSocketDataProvider::showLevelUpNotice(const framework::HttpReply& reply) {
    if (reply.text().empty()) {
        return;
    }
    const auto& parsed = reply.json();
    if (!parsed || !parsed->isRecord()) {
        logger_->error("level reward reply is not a JSON object");
        return;
    }
    const Value& r = *parsed;
    // Read when the reply arrives, so the notice names the level stored by then.
    const Value level = userData()["level"];
    std::string text = RoomServices::text("COMMON.LEVEL_UP", {level});
    const Value& ret = r["ret"];
    // Success may come as a flag, a non-zero number or the text "true". Otherwise the notice still
    // appears, with the level line alone.
    if (ret.asFlag() || ret.asNumber() != 0 || (ret.isText() && ret.asText() == "true")) {
        text += "\n" + RoomServices::text("COMMON.GET_REWARD");
        // Each reward is added only if it counts: money 500 with orvela 0 gives the chips part and
        // no orvela part.
        if (counts(r["money"])) {
            text += ValueReading::textOf(r["money"]) + RoomServices::text("COMMON.CHIPS_REWARD");
        }
        if (counts(r["orvela"])) {
            text += ValueReading::textOf(r["orvela"]) + RoomServices::text("COMMON.ORVELA_REWARD");
        }
        if (counts(r["experience"])) {
            text += ValueReading::textOf(r["experience"]) + RoomServices::text("COMMON.EXP_REWARD");
        }
        const std::string prize = ValueReading::textOf(r["prizeText"]);
        text += prize;
    }
    const std::weak_ptr<bool> alive = alive_;
    app_.timers().setTimeout(NOTICE_DELAY_MS, [this, alive, text] {
        if (auto a = alive.lock(); a && *a) {
            RoomServices::playSound(SoundManager::LevelUp);
            topTip(Value::record({{"message", text}, {"image", "top-tip-level-up"}}));
        }
    });
}

void LabaSocketDataProvider::gloryFinish(int id) {
    const std::weak_ptr<bool> alive = alive_;
    app_.timers().setTimeout(NOTICE_DELAY_MS, [this, alive, id] {
        if (auto a = alive.lock(); !a || !*a) {
            return;
        }
        const std::string picture = "glory_" + std::to_string(id);
        // Checked when the delay ends, not when the message arrives. For id 12 the picture is
        // "glory_12"; without it no notice is shown.
        if (!RoomServices::hasMainTexture(picture)) {
            return;
        }
        const std::string text = RoomServices::text("COMMON.GET_NEW_GLORY") + "\n\u2605 " +
                                 RoomServices::gloryName(id) + " \u2605";
        topTip(Value::record({{"message", text}, {"image", picture}}));
    });
}

void LabaSocketDataProvider::editChip(const std::string& text) {
    const Value user = userData();
    const auto parsed = framework::JsonValue::parse(text);
    if (!user.holdsData() || !parsed || !parsed->isRecord()) {
        logger_->error("balance change dropped");
        return;
    }
    const Value& change = *parsed;
    const auto money = ValueReading::numberOf(change["money"]);
    if (money) {
        const double chips = ValueReading::numberOr(change["chips"], 0);
        // The new balance is the sum of both fields: money 5000 with chips 200 stores 5200. Chips
        // without money change nothing.
        user.set("money", *money + chips);
    }
    if (const auto orvela = ValueReading::numberOf(change["orvela"])) {
        user.set("orvela", *orvela);
    }
    // Unlike the Exp message, this is a new total that replaces the old one; zero or less is
    // ignored.
    if (const auto exp = ValueReading::numberOf(change["exp"]); exp && *exp > 0) {
        user.set("experience", *exp);
    }
    const double balance = ValueReading::numberOr(user["money"], 0);
    // The record balance moves only when this message carried money. With a maximum of 5000, a
    // balance of 5200 is stored and posted; one of exactly 5000 is not.
    if (money && balance > ValueReading::numberOr(user["maxmoney"], 0)) {
        user.set("maxmoney", balance);
        RoomServices::post(Value::record({{"mod", "user"}, {"act", "setMostStat"}, {"maxmoney", balance}}));
    }
}

void LabaSocketDataProvider::bigLaba(const std::string& text) {
    const auto parsed = framework::JsonValue::parse(text);
    if (!parsed || !parsed->isRecord()) {
        logger_->error("loudspeaker line is not a JSON object");
        return;
    }
    const std::string nick = ValueReading::textOf((*parsed)["nick"]);
    const std::string line = ValueReading::textOf((*parsed)["text"]);
    // The parts swap sides for right-to-left languages, so the name still comes first in reading
    // direction.
    const std::string message = RoomServices::leftToRight() ? nick + " : " + line : line + " : " + nick;
    topTip(Value::record({{"type", "LABA"}, {"message", message}}));
}

void LabaSocketDataProvider::topTip(const Value& data) {
    dispatch(UIEventNames::SHOW_TOP_TIP, data);
}

}  // namespace game
