#include "game/screens/component/room/AnimationManager.h"

#include <memory>

#include "game/screens/GameRoomScreen.h"

namespace game {
namespace {

struct State {
    std::shared_ptr<platform::Sprite> layer;
};

State& state() {
    static State s;
    return s;
}

}  // namespace

void AnimationManager::initialize(GameRoomScreen& screen, int childrenIndex) {
    auto& s = state();
    s.layer = std::make_shared<platform::Sprite>();
    s.layer->setName("AnimationManager");
    screen.addChildAt(s.layer, childrenIndex);
}

void AnimationManager::addChild(const platform::DisplayObjectPtr& object) {
    auto& layer = state().layer;
    if (layer && object && !layer->contains(object.get())) {
        layer->addChild(object);
    }
}

void AnimationManager::removeChild(platform::DisplayObject* object) {
    auto& layer = state().layer;
    if (layer && object && object->parent() == layer.get()) {
        layer->removeChild(object);
    }
}

platform::DisplayObject* AnimationManager::getChildByName(const std::string& name) {
    auto& layer = state().layer;
    return layer ? layer->getChildByName(name) : nullptr;
}

void AnimationManager::showTableLight(int, double) {}

void AnimationManager::hideTableLight() {}

void AnimationManager::refresh() {}

void AnimationManager::cleanUp() {
    if (auto& layer = state().layer) {
        layer->removeChildren();
    }
}

void AnimationManager::reset() {
    auto& s = state();
    if (s.layer && s.layer->parent()) {
        s.layer->parent()->removeChild(s.layer.get());
    }
    s = State{};
}

platform::Sprite* AnimationManager::layer() {
    return state().layer.get();
}

}  // namespace game
