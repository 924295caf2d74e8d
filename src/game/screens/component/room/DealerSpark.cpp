#include "game/screens/component/room/DealerSpark.h"

#include "framework/core/task/TaskExecutor.h"
#include "game/util/MainAtlas.h"
#include "platform/display/Image.h"

namespace game {
namespace {

std::shared_ptr<platform::Image> centredPicture(const char* name) {
    auto image = std::make_shared<platform::Image>(MainAtlas::texture(name), name);
    image->setPivotX(image->width() / 2);
    image->setPivotY(image->height() / 2);
    image->setTouchable(false);
    return image;
}

}  // namespace

DealerSpark::DealerSpark() {
    setName("DealerSpark");
    setTouchable(false);
    back_ = centredPicture("dealer-spark-2");
    front_ = centredPicture("dealer-spark-1");
    addChild(back_);
    addChild(front_);
    addEventListener(
        platform::Event::ADDED_TO_STAGE,
        [this](platform::Event&) {
            framework::TaskExecutor::instance().addEnterframeCallback({this, &DealerSpark::onFrame});
        },
        this);
    addEventListener(
        platform::Event::REMOVED_FROM_STAGE,
        [this](platform::Event&) {
            framework::TaskExecutor::instance().removeEnterframeCallback({this, &DealerSpark::onFrame});
        },
        this);
}

DealerSpark::~DealerSpark() {
    framework::TaskExecutor::instance().removeEnterframeCallbacksOf(this);
}

void DealerSpark::onFrame() {
    front_->setRotation(front_->rotation() + TURN_PER_FRAME);
    back_->setRotation(back_->rotation() - TURN_PER_FRAME);
}

}  // namespace game
