#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "framework/core/FrameworkContext.h"
#include "game/LobbyTestSupport.h"
#include "game/data/room/OperationTurnToData.h"
#include "game/model/ModelKeys.h"
#include "game/screens/LoginPageScreen.h"
#include "game/screens/MainPageScreen.h"
#include "game/screens/component/common/DynamicHitAreaButton.h"
#include "game/screens/component/room/AnimationManager.h"
#include "game/screens/component/room/OperationButton.h"
#include "game/screens/component/room/OperationManager.h"
#include "game/screens/component/room/SeatManager.h"
#include "game/screens/component/room/SeatTimer.h"
#include "game/screens/component/room/TableLight.h"
#include "game/screens/component/room/UserSeat.h"
#include "platform/ui/PopUpManager.h"
#include "support/Pump.h"
#include "support/RoomManagerState.h"
#include "support/TableFlow.h"
#include "support/TableServer.h"

using namespace framework;
using game::OperationManager;
using game::SeatManager;

namespace {

// One parameter of the suite. `what` also becomes the suffix of the test name, so it must stay
// free of spaces and punctuation; `seated` does not count the player.
struct Opponents {
    std::string what;
    std::vector<testsupport::TableServer::Opponent> seated;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of Opponents; without it a failing case would print the raw bytes of the struct.
void PrintTo(const Opponents& opponents, std::ostream* out) {
    *out << opponents.what;
}

// Opponents that take a while over each action, so that every turn can be watched on its own.
testsupport::TableServer::Config slowTable(const Opponents& opponents) {
    testsupport::TableServer::Config c;
    // The test deals by calling startHand() itself, once the player is seated and the seats have
    // stopped moving, so that no turn passes before the checks begin.
    c.dealOnSitDown = false;
    c.opponentDelayMs = 700;
    c.seated = opponents.seated;
    return c;
}

// A hand at the stand-in table, seen frame by frame: the seat whose turn it is, and only that one, carries a
// running turn border until it acts, a border that stopped is gone within its fade, and the spotlight points
// at the acting seat. Heads-up, the last to act on a street is the first on the next, within the fade of
// the border it just had.
class TableTurnTest : public ::testing::TestWithParam<Opponents> {
  protected:
    void SetUp() override {
        testsupport::resetRoomScreenRunState();
        lobby.web.setTable(7, "127.0.0.1", table.port());
        lobby.start();
        // A new turn record clears actedSinceTurn and an operation result sets it again. That
        // splits a turn into a part where the border is required and a part where it may already
        // be gone.
        Model::instance().watchData(game::ModelKeys::ROOM_OPERATION_TURN_TO,
                                    {this,
                                     [this](const Value& v) {
                                         if (const auto record = v.as<game::OperationTurnToData>()) {
                                             turns.push_back(record->seatId);
                                             turnAt = lobby.h.app.nowMs();
                                             actedSinceTurn = false;
                                         }
                                     }},
                                    false);
        Model::instance().watchData(game::ModelKeys::ROOM_OPERATION_RESULT,
                                    {this, [this](const Value&) { actedSinceTurn = true; }}, false);
        Model::instance().watchData("ROOM_GAME_OVER_DATA", {this, [this](const Value&) { over = true; }},
                                    false);
        ASSERT_TRUE(testsupport::logInAsGuest(lobby));
    }
    // The watchers capture `this` while the Model is a singleton that outlives the fixture, so
    // they must go before the fixture does.
    void TearDown() override { Model::instance().clearWatchersOf(this); }

    // Callers can change only the third argument of stepUntil; the last one stays 15000 even when
    // the test asks for 60000.
    bool waitFor(const std::function<bool()>& done, double realMs = 15000) {
        return testsupport::stepUntil(lobby.h.driver, done, realMs, 15000);
    }
    static std::set<int> seatsWithARunningBorder() {
        std::set<int> out;
        for (int id = 0; id < 9; ++id) {
            game::UserSeat* seat = SeatManager::getUserSeat(id);
            game::SeatTimer* timer = seat ? seat->seatTimer() : nullptr;
            // The parent check leaves out a timer that is running but not attached to this seat; a
            // null seat or timer is skipped as well.
            if (timer && timer->parent() == seat && timer->running()) {
                out.insert(id);
            }
        }
        return out;
    }
    // Seats still showing a border that was stopped (fading out).
    static std::set<int> seatsWithAStoppedBorder() {
        std::set<int> out;
        for (int id = 0; id < 9; ++id) {
            game::UserSeat* seat = SeatManager::getUserSeat(id);
            for (const auto& timer :
                 seat ? seat->fadingTimers() : std::vector<std::shared_ptr<game::SeatTimer>>{}) {
                if (timer->parent() == seat && timer->alpha() > 0) {
                    out.insert(id);
                }
            }
        }
        return out;
    }
    // The angle from the spotlight's anchor to the centre of the seat's place, within a full turn.
    static double lightAngleTowards(int seatId) {
        const game::TableLight* light = game::AnimationManager::tableLight();
        const auto& spots = SeatManager::seatPositionV();
        // Places are indexed by positionId and not by seat id, since the ring can turn a seat to
        // another place on the screen.
        const platform::Point spot =
            spots[static_cast<std::size_t>(SeatManager::getUserSeat(seatId)->positionId())];
        return game::TableLight::angleTowards(spot.x + game::UserSeat::SEAT_WIDTH / 2.0 - light->x(),
                                              spot.y + game::UserSeat::SEAT_HEIGHT / 2.0 - light->y());
    }
    static double angleGap(double a, double b) {
        const double turn = 2 * std::numbers::pi;
        // Takes the shorter way round: 0.01 and 6.27 differ by 6.26, but 2 pi - 6.26 leaves a gap
        // of about 0.023, so two nearly equal directions on either side of zero compare as close.
        const double d = std::fmod(std::fabs(a - b), turn);
        return std::min(d, turn - d);
    }

    // Declared before the lobby, so the server is built first and destroyed after it. GetParam()
    // can be used here because GoogleTest sets the parameter before it constructs the fixture.
    testsupport::TableServer table{slowTable(GetParam())};
    testsupport::LobbyHarness lobby;
    std::vector<int> turns;
    // Meaningful only once `turns` has an entry; the predicate returns before reading it until
    // then.
    double turnAt = -1;
    bool actedSinceTurn = false;
    bool over = false;
};

TEST_P(TableTurnTest, OnlyTheActingSeatCarriesTheBorderAndTheSpotlight) {
    ASSERT_TRUE(testsupport::playNowToTable(lobby));
    ASSERT_TRUE(waitFor([&] { return SeatManager::selfSeatId >= 0 && SeatManager::selfInSeat; }));
    platform::PopUpManager::removeAllPopUps();
    lobby.h.driver.advance(1500);  // the ring turns the own seat to the front
    // Removes what may have popped up during the 1500 ms as well, before the hand is dealt.
    platform::PopUpManager::removeAllPopUps();
    table.startHand();

    std::set<int> acted;  // seats seen acting, the own one included
    int framesChecked = 0;
    // A mismatch stores its reason here and returns true, which ends the wait at once instead of
    // running on to the time limit.
    std::string failure;
    const bool ended = waitFor(
        [&] {
            if (over) {
                return true;
            }
            if (turns.empty()) {
                return false;
            }
            const int acting = turns.back();
            const std::set<int> running = seatsWithARunningBorder();
            const double sinceTurn = lobby.h.app.nowMs() - turnAt;
            // The player acts a second into the own turn: check or call.
            if (sinceTurn > 1000 && OperationManager::currentCase >= 1 &&
                OperationManager::currentCase <= 3) {
                // Case 1 is answered with Check, cases 2 and 3 with Call. The flag is set right at
                // the tap, without waiting for the operation result, so a border that stops in
                // between is not reported as missing.
                lobby.h.driver.tap(OperationManager::currentCase == 1 ? *OperationManager::checkButton()
                                                                      : *OperationManager::callButton());
                actedSinceTurn = true;
                return false;
            }
            // The first 100 ms are a grace period for the border to appear, and after an action
            // its absence is allowed.
            if (!actedSinceTurn && sinceTurn > 100 && !running.count(acting)) {
                failure = "no running border on seat " + std::to_string(acting) + ", whose turn it is";
                return true;
            }
            if (running.size() > 1) {
                failure = "two seats run a border at once";
                return true;
            }
            // At most one seat is left in the set here, so its first element is the only one to
            // compare.
            if (!running.empty() && *running.begin() != acting) {
                failure = "a border runs on seat " + std::to_string(*running.begin()) + " while seat " +
                          std::to_string(acting) + " acts";
                return true;
            }
            if (running.count(acting)) {
                acted.insert(acting);
                ++framesChecked;
                const game::TableLight* light = game::AnimationManager::tableLight();
                if (!light || !light->visible()) {
                    failure = "no spotlight during a turn";
                    return true;
                }
                // The light gets 800 ms to swing round before its direction counts; 0.02 radians
                // is a little over one degree.
                if (sinceTurn > 800 && angleGap(light->rotation(), lightAngleTowards(acting)) > 0.02) {
                    failure = "the spotlight points away from seat " + std::to_string(acting);
                    return true;
                }
                // A border stopped for the turn before has faded by now (0.5 s).
                if (sinceTurn > 600 && !seatsWithAStoppedBorder().empty()) {
                    failure = "a stopped border still shows " + std::to_string(sinceTurn) + " ms into a turn";
                    return true;
                }
            }
            return false;
        },
        60000);
    // False only when the time ran out: both the end of the hand and a recorded failure make the
    // wait succeed, which is why `failure` is checked separately below.
    ASSERT_TRUE(ended) << "the hand ends; turns " << testing::PrintToString(turns) << " case "
                       << OperationManager::currentCase << " failure " << failure;
    EXPECT_EQ(failure, "");
    // The player is the extra one: three opponents give 4 seats, heads-up gives 2.
    EXPECT_EQ(acted.size(), GetParam().seated.size() + 1) << "the turn went round every seat";
    EXPECT_TRUE(acted.count(SeatManager::selfSeatId)) << "the own seat had its turn";
    // Guards against a pass in which hardly any frame with a running border was ever looked at.
    EXPECT_GT(framesChecked, 100);
}

INSTANTIATE_TEST_SUITE_P(Tables, TableTurnTest,
                         ::testing::Values(Opponents{"FourSeats",
                                                     {{2, "Ben", "3", 0, 0, "m", 12500},
                                                      {5, "Cleo", "6", 0, 0, "f", 45000},
                                                      {7, "Dario", "11"}}},
                                           Opponents{"HeadsUp", {{5, "Cleo", "6", 0, 0, "f", 45000}}}),
                         [](const auto& info) { return info.param.what; });

}  // namespace
