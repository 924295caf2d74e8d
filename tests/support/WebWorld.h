#pragma once

#include <string>

#include "support/AccountStore.h"
#include "support/ActivityRoutes.h"
#include "support/FeedbackRoute.h"
#include "support/LoginCgiServer.h"
#include "support/MobileSignRoute.h"
#include "support/NewestEventRoutes.h"
#include "support/TaskRoutes.h"
#include "support/TreasureBoxRoute.h"
#include "support/WebCgiServer.h"
#include "support/WheelRoute.h"

namespace testsupport {

// The web side of the world behind local play, on one web CGI and its login CGI over their shared accounts,
// so that a person trying the client meets every lobby page and popup with believable data:
// - a new player starts with a few messages from friends and from the game (one of them gives the private
//   bank's password, BANK_PASSWORD, which guards the bank), three friends and a ranking of other players;
// - the login reply marks the first login of each local day (the daily sign-in opens), says that there is
//   news (with its NEW mark) and enables the treasure box at cash tables;
// - the daily sign-in pays the tier of the month's sign-ins, the wheel pays its prizes (drawn), the newest
//   events' bonus is paid once a day, the daily tasks pay their rewards once, the treasure box pays each box
//   of the day, the activity list's waiting reward is collected once; each payment goes into the account
//   store and the broadcast stand-in tells the player the new balance;
// - the activities, news and tasks come with the art generator's pictures.
// The daily tasks and the login reward are served whole, though the lobby offers no way to their popups.
// Make it before the client's first request; its routes go with it.
class WebWorld {
  public:
    static constexpr const char* BANK_PASSWORD = "2468";
    // The uids of the other players the world holds (rankings, friends, messages).
    static constexpr int FIRST_PLAYER_UID = 2001;
    static constexpr int PLAYERS = 8;

    WebWorld(WebCgiServer& web, LoginCgiServer& login);
    ~WebWorld();
    WebWorld(const WebWorld&) = delete;
    WebWorld& operator=(const WebWorld&) = delete;

    // The record every new player starts as.
    static AccountStore::Account newcomer(const WebCgiServer& web);
    static const char* messageTemplates();
    // The daily tasks of the world, with their pictures on `web`'s file server.
    static nlohmann::json taskRows(const WebCgiServer& web);

  private:
    // Sets the world's newcomer before any route opens an account.
    struct Newcomers {
        explicit Newcomers(WebCgiServer& web);
    } newcomers_;

  public:
    FeedbackRoute feedback;
    TaskRoutes tasks;
    ActivityRoutes activities;
    WheelRoute wheel;
    MobileSignRoute signIn;
    NewestEventRoutes newest;
    TreasureBoxRoute treasureBox;

  private:
    LoginCgiServer& login_;
};

}  // namespace testsupport
