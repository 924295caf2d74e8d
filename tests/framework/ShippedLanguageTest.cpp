/*
 * Checks the English language file that ships with the assets, not a sample. One test passes it
 * through LanguageFileParser and compares settings, list sizes and tips with what is expected. The
 * other reads the raw XML, because duplicates have to be counted before entries are stored by key.
 * Changing a listed text or the number of tips in the asset therefore needs a matching change
 * here.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include <pugixml.hpp>

#include "framework/core/localization/LanguageFileParser.h"

TEST(ShippedLanguage, HoldsTheSettingsAndTheTips) {
    // Binary mode keeps the bytes as stored, with no translation of line ends before the check
    // below.
    std::ifstream in(std::string(POKER_TEST_ASSETS_DIR) + "/lang/en_EN.xml", std::ios::binary);
    ASSERT_TRUE(in);
    std::ostringstream text;
    text << in.rdbuf();
    // The unsigned type matters: as signed char, the UTF-8 bytes from 0x80 up would be negative
    // and fail the comparison with 0x20. XML 1.0 allows only tab, line feed and carriage return
    // below 0x20.
    for (unsigned char c : text.str()) {
        ASSERT_TRUE(c >= 0x20 || c == '\n' || c == '\r' || c == '\t') << "control byte " << int(c);
    }
    auto r = framework::LanguageFileParser::parse(text.str());
    ASSERT_TRUE(r);
    const std::vector<std::pair<std::string, std::string>> settings = {
        {"COMMON.TEXT_RENDER_TYPE", "1"},
        {"COMMON.FONT_SIZE_SCALE_LEVEL", "3"},
        {"COMMON.TEXT_DIRECTION", "ltr"},
        {"COMMON.TEXT_FONT_NAME_KEYS", ""},
        {"COMMON.CURRENCY_LABEL", "$"},
        {"COMMON.CURRENCY_MULTIPLE", "1"},
        {"COMMON.NUMBER_SPLIT_QUOTE", ","},
        {"COMMON.CONFIRM", "Confirm"},
        {"COMMON.CANCEL", "Cancel"},
        {"COMMON.RETRY", "Retry"},
        {"COMMON.DEALER_ID", "4"},
        {"COMMON.DEALER_ID_MAP", "1:4"},
        {"COMMON.BAD_NETWORK", "Hey friend, we seem to have lost the connection. Please check your network."},
    };
    for (const auto& [key, value] : settings) {
        // Presence is asserted before the lookup, so an absent key stops the test with its name.
        // It also separates a missing entry from one that is present but empty, as
        // TEXT_FONT_NAME_KEYS must be.
        ASSERT_TRUE(r->textPool.count(key)) << key;
        EXPECT_EQ(r->textPool[key].getText(), value) << key;
    }
    EXPECT_EQ(r->arrayPool["COMMON.BIG_NUM_TOKEN"]->size(), 4u);
    EXPECT_EQ(r->arrayPool["ROOM.CARD_TYPE"]->size(), 11u);
    int tips = 0;
    // Tips lie one level below the screens, so the children of each screen are added up; two
    // screens of 7 and 8 would give 15.
    for (auto screen : r->xmlPool["COMMON.NEWER_TIP_TEXT"]->xml().children()) {
        tips += static_cast<int>(std::distance(screen.children().begin(), screen.children().end()));
    }
    EXPECT_EQ(tips, 15);
    // A lower bound only: further levels may be added without touching this test.
    EXPECT_GE(std::distance(r->xmlPool["XML_RESOURCE.LEVEL_LIST"]->xml().children("a").begin(),
                            r->xmlPool["XML_RESOURCE.LEVEL_LIST"]->xml().children("a").end()),
              26);
}

// Many features add their texts to the one file; a key given twice would silently keep only one of them.
TEST(ShippedLanguage, NamesEveryEntryOnce) {
    pugi::xml_document document;
    ASSERT_TRUE(document.load_file((std::string(POKER_TEST_ASSETS_DIR) + "/lang/en_EN.xml").c_str()));
    std::map<std::string, int> seen;
    for (const pugi::xml_node& bundle : document.document_element().children("bundle")) {
        for (const pugi::xml_node& entry : bundle.children()) {
            if (entry.type() == pugi::node_element) {
                // The key joins bundle and entry names, as in COMMON.RETRY. Two bundles of the
                // same name share one key space, so a repeat across them is found too, while the
                // same entry name in different bundles is allowed.
                ++seen[std::string(bundle.attribute("name").value()) + "." + entry.attribute("name").value()];
            }
        }
    }
    for (const auto& [key, count] : seen) {
        EXPECT_EQ(count, 1) << key;
    }
}
