/*
 * Keeps a scrolling row of cards, their scales and the page dots in step with one centre index.
 * New data or a return to the stage sets redrawPending_ and invalidates, and the next draw refills
 * the collection and jumps to the first card. A drag shrinks the cards, and when the scroll comes
 * to rest onScrollAtRest picks a card and lets centreOn glide to it. The renderers made by the
 * list's factory are kept in renderers_ so that their scales can be changed together.
 */
#include "game/screens/component/matchHall/Knockout.h"

#include <algorithm>
#include <cmath>

#include "framework/core/RuntimeInfo.h"
#include "framework/util/Layout.h"
#include "game/model/KnockoutVO.h"
#include "game/screens/component/matchHall/KnockoutItemRenderer.h"
#include "game/screens/component/matchHall/MatchHallParts.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/ui/Layout.h"
#include "platform/ui/List.h"
#include "platform/ui/ListCollection.h"

namespace game {

using framework::layoutScale;
using framework::Value;

Knockout::Knockout() {
    setName("Knockout");
    // Removal is remembered so that only a return to the stage asks for a redraw; for the first
    // showing redrawPending_ already starts out true.
    addEventListener(
        platform::Event::REMOVED_FROM_STAGE, [this](platform::Event&) { removedFromStage_ = true; }, this);
    addEventListener(
        platform::Event::ADDED_TO_STAGE,
        [this](platform::Event&) {
            if (removedFromStage_) {
                removedFromStage_ = false;
                redrawPending_ = true;
                invalidate(INVALIDATION_FLAG_DATA);
            }
        },
        this);
}

Knockout::~Knockout() = default;

double Knockout::cardWidth() const {
    return layoutScale(KnockoutItemRenderer::FRAME_WIDTH);
}

// For a stage 1000 wide and a card of 700 this gives (1000 - 812) / 2 - 70 = 24. A neighbour's
// frame then starts 126 inside the screen's edge, and its picture, 70 further in at scale 0.8,
// shows 56, which is 0.08 × 700.
double Knockout::gap() const {
    const double W = framework::RuntimeInfo::currentStageWidth();
    const double C = cardWidth();
    // With one card centred, each neighbour at ITEM_SCALE shows a tenth of its drawn width (0.08 C).
    return (W - 1.16 * C) / 2 - 0.1 * C;
}

double Knockout::inset() const {
    return (framework::RuntimeInfo::currentStageWidth() - cardWidth()) / 2;
}

double Knockout::positionOf(int k) const {
    return (cardWidth() + gap()) * k;
}

// Finds the card under the middle of the screen. With a stage of 1000, a card of 700 and a gap of
// 24 the inset is 150, so the index is floor((p + 338) / 724) and card 1 takes over at p = 386.
// The clamp covers positions scrolled past either end; with no cards the result is still 0, so
// callers check count() first.
int Knockout::zoneOf(double p) const {
    const double W = framework::RuntimeInfo::currentStageWidth();
    const int k = static_cast<int>(std::floor((p + W / 2 - inset() - gap() / 2) / (cardWidth() + gap())));
    return std::clamp(k, 0, std::max(0, count() - 1));
}

int Knockout::count() const {
    return collection_ ? collection_->length() : 0;
}

void Knockout::initialize() {
    const double W = framework::RuntimeInfo::currentStageWidth();
    const double H = framework::RuntimeInfo::currentStageHeight();
    const double listHeight = layoutScale(LIST_HEIGHT);

    collection_ = std::make_shared<platform::ListCollection>();
    list_ = std::make_shared<platform::List>();
    list_->setName("knockoutList");
    auto layout = std::make_shared<platform::HorizontalLayout>();
    layout->setGap(gap());
    layout->setPadding(0, inset(), 0, inset());
    list_->setLayout(layout);
    list_->setSelectable(false);
    list_->setVerticalScrollPolicy(platform::ScrollPolicy::Off);
    list_->setScrollBarDisplayMode(platform::ScrollBarDisplayMode::None);
    list_->setMinInertiaDistance(MIN_INERTIA_DISTANCE);
    list_->setMaxStayTime(MAX_STAY_TIME);
    list_->setItemRendererFactory([this] {
        auto renderer = std::make_shared<KnockoutItemRenderer>();
        // A card that scrolls into view takes its row's scale: the centre card grows to full size, a
        // reused renderer leaving the centre shrinks back.
        renderer->onIndexChange = [this](KnockoutItemRenderer& card) {
            // While a drag is under way no card counts as the centre, so cards that get a new
            // index during it stay small.
            const bool centre = !dragged_ && card.index() == centreIndex_ && centreIndex_ >= 0;
            card.setScale(centre ? 1 : KnockoutItemRenderer::ITEM_SCALE, centre);
        };
        renderers_.push_back(renderer);
        return renderer;
    });
    list_->setSize(W, listHeight);
    list_->setY(std::round((H - listHeight - layoutScale(48)) / 2));
    list_->setDataProvider(collection_);
    list_->addEventListener(
        platform::Scroller::BEGIN_INTERACTION, [this](platform::Event&) { onDragBegin(); }, this);
    list_->addEventListener(
        platform::Scroller::SCROLL_COMPLETE, [this](platform::Event&) { onScrollAtRest(); }, this);
    addChild(list_);

    dotRow_ = std::make_shared<platform::Sprite>();
    dotRow_->setName("dotRow");
    dotRow_->setTouchable(false);
    dotRow_->setY(list_->y() + listHeight + layoutScale(DOTS_BELOW_LIST));
    addChild(dotRow_);
    litDot_ = MatchHallParts::picture("knockout-scroll-point-light");
}

void Knockout::setData(const Value& list) {
    // The same list is skipped only when it holds data; a value without data goes through to a
    // redraw.
    if (list.same(data_) && data_.holdsData()) {
        return;
    }
    data_ = list;
    redrawPending_ = true;
    invalidate(INVALIDATION_FLAG_DATA);
}

void Knockout::draw() {
    if (redrawPending_) {
        redraw();
    }
}

void Knockout::redraw() {
    redrawPending_ = false;
    std::vector<std::any> items;
    if (auto records = data_.asList()) {
        for (const Value& record : *records) {
            items.emplace_back(record.as<KnockoutVO>());
        }
    }
    collection_->setData(std::move(items));
    // Forgetting the old centre makes centreOn see a change even when card 0 was already centred,
    // so the dots are rebuilt for the new number of cards. Data that is not a list leaves the
    // collection empty and passes -1, which clears the dots.
    centreIndex_ = -1;
    centreOn(count() > 0 ? 0 : -1, false);
}

void Knockout::centreOn(int k, bool animation) {
    if (k < 0) {
        centreIndex_ = -1;
        rebuildDots();
        return;
    }
    if (k != centreIndex_) {
        centreIndex_ = k;
        rebuildDots();
    }
    const double position = positionOf(k);
    if (animation) {
        list_->tweenScrollPosition(position, 0, CENTRE_SECONDS);
    } else {
        list_->setHorizontalScrollPosition(position);
        // The list is brought up to date at once, so the loop below works on cards that already
        // match the new position.
        list_->validate();
    }
    for (const auto& renderer : renderers_) {
        // Each card first drops to ITEM_SCALE without animation, which also stops a scale change
        // under way, so the centre card's growth starts from the small size.
        renderer->setScale(KnockoutItemRenderer::ITEM_SCALE);
        if (renderer->index() == centreIndex_) {
            renderer->setScale(1, true);
        }
    }
}

// One lit dot is reused and changes places with the grey dot at the centre index: going from card
// 0 to card 2 of four turns lit, a, b, c into b, a, lit, c.
void Knockout::rebuildDots() {
    const int n = count();
    if (n == 0 || centreIndex_ < 0) {
        dots_.clear();
        dotRow_->removeChildren();
        return;
    }
    if (std::find(dots_.begin(), dots_.end(), litDot_) == dots_.end()) {
        dots_.push_back(litDot_);
    }
    while (static_cast<int>(dots_.size()) < n) {
        dots_.push_back(MatchHallParts::picture("knockout-scroll-point-gray"));
    }
    const auto lit = std::find(dots_.begin(), dots_.end(), litDot_);
    // The swap must come before the resize. If the row shrinks from five to three while the lit
    // dot is last, cutting first would drop it from the row.
    std::iter_swap(lit, dots_.begin() + centreIndex_);
    dots_.resize(n);
    dotRow_->removeChildren();
    const double spacing = layoutScale(DOT_SPACING);
    for (int j = 0; j < n; ++j) {
        dots_[j]->setX(spacing * j);
        dotRow_->addChild(dots_[j]);
    }
    const double W = framework::RuntimeInfo::currentStageWidth();
    dotRow_->setX(std::round((W - layoutScale(DOT_SPACING * n + 16)) / 2));
}

void Knockout::onDragBegin() {
    if (!stage()) {
        return;
    }
    dragged_ = true;
    for (const auto& renderer : renderers_) {
        renderer->setScale(KnockoutItemRenderer::ITEM_SCALE, true);
    }
}

void Knockout::onScrollAtRest() {
    // A scroll that ends without a drag before it is ignored, so settling on a card cannot set off
    // another settling.
    if (!stage() || !dragged_) {
        return;
    }
    dragged_ = false;
    const int n = count();
    if (n == 0) {
        return;
    }
    int k = zoneOf(list_->horizontalScrollPosition());
    // A plain release at position 100 in the example of zoneOf lies in zone 0; with move direction
    // 1 it goes on to card 1, while direction 2 leaves it at card 0, as there is none before it.
    if (!list_->triggerInertia() && !list_->touchTimeout()) {
        if (list_->moveDirectionX() == 2 && k > 0) {
            --k;
        } else if (list_->moveDirectionX() == 1 && k < n - 1) {
            ++k;
        }
    }
    centreOn(k, true);
}

}  // namespace game
