/*
 * Holds the picture names written in the source code against the names the assets offer, by
 * reading the sources as text instead of running the program. A helper collects the offered names
 * from two asset folders into a sorted set. The test then walks the .cpp and .h files below src,
 * picks literals out of lookup calls with a regular expression and checks each against that set. A
 * name held in a variable is not seen.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <pugixml.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

std::set<std::string> generatedNames() {
    std::set<std::string> names;
    const fs::path assets = POKER_TEST_ASSETS_DIR;
    for (const char* folder : {"texture", "locale_texture_en_EN"}) {
        for (const auto& file : fs::directory_iterator(assets / folder)) {
            if (file.path().extension() == ".xml") {
                pugi::xml_document doc;
                doc.load_file(file.path().c_str());
                for (auto sub : doc.child("TextureAtlas").children("SubTexture")) {
                    names.insert(sub.attribute("name").value());
                }
            } else if (file.path().extension() == ".png") {
                names.insert(file.path().stem().string());  // standalone textures such as the backdrop
            }
        }
    }
    return names;
}

}  // namespace

// Every picture name the code asks a texture lookup for must be drawn by the generator: a literal
// passed to getTexture / getTextures, and a literal prefix that the code completes ("room-dealer-" + id)
// must start at least one picture.
TEST(TextureNameCoverage, EveryPictureTheCodeAsksForIsGenerated) {
    auto names = generatedNames();
    ASSERT_FALSE(names.empty());
    // Group 1 is the end of the function name, group 2 the literal and group 3 a plus sign after
    // it. getTexture("chip_" + id) gives Texture, chip_ and +.
    static const std::regex lookup(
        R"re(\bget(Textures?|DealerTexture|MovieFrames)\s*\(\s*"([^"]*)"\s*(\+)?)re");
    int checked = 0;
    for (const auto& file : fs::recursive_directory_iterator(fs::path(POKER_SOURCE_DIR) / "src")) {
        auto ext = file.path().extension();
        if (!file.is_regular_file() || (ext != ".cpp" && ext != ".h")) {
            continue;
        }
        std::ifstream in(file.path());
        std::stringstream text;
        text << in.rdbuf();
        std::string code = text.str();
        for (auto it = std::sregex_iterator(code.begin(), code.end(), lookup); it != std::sregex_iterator();
             ++it) {
            std::string name = (*it)[2].str();
            bool prefix = (*it)[1].str() == "Textures" || (*it)[3].matched;
            ++checked;
            if (prefix) {
                // In a sorted set the first name not below the prefix starts with it if any name
                // does: "card_" lands on "card_01". rfind from position 0 matches at the start
                // alone.
                auto found = names.lower_bound(name);
                EXPECT_TRUE(found != names.end() && found->rfind(name, 0) == 0)
                    << file.path() << " asks for pictures starting \"" << name << "\"";
            } else {
                EXPECT_TRUE(names.count(name)) << file.path() << " asks for picture \"" << name << "\"";
            }
        }
    }
    RecordProperty("lookups", checked);
}
