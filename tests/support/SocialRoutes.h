#pragma once

#include <map>
#include <string>

#include "support/AccountStore.h"

namespace testsupport {

// The web CGI stand-in's rankings, friend lists and inboxes, answered from the shared AccountStore:
// - rank/money: every account by chips (ties by uid), the first `globalRows` as the list, with the caller's
//   place (`rank`), the place above it (`c_r`, 1 for the first), that player's chips (`c_d`) and the
//   caller's (`data`);
// - friend/getOnlineFriends: the caller's friends (Account::friends) as an array, or as an object keyed by
//   uid with `friendsAsObject`;
// - user/getmsg: the caller's inbox [{a, b, c, d, e, f, img}]; user/readmsg and user/deletemsg (`id`) mark
//   or remove a message, so that the next getmsg shows it.
// Records alternate uids as numbers and as texts. Also the message template document served at
// "/files/msgtpl.xml" and pictures of any size at "/photos/WxH/NAME.png". Not thread-safe on its own: the
// web CGI calls it with its lock held.
class SocialRoutes {
  public:
    // A template document with one doubled placeholder.
    static constexpr const char* DEFAULT_TEMPLATES =
        "<templates>"
        "<msgtype id=\"1\"><a id=\"1\"><b>{nick} sent you {chips} chips</b></a>"
        "<a id=\"2\"><b>{nick} wants to be your friend</b></a></msgtype>"
        "<msgtype id=\"201\"><a id=\"1\"><b>Welcome {nick}! {nick}, your daily bonus of {chips} chips is "
        "here.</b></a>"
        "</msgtype>"
        "</templates>";

    static bool handles(const std::string& mod, const std::string& act);
    // The body of the answer to a call of the player `uid`.
    std::string answer(AccountStore& accounts, int uid, const std::string& mod, const std::string& act,
                       const std::map<std::string, std::string>& params) const;

    // A PNG of the given size: a face over a sky, with a band that shows the picture's orientation.
    static std::string pictureOfSize(int width, int height);

    int globalRows = 10;
    bool friendsAsObject = false;
    std::string templates = DEFAULT_TEMPLATES;
    // The status the template document is served with (anything but 200 serves an error page).
    int templateStatus = 200;
};

}  // namespace testsupport
