/*
 * Draws the game's shared widgets on a real stage and writes each scene as a picture. Every test
 * first builds a ViewScreenshotApp, then adds its widgets, runs frames until they have their final
 * look and saves the stage. The first test is the only one that needs the network: its photo comes
 * from a local HTTP server and arrives some frames after it is asked for. The model record behind
 * the automatic discount badge has to be in place before that badge is built. The pictures are not
 * compared with anything here, so the assertions cover only the setup, the load and the writing.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <thread>

#include "framework/core/localization/Localization.h"
#include "framework/core/model/Model.h"
#include "framework/core/task/TaskExecutor.h"
#include "game/model/ModelKeys.h"
#include "game/screens/component/common/CommonSettingCheck.h"
#include "game/screens/component/common/DiscountLabel.h"
#include "game/screens/component/common/DynamicHitAreaButton.h"
#include "game/screens/component/common/HeadImageFrame.h"
#include "game/screens/component/common/HeaderMultiStatusButton.h"
#include "game/screens/component/common/HeaderSmallButton.h"
#include "game/screens/component/common/JuhuaAndHintManager.h"
#include "game/screens/component/common/NewLabel.h"
#include "game/screens/component/common/Panel.h"
#include "game/screens/component/common/PokerTable.h"
#include "game/screens/component/common/VIPIcon.h"
#include "game/util/MainAtlas.h"
#include "game/util/TextFormatManager.h"
#include "platform/app/Snapshot.h"
#include "platform/media/ImageDecoder.h"
#include "platform/ui/Label.h"
#include "support/StagePicture.h"
#include "support/TestHttpServer.h"
#include "support/ViewScreenshotApp.h"

namespace {

// Looks the name up in the main atlas, so it is called only once the screenshot application of the
// test exists.
std::shared_ptr<platform::Image> picture(const std::string& name) {
    return std::make_shared<platform::Image>(game::MainAtlas::texture(name), name);
}

// The label comes back without having been laid out. A caller that needs its width or height
// validates it first, as is done below for the nick.
std::shared_ptr<platform::Label> label(const std::string& text, const game::TextFormatPtr& format) {
    auto l = std::make_shared<platform::Label>();
    game::TextFormatManager::instance().tryUseTextField(*l, format);
    l->setText(text);
    return l;
}

// A portrait as a photo would show one: a head and shoulders before a sky, as PNG bytes.
std::string portraitPng(const std::filesystem::path& folder) {
    platform::PixelBuffer pixels;
    pixels.width = 160;
    pixels.height = 200;
    // Four bytes a pixel, rows packed without padding: 128000 bytes in all. The index below relies
    // on this; the pixel at (80, 82) starts at (82 * 160 + 80) * 4 = 52800.
    pixels.rgba.resize(160 * 200 * 4);
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 160; ++x) {
            std::uint8_t* p = &pixels.rgba[(y * 160 + x) * 4];
            // Distance from the point (80, 82). The factor 0.85 shrinks vertical distance, so the
            // limit of 38 used below gives an oval 38 wide and about 45 high to each side of its
            // centre.
            const double head = std::hypot(x - 80.0, (y - 82.0) * 0.85);
            // The centre lies below the last row, so only the top of this oval is seen. With the
            // limit of 78 it starts at y = 137, and from about y = 154 it fills the whole width.
            const double body = std::hypot((x - 80.0) * 0.6, y - 215.0);
            // Only the green byte changes. It starts at 0xb3, which is 179, and y / 4 is at most
            // 49, so it ends at 130 and never borrows from the red byte above it.
            std::uint32_t rgb =
                0x7fb3e0 - (static_cast<std::uint32_t>(y / 4) << 8);  // the sky darkens downwards
            if (head < 38) {
                // Hair needs both a high row and a place near the rim. At x = 80 the row 50 lies
                // 27.2 from the centre and is hair, while the row 55 lies 22.95 away and is
                // already face.
                rgb = y < 62 && head > 26 ? 0x3b2a1e : 0xe8b48e;  // hair over the face
            } else if (body < 78) {
                rgb = 0x2f5d3a;
            }
            p[0] = rgb >> 16;
            p[1] = (rgb >> 8) & 0xff;
            p[2] = rgb & 0xff;
            p[3] = 0xff;
        }
    }
    // The encoder writes to a path, so the picture goes through a file in the given folder and is
    // read back. Binary mode and the stream buffer iterator keep every byte, also those that look
    // like line ends or spaces.
    const auto path = folder / "portrait.png";
    platform::ImageDecoder::writePng(pixels, path.string());
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Nothing is returned, so a caller has to check its condition again after the wait.
void settle(platform::Application& app, const std::function<bool()>& done) {
    testsupport::runFramesUntil(app, done);
}

// ASSERT_TRUE returns from this function only. A picture that cannot be written marks the test as
// failed, but the lines after the call still run.
void writeShot(platform::Application& app, const char* name) {
    ASSERT_TRUE(testsupport::writeStagePicture(app, name));
}

// Puts one of each badge and button on a single stage. Most of it is fixed at once; the photo, the
// VIP mark's place and the star of the new-label depend on frames and are dealt with after
// everything has been added.
TEST(BadgesScreenshot, AHeadFrameWithAPhotoBesideTheVipMarkAndTheBadges) {
    testsupport::TestHttpServer server;  // outlives the application's HTTP client and its open connection
    testsupport::ViewScreenshotApp screen;
    ASSERT_NE(screen.app, nullptr);
    platform::Application& app = *screen.app;
    app.stage().setColor(0xff16324f);
    framework::TaskExecutor::instance().initialize(app, framework::InternalTestAccess::key());
    const std::string png = portraitPng(screen.services->temp.path());
    // The route has to exist before the frame below asks for it. The handler keeps its own copy of
    // the bytes, so it does not depend on the local string.
    server.server().Get("/me.png", [png](const httplib::Request&, httplib::Response& res) {
        res.set_content(png, "image/png");
    });
    // Set before any badge is built: an automatic DiscountLabel reads the general discount in its
    // constructor, and this record makes it show +15%.
    framework::Model::instance().setData(
        game::ModelKeys::USER_DATA,
        framework::Value::record({{"itemDiscount", framework::Value::record({{"discount", 15}})}}), true);
    auto& formats = game::TextFormatManager::instance();
    auto& stage = app.stage();

    // The header row of a hall: return, settings and the list/table switch.
    auto back =
        std::make_shared<game::HeaderSmallButton>(game::MainAtlas::texture("common-return-icon-up"),
                                                  game::MainAtlas::texture("common-return-icon-down"));
    back->setX(16);
    auto settings =
        std::make_shared<game::HeaderSmallButton>(game::MainAtlas::texture("common-setting-icon-up"),
                                                  game::MainAtlas::texture("common-setting-icon-down"));
    // The stage is 960 units wide and the row counts 120 for a button and 16 for a gap. This one
    // starts at 824 and the view switch at 688, which leaves 688 + 120 + 16 = 824 between them.
    settings->setX(960 - 16 - 120);
    auto view = std::make_shared<game::HeaderMultiStatusButton>(
        std::vector{game::MainAtlas::texture("common-switch-table-icon-up"),
                    game::MainAtlas::texture("common-switch-list-icon-up")});
    view->setX(960 - 32 - 240);
    for (auto& b : std::initializer_list<platform::DisplayObjectPtr>{back, settings, view}) {
        stage.addChild(b);
    }

    // The player's card: the photo in the male frame, the nick with the VIP mark.
    auto frame = std::make_shared<game::HeadImageFrame>();
    frame->setIsMale(true);
    frame->setDisplayCorner(true);
    frame->setPosition(80, 110);
    stage.addChild(frame);
    // Only starts the load. The answer comes in during later frames, which is why the test waits
    // before it takes the picture.
    frame->loadImage(server.url("/me.png"));
    auto nick = label("Guest 1024", formats.homePageNickTF);
    nick->setPosition(210, 120);
    stage.addChild(nick);
    auto vip = std::make_shared<game::VIPIcon>();
    vip->setEnabled(true);
    // Added without a position, because its place depends on the width of the nick, which is known
    // only after layout.
    stage.addChild(vip);

    // An editable frame with a built-in avatar and the edit pencil; a female one beside it.
    auto editable = std::make_shared<game::HeadImageFrame>();
    editable->setEditable(true);
    editable->setPosition(80, 270);
    editable->setImage(picture("imgface_3"));
    stage.addChild(editable);
    auto female = std::make_shared<game::HeadImageFrame>();
    female->setDisplayCorner(true);
    female->setPosition(220, 270);
    female->setImage(picture("imgface_2"));
    stage.addChild(female);

    // The add-cash button with its automatic badge, the store's big badges, the newest-events icon.
    auto addCash = std::make_shared<game::DynamicHitAreaButton>(picture("add-cash-btn-up"),
                                                                picture("add-cash-btn-down"));
    addCash->setDefaultIcon(picture("common-add-cash-icon-up"));
    addCash->setPosition(500, 120);
    stage.addChild(addCash);
    // The second argument is left out, so this badge is automatic and takes its 15 from the user
    // record. It sits 76 to the right of the button's origin and 14 above it.
    auto small = std::make_shared<game::DiscountLabel>(game::DiscountLabel::TYPE_SMALL);
    small->setPosition(500 + 120 - 44, 120 - 14);
    stage.addChild(small);
    double x = 500;
    for (int discount : {20, -30}) {
        // With false the badge ignores the user record and shows what setDiscount gives it: 20
        // reads as +20% and -30 as 30%, the two looks of a big badge.
        auto big = std::make_shared<game::DiscountLabel>(game::DiscountLabel::TYPE_BIG, false);
        big->setDiscount(discount);
        big->setPosition(x, 230);
        stage.addChild(big);
        x += 130;
    }
    auto newest = picture("act-icon-newest");
    newest->setPosition(780, 120);
    stage.addChild(newest);
    auto fresh = std::make_shared<game::NewLabel>();
    fresh->setPosition(780 + 22, 108);
    stage.addChild(fresh);

    // Two settings checks, one ticked.
    auto sound = std::make_shared<game::CommonSettingCheck>("Sound", formats.smallLightTextFormat,
                                                            formats.smallLightTextFormat);
    sound->setPosition(500, 380);
    sound->setSelected(true);
    stage.addChild(sound);
    auto vibrate = std::make_shared<game::CommonSettingCheck>("Vibrate", formats.smallLightTextFormat,
                                                              formats.smallLightTextFormat);
    vibrate->setPosition(700, 380);
    stage.addChild(vibrate);

    app.runFrame();
    // Brings the nick's size up to date before it is read below; a stale width would put the VIP
    // mark over the text or too far from it.
    nick->validate();
    // Eight units after the nick and centred on its height. With a nick 30 high and a mark 20
    // high, the mark moves down by (30 - 20) / 2 = 5.
    vip->setPosition(nick->x() + nick->width() + 8, nick->y() + (nick->height() - vip->height()) / 2);
    // Both conditions count: the loader must have its image and the frame must have left its
    // loading state, or the picture could show the frame half-way.
    settle(app, [&] { return frame->imageLoader().isLoaded() && !frame->isLoading(); });
    ASSERT_TRUE(frame->imageLoader().isLoaded());
    for (int i = 0; i < 40; ++i) {  // into the badge's second phase: the star shows
        app.runFrame();
    }
    writeShot(app, "view-head-frame.png");
}

TEST(BadgesScreenshot, TheSpinnerAndAHintOverTwoListsOfAPage) {
    testsupport::ViewScreenshotApp screen;
    ASSERT_NE(screen.app, nullptr);
    platform::Application& app = *screen.app;
    app.stage().setColor(0xff16324f);
    framework::TaskExecutor::instance().initialize(app, framework::InternalTestAccess::key());
    auto page = std::make_shared<game::Panel>(60);
    page->setPosition(152, 46);
    app.stage().addChild(page);
    // The lists below take their size from the page, so the page goes through a frame first.
    app.runFrame();
    // Two lists of the page, one above the other: the upper one came back empty, the lower one waits.
    const double listWidth = page->width() - 40;
    // The 120 units are 80 above the upper list, 20 between the two and 20 below the lower one. A
    // page 620 high gives lists of 250, at 80 and 350, with the last one ending at 600.
    const double listHeight = (page->height() - 120) / 2;
    std::vector<platform::DisplayObjectPtr> lists;
    for (int i = 0; i < 2; ++i) {
        auto list = game::Panel::createRectViewportBackground();
        list->setSize(listWidth, listHeight);
        list->setPosition(20, 80 + i * (listHeight + 20));
        page->addChild(list);
        lists.push_back(list);
    }
    auto title = label("Messages", game::TextFormatManager::instance().smallLightTextFormat);
    title->setPosition(24, 16);
    page->addChild(title);
    // A missing text becomes an empty string and stops the test on the next line, rather than
    // giving a picture with no hint in it.
    const std::string empty = framework::Localization::getText("LOGIN.NO_MESSAGE_HINT").value_or("");
    ASSERT_FALSE(empty.empty());
    game::JuhuaAndHintManager::showHint(lists[0].get(), empty);
    game::JuhuaAndHintManager::showJuhua(lists[1].get());
    for (int i = 0; i < 8; ++i) {
        app.runFrame();
    }
    writeShot(app, "view-juhua-hint.png");
    // The manager was given bare pointers, so both hosts are cleared while the vector still owns
    // them.
    game::JuhuaAndHintManager::clear(lists[0].get());
    game::JuhuaAndHintManager::clear(lists[1].get());
}

TEST(BadgesScreenshot, ThePokerTableUnderTheRoomHeader) {
    testsupport::ViewScreenshotApp screen;
    ASSERT_NE(screen.app, nullptr);
    platform::Application& app = *screen.app;
    app.stage().setColor(0xff1c426a);
    auto table = std::make_shared<game::PokerTable>();
    table->setScale(0.8);  // the 1280-unit room on this smaller stage
    // Centres the table by its scaled width. A table 1000 wide covers 800 units here and starts at
    // (960 - 800) / 2 = 80.
    table->setPosition((960 - table->tableWidth() * 0.8) / 2, 110);
    table->setTouchable(false);
    app.stage().addChild(table);
    double x = 16;
    for (const char* icon : {"common-return-icon", "common-stand-up-icon", "common-switch-icon"}) {
        auto button =
            std::make_shared<game::HeaderSmallButton>(game::MainAtlas::texture(std::string(icon) + "-up"),
                                                      game::MainAtlas::texture(std::string(icon) + "-down"));
        button->setX(x);
        app.stage().addChild(button);
        // A button of 120 and a gap of 16, so the three stand at 16, 152 and 288.
        x += 136;
    }
    app.runFrame();
    app.runFrame();
    writeShot(app, "view-poker-table.png");
}

}  // namespace
