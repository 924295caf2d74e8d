#pragma once

#include <array>
#include <memory>
#include <string>

#include "game/data/hall/FilterData.h"
#include "game/screens/component/normalHall/Setting/SettingCheck.h"
#include "platform/display/Quad.h"
#include "platform/ui/Control.h"
#include "platform/ui/TextInput.h"

namespace game {

class DynamicHitAreaButton;

// The hall settings panel: a search for a room by its five-digit id and seven saved check boxes that choose
// which rooms the hall lists. It slides in from the right when the hall screen adds it and out by hide(); a
// touch on the dimmed rest of the hall closes it too. The one FilterData lives as long as the panel: it is
// published at construction and again, the same object, after every box change.
class SettingPanel : public platform::Control {
  public:
    static constexpr double PANEL_WIDTH = 560;
    static constexpr double PANEL_HEIGHT = 400;
    static constexpr double TOP = 72;
    static constexpr double SLIDE_SECONDS = 0.3;
    static constexpr int BOX_COUNT = 7;
    static constexpr int ROOM_ID_DIGITS = 5;
    static constexpr std::uint32_t HINT_COLOR = 0xCCCCCC;
    static constexpr std::uint32_t TEXT_COLOR = 0x000000;
    // The search field's text size, and how far its text keeps from the field's rounded ends (design units).
    static constexpr double FIELD_FONT_SIZE = 28;
    static constexpr double FIELD_INSET = 20;
    static constexpr std::uint32_t UNCHECKED_COLOR = 0x8B9DA9;
    static constexpr std::uint32_t CHECKED_COLOR = 0xEEFFD0;

    // `parent` is the hall screen, which receives the dimming layer. Publishes the saved filter.
    explicit SettingPanel(platform::DisplayObjectContainer* parent);
    ~SettingPanel() override;

    // Slides out, then leaves the hall screen.
    void hide();
    bool isSliding() const;

    const FilterDataPtr& filterData() const { return filter_; }
    SettingCheck* box(int index) const { return boxes_.at(static_cast<std::size_t>(index)).get(); }
    platform::TextInput* searchField() const { return searchField_.get(); }
    DynamicHitAreaButton* searchButton() const { return searchButton_.get(); }
    platform::Quad* dimLayer() const { return dim_.get(); }
    // What the Search button and the keyboard's return key do.
    void search();

  protected:
    void initialize() override;
    void draw() override;

  private:
    struct BoxSetup;
    static const std::array<BoxSetup, BOX_COUNT>& boxSetups();
    void readSavedFilter();
    void publishFilter();
    void onBoxChange(int index);
    void onAddedToStage();
    void onRemovedFromStage();
    void onFocusIn();
    void onFocusOut();
    void showHint();
    void setFieldColor(std::uint32_t color);
    void slideTo(double x, bool removeAfter);
    std::string hint() const;

    platform::DisplayObjectContainer* parent_ = nullptr;
    FilterDataPtr filter_ = std::make_shared<FilterData>();
    std::array<SettingCheckPtr, BOX_COUNT> boxes_;
    platform::TextInputPtr searchField_;
    std::shared_ptr<DynamicHitAreaButton> searchButton_;
    std::shared_ptr<platform::Quad> dim_;
    bool listening_ = false;
    bool built_ = false;
};

using SettingPanelPtr = std::shared_ptr<SettingPanel>;

}  // namespace game
