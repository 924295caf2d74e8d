/*
 * Turns hands, experience and match results into account changes and reports what is new. Each
 * note method takes a snapshot with beforeOf(), changes the account, then lets news() raise the
 * level and compare the achievements with the snapshot. Achievements are not stored: they are
 * worked out from the account by a fixed rule table, and only the paid ones are remembered. Levels
 * and rewards come from the language file, loaded once on first use.
 */
#include "support/PlayerProgress.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>

#include <pugixml.hpp>

#include "support/HandRanking.h"

namespace testsupport {
namespace {

// The shipped language file's tables that the stand-ins share with the client: the levels (title and the
// experience each starts at) and the achievements' rewards in chips.
struct LanguageTables {
    std::vector<std::pair<std::string, long long>> levels;
    std::map<int, long long> rewards;

    static const LanguageTables& instance() {
        static const LanguageTables tables = load();
        return tables;
    }

    static LanguageTables load() {
        LanguageTables t;
        pugi::xml_document document;
        // An unreadable file gives empty tables: every level is then 1, titles are empty and
        // rewards are 0.
        if (!document.load_file((std::string(POKER_TEST_ASSETS_DIR) + "/lang/en_EN.xml").c_str())) {
            return t;
        }
        const pugi::xml_node bundle = document.select_node("//bundle[@name='XML_RESOURCE']").node();
        for (const pugi::xml_node a :
             bundle.find_child_by_attribute("xml", "name", "LEVEL_LIST").children("a")) {
            t.levels.emplace_back(a.child_value("b"), std::atoll(a.child_value("c")));
        }
        for (const pugi::xml_node a :
             bundle.find_child_by_attribute("xml", "name", "GLORY_LIST").children("a")) {
            // The reward stands in a text, so its digits are joined and the rest is dropped:
            // "10,000 chips" gives 10000. Two numbers in one text would run together.
            std::string digits;
            for (const char c : std::string(a.child_value("f"))) {
                if (c >= '0' && c <= '9') {
                    digits += c;
                }
            }
            t.rewards[a.attribute("id").as_int()] = digits.empty() ? 0 : std::atoll(digits.c_str());
        }
        return t;
    }
};

// An achievement of the table: the count it asks for (0: a plain goal) and the account's progress.
struct Rule {
    int id;
    long long target;
    std::function<long long(const AccountStore::Account&)> progress;
};

long long hands(const AccountStore::Account& a) {
    return a.win + a.lose;
}

// A goal reached gives 1, else 0.
long long reached(bool goal) {
    return goal ? 1 : 0;
}

// The ids also look up the rewards of the language file. Class tests need the lower bound of 1,
// because 0 means that no showdown was won, while smaller classes are better. A rule that gives a
// constant 0 is never attained.
const std::vector<Rule>& rules() {
    using A = AccountStore::Account;
    static const std::vector<Rule> all = {
        {1, 0, [](const A& a) { return reached(a.win >= 1); }},
        {2, 10, [](const A& a) { return static_cast<long long>(a.win); }},
        {3, 0, [](const A& a) { return reached(a.play.bestWonClass >= 1 && a.play.bestWonClass <= 4); }},
        {4, 0, [](const A& a) { return reached(a.play.bestWonClass >= 1 && a.play.bestWonClass <= 3); }},
        {5, 0, [](const A& a) { return reached(a.play.bestWonClass == 1); }},
        {1001, 100, hands},
        {1002, 1000, hands},
        {1003, 10000, hands},
        {1004, 5, [](const A& a) { return static_cast<long long>(a.friends.size()); }},
        {2500, 0, [](const A&) { return 0LL; }},
        {3001, 0, [](const A& a) { return reached(a.maxAward >= 100000); }},
        {3002, 0, [](const A& a) { return reached(a.maxAward >= 1000000); }},
        {3003, 0, [](const A& a) { return reached(a.mwin >= 1); }},
        {3004, 0, [](const A& a) { return reached(a.maxMoney >= 1000000); }},
        {4001, 0, [](const A&) { return 0LL; }},
    };
    return all;
}

// Takes lower-case digits only, as bestPokerOf() writes them; other characters give -1.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

}  // namespace

int PlayerProgress::levelOf(long long experience) {
    const auto& levels = LanguageTables::instance().levels;
    int level = 0;
    // Stops at the first start not reached, so the list must ascend; at most 25 levels count. With
    // starts of 0, 100 and 300, an experience of 150 gives level 2.
    for (std::size_t i = 0; i < levels.size() && i < 25 && experience >= levels[i].second; ++i) {
        ++level;
    }
    return std::max(level, 1);
}

std::string PlayerProgress::titleOf(long long experience) {
    const auto& levels = LanguageTables::instance().levels;
    const auto at = static_cast<std::size_t>(levelOf(experience) - 1);
    return at < levels.size() ? levels[at].first : std::string();
}

PlayerProgress::News PlayerProgress::noteHand(AccountStore::Account& account, const HandFacts& hand) {
    // Must come before the first change, or an achievement reached by this hand would look old and
    // go unreported.
    const Before before = beforeOf(account);
    PlayRecord::Counters& day = account.play.days[PlayRecord::today()];
    ++day[PlayRecord::PLAYED];
    // Street 1 to 5 becomes offset 0 to 4, and the clamp keeps a stray value inside its group of
    // five counters. A hand won at the showdown (5) raises ENDED_PREFLOP + 4 and WON_PREFLOP + 4.
    const std::size_t ended = static_cast<std::size_t>(std::clamp(hand.endStreet, 1, 5) - 1);
    ++day[PlayRecord::ENDED_PREFLOP + ended];
    if (hand.showdown) {
        ++day[PlayRecord::SHOWDOWN];
    }
    if (hand.won) {
        ++day[PlayRecord::WON];
        ++day[PlayRecord::WON_PREFLOP + ended];
        day[PlayRecord::SHOWDOWN_WON] += hand.showdown ? 1 : 0;
        ++account.win;
    } else {
        ++account.lose;
    }
    for (std::size_t i = 0; i < hand.actions.size(); ++i) {
        // Relies on `actions` having the order of the counters CHECKS to ALL_INS.
        day[PlayRecord::CHECKS + i] += hand.actions[i];
    }
    // A card code is suit * 256 + rank, with the ace as 14: 270 is the ace of suit 1.
    const int r1 = hand.hole[0] % 256, r2 = hand.hole[1] % 256;
    const bool pair = r1 == r2;
    day[PlayRecord::PAIR] += pair ? 1 : 0;
    day[PlayRecord::SUITED] += hand.hole[0] / 256 == hand.hole[1] / 256 ? 1 : 0;
    // The ace connects at both ends: 14 and 13 differ by one, and 14 with 2 is the special case.
    const bool connected = std::abs(r1 - r2) == 1 || (std::min(r1, r2) == 2 && std::max(r1, r2) == 14);
    day[PlayRecord::CONNECTED] += connected ? 1 : 0;
    day[PlayRecord::WITH_ACE] += r1 == 14 || r2 == 14 ? 1 : 0;
    day[PlayRecord::ACES_OR_KINGS] += pair && r1 >= 13 ? 1 : 0;
    account.maxAward = std::max(account.maxAward, hand.biggestShare);
    // The best hand counts even when it lost or was not shown down; bestWonClass below asks for a
    // win at the showdown.
    if (!hand.bestPoker.empty() && beats(hand.bestPoker, account.bestPoker)) {
        account.bestPoker = hand.bestPoker;
    }
    if (hand.won && hand.showdown && !hand.bestPoker.empty()) {
        const int won = hexDigit(hand.bestPoker[0]);
        // Lower is better, and 0 stands for none yet, so it must be tested apart or no class could
        // ever replace it.
        if (account.play.bestWonClass == 0 || won < account.play.bestWonClass) {
            account.play.bestWonClass = won;
        }
    }
    return news(account, before);
}

PlayerProgress::News PlayerProgress::noteExperience(AccountStore::Account& account, int exp) {
    const Before before = beforeOf(account);
    // Experience comes in here alone; noteHand() does not add the hand's `exp`.
    account.experience += exp;
    return news(account, before);
}

PlayerProgress::News PlayerProgress::noteMatch(AccountStore::Account& account, int ranking) {
    const Before before = beforeOf(account);
    if (ranking == 1) {
        ++account.mwin;
    } else {
        ++account.mlose;
    }
    return news(account, before);
}

PlayerProgress::Before PlayerProgress::beforeOf(const AccountStore::Account& account) {
    // Keeps the ids attained so far, paid or not, as news() reports attainment and not payment.
    Before before{account.level, {}};
    for (const Achievement& a : achievements(account)) {
        if (a.attained) {
            before.attained.insert(a.id);
        }
    }
    return before;
}

PlayerProgress::News PlayerProgress::news(AccountStore::Account& account, const Before& before) {
    News out;
    const int level = levelOf(account.experience);
    // The level only rises: an account set above what its experience gives keeps its level and
    // title.
    if (level > account.level) {
        account.level = level;
        account.title = titleOf(account.experience);
    }
    // 0 tells the caller that the level did not change.
    out.level = account.level > before.level ? account.level : 0;
    for (const Achievement& a : achievements(account)) {
        if (a.attained && !before.attained.count(a.id)) {
            out.achievements.push_back(a.id);
        }
    }
    return out;
}

std::vector<PlayerProgress::Achievement> PlayerProgress::achievements(const AccountStore::Account& account) {
    std::vector<Achievement> out;
    const auto& rewards = LanguageTables::instance().rewards;
    for (const Rule& rule : rules()) {
        Achievement a;
        a.id = rule.id;
        const long long progress = rule.progress(account);
        // With a target of 100, 37 hands give progress 37 and not attained, while 250 give 100 and
        // attained. A plain goal (target 0) is attained by a 1 and reports progress 0.
        a.attained = rule.target > 0 ? progress >= rule.target : progress > 0;
        a.progress = rule.target > 0 ? std::min(progress, rule.target) : 0;
        a.claimed = account.play.claimed.count(rule.id) > 0;
        const auto reward = rewards.find(rule.id);
        a.reward = reward == rewards.end() ? 0 : reward->second;
        out.push_back(a);
    }
    return out;
}

std::string PlayerProgress::bestPokerOf(const std::vector<int>& cards) {
    if (cards.size() < 5) {
        return {};
    }
    const HandRanking::Rank rank = HandRanking::best(cards);
    // No text without a full five-card hand: a zero fifth card means that the best five are
    // incomplete.
    if (rank.cardType < 2 || rank.best[4] == 0) {
        return {};
    }
    static constexpr char kHex[] = "0123456789abcdef";
    // Class 11 becomes '1' and class 2 becomes 'a', so a smaller digit is a better hand.
    std::string text(1, kHex[12 - rank.cardType]);  // the table's classes run the other way, 2 to 11
    for (const int card : rank.best) {
        // Suit digit, then rank digit: 270 becomes "1e". With the class in front the text has 11
        // characters, the length beats() checks.
        text += kHex[(card / 256) & 0xf];
        text += kHex[(card % 256) & 0xf];
    }
    return text;
}

bool PlayerProgress::beats(const std::string& candidate, const std::string& held) {
    // A malformed candidate never wins, and a well-formed one beats a held text of another length,
    // such as the empty one of a new account.
    if (candidate.size() != 11) {
        return false;
    }
    if (held.size() != 11) {
        return true;
    }
    if (candidate[0] != held[0]) {
        return hexDigit(candidate[0]) < hexDigit(held[0]);
    }
    // Ranks stand at the even places 2 to 10; the suits between them are skipped. The first
    // difference decides, in the order the cards were stored, and a full tie keeps the held hand.
    for (std::size_t i = 2; i < 11; i += 2) {
        if (candidate[i] != held[i]) {
            return hexDigit(candidate[i]) > hexDigit(held[i]);
        }
    }
    return false;
}

}  // namespace testsupport
