#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "game/screens/component/room/ChatBubble.h"
#include "game/util/Formatter.h"
#include "platform/display/DisplayText.h"
#include "platform/display/FontRegistry.h"
#include "platform/display/TextField.h"
#include "platform/ui/Label.h"
#include "platform/util/Utf8.h"
#include "support/LongText.h"

using game::Formatter;
using platform::DisplayText;

namespace {

using testsupport::repeatedText;

// The texts every fitting place takes, as servers and files may send them: a plain text with blanks, one
// of multi-byte characters and one without blanks, each at 20 KB and at 4 MB.
std::vector<std::pair<std::string, std::string>> longTexts() {
    std::vector<std::pair<std::string, std::string>> out;
    const std::vector<std::pair<std::string, std::string>> pieces = {
        {"plain", "nice hand "}, {"multi-byte", "\xe2\x82\xac\xc3\xbc\xe6\xbc\xa2 "}, {"no spaces", "W"}};
    for (const auto& [kind, piece] : pieces) {
        out.emplace_back(kind + " 20 KB", repeatedText(piece, 20000));
        out.emplace_back(kind + " 4 MB", repeatedText(piece, 4u << 20));
    }
    return out;
}

// One place that shortens a text: what it shows for a text, and whether what it shows keeps to its room
// (measured apart from the place).
struct Place {
    std::string name;
    std::function<std::string(const std::string&)> show;
    std::function<bool(const std::string&)> keepsToRoom;
};

struct TextFittingTest : ::testing::Test {
    testsupport::FrameworkScope scope;
    static constexpr int kWidth = 150;
    static constexpr double kSize = 20;
    platform::Label single, multi;
    std::unique_ptr<game::ChatBubble> bubble;

    void SetUp() override {
        testsupport::loadLanguage();
        framework::RuntimeInfo::setLayoutStatics(1, 960, 640, framework::InternalTestAccess::key());
        ASSERT_GT(platform::FontRegistry::setFolder(std::string(POKER_TEST_ASSETS_DIR) + "/fonts"), 0);
        platform::TextFormat format;
        format.size = kSize;
        single.setTextFormat(format);
        multi.setTextFormat(format);
        multi.setWordWrap(true);
        bubble = std::make_unique<game::ChatBubble>(nullptr, "");
    }

    std::vector<Place> places() {
        const auto lines = [](const std::string& text, double width) {
            platform::TextField field(width, 10000, text, "", kSize);
            field.setWordWrap(true);
            return field.numLines();
        };
        return {
            {"one line",
             [this](const std::string& t) {
                 Formatter::spliceSingleLineLongString(t, kWidth, single);
                 return single.text();
             },
             [](const std::string& shown) {
                 return platform::TextField(10000, 100, shown, "", kSize).textWidth() +
                            Formatter::FIELD_MARGINS <=
                        kWidth;
             }},
            {"two lines",
             [this](const std::string& t) {
                 Formatter::spliceMultiLineLongString(t, kWidth, 2, multi);
                 return multi.text();
             },
             [lines](const std::string& shown) { return lines(shown, kWidth) <= 2; }},
            {"chat bubble",
             [this](const std::string& t) {
                 bubble->setChatText(t);
                 return bubble->shownText();
             },
             [this](const std::string&) { return bubble->shownLines() <= game::ChatBubble::MAX_LINES; }},
        };
    }
};

// What a place shows of `text` is the text itself, or a start of it cut between characters and ended
// with ".." (a one-line cut exactly as wide as the room may go without).
void expectWholeOrCut(const std::string& text, const std::string& shown, const std::string& where) {
    if (shown == text) {
        return;
    }
    const bool ended = shown.size() >= 2 && shown.compare(shown.size() - 2, 2, "..") == 0;
    const std::string head = ended ? shown.substr(0, shown.size() - 2) : shown;
    EXPECT_EQ(text.compare(0, head.size(), head), 0) << where << ": a start of the text";
    EXPECT_EQ(shown.find("\xef\xbf\xbd"), std::string::npos) << where << ": no character cut in two";
    EXPECT_LT(head.size(), text.size()) << where;
}

TEST_F(TextFittingTest, EveryPlaceShowsTheWholeTextOrItsCutAtTheCostOfWhatShows) {
    for (const Place& place : places()) {
        // The text that fits exactly: the longest start of a plain text the place shows whole.
        const std::string plain = "Annabelle plays the river with a pair of kings and wins";
        std::string exact;
        for (std::size_t n = 1; n <= plain.size() && place.show(plain.substr(0, n)) == plain.substr(0, n);
             ++n) {
            exact = plain.substr(0, n);
        }
        ASSERT_FALSE(exact.empty()) << place.name;
        ASSERT_LT(exact.size(), plain.size()) << place.name << ": the room is narrower than the sentence";

        std::vector<std::pair<std::string, std::string>> texts = {
            {"empty", ""},
            {"one character", "W"},
            {"exactly fitting", exact},
            {"one past fitting", plain.substr(0, exact.size() + 1)}};
        for (auto& long_text : longTexts()) {
            texts.push_back(std::move(long_text));
        }
        for (const auto& [kind, text] : texts) {
            const std::string where = place.name + ", " + kind;
            const auto before = DisplayText::measured();
            const std::string shown = place.show(text);
            const auto after = DisplayText::measured();
            if (kind == "empty" || kind == "one character" || kind == "exactly fitting") {
                EXPECT_EQ(shown, text) << where;
            } else {
                EXPECT_NE(shown, text) << where;
                EXPECT_GT(shown.size(), 2u) << where;
            }
            expectWholeOrCut(text, shown, where);
            EXPECT_TRUE(place.keepsToRoom(shown)) << where << ": " << shown;
            // A few measurements of no more than what shows, whatever the text's length (a search from the
            // end of the text measured millions of characters for the 20 KB texts). Two wrapped lines count
            // one run a word or a line at each measurement.
            EXPECT_LE(after.runs - before.runs, 300) << where;
            EXPECT_LE(after.characters - before.characters, 12000) << where;
        }
    }
}

}  // namespace
