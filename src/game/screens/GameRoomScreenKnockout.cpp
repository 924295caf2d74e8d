// What the table screen does only for knockout matches: rising blinds, the ranking, the start and end of
// the match, its close, and the player knocked out.

#include <cmath>

#include "framework/core/FrameworkContext.h"
#include "framework/core/FrameworkGlobal.h"
#include "framework/core/localization/Localization.h"
#include "framework/core/model/Model.h"
#include "framework/core/task/TaskExecutor.h"
#include "game/data/room/LoginSuccData.h"
#include "game/data/room/TableIdData.h"
#include "game/data/room/UserOutKData.h"
#include "game/data/room/UserRankingData.h"
#include "game/events/UIEventNames.h"
#include "game/model/ModelKeys.h"
#include "game/screens/GameRoomScreen.h"
#include "game/screens/GameRoomScreenSupport.h"
#include "game/screens/component/common/Dialog.h"
#include "game/screens/component/common/DialogCallback.h"
#include "game/screens/component/room/KnockoutResult.h"
#include "game/screens/component/room/OperationManager.h"

namespace game {
namespace {

using framework::Value;
using tableview::raise;

// Rankings up to and including 3 open the result popup; from 4 on the player gets a plain dialog.
constexpr int kResultPopupRankings = 3;

// A key without a text gives an empty string, so callers need no check of their own.
std::string textOf(const std::string& key, const framework::List& args = {}) {
    return framework::Localization::getText(key, args).value_or("");
}

// A chip amount as a plain whole number.
long long plain(double amount) {
    // Rounds to the nearest whole number, so 12.5 becomes 13. NaN and infinity give 0, because
    // llround has no defined result for them.
    return std::isfinite(amount) ? std::llround(amount) : 0;
}

}  // namespace

// Announces the new blinds at once but only stores the value; the hand being played keeps its
// blind in _loginSuccData. The tip shows the small blind and twice that amount: 50 gives 50 and
// 100.
void GameRoomScreen::blindChange(const Value& smallBlind) {
    _newSmallBlind = smallBlind.asNumber(0);
    raise(UIEventNames::SHOW_TOP_TIP,
          Value::record(
              {{"message", textOf("ROOM.BLIND_CHANG", {plain(_newSmallBlind), plain(_newSmallBlind * 2)})}}));
    // Applied once at the next game start, after the screen's own game-start handler.
    releaseBlindStep();
    // The earlier watch was removed just above, so two changes within one hand leave a single
    // watcher, and blindStep uses the later amount.
    framework::Model::instance().watchData(ModelKeys::ROOM_GAME_START_DATA,
                                           {this, &GameRoomScreen::blindStep}, false);
}

// Runs once per change: it takes its own watcher off first, even when there is no login data to
// update.
void GameRoomScreen::blindStep(const Value&) {
    releaseBlindStep();
    if (!_loginSuccData) {
        return;
    }
    // Must be set before resetRoomInfo, so that the room info is rebuilt with the new blind.
    _loginSuccData->smallBlind = _newSmallBlind;
    resetRoomInfo();
}

// Names the same key and the same object and method as the watch in blindChange; the two must be
// changed together.
void GameRoomScreen::releaseBlindStep() {
    framework::Model::instance().clearWatcher(ModelKeys::ROOM_GAME_START_DATA,
                                              {this, &GameRoomScreen::blindStep});
}

void GameRoomScreen::matchRanking(const UserRankingData& record) {
    _userRanking = record.ranking;
    resetRoomInfo();
}

// A false flag is ignored and does not stop a running match; isMatchEndK does that with its own
// true flag.
void GameRoomScreen::isMatchStartK(const Value& flag) {
    if (flag.asFlag()) {
        _isMatchStart = true;
        invalidate(INVALIDATION_FLAG_MATCH_STATUS);
    }
}

void GameRoomScreen::isMatchEndK(const Value& flag) {
    if (flag.asFlag()) {
        _isMatchStart = false;
        invalidate(INVALIDATION_FLAG_MATCH_STATUS);
    }
}

void GameRoomScreen::tableIdK(const TableIdData& record) {
    if (_loginSuccData) {
        // The id is stored first because the label below is made from shownTableId and the stored
        // blind.
        _loginSuccData->tableId = record.tableId;
        OperationManager::setRoomInfoLabel(shownTableId(), _loginSuccData->smallBlind);
    }
    // Sets the state both ways, unlike the two flag handlers: a duration of 0 or more means the
    // match is running, -1 means it is not.
    _isMatchStart = record.duration >= 0;
    invalidate(INVALIDATION_FLAG_MATCH_STATUS);
}

void GameRoomScreen::isMatchClose(const Value& flag) {
    if (flag.asFlag()) {
        returnFlow();
    }
}

// Tells the player the final place in one of two ways: the result popup for the top rankings, or a
// dialog that offers to play again or return to the hall.
void GameRoomScreen::userOutK(const std::shared_ptr<UserOutKData>& record) {
    if (record->ranking <= kResultPopupRankings) {
        // Built the first time it is needed and then reused; each call gives it new data before
        // opening it.
        if (!knockoutResult_) {
            knockoutResult_ = std::make_shared<KnockoutResult>(this);
        }
        knockoutResult_->setData(record);
        knockoutResult_->open();
        return;
    }
    Value data = Value::record({
        {"title", textOf("ROOM.KNOCKOUT_RESULT_TITLE")},
        {"message", textOf("ROOM.KNOCKOUT_RESULT_FAIL", {record->ranking})},
        {"confirm", textOf("ROOM.KNOCKOUT_RESULT_PALY_AGAIN")},
        {"cancel", textOf("ROOM.KNOCKOUT_RESULT_RETURN")},
    });
    // The dialog may outlive the screen (the table closed under it): it holds the screen weakly.
    const std::weak_ptr<platform::DisplayObject> screen = weak_from_this();
    // Gives null once the screen is gone. The cast is needed because the weak pointer is held as
    // the base display type.
    const auto alive = [screen] { return std::static_pointer_cast<GameRoomScreen>(screen.lock()); };
    data.set("callback", Value(std::make_shared<DialogCallbackFn>([alive](const std::string& result) {
                 // Held for the length of the callback, so the screen cannot be destroyed while
                 // playAgain runs. Results other than confirm and cancel do nothing.
                 const std::shared_ptr<GameRoomScreen> self = alive();
                 if (!self) {
                     return;
                 }
                 if (result == DialogCallback::CONFIRM) {
                     self->playAgain();
                 } else if (result == DialogCallback::CANCEL) {
                     // A frame on, once the dialog has gone: with it still on top, the return flow would
                     // only close it, and the player would stay at the table.
                     framework::TaskExecutor::instance().callLater(
                         framework::FrameCallback(self.get(),
                                                  [alive] {
                                                      // Locked a second time because the screen may go
                                                      // during the frame of waiting. The delayed call
                                                      // captures the weak check rather than self, so it
                                                      // does not keep the screen alive.
                                                      if (const auto later = alive()) {
                                                          later->returnToHall();
                                                      }
                                                  }),
                         1);
                 }
             })));
    raise(UIEventNames::OPEN_DIALOG, data);
}

// Sets the fields directly and, unlike the match handlers above, asks for no redraw.
void GameRoomScreen::resetKnockoutState() {
    _isMatchStart = false;
    _newSmallBlind = 0;
    _userRanking = 0;
}

}  // namespace game
