/*
 * Assembles a check box from atlas pictures and picks its label renderer when it is initialized.
 * The constructor sets up skins, tick, offsets and touch area and only stores the two label
 * formats. They are applied in initialize, where the text manager's render type decides between
 * rich text and the bitmap font.
 */
#include "game/screens/component/normalHall/Setting/SettingCheck.h"

#include "framework/util/Layout.h"
#include "game/util/MainAtlas.h"
#include "game/util/SoundManager.h"
#include "game/util/TextFormatManager.h"
#include "platform/display/Image.h"

namespace game {

namespace {

platform::ImagePtr picture(const std::string& name) {
    return std::make_shared<platform::Image>(MainAtlas::texture(name), name);
}

}  // namespace

SettingCheck::SettingCheck(const std::string& label, TextFormatPtr defaultFormat,
                           TextFormatPtr selectedFormat)
    : defaultFormat_(std::move(defaultFormat)), selectedFormat_(std::move(selectedFormat)) {
    using platform::ButtonState;
    // Pressing shows the other state's box, so the finger sees what a release will do.
    setSkin(std::nullopt, false, picture("common-check-unselected"));
    setSkin(ButtonState::Down, false, picture("common-check-selected"));
    setSkin(std::nullopt, true, picture("common-check-selected"));
    setSkin(ButtonState::Down, true, picture("common-check-unselected"));
    // The tick is given for the selected state only, so an unchecked box has no icon of its own.
    // Its manual offset moves it 4 units right and 8 units up.
    setIcon(std::nullopt, true, picture("common-check-selected-icon"));
    setIconPosition(platform::IconPosition::Manual);
    setIconOffset(framework::layoutScale(4), framework::layoutScale(-8));
    setHorizontalAlign(platform::HorizontalAlign::Left);
    // The label starts from the left and is pushed 52 units along to clear the box picture.
    setLabelOffset(framework::layoutScale(LABEL_OFFSET), 0);
    setLabel(label);
    // Touches are tested against the pictures: the transparent area makes the label part of the target.
    setQuickHitAreaEnabled(false);
    touchArea_ = std::make_shared<platform::Quad>(framework::layoutScale(TOUCH_WIDTH),
                                                  framework::layoutScale(TOUCH_HEIGHT));
    touchArea_->setAlpha(0);
    addChild(touchArea_);
}

void SettingCheck::initialize() {
    Check::initialize();
    const TextFormatManager& formats = TextFormatManager::instance();
    const bool rich = formats.textRenderType == TextFormatManager::TEXT_RENDER_TYPE_RICH;
    // Rich text needs the stored formats converted, and the factory must match the kind of format
    // handed over. A null format leaves that state's label format unset.
    TextFormatPtr normal = rich ? formats.toTextFormat(defaultFormat_) : defaultFormat_;
    TextFormatPtr selected = rich ? formats.toTextFormat(selectedFormat_) : selectedFormat_;
    setLabelFactory(rich ? &RichTextFieldTextRenderFactory : &bitmapFontTextRenderFactory);
    if (normal) {
        setLabelFormat(std::nullopt, false, toPlatformFormat(*normal));
    }
    if (selected) {
        setLabelFormat(std::nullopt, true, toPlatformFormat(*selected));
    }
    setAutoFlatten(!rich);
}

// The sound starts before the base handles the tap, and so before listeners hear of any change
// that handling causes.
void SettingCheck::trigger() {
    SoundManager::playButtonClickSound();
    Check::trigger();
}

}  // namespace game
