/*
 * Sets up a check box entirely in its constructor: skins and mark for each state, label formats,
 * and an invisible strip that widens the touch area. After that the base class switches the looks,
 * and trigger only adds a sound.
 */
#include "game/screens/component/common/CommonSettingCheck.h"

#include "framework/util/Layout.h"
#include "game/util/MainAtlas.h"
#include "game/util/SoundManager.h"
#include "platform/display/Image.h"

namespace game {
namespace {
// Untouchable, so these pictures never take a touch themselves; the strip added at the end of the
// constructor does.
std::shared_ptr<platform::Image> picture(const std::string& name) {
    auto image = std::make_shared<platform::Image>(MainAtlas::texture(name), name);
    image->setTouchable(false);
    return image;
}
}  // namespace

CommonSettingCheck::CommonSettingCheck(std::string labelText, const TextFormatPtr& unselectedLabelTf,
                                       const TextFormatPtr& selectedLabelTf) {
    using platform::ButtonState;
    setIconPosition(platform::IconPosition::Manual);
    setIconOffset(framework::layoutScale(4), framework::layoutScale(-8));
    setLabelOffset(framework::layoutScale(LABEL_X), 0);
    setLabel(std::move(labelText));

    auto unselected = picture("common-check-unselected");
    auto selected = picture("common-check-selected");
    // A press previews the result: an unselected box shows the selected skin while held down, and
    // a selected box shows the unselected one.
    setDefaultSkin(unselected);
    setDownSkin(selected);
    setSelectedUpSkin(selected);
    setSelectedHoverSkin(selected);
    setSelectedDownSkin(unselected);
    auto mark = picture("common-check-selected-icon");
    for (ButtonState state : {ButtonState::Up, ButtonState::Hover, ButtonState::Down}) {
        setIcon(state, true, mark);
    }
    // Either format may be null; it is then skipped, because the conversion dereferences it.
    if (unselectedLabelTf) {
        setLabelFormat(std::nullopt, false, toPlatformFormat(*unselectedLabelTf));
    }
    if (selectedLabelTf) {
        for (ButtonState state : {ButtonState::Up, ButtonState::Hover, ButtonState::Down}) {
            setLabelFormat(state, true, toPlatformFormat(*selectedLabelTf));
        }
    }

    setQuickHitAreaEnabled(false);
    auto strip = std::make_shared<platform::Image>(
        MainAtlas::texture("common-transparent-skin"), "common-transparent-skin",
        framework::layoutScale(STRIP_WIDTH), framework::layoutScale(STRIP_HEIGHT));
    // Alpha 0 hides the strip, yet unlike the pictures it stays touchable.
    strip->setAlpha(0);
    addChild(strip);
}

// The base call has to stay, since it does the check box's own work on a tap.
void CommonSettingCheck::trigger() {
    SoundManager::playButtonClickSound();
    platform::Check::trigger();
}

}  // namespace game
