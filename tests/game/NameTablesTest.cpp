#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "framework/core/FrameworkEventTypes.h"
#include "game/events/CommandEventNames.h"
#include "game/events/UIEventNames.h"
#include "game/model/CookieKeys.h"
#include "game/model/ModelKeys.h"

TEST(NameTables, TextsWhoseConstantNamesDiffer) {
    const std::pair<std::string, std::string> cases[] = {
        {game::ModelKeys::LOTTO_BUY_FAIL, "BUY_LOTTO_FAIL"},
        {game::ModelKeys::USER_DATA, "USER_DATA"},
        {game::CookieKeys::LOGIN_TYPE, "LOGIN.TYPE"},
        {game::CookieKeys::VOLUMN, "SYSTEM.VOLUMN"},
        {game::CookieKeys::AUTO_SIT_DOWN, "FUNCTION.AUTO_SIT_DOWN_SWITCH"},
        {game::CookieKeys::AUTO_BUY_IN, "ROOM.AUTO_BUY_IN"},
        {game::CookieKeys::LOGIN_OAUTH_DATA_SINA_WEIBO, "LOGIN.OAUTH_DATA.SINA_WEIBO"},
        {game::CommandEventNames::PREPARE_LOGIN_ROOM, "PREPARE_LOGIN_ROOM"},
        {game::UIEventNames::SHOW_TOP_TIP, "SHOW_TOP_TIP"},
        {framework::FrameworkEventTypes::DAY_PASSED, "FrameworkEventTypes.DAY_PASSED"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(value, text);
    }
}

namespace {

// Every "constexpr const char* NAME = "text";" of a table header.
std::set<std::string> tableTexts(const std::filesystem::path& header) {
    std::ifstream in(header);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    static const std::regex entry(R"re(constexpr\s+const\s+char\s*\*\s*\w+\s*=\s*"([^"]*)")re");
    std::set<std::string> texts;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), entry); it != std::sregex_iterator();
         ++it) {
        texts.insert((*it)[1].str());
    }
    return texts;
}

// Every piece a name splits into at an underscore or a point: "PREPARE_" and "_PAGE" of "PREPARE_HOME_PAGE".
std::set<std::string> piecesOf(const std::set<std::string>& names) {
    std::set<std::string> pieces;
    for (const std::string& name : names) {
        for (std::size_t at = 1; at + 1 < name.size(); ++at) {
            if (name[at] == '_' || name[at] == '.') {
                pieces.insert(name.substr(0, at + 1));
                pieces.insert(name.substr(at));
            }
        }
    }
    return pieces;
}

// The lines of the sources under `root` (tables aside) that quote a name, or a piece of one that is not
// known to be something else, each as "path:line text" from `base`.
std::string copiesIn(const std::filesystem::path& root, const std::filesystem::path& base,
                     const std::vector<std::filesystem::path>& tables, const std::set<std::string>& names,
                     const std::set<std::string>& pieces) {
    namespace fs = std::filesystem;
    // Quoted pieces that begin or end like a name but join into no name of a table.
    static const std::set<std::string> notNamePieces = {
        "GIFT_",  // the gift picture cache's key: "GIFT_" and the gift id
    };
    static const std::regex quoted(R"re("((?:[^"\\]|\\.)*)")re");
    std::string found;
    for (const auto& file : fs::recursive_directory_iterator(root)) {
        const fs::path& path = file.path();
        if (!file.is_regular_file() || (path.extension() != ".cpp" && path.extension() != ".h") ||
            std::find(tables.begin(), tables.end(), path) != tables.end()) {
            continue;
        }
        std::ifstream in(path);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            const auto code = line.find_first_not_of(" \t");
            if (code == std::string::npos || line.compare(code, 2, "//") == 0 ||
                line.find('"') == std::string::npos) {
                continue;
            }
            for (auto it = std::sregex_iterator(line.begin(), line.end(), quoted);
                 it != std::sregex_iterator(); ++it) {
                const std::string text = (*it)[1].str();
                if (names.count(text) || (pieces.count(text) && !notNamePieces.count(text))) {
                    found += path.lexically_relative(base).string() + ":" + std::to_string(number) + " " +
                             (*it)[0].str() + "\n";
                }
            }
        }
    }
    return found;
}

}  // namespace

// A keyed-data, event, cookie or screen-move name is written once, in its table: a quoted text equal to one
// of them anywhere else in the game's sources (the framework and native wrappers included) is a copy that a
// rename would miss, and so is a quoted piece of one ("LEAVE_" + page + "_PAGE") from which a name is put
// together.
TEST(NameTables, NoNameOfATableIsWrittenOutElsewhereInTheGame) {
    namespace fs = std::filesystem;
    const fs::path src = fs::path(POKER_TEST_DATA_DIR).parent_path().parent_path() / "src";
    const fs::path game = src / "game";
    const std::vector<fs::path> tables = {game / "model" / "ModelKeys.h",
                                          game / "model" / "CookieKeys.h",
                                          game / "events" / "CommandEventNames.h",
                                          game / "events" / "UIEventNames.h",
                                          game / "screens" / "ScreenNavEventNames.h",
                                          src / "framework" / "core" / "FrameworkEventTypes.h",
                                          src / "framework" / "core" / "SharedNames.h"};
    std::set<std::string> names;
    for (const fs::path& table : tables) {
        ASSERT_TRUE(fs::exists(table)) << table;
        const auto texts = tableTexts(table);
        ASSERT_FALSE(texts.empty()) << table;
        names.insert(texts.begin(), texts.end());
    }
    ASSERT_GT(names.size(), 100u);
    const std::set<std::string> pieces = piecesOf(names);
    std::string found;
    for (const fs::path& root : {game, src / "framework", src / "native"}) {
        found += copiesIn(root, src, tables, names, pieces);
    }
    EXPECT_EQ(found, "");
}
