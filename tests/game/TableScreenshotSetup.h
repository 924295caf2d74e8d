#pragma once

#include <memory>

namespace framework {
class PlatformEntryBase;
}
namespace platform {
class Application;
}
namespace game {
class GameRoomScreen;
}

namespace testsupport {

// What a screenshot of the table needs so that it shows what a player sees there.
//
// Made before the table screen: the application folder's textures are loaded as the start-up loads them (an
// entry, not started, stands for the running one; its asset manager reads the locale and texture folders,
// loose files such as the backdrop tile included), the "main-texture" atlas goes to the views, the bitmap
// fonts are registered and the room rules are wired as the room module wires them (the dealer pictures).
// Everything is undone at the end.
class TableScreenshotSetup {
  public:
    // The stage of table screenshots: the desktop client's window, a 16:9 phone's shape.
    static constexpr int STAGE_WIDTH = 1280;
    static constexpr int STAGE_HEIGHT = 720;

    explicit TableScreenshotSetup(platform::Application& app);
    ~TableScreenshotSetup();
    TableScreenshotSetup(const TableScreenshotSetup&) = delete;
    TableScreenshotSetup& operator=(const TableScreenshotSetup&) = delete;

    // Whether the texture folders loaded and gave the main atlas.
    bool loaded() const { return loaded_; }

    // The screen (on the stage, initialized, its seats filled) as a table login at a cash table leaves it,
    // without the login: no entering overlay, the header and the bottom row in their places, and of the
    // stand-up and switch-table buttons, which share a place, only the one that fits: stand-up while the
    // player is seated.
    static void showAsAfterTableLogin(game::GameRoomScreen& screen);

  private:
    std::unique_ptr<framework::PlatformEntryBase> entry_;
    bool loaded_ = false;
};

}  // namespace testsupport
