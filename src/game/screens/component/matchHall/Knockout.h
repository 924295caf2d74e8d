#pragma once

#include <memory>
#include <vector>

#include "framework/core/Value.h"
#include "platform/ui/Control.h"

namespace platform {
class Image;
class List;
class ListCollection;
class Sprite;
}  // namespace platform

namespace game {

class KnockoutItemRenderer;

// The knockout tab's carousel: the open matches as a row of cards, one centred at a time at full size with
// its neighbours at ITEM_SCALE showing at the screen's edges, and a row of page dots below with the
// centre card's dot lit. A drag that comes to rest settles on the card whose zone holds the resting
// position; a plain release (neither a throw nor a timed-out touch) goes one card further in the direction
// of the last move. Every redraw (the first validation, new data, being put on the screen again) opens on
// the first card.
class Knockout : public platform::Control {
  public:
    // Design units.
    static constexpr double LIST_HEIGHT = 372;
    static constexpr double DOTS_BELOW_LIST = 40;
    static constexpr double DOT_SPACING = 24;
    static constexpr double CENTRE_SECONDS = 0.5;
    // The scroller's release settings: points per millisecond, milliseconds.
    static constexpr double MIN_INERTIA_DISTANCE = 0.5;
    static constexpr double MAX_STAY_TIME = 200;

    Knockout();
    ~Knockout() override;

    // The list of KnockoutVO objects to show; the very list already shown changes nothing.
    void setData(const framework::Value& list);
    const framework::Value& data() const { return data_; }

    int centreIndex() const { return centreIndex_; }
    // Pixels: the card width C, the gap g between two frames and the inset before the first card.
    double cardWidth() const;
    double gap() const;
    double inset() const;
    // The scroll position that centres card k: (C + g) × k.
    double positionOf(int k) const;
    // The card whose zone holds scroll position p, limited to the cards there are.
    int zoneOf(double p) const;

    platform::List* list() const { return list_.get(); }
    const std::vector<std::shared_ptr<KnockoutItemRenderer>>& renderers() const { return renderers_; }
    platform::Sprite* dotRow() const { return dotRow_.get(); }
    platform::Image* litDot() const { return litDot_.get(); }

  protected:
    void initialize() override;
    void draw() override;

  private:
    void redraw();
    void centreOn(int k, bool animation);
    void rebuildDots();
    void onDragBegin();
    void onScrollAtRest();
    int count() const;

    framework::Value data_;
    std::shared_ptr<platform::List> list_;
    std::shared_ptr<platform::ListCollection> collection_;
    std::vector<std::shared_ptr<KnockoutItemRenderer>> renderers_;
    std::shared_ptr<platform::Sprite> dotRow_;
    std::shared_ptr<platform::Image> litDot_;
    std::vector<std::shared_ptr<platform::Image>> dots_;  // in row order, the lit one among them
    int centreIndex_ = -1;
    bool redrawPending_ = true;
    bool removedFromStage_ = false;
    bool dragged_ = false;
};

}  // namespace game
