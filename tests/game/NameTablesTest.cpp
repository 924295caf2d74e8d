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

}  // namespace

// A keyed-data, event or cookie name is written once, in its table: a quoted text equal to one of them
// anywhere else in the game's sources is a copy that a rename would miss.
TEST(NameTables, NoNameOfATableIsWrittenOutElsewhereInTheGame) {
    namespace fs = std::filesystem;
    const fs::path game = fs::path(POKER_TEST_DATA_DIR).parent_path().parent_path() / "src" / "game";
    const std::vector<fs::path> tables = {game / "model" / "ModelKeys.h", game / "model" / "CookieKeys.h",
                                          game / "events" / "CommandEventNames.h",
                                          game / "events" / "UIEventNames.h"};
    std::set<std::string> names;
    for (const fs::path& table : tables) {
        ASSERT_TRUE(fs::exists(table)) << table;
        const auto texts = tableTexts(table);
        names.insert(texts.begin(), texts.end());
    }
    ASSERT_GT(names.size(), 100u);
    static const std::regex quoted(R"re("((?:[^"\\]|\\.)*)")re");
    std::string found;
    for (const auto& file : fs::recursive_directory_iterator(game)) {
        const fs::path& path = file.path();
        if (!file.is_regular_file() || (path.extension() != ".cpp" && path.extension() != ".h") ||
            std::find(tables.begin(), tables.end(), path) != tables.end()) {
            continue;
        }
        std::ifstream in(path);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            const auto code = line.find_first_not_of(" \t");
            if (code == std::string::npos || line.compare(code, 2, "//") == 0) {
                continue;
            }
            for (auto it = std::sregex_iterator(line.begin(), line.end(), quoted);
                 it != std::sregex_iterator(); ++it) {
                if (names.count((*it)[1].str())) {
                    found += path.lexically_relative(game).string() + ":" + std::to_string(number) + " " +
                             (*it)[0].str() + "\n";
                }
            }
        }
    }
    EXPECT_EQ(found, "");
}
