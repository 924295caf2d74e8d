/*
 * Reads a broadcast packet's command from its head and turns the body into a LabaMessage. Two
 * commands carry a second type number in the body and have a reader of their own; the double-login
 * command needs no body. The readers share the packet's read position, so fields have to be read
 * in wire order, including those whose value is dropped. A type without a case leaves the message
 * at its default kind, Ignored.
 */
#include "game/module/room/LabaPacketDecoder.h"

#include <stdexcept>

#include "framework/util/Logger.h"
#include "framework/util/socket/CommonFunction.h"
#include "game/module/room/ServerCommand.h"
#include "platform/net/ByteArray.h"

namespace game {
namespace {

using framework::CommonFunction;
using Kind = LabaMessage::Kind;
using SC = ServerCommand;

framework::ILogger& logger() {
    static const auto log = framework::Logger::getLogger<LabaPacketDecoder>();
    return *log;
}

LabaMessage kindOnly(Kind kind) {
    LabaMessage m;
    m.kind = kind;
    return m;
}

// The first number is read just to move past it; the type follows, then that type's one field.
LabaMessage single(platform::ByteArray& body) {
    LabaMessage m;
    body.readInt32();
    const int type = body.readInt32();
    switch (type) {
        case SC::LB_SVR_TYPE_LEVEL_UP:
            m.kind = Kind::LevelUp;
            m.number = body.readInt32();
            break;
        case SC::LB_SVR_TYPE_GLORY_FINISH:
            m.kind = Kind::GloryFinish;
            m.number = body.readInt32();
            break;
        case SC::LB_SVR_TYPE_EXP:
            m.kind = Kind::Exp;
            m.number = body.readInt32();
            break;
        case SC::LB_SVR_TYPE_EDIT_CHIP:
            m.kind = Kind::EditChip;
            m.text = CommonFunction::readString(body);
            break;
        case SC::LB_SVR_TYPE_MB_DISCOUNT:
            m.kind = Kind::Discount;
            m.number = body.readInt32();
            break;
        case SC::LB_SVR_TYPE_MB_SYS_MSG:
            m.kind = Kind::SysMsg;
            m.text = CommonFunction::readString(body);
            break;
        case SC::LB_SVR_TYPE_MB_ITEM_DISCOUNT:
            m.kind = Kind::ItemDiscount;
            m.text = CommonFunction::readString(body);
            break;
        default:
            break;
    }
    return m;
}

// Differs from single() in what precedes the type: a string here, a number there. Skipping the
// wrong one would misplace the reads that follow.
LabaMessage system(platform::ByteArray& body) {
    LabaMessage m;
    CommonFunction::readString(body);
    const int type = body.readInt32();
    switch (type) {
        case SC::LB_SVR_TYPE_ALL_TIP:
            m.kind = Kind::AllTip;
            m.text = CommonFunction::readString(body);
            break;
        case SC::LB_SVR_TYPE_BIG_LABA:
            m.kind = Kind::BigLaba;
            m.text = CommonFunction::readString(body);
            break;
        case SC::LB_SVR_TYPE_LOTTO_REWARD: {
            // The prize is filled in a local object and handed to the message at the end, so a
            // packet that breaks off midway leaves no half-read prize behind.
            auto vo = std::make_shared<SuperLottoVO>();
            vo->uid = body.readInt32();
            vo->userName = CommonFunction::readString(body);
            vo->photoUrl = CommonFunction::readString(body);
            vo->money = CommonFunction::readInt64(body);
            vo->cardType = body.readInt32();
            vo->cards.resize(5);  // the five cards of the winning hand
            for (int& card : vo->cards) {
                card = body.readInt16();
            }
            // This 64-bit field is not kept, but it must be consumed because the reward id comes
            // after it.
            CommonFunction::readInt64(body);
            vo->rewardId = body.readInt64();
            m.kind = Kind::LottoReward;
            m.lotto = std::move(vo);
            break;
        }
        case SC::LB_SVR_TYPE_LOTTO_POOL:
            m.kind = Kind::LottoPool;
            m.amount = CommonFunction::readInt64(body);
            break;
        default:
            break;
    }
    return m;
}

}  // namespace

LabaMessage LabaPacketDecoder::decode(platform::ByteArray& packet) {
    try {
        packet.setPosition(2);
        const int command = packet.readUInt16();
        packet.setPosition(CommonFunction::PKG_HEAD_LEN);
        // Taken before a body reader moves the position. It matters in the default case: an
        // unlisted command with no body counts as the heartbeat answer, one with a body is
        // ignored.
        const bool empty = packet.bytesAvailable() == 0;
        switch (command) {
            case SC::LB_SVR_CMD_SINGLE:
                return single(packet);
            case SC::LB_SVR_CMD_SYSTEM:
                return system(packet);
            case SC::LB_SVR_TYPE_DOUBLE_LOGIN:
                return kindOnly(Kind::DoubleLogin);
            default:
                return kindOnly(empty ? Kind::HeartbeatAnswer : Kind::Ignored);
        }
    } catch (const std::out_of_range& e) {
        logger().error("broadcast packet cut short:", e.what());
        // The default message is of kind Ignored, so the caller needs no error path of its own.
        return {};
    }
}

}  // namespace game
