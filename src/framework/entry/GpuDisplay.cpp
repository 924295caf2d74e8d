/*
 * Owns the game's root object and its place on the application's stage; stage size and viewport
 * begin as the stage's own and can be replaced later.
 */
#include "framework/entry/GpuDisplay.h"

#include "platform/app/Application.h"

namespace framework {

GpuDisplay::GpuDisplay(platform::Application& app, RootClass rootClass)
    : app_(app), rootClass_(std::move(rootClass)) {
    stageWidth_ = app_.stage().stageWidth();
    stageHeight_ = app_.stage().stageHeight();
    viewPort_ = platform::Rectangle{0, 0, stageWidth_, stageHeight_};
}

GpuDisplay::~GpuDisplay() {
    if (root_) {
        root_->removeFromParent();
    }
}

void GpuDisplay::setStageSize(double width, double height) {
    stageWidth_ = width;
    stageHeight_ = height;
}

void GpuDisplay::start(RootCreated onRootCreated) {
    if (started_) {
        return;
    }
    // Set before the root is made, so a call from inside the root class, or after it gave nothing,
    // has no effect.
    started_ = true;
    root_ = rootClass_ ? rootClass_() : nullptr;
    if (!root_) {
        return;
    }
    app_.stage().addChild(root_);
    if (onRootCreated) {
        onRootCreated(root_);
    }
}

}  // namespace framework
