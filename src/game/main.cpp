// The client's entry point. For now it runs the platform demo scene.
#include <iostream>
#include <memory>
#include <string>

#include "game/DemoScene.h"
#include "platform/app/Application.h"
#include "platform/app/LaunchOptions.h"
#include "platform/app/Launcher.h"

int main(int argc, char** argv) {
    std::string error;
    auto options = platform::LaunchOptions::parse(argc, argv, error);
    if (!options) {
        std::cerr << "poker_client: " << error << "\n" << platform::LaunchOptions::usage() << "\n";
        return 2;
    }
    return platform::Launcher::run(*options, "Poker", [](platform::Application& app) {
        auto& stage = app.stage();
        stage.setColor(0xff102030);
        stage.addChild(std::make_shared<game::DemoScene>(stage.stageWidth(), stage.stageHeight()));
    });
}
