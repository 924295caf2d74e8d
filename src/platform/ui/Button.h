#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/display/TouchEvent.h"
#include "platform/ui/Control.h"
#include "platform/ui/TextRenderer.h"

namespace platform {

enum class ButtonState { Up, Down, Hover, Disabled };
enum class IconPosition { Left, Right, Top, Bottom, Manual };
enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

// A control that raises "triggered" when a press that went down on it is released inside it, the button still
// shown: a button hidden or taken off the stage while pressed drops the press, and no other button takes it.
// It shows a skin, an icon and a label per state, each falling back to its default; the selected variants are
// used by toggles. In the quick hit-area mode (the default) touches are tested against the hit-area rectangle
// alone: the button's size, grown to minTouchWidth × minTouchHeight about its centre; otherwise against the
// children.
class Button : public Control {
  public:
    Button();

    ButtonState currentState() const { return state_; }

    void setDefaultSkin(DisplayObjectPtr skin) { setSkin(std::nullopt, false, std::move(skin)); }
    void setUpSkin(DisplayObjectPtr skin) { setSkin(ButtonState::Up, false, std::move(skin)); }
    void setDownSkin(DisplayObjectPtr skin) { setSkin(ButtonState::Down, false, std::move(skin)); }
    void setHoverSkin(DisplayObjectPtr skin) { setSkin(ButtonState::Hover, false, std::move(skin)); }
    void setDisabledSkin(DisplayObjectPtr skin) { setSkin(ButtonState::Disabled, false, std::move(skin)); }
    void setDefaultSelectedSkin(DisplayObjectPtr skin) { setSkin(std::nullopt, true, std::move(skin)); }
    void setSelectedUpSkin(DisplayObjectPtr skin) { setSkin(ButtonState::Up, true, std::move(skin)); }
    void setSelectedDownSkin(DisplayObjectPtr skin) { setSkin(ButtonState::Down, true, std::move(skin)); }
    void setSelectedHoverSkin(DisplayObjectPtr skin) { setSkin(ButtonState::Hover, true, std::move(skin)); }
    void setSelectedDisabledSkin(DisplayObjectPtr skin) {
        setSkin(ButtonState::Disabled, true, std::move(skin));
    }
    // A state of nullopt sets the default (of the selected or unselected looks).
    void setSkin(std::optional<ButtonState> state, bool selected, DisplayObjectPtr skin);
    void setIcon(std::optional<ButtonState> state, bool selected, DisplayObjectPtr icon);
    void setDefaultIcon(DisplayObjectPtr icon) { setIcon(std::nullopt, false, std::move(icon)); }
    void setDownIcon(DisplayObjectPtr icon) { setIcon(ButtonState::Down, false, std::move(icon)); }
    void setLabelFormat(std::optional<ButtonState> state, bool selected, const TextFormat& format);
    void setDefaultLabelFormat(const TextFormat& format) { setLabelFormat(std::nullopt, false, format); }
    // The skin and icon shown now (after validation).
    DisplayObject* currentSkin() const { return currentSkin_.get(); }
    DisplayObject* currentIcon() const { return currentIcon_.get(); }

    const std::string& label() const { return label_; }
    void setLabel(std::string label);
    TextRenderer* labelRenderer() const { return labelRenderer_.get(); }
    void setLabelFactory(TextRenderer::Factory factory);
    // Extra styles handed to the label renderer by name.
    void setLabelStyle(const std::string& name, StyleValue value);

    void setPadding(double all);
    void setPadding(double top, double right, double bottom, double left);
    double paddingLeft() const { return paddingLeft_; }
    void setGap(double gap);
    void setIconPosition(IconPosition position);
    void setHorizontalAlign(HorizontalAlign align);
    void setVerticalAlign(VerticalAlign align);
    void setIconOffset(double x, double y);
    void setLabelOffset(double x, double y);

    double minTouchWidth() const { return minTouchWidth_; }
    double minTouchHeight() const { return minTouchHeight_; }
    void setMinTouchWidth(double v);
    void setMinTouchHeight(double v);
    bool isQuickHitAreaEnabled() const { return quickHitArea_; }
    void setQuickHitAreaEnabled(bool enabled) { quickHitArea_ = enabled; }
    // The touch area in the button's space; callers may change it in place. Recomputed when the size changes.
    Rectangle& hitArea() { return hitArea_; }
    // Flattens the button after each redraw.
    void setAutoFlatten(bool autoFlatten);
    bool autoFlatten() const { return autoFlatten_; }

    void setEnabled(bool enabled) override;
    // Presses that begin before `timestamp` (seconds on the application clock, as touches carry it) are not
    // taken: the button stays up and their release triggers nothing. A button that has just taken the
    // place of another under a finger or a resting pointer so does not act on a press meant for the one
    // before.
    void holdPressesUntil(double timestamp) { pressesHeldUntil_ = timestamp; }
    double pressesHeldUntil() const { return pressesHeldUntil_; }
    // Ends the hover look: the content moved under a still pointer (a list row scrolled away or given
    // another row). The next hover over the button shows it again.
    void clearHover();
    DisplayObject* hitTest(Point localPoint, bool forTouch = true) override;

  protected:
    void draw() override;
    // Stretches the current skin to the button's size.
    virtual void scaleSkin();
    // Limits the label's width to the space inside the button.
    virtual void refreshMaxLabelWidth();
    // Raises "triggered"; toggles also flip their selection.
    virtual void trigger();
    virtual bool isSelectedLook() const { return false; }
    void setCurrentState(ButtonState state);

  private:
    using Key = std::pair<int, bool>;  // state index (-1: default), selected
    template <typename T>
    const T* lookUp(const std::map<Key, T>& table) const;
    void onTouch(TouchEvent& event);
    bool isInside(const Touch& touch);
    void refreshSkinAndIcon();
    void refreshLabel();
    void measure();
    void layoutContent();
    void refreshHitArea();

    ButtonState state_ = ButtonState::Up;
    int touchPointId_ = -1;
    std::map<Key, DisplayObjectPtr> skins_;
    std::map<Key, DisplayObjectPtr> icons_;
    std::map<Key, TextFormat> formats_;
    DisplayObjectPtr currentSkin_;
    DisplayObjectPtr currentIcon_;
    std::string label_;
    TextRenderer::Factory labelFactory_ = nullptr;
    TextRenderer::Factory labelMadeBy_ = nullptr;
    TextRendererPtr labelRenderer_;
    std::map<std::string, StyleValue> labelStyles_;
    double paddingTop_ = 0, paddingRight_ = 0, paddingBottom_ = 0, paddingLeft_ = 0, gap_ = 0;
    IconPosition iconPosition_ = IconPosition::Left;
    HorizontalAlign horizontalAlign_ = HorizontalAlign::Center;
    VerticalAlign verticalAlign_ = VerticalAlign::Middle;
    double iconOffsetX_ = 0, iconOffsetY_ = 0, labelOffsetX_ = 0, labelOffsetY_ = 0;
    double minTouchWidth_ = 0, minTouchHeight_ = 0;
    bool quickHitArea_ = true;
    Rectangle hitArea_;
    Rectangle hitAreaBasis_{-1, -1, -1, -1};  // size and touch minimums the hit area was made for
    bool autoFlatten_ = false;
    double pressesHeldUntil_ = 0;
};

using ButtonPtr = std::shared_ptr<Button>;

}  // namespace platform
