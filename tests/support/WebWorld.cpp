#include "support/WebWorld.h"

#include <ctime>
#include <random>

#include "support/LocalTime.h"

namespace testsupport {

using nlohmann::json;

namespace {

// The items a message's template is filled from: "<#name##value#>" each.
std::string items(std::initializer_list<std::pair<const char*, std::string>> pairs) {
    // The pairs are written one after the other with nothing between them: nick "Mia" and chips
    // "5,000" give "<#nick##Mia#><#chips##5,000#>". Values go in unescaped, so they must not
    // contain the markers themselves.
    std::string out;
    for (const auto& [name, value] : pairs) {
        out += std::string("<#") + name + "##" + value + "#>";
    }
    return out;
}

json task(int id, const std::string& name, const std::string& desc, const std::string& reward, int status,
          int progress, int progressAll, bool special, const std::string& url) {
    // Each element is a two-element list that starts with a string, which is what makes
    // nlohmann::json build an object here instead of an array.
    return json{{"id", id},
                {"name", name},
                {"desc", desc},
                {"reward", reward},
                {"rewardNew", reward},
                {"status", status},
                {"progress", progress},
                {"progressAll", progressAll},
                {"special", special},
                {"url", url}};
}

// The other players of the world: rich and poor, with avatars.
void addPlayers(AccountStore& accounts) {
    struct Player {
        const char* nick;
        const char* picture;
        const char* sex;
        double money;
        int level;
        const char* title;
    };
    const Player players[WebWorld::PLAYERS] = {
        {"Mia", "5", "f", 2'450'000, 12, "Card Queen"}, {"Kenji", "2", "m", 1'320'000, 10, "High Roller"},
        {"Rosa", "8", "f", 860'000, 8, "Card Shark"},   {"Theo", "1", "m", 540'000, 7, "Card Shark"},
        {"Ines", "6", "f", 310'000, 6, "Regular"},      {"Lou", "4", "m", 98'000, 4, "Regular"},
        {"Omar", "7", "m", 47'500, 3, "Beginner"},      {"Greta", "3", "f", 12'000, 2, "Beginner"},
    };
    for (int i = 0; i < WebWorld::PLAYERS; ++i) {
        AccountStore::Account account;
        // Row i gets uid 2001 + i, so Mia is 2001, Rosa 2003 and Lou 2006. The newcomer's friends
        // list counts on this row order.
        account.uid = WebWorld::FIRST_PLAYER_UID + i;
        account.nick = players[i].nick;
        account.picture = players[i].picture;
        account.sex = players[i].sex;
        account.money = players[i].money;
        account.level = players[i].level;
        account.title = players[i].title;
        // Spreads the records by row: row 0 has 40 wins and 35 losses, row 7 has 159 and 112.
        account.win = 40 + 17 * i;
        account.lose = 35 + 11 * i;
        // Rows 0, 3 and 6 get 1, the other five get -1.
        account.stat = i % 3 == 0 ? 1 : -1;
        account.feedback.clear();
        accounts.put(account);
    }
}

}  // namespace

const char* WebWorld::messageTemplates() {
    // The second and third fields of an inbox row pick a text here: type 1 with id 1 is the chips
    // message, which "102" fills to "Mia sent you 5,000 chips". The text is a literal, so the
    // returned pointer stays valid for the whole run.
    return "<templates>"
           "<msgtype id=\"1\">"
           "<a id=\"1\"><b>{nick} sent you {chips} chips. Good luck at the tables!</b></a>"
           "<a id=\"2\"><b>{nick} wants to be your friend.</b></a>"
           "<a id=\"3\"><b>{nick} is waiting for you at {table}. Come and play!</b></a>"
           "</msgtype>"
           "<msgtype id=\"201\">"
           "<a id=\"1\"><b>Welcome to the tables, {nick}! Your daily bonus is waiting for you on the home "
           "page.</b></a>"
           "<a id=\"2\"><b>Your private bank is protected by the password {password}. Enter it each time you "
           "open the bank.</b></a>"
           "<a id=\"3\"><b>{event} is on: see the news on the home page for the rules.</b></a>"
           "</msgtype>"
           "</templates>";
}

AccountStore::Account WebWorld::newcomer(const WebCgiServer& web) {
    // Starts from the defaults of Account; the welcome message below is filled with the nick this
    // default record carries.
    AccountStore::Account account;
    account.bankPassword = BANK_PASSWORD;
    // These are Mia, Rosa and Lou.
    account.friends = {FIRST_PLAYER_UID, FIRST_PLAYER_UID + 2, FIRST_PLAYER_UID + 5};
    // Taken once per call, so the messages' ages count from the making of this record, not from a
    // later player's first login.
    const long long now = static_cast<long long>(std::time(nullptr));
    const long long hour = 3600, day = 24 * hour;
    // Newest first, as an inbox lists them; friends' messages (type 1) and the game's (type 201).
    account.inbox = {
        {"101", 201, 1, false, now - 10 * 60, items({{"nick", account.nick}}), ""},
        {"102", 1, 1, false, now - 2 * hour, items({{"nick", "Mia"}, {"chips", "5,000"}}), "5"},
        {"103", 201, 2, false, now - 3 * hour, items({{"password", BANK_PASSWORD}}), ""},
        {"104", 1, 2, false, now - day, items({{"nick", "Kenji"}}), web.photoUrl("kenji")},
        {"105", 201, 3, true, now - 2 * day, items({{"event", "Weekend Tables"}}), ""},
        {"106", 1, 3, true, now - 3 * day, items({{"nick", "Rosa"}, {"table", "the nine-seat table"}}), "8"},
    };
    return account;
}

json WebWorld::taskRows(const WebCgiServer& web) {
    // The file name is joined straight onto filesUrl(): id 100 ends in "task/world-100.png".
    const auto picture = [&web](int id) {
        return web.filesUrl() + "task/world-" + std::to_string(id) + ".png";
    };
    // The rows cover statuses 0, 1 and 2, progress that is full (10 of 10), partial (3 of 5) and 0
    // of 0, and tasks with and without a picture. Task 1 alone is special.
    return json::array({
        task(1, "Play 10 hands", "Play ten hands at any cash table today.", "1,000 chips", 1, 10, 10, true,
             ""),
        task(100, "Daily sign-in", "Sign in on the calendar every day.", "Daily bonus", 1, 0, 1, false,
             picture(100)),
        task(2, "Win 5 hands", "Win five hands at any table.", "800 chips", 0, 3, 5, false, ""),
        task(3, "Throw a prop", "Throw a prop at another player.", "200 chips", 0, 0, 0, false, ""),
        task(20, "Win at a senior table", "Win a hand at a table of the senior field.", "2,000 chips", 1, 1,
             1, false, picture(20)),
        task(21, "Sit for 30 minutes", "Stay seated at tables for half an hour.", "1,500 chips", 2, 30, 30,
             false, picture(21)),
        task(22, "Join a knockout", "Take a seat in a knockout match.", "3,000 chips", 0, 0, 1, false,
             picture(22)),
    });
}

WebWorld::Newcomers::Newcomers(WebCgiServer& web) {
    // Runs as the initializer of newcomers_, which the class declares before its routes. Members
    // are built in declaration order, so moving newcomers_ below a route would let that route's
    // constructor run first.
    web.accounts()->setNewcomer(newcomer(web));
}

WebWorld::WebWorld(WebCgiServer& web, LoginCgiServer& login)
    : newcomers_(web),
      feedback(web),
      tasks(web),
      activities(web),
      wheel(web),
      signIn(web),
      newest(web),
      treasureBox(web),
      login_(login) {
    addPlayers(*web.accounts());
    web.changeSocial([](SocialRoutes& social) { social.templates = messageTemplates(); });
    tasks.setRows(taskRows(web));
    signIn.setTieredRewards(true);
    // Mostly chips, now and then experience or one more spin.
    auto generator = std::make_shared<std::mt19937>(std::random_device{}());
    // The lambda holds the generator through a shared pointer, so copies of the function advance
    // one sequence instead of each repeating it. WheelRoute calls the draw with its mutex held,
    // which keeps two plays from using the generator at once.
    wheel.setPrizeDraw([generator] {
        // Repeats are the weights: of 15 entries, 13 are chip prizes, "2" comes up 3 times in 15,
        // and "9" and "12" once each. Prizes 10 and 11 are not drawn.
        static const char* prizes[] = {"1", "1", "2", "2", "2", "3", "3", "4",
                                       "4", "5", "6", "7", "8", "9", "12"};
        // Both bounds are included, hence the size less one: 0 to 14.
        std::uniform_int_distribution<std::size_t> pick(0, std::size(prizes) - 1);
        return std::string(prizes[pick(*generator)]);
    });
    login.setFields({{"ACT_ROOT", activities.actRootUrl()}, {"HasAct", 1}, {"ActNew", 1}, {"RoomAct", 1}});
    // The first login of a local day says so: the daily sign-in opens.
    auto accounts = web.accounts();
    // The hook owns a share of the account store and does not touch this object.
    login.setReplyEdit([accounts](int uid, json& reply) {
        bool first = false;
        // The day is compared before it is overwritten, so a second login on the same day finds
        // today's date and is answered with 0. The result leaves through a captured reference, so
        // it can be read only after update has run the callback.
        accounts->update(uid, [&first](AccountStore::Account& account) {
            first = account.lastLoginDay != localDay();
            account.lastLoginDay = localDay();
        });
        reply["dailyfirstin"] = first ? 1 : 0;
    });
}

WebWorld::~WebWorld() {
    // Without this, a login CGI that outlives the world would go on marking days and editing
    // replies.
    login_.setReplyEdit(nullptr);
}

}  // namespace testsupport
