/*
 * Cycles a header button through a list of icons. The constructor listens to the button's own
 * trigger, which runs nextStatus() to advance, redraw and report the change. setStatus() checks
 * the range and redraws without raising CHANGE, so an owner can set the state from its CHANGE
 * handler without a loop.
 */
#include "game/screens/component/common/HeaderMultiStatusButton.h"

#include "framework/util/Logger.h"
#include "game/screens/component/common/HeaderSmallButton.h"
#include "game/util/MainAtlas.h"

namespace game {
namespace {
std::shared_ptr<platform::Image> picture(const std::string& name) {
    return std::make_shared<platform::Image>(MainAtlas::texture(name), name);
}
}  // namespace

// The count is read from the member, not from the moved parameter; this relies on _iconArr being
// declared before _statusNum.
HeaderMultiStatusButton::HeaderMultiStatusButton(std::vector<platform::TexturePtr> iconArr)
    : DynamicHitAreaButton(picture("header-small-btn-up"), picture("header-small-btn-down")),
      _iconArr(std::move(iconArr)),
      _statusNum(static_cast<int>(_iconArr.size())) {
    if (_statusNum > 0) {
        icon_ = std::make_shared<platform::Image>(_iconArr[0], "header status icon");
        setDefaultIcon(icon_);
    }
    HeaderSmallButton::applyHeaderLook(*this);
    addEventListener(
        platform::Event::TRIGGERED, [this](platform::Event&) { nextStatus(); }, this);
}

void HeaderMultiStatusButton::setStatus(int status) {
    if (status < 0 || status >= _statusNum) {
        framework::Logger::getLogger<HeaderMultiStatusButton>()->error("status ", status, " is not one of ",
                                                                       _statusNum, " states");
        return;
    }
    _status = status;
    showIcon();
}

void HeaderMultiStatusButton::nextStatus() {
    if (_statusNum == 0) {
        return;
    }
    // With three icons the status runs 0, 1, 2, 0. A single icon stays at 0 but still raises
    // CHANGE.
    _status = _status >= _statusNum - 1 ? 0 : _status + 1;
    showIcon();
    dispatchEventWith(platform::Event::CHANGE, false, _status);
}

// Needs at least one icon, since icon_ is null otherwise; both callers return earlier when there
// are no states.
void HeaderMultiStatusButton::showIcon() {
    icon_->setTexture(_iconArr[_status]);
    icon_->readjustSize();
    invalidate(INVALIDATION_FLAG_SKIN);
}

}  // namespace game
