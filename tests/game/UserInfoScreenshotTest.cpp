/*
 * Drives an offscreen lobby through the player's profile and saves pictures of it, checking on the
 * way that the tab labels fit their tabs. The web replies are scripted before the profile is
 * opened, and a generated photo is uploaded so that the details have one to load. The test then
 * goes through edit mode, the achievements and the statistics, using one lambda to find whichever
 * page is up. On entering a tab it waits for the model to hold that tab's data, then lets time
 * pass before taking the shot.
 */
#include <gtest/gtest.h>

#include "framework/core/model/Model.h"
#include "framework/core/task/TaskExecutor.h"
#include "framework/util/Layout.h"
#include "game/screens/MainPageScreen.h"
#include "game/screens/component/common/HeadImageFrame.h"
#include "game/screens/component/main/BottomTabMenuGroup.h"
#include "game/screens/component/userinfo/GloryPage.h"
#include "game/screens/component/userinfo/ImageUploadTask.h"
#include "game/screens/component/userinfo/ProfileList.h"
#include "game/screens/component/userinfo/UserInfoPage.h"
#include "support/OffscreenLobby.h"

namespace {

// A small portrait: a face on a blue ground.
platform::PixelBuffer portrait() {
    platform::PixelBuffer pixels(160, 160, 0xff3a7bd5);
    for (int y = 0; y < 160; ++y) {
        for (int x = 0; x < 160; ++x) {
            // Two circles make the figure. The shoulders are centred at (80, 170), below the last
            // row, with radius 70, so they begin at row 101; the face is centred at (80, 64) with
            // radius 34 and covers rows 31 to 97. They never overlap, so the order of the two
            // tests below does not matter.
            const int dx = x - 80, dy = y - 64, by = y - 170;
            std::uint8_t* px = &pixels.rgba[static_cast<std::size_t>((y * 160 + x) * 4)];
            if (dx * dx + by * by < 70 * 70) {
                px[0] = 0x2e, px[1] = 0x8b, px[2] = 0x57;
            } else if (dx * dx + dy * dy < 34 * 34) {
                px[0] = 0xf1, px[1] = 0xc2, px[2] = 0x9a;
            }
        }
    }
    return pixels;
}

// The profile drawn offscreen against the stand-ins: the details with an uploaded photo and a best hand, edit
// mode, the achievements in every row state and the statistics, written into the build folder's "profile".
TEST(UserInfoScreenshot, TheProfileItsEditModeAchievementsAndStatistics) {
    testsupport::OffscreenLobby lobby(960, 640);
    ASSERT_NE(lobby.app, nullptr);
    ASSERT_TRUE(lobby.start());
    ASSERT_TRUE(lobby.logIn());
    // The detail reply is stored per uid, which is known only after the login.
    const int uid = lobby.login.lastUid();
    lobby.web.setDetail(uid, R"({"maxmoney":380000,"maxaward":"52000","win":41,"lose":55,
        "bestpoker":"24d4c4b4a49","achi":[{"id":1001},{"id":3001},{"id":1003},{"id":3002}],"gift":[]})");
    lobby.web.setGloryRecords(R"([{"a":1,"b":0,"c":1},{"a":2,"b":1,"c":1},{"a":3004,"c":1},
        {"a":1001,"c":0,"d":"40"},{"a":1002,"c":0,"d":""}])");
    std::string stat = "{";
    for (char scope : std::string("abcdefg")) {
        // The text starts as "{" with length 1, so the first scope gets no comma and the six after
        // it do. The seven scopes carry the same figures.
        stat += std::string(stat.size() > 1 ? "," : "") + "\"" + scope +
                R"(":{"a":120,"b":47,"c":38,"d":21,"e":60,"f":18,"g":9,"h":5,"i":28,"j":12,"k":9,"l":6,)" +
                R"("m":4,"n":16,"o":210,"p":95,"q":40,"r":22,"s":11,"t":9,"u":30,"v":26,"w":22,"x":4})";
    }
    lobby.web.setPokerStat(stat + "}");
    auto* bus = framework::FrameworkGlobal::context();
    // Looks the page up afresh on every call, since changing tabs can replace it. The result is
    // null while another screen is active or the page container is empty.
    auto page = [&] {
        auto* screen = dynamic_cast<game::MainPageScreen*>(
            framework::FrameworkGlobal::screenNavigator()->activeScreen());
        return screen && screen->page()->numChildren() > 0 ? screen->page()->getChildAt(0) : nullptr;
    };

    // A photo uploaded first, so the details show it.
    bus->dispatchEventWith("ENTER_SUB_PAGE", false, 6);
    ASSERT_TRUE(lobby.runUntil([&] { return dynamic_cast<game::UserInfoPage*>(page()) != nullptr; }));
    // The task is queued directly, without the picker, and the empty byte list means there is no
    // ready-made JPEG to go with the pixels.
    framework::TaskExecutor::instance().addTask(std::make_shared<game::ImageUploadTask>(
        std::make_shared<platform::PixelBuffer>(portrait()), std::vector<std::uint8_t>{}));
    // An empty task list alone would also be true after a failed upload, so the wait asks for a
    // web address in the picture field as well.
    ASSERT_TRUE(lobby.runUntil([&] {
        return game::ImageUploadTask::runningTasks().empty() &&
               framework::Model::instance().getData("USER_DATA")["s_picture"].asText().find("http") == 0;
    }));
    auto* info = dynamic_cast<game::UserInfoPage*>(page());
    ASSERT_NE(info, nullptr);
    // The details and the photo arrive separately; a shot taken before both are in would show an
    // incomplete page.
    ASSERT_TRUE(lobby.runUntil([&] {
        return framework::Model::instance().getData("USER_DETAIL_INFO").isRecord() &&
               info->headImageFrame()->imageLoader().isLoaded();
    }));
    lobby.runFor(4500);  // the page's slide and the top notices
    lobby.shoot("user-info.png", "profile");
    // The tab labels ("Achievements" the longest) stand inside their tabs with a margin each side.
    auto* bar = game::BottomTabMenuGroup::instance();
    ASSERT_NE(bar, nullptr);
    bar->validate();
    // The limit is one unit looser than the scaled margin, so a label that is off by a fraction
    // still passes.
    const double margin = framework::layoutScale(game::CommonTabBar::TAB_LABEL_MARGIN) - 1;
    for (int i = 0; i < 3; ++i) {
        // Both rectangles are measured in the bar's own coordinates, which makes their edges
        // comparable.
        const platform::Rectangle text = bar->tabText(i)->getBounds(bar);
        const platform::Rectangle tab = bar->tabButton(i)->getBounds(bar);
        EXPECT_GT(text.width, 0) << i;
        EXPECT_GE(text.x, tab.x + margin) << i;
        EXPECT_LE(text.right(), tab.right() - margin) << i;
    }

    info->setEditing(true);
    lobby.runFor(300);
    lobby.shoot("user-info-editing.png", "profile");
    info->setEditing(false);

    game::BottomTabMenuGroup::gotoTabOfInstance(1);
    ASSERT_TRUE(
        lobby.runUntil([&] { return framework::Model::instance().getData("USER_GLORY_LIST").isList(); }));
    lobby.runFor(1200);
    lobby.shoot("achievements.png", "profile");
    if (auto* glory = dynamic_cast<game::GloryPage*>(page())) {
        // Stops a little before the middle of the list, to show rows that the first shot cuts off.
        glory->list()->scrollToPosition(0, glory->list()->maxVerticalScrollPosition() * 0.45);
        lobby.runFor(600);
        lobby.shoot("achievements-scrolled.png", "profile");
    }

    game::BottomTabMenuGroup::gotoTabOfInstance(2);
    ASSERT_TRUE(lobby.runUntil(
        [&] { return framework::Model::instance().getData("USER_STAT_INFO_DISPLAYING").isList(); }));
    lobby.runFor(1200);
    lobby.shoot("statistics.png", "profile");
}

}  // namespace
