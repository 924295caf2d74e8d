#pragma once

#include <memory>

#include "platform/app/Application.h"
#include "platform/app/HeadlessBackend.h"

namespace testsupport {

// An application on the headless backend with its driver: the fixture most tests start from.
struct HeadlessApp {
    explicit HeadlessApp(int width = 1280, int height = 720, int fps = 60, double dpi = 160)
        : app(std::make_unique<platform::HeadlessBackend>(width, height, dpi), fps), driver(app) {}

    platform::Application app;
    platform::HeadlessDriver driver;

    platform::Stage& stage() { return app.stage(); }
    platform::HeadlessRenderDevice& device() { return driver.backend().headlessDevice(); }
};

}  // namespace testsupport
