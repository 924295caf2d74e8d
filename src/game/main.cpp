// The client's entry point. For now it runs the platform demo scene.
#include <iostream>
#include <memory>
#include <string>

#include "game/DemoScene.h"
#include "platform/app/Application.h"
#include "platform/app/LaunchOptions.h"
#include "platform/app/Launcher.h"
#include "platform/display/FontRegistry.h"
#include "platform/storage/FileSystem.h"

int main(int argc, char** argv) {
    std::string error;
    auto options = platform::LaunchOptions::parse(argc, argv, error);
    if (!options) {
        std::cerr << "poker_client: " << error << "\n" << platform::LaunchOptions::usage() << "\n";
        return 2;
    }
    const auto fonts = platform::FileSystem::defaultApplicationFolder() / "fonts";
    if (platform::FontRegistry::setFolder(fonts.string()) == 0) {
        std::cerr << "poker_client: no fonts in " << fonts.string() << "\n";
    }
    return platform::Launcher::run(*options, "Poker", [](platform::Application& app) {
        app.stage().setColor(0xff102030);
        app.stage().addChild(std::make_shared<game::DemoScene>(app));
    });
}
