// The client's entry point. For now it runs the platform demo scene.
#include <SDL.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include "game/DemoScene.h"
#include "platform/app/Application.h"
#include "platform/app/LaunchOptions.h"
#include "platform/app/Launcher.h"
#include "platform/display/FontRegistry.h"

namespace {

// The read-only app folder: POKER_APP_DIR, else "assets" next to the program.
std::string appFolder() {
    if (const char* dir = std::getenv("POKER_APP_DIR")) {
        return dir;
    }
    char* base = SDL_GetBasePath();
    std::string folder = base != nullptr ? std::string(base) + "assets" : "assets";
    SDL_free(base);
    return folder;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto options = platform::LaunchOptions::parse(argc, argv, error);
    if (!options) {
        std::cerr << "poker_client: " << error << "\n" << platform::LaunchOptions::usage() << "\n";
        return 2;
    }
    if (platform::FontRegistry::setFolder(appFolder() + "/fonts") == 0) {
        std::cerr << "poker_client: no fonts in " << appFolder() << "/fonts\n";
    }
    return platform::Launcher::run(*options, "Poker", [](platform::Application& app) {
        app.stage().setColor(0xff102030);
        app.stage().addChild(std::make_shared<game::DemoScene>(app));
    });
}
