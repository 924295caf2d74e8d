#pragma once

#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <string>

#include "platform/display/Sprite.h"

namespace platform {

class ValidationQueue;

// The base of every control: explicit, minimum, maximum and actual sizes, named invalidation flags and a
// validation cycle. `initialize` runs once, when the control is first added to the stage; after any
// invalidation `draw` runs during validation, which the application does once a frame before it renders
// (or at once through `validate`). A control's bounds are its actual size.
class Control : public Sprite {
  public:
    static constexpr const char* INVALIDATION_FLAG_ALL = "all";
    static constexpr const char* INVALIDATION_FLAG_DATA = "data";
    static constexpr const char* INVALIDATION_FLAG_SIZE = "size";
    static constexpr const char* INVALIDATION_FLAG_STYLES = "styles";
    static constexpr const char* INVALIDATION_FLAG_STATE = "state";
    static constexpr const char* INVALIDATION_FLAG_LAYOUT = "layout";
    static constexpr const char* INVALIDATION_FLAG_SCROLL = "scroll";
    static constexpr const char* INVALIDATION_FLAG_SELECTED = "selected";
    static constexpr const char* INVALIDATION_FLAG_SKIN = "skin";
    static constexpr const char* INVALIDATION_FLAG_TEXT_RENDERER = "textRenderer";

    static constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    static constexpr double kInfinity = std::numeric_limits<double>::infinity();

    Control();
    ~Control() override;

    // NaN while the size is measured by the control itself.
    double explicitWidth() const { return explicitWidth_; }
    double explicitHeight() const { return explicitHeight_; }
    double actualWidth() const { return actualWidth_; }
    double actualHeight() const { return actualHeight_; }
    // Sets the explicit size (NaN returns it to measuring).
    void setWidth(double w) override;
    void setHeight(double h) override;
    void setSize(double w, double h);

    double minWidth() const { return minWidth_; }
    double minHeight() const { return minHeight_; }
    double maxWidth() const { return maxWidth_; }
    double maxHeight() const { return maxHeight_; }
    void setMinWidth(double v);
    void setMinHeight(double v);
    void setMaxWidth(double v);
    void setMaxHeight(double v);

    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool enabled);

    bool isInitialized() const { return initialized_; }
    // Marks a part of the control as changed (every part with INVALIDATION_FLAG_ALL); draw runs before the
    // next render.
    void invalidate(const std::string& flag = INVALIDATION_FLAG_ALL);
    // With no flag: whether anything is invalid.
    bool isInvalid(const std::string& flag = {}) const;
    // Runs draw now when the control is initialized and something is invalid.
    void validate();

    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    void render(RenderSupport& support, double parentAlpha) override;

    // True when this control took over touch `touchId` (a scroller that started dragging): controls below it
    // then do not act on that touch's release.
    virtual bool claimsTouch(int touchId) const {
        (void)touchId;
        return false;
    }
    // Whether an ancestor of `object` claims the touch.
    static bool touchClaimedAbove(const DisplayObject& object, int touchId);

    // The queue of the running application, or nullptr.
    static ValidationQueue* queue();

    // Raised (not bubbling) when the actual size changed.
    static constexpr const char* RESIZE = "resize";

  protected:
    virtual void initialize() {}
    virtual void draw() {}
    // Sets the actual size, kept within the minimum and maximum. Returns true when it changed.
    bool setSizeInternal(double w, double h, bool canInvalidate);
    bool needsWidth() const { return std::isnan(explicitWidth_); }
    bool needsHeight() const { return std::isnan(explicitHeight_); }
    bool isValidating() const { return validating_; }
    // Puts `skin` into `slot` as the bottom-most child (taking the one it held out of its parent) and
    // invalidates the skin; none leaves the slot empty.
    void replaceBackSkin(DisplayObjectPtr& slot, DisplayObjectPtr skin);

  private:
    void onAddedToStage();
    void enqueue();

    double explicitWidth_ = kNaN, explicitHeight_ = kNaN;
    double actualWidth_ = 0, actualHeight_ = 0;
    double minWidth_ = 0, minHeight_ = 0, maxWidth_ = kInfinity, maxHeight_ = kInfinity;
    bool enabled_ = true;
    bool initialized_ = false;
    bool validating_ = false;
    std::set<std::string> flags_;
    std::set<std::string> delayedFlags_;
};

using ControlPtr = std::shared_ptr<Control>;

}  // namespace platform
