#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/BusEvent.h"
#include "framework/core/Value.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Sprite.h"
#include "platform/display/TouchEvent.h"
#include "platform/ui/Label.h"

namespace game {

class CardTypeUnit;
class CentredLabel;
class RoomScreenContext;

// The hand-odds panel: the eight strongest categories with an example hand each and the chance that the
// player's hand ends in it, the likeliest one highlighted, and a one-line summary beside the calculator
// button that stays while the panel is closed. Toggled by its button and swiped in and out on the table's
// background; any touch on the stage closes it while it is open.
class CalculatorPanel : public platform::Sprite {
  public:
    static constexpr int ROW_COUNT = 8;
    static constexpr double WIDTH = 328;  // design units
    static constexpr double HEIGHT = 640;
    static constexpr double SLIDE_SECONDS = 0.3;
    static constexpr double SWIPE_INCHES = 0.08;
    static constexpr double BUTTON_HEIGHT = 54;
    // Each row's example hand, royal flush first.
    static const std::array<std::array<int, 5>, ROW_COUNT> CARD_TYPE;

    CalculatorPanel(platform::DisplayObject& button, RoomScreenContext& screen);
    // Leaves the button, the table's background and the stage alone: see detach().
    ~CalculatorPanel() override;

    // Removes every listener the panel put on the button, the table's background and the stage. The owner
    // calls it before it frees any of them.
    void detach();

    // The swipe on the table's background, while the screen is on the stage.
    void addListener();
    void removeListener();
    bool listening() const { return listening_; }

    platform::DisplayObject& button() const { return button_; }
    RoomScreenContext& screen() const { return screen_; }

    // The row highlighted, -1 for none.
    int highlightedIndex() const { return highlighted_; }
    const std::array<framework::Value, ROW_COUNT>& values() const { return values_; }
    // The rows, once the panel has been shown.
    const std::vector<std::shared_ptr<CardTypeUnit>>& rows() const { return rows_; }
    platform::Label& summaryLabel() const { return *summary_; }
    // On the screen: open or sliding.
    bool isOpen() const;
    // Slides the panel out when it is on the screen (the back key); false when it was not.
    bool close();
    // The category name of row i: entry 10 − i of "ROOM.CARD_TYPE".
    static std::string rowName(int index);
    // The row with the largest numeric value, the rarer category on ties; -1 when the largest is 0 or
    // none is a number.
    static int likeliestRow(const std::array<framework::Value, ROW_COUNT>& values);

  private:
    void build();
    void receiveOdds(const framework::Value& list);
    void madeHand(const framework::Value& value);
    void clear(const framework::BusEvent& event);
    void passiveLeave(const framework::BusEvent& event);
    void setHighlighted(int index);
    void showValues();
    void toggle(bool fromButton);
    void slideIn(bool report);
    void slideOut();
    void onStageTouch(platform::Event& event);
    void onBackgroundTouch(platform::TouchEvent& event);
    void centreSummary();

    platform::DisplayObject& button_;
    RoomScreenContext& screen_;
    bool listening_ = false;
    platform::DisplayObject* touchSource_ = nullptr;
    platform::DisplayObject* stageSource_ = nullptr;
    std::array<framework::Value, ROW_COUNT> values_;
    int highlighted_ = -1;
    std::vector<std::shared_ptr<CardTypeUnit>> rows_;
    std::shared_ptr<platform::DisplayObject> background_;
    std::shared_ptr<CentredLabel> title_;
    std::shared_ptr<platform::Label> summary_;
    double swipeBeginX_ = -1;
    double stageWidth_ = 0;
};

}  // namespace game
