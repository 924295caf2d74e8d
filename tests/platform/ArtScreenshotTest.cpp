/*
 * Renders a fixed scene of sample pictures through the real launcher and checks a few pixels of
 * the saved screenshot. The launcher calls buildScene with the running application; that loads two
 * atlases and a background tile, then places the pictures through Sampler, which finds each by
 * name and adds it to the stage. Whatever is added later lies on top, so the order of the calls is
 * the layering. The result is written as a PNG and decoded again for the colour checks.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "platform/app/Application.h"
#include "platform/app/Launcher.h"
#include "platform/display/Image.h"
#include "platform/display/TextureAtlas.h"
#include "platform/media/ImageDecoder.h"

using namespace platform;

namespace {

namespace fs = std::filesystem;
const fs::path kAssets = POKER_TEST_ASSETS_DIR;

// Reads the picture and the XML of the same base name and joins them into an atlas. It returns
// null when the picture cannot be decoded or the XML does not parse, so a caller has to check
// before use.
TextureAtlasPtr loadAtlas(RenderDevice& device, const std::string& name) {
    auto pixels = ImageDecoder::decodeFile((kAssets / "texture" / (name + ".png")).string());
    if (!pixels) {
        return nullptr;
    }
    std::ifstream in(kAssets / "texture" / (name + ".xml"));
    std::stringstream xml;
    xml << in.rdbuf();
    auto result = TextureAtlas::parse(Texture::fromPixels(device, *pixels), xml.str(), name);
    return result.ok() ? result.atlas : nullptr;
}

// A scene made of samples of every family, laid out as the table and the lobby would show them.
class Sampler {
  public:
    // Takes over the two atlas pointers but only refers to the stage, so the application has to
    // outlive the sampler.
    Sampler(Application& app, TextureAtlasPtr main, TextureAtlasPtr room)
        : stage_(app.stage()), main_(std::move(main)), room_(std::move(room)) {}

    // The main atlas is searched first and the room atlas only if it lacks the name, so a name
    // found in both shows the main one. The image is returned so that the caller can still alter
    // it, as the mirrored half of the table needs.
    std::shared_ptr<Image> put(const std::string& name, double x, double y, double w = 0, double h = 0) {
        auto texture = main_->getTexture(name);
        if (!texture) {
            texture = room_->getTexture(name);
        }
        EXPECT_NE(texture, nullptr) << name;
        auto image = std::make_shared<Image>(texture, name, w, h);
        image->setPosition(x, y);
        stage_.addChild(image);
        return image;
    }
    // Builds one card from four pictures laid over its top left corner. Suits count from 1, which
    // is why the list of names starts with an unused entry, and the odd ones, diamond and heart,
    // are red. Ranks 11 to 13 show a character picture; the others, including 14, show the large
    // suit sign.
    void card(double x, double y, int rank, int suit) {
        static const char* suits[] = {"", "diamond", "club", "heart", "spade"};
        bool red = suit == 1 || suit == 3;
        put("poker-background", x, y);
        put(std::string(red ? "poker-red-" : "poker-black-") + std::to_string(rank), x + 6, y + 8);
        put(std::string("poker-small-") + suits[suit], x + 8, y + 40);
        std::string big = rank >= 11 && rank <= 13 ? "poker-character-" + std::to_string(rank)
                                                   : std::string("poker-big-") + suits[suit];
        auto t = main_->getTexture(big);
        // The large picture is aligned by its lower right corner, which lies at x + 80 and y + 108
        // whatever its size. One of 50 by 60 would start at x + 30, y + 48.
        put(big, x + 80 - t->width(), y + 108 - t->height());
    }

  private:
    Stage& stage_;
    TextureAtlasPtr main_;
    TextureAtlasPtr room_;
};

// Run by the launcher as a callback. The ASSERT macros need a function returning void and leave
// only this function, so a failed load ends the scene and marks the test as failed while the
// launcher carries on.
void buildScene(Application& app) {
    auto& device = app.backend().renderDevice();
    auto main = loadAtlas(device, "main-texture");
    auto room = loadAtlas(device, "room-hd");
    ASSERT_TRUE(main && room);
    Sampler s(app, main, room);
    auto tilePixels = ImageDecoder::decodeFile((kAssets / "texture/common-background.png").string());
    ASSERT_TRUE(tilePixels);
    auto tile = Texture::fromPixels(device, *tilePixels);
    // Covers the 1280 by 720 stage with copies that share one texture; the last row and column may
    // reach past the edge. The tiles go in first so that everything else lies above them.
    for (int y = 0; y < 720; y += tilePixels->height) {
        for (int x = 0; x < 1280; x += tilePixels->width) {
            auto image = std::make_shared<Image>(tile);
            image->setPosition(x, y);
            app.stage().addChild(image);
        }
    }

    double tw = main->getTexture("poker-table")->width();
    // The table is one half picture and its mirror image, overlapping by 2 pixels so that no seam
    // shows. With a half 500 wide the whole is 998, tx is 141 and the right edge lies at 1139.
    double tx = (1280 - (2 * tw - 2)) / 2, ty = 150;
    s.put("room-dealer-4", 640 - 90, ty - 160);
    s.put("poker-table", tx, ty);
    auto mirror = s.put("poker-table", tx + 2 * tw - 2, ty);
    // A negative scale flips the picture about its own x position, so it extends to the left from
    // there. That is why it was placed at the right edge of the table and not in the middle.
    mirror->setScaleX(-1);
    s.put("poker-table-label", 640 - main->getTexture("poker-table-label")->width() / 2, ty + 176);
    for (int i = 0; i < 5; ++i) {
        // Gives ranks 10 to 14 with the suits 1, 2, 3, 4 and 1 again, 88 pixels apart.
        s.card(640 - 220 + i * 88, ty + 230, 10 + i, 1 + i % 4);
    }
    // Uses the position of the fifth card, 420 + 4 * 88 = 772, and comes after the cards so that
    // it lies over that one.
    s.put("poker-hight-light", 640 - 220 + 4 * 88, ty + 230);
    const char* chips[] = {"room-chip-odd-1",  "room-chip-even-1", "room-chip-odd-2",
                           "room-chip-even-2", "room-chip-odd-5",  "room-chip-even-5"};
    for (int i = 0; i < 6; ++i) {
        // Each chip sits 5 pixels higher than the one before and is added later, so it covers it
        // like a stack. The second stack starts two names further on and wraps round at six.
        s.put(chips[i], 600, ty + 390 - i * 5);
        s.put(chips[(i + 2) % 6], 650, ty + 390 - i * 5);
    }
    double seats[][2] = {{tx + 40, ty + 110}, {tx + 2 * tw - 170, ty + 110}, {tx + 210, ty + 330}};
    for (int i = 0; i < 3; ++i) {
        s.put("room-seat-background", seats[i][0], seats[i][1]);
        s.put("imgface_" + std::to_string(i + 1), seats[i][0] + 10, seats[i][1] + 30);
    }
    s.put("room-seat-timer-canvas", seats[0][0] - 4, seats[0][1] - 4);
    s.put("poker-back", seats[1][0] + 8, seats[1][1] + 50);
    s.put("poker-back", seats[1][0] + 36, seats[1][1] + 50);
    s.put("expression-5-03", seats[2][0] + 12, seats[2][1] + 40);
    s.put("hddj-7-05", seats[0][0] - 4, seats[0][1] + 20);

    const char* buttons[] = {"common-green-btn-up",  "common-green-btn-down", "common-blue-btn-up",
                             "common-orange-btn-up", "common-grey-btn-up",    "common-btn-disabled"};
    for (int i = 0; i < 6; ++i) {
        // Buttons of 140 at steps of 150 leave gaps of 10. The last ends at 910, short of the
        // guest button at 940.
        s.put(buttons[i], 20 + i * 150, 630, 140, 76);
    }
    s.put("login-guest-btn-up", 940, 640, 236, 63);
    s.put("login-guest-btn-icon", 952, 650);
    const char* icons[] = {"common-setting-icon-up",
                           "common-refresh-icon-up",
                           "common-return-icon-up",
                           "common-stand-up-icon-up",
                           "common-switch-icon-up",
                           "icon_message",
                           "icon_edit",
                           "icon_plus",
                           "nav_item_home_up",
                           "nav_item_store_down",
                           "icon_vip_enabled"};
    for (int i = 0; i < 11; ++i) {
        s.put(icons[i], 20 + i * 70, 20);
    }
    // The popup is layered from back to front: the back panel, then the inner one inset by 16
    // pixels at either side, then the samples on it.
    s.put("common-pop-up-background-back", 980, 90, 280, 220);
    s.put("common-pop-up-background-up", 996, 140, 248, 150);
    s.put("common-close-btn-up", 1220, 70);
    s.put("nav_item_text_up0", 1050, 100);
    s.put("glory_1003", 1010, 160);
    s.put("glory_3002", 1080, 160);
    s.put("store_prd_5", 1130, 160);
    s.put("new-label-frame-1", 1010, 250);
    s.put("loading-skin", 1100, 230);
    s.put("hddj-3", 1170, 230);
    s.put("dealer-spark-1", 20, 110);
    s.put("room-flag-3", 30, 250);
    s.put("treasure-box-normal", 70, 240);
    s.put("top-tip-background", 200, 90, 330, 56);
    s.put("icon_toptip_laba", 220, 96);
}

}  // namespace

// Lays out a sample of every family on the offscreen SDL window and keeps the picture in the build folder
// (assets/../art-sample.png) for judging by eye.
TEST(ArtScreenshot, SamplesOfEveryFamilyRenderOffscreen) {
    LaunchOptions options;
    options.afterMs = 50;
    options.screenshotPath = (kAssets.parent_path() / "art-sample.png").string();
    // Removes the picture of an earlier run, so that a run that writes none cannot pass with the
    // old file.
    fs::remove(*options.screenshotPath);
    ASSERT_EQ(Launcher::run(options, "art sample", buildScene), 0);
    auto shot = ImageDecoder::decodeFile(*options.screenshotPath);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width, 1280);
    // The felt in the middle of the table is green, the lobby backdrop at a corner dark blue.
    std::uint32_t felt = shot->pixel(640, 260);
    // Pixels hold red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7. Comparing channels
    // instead of exact values leaves room for shading in the art.
    EXPECT_GT((felt >> 8) & 0xff, (felt >> 16) & 0xff) << std::hex << felt;
    std::uint32_t corner = shot->pixel(5, 360);
    EXPECT_GT(corner & 0xff, (corner >> 16) & 0xff) << std::hex << corner;
    EXPECT_GT(corner & 0xff, (corner >> 8) & 0xff) << std::hex << corner;
}
