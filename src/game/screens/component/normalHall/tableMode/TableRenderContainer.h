#pragma once

#include <memory>
#include <vector>

#include "game/events/UIEventNames.h"
#include "game/screens/component/normalHall/IRenderContainer.h"
#include "game/screens/component/normalHall/tableMode/PlusButton.h"
#include "game/screens/component/normalHall/tableMode/TableRender.h"
#include "platform/display/TouchEvent.h"
#include "platform/ui/List.h"
#include "platform/ui/ListCollection.h"

namespace game {

// The normal hall's table view: the shown rooms as drawn tables on a horizontal carousel that always comes
// to rest with one table centred on the screen. The centred table is large (scale 1, labels, real photos),
// every other one small (TABLE_SCALE, dark default pictures). A release settles on the nearest table,
// except a plain short flick (no glide, no rested finger), which goes one table on in its direction. A tap
// in an edge zone steps one table; a tap on the centred felt raises "START_ENTER_ROOM" one frame later; a
// plus button at each end of the row raises "OPEN_CREATE_ROOM_POPUP". Lengths are design units.
class TableRenderContainer : public IRenderContainer {
  public:
    static constexpr const char* OPEN_CREATE_ROOM_POPUP = UIEventNames::OPEN_CREATE_ROOM_POPUP;
    static constexpr double TABLE_SCALE = 0.7;
    static constexpr double GAP = 600;
    static constexpr double LIST_HEIGHT = 400;
    static constexpr double EDGE_ZONE = 120;
    // Inches: the longest horizontal travel of a tap.
    static constexpr double MINIMUM_VALID_TOUCH_DISTANCE = 0.04;
    // Inches a second of a snap, whose duration is then held within the limits.
    static constexpr double ADJUST_VELOCITY = 2;
    static constexpr double MIN_SNAP_SECONDS = 0.4;
    static constexpr double MAX_SNAP_SECONDS = 0.6;
    static constexpr double RESIZE_SECONDS = 0.4;
    static constexpr double PLUS_BUTTON_CENTRE_Y = 176;
    static constexpr double PLUS_BUTTON_WIDTH = 112;
    // The scroller's release settings: points per millisecond, milliseconds.
    static constexpr double MIN_INERTIA_DISTANCE = 0.5;
    static constexpr double MAX_STAY_TIME = 200;

    TableRenderContainer();
    ~TableRenderContainer() override;

    void addItems(const std::vector<int>& indexList, const framework::Value& roomInfoList) override;
    void removeItems() override;
    void stopScrolling() override;

    // The rooms shown, in display order.
    std::vector<framework::Value> shownRooms() const;
    int shownCount() const { return shownCount_; }
    int centreIndex() const { return centreIndex_; }
    // What a trigger of either plus button does.
    void requestCreateRoom();
    // The snap's duration over `pixels` on this screen.
    static double snapSeconds(double pixels);
    bool isSnapping() const;

    platform::List* list() const { return list_.get(); }
    // The table at the centre index, when the list shows one.
    TableRender* centredTable() const;
    TableRender* tableAt(int index) const;
    // Every table the carousel made and still holds.
    std::vector<TableRender*> liveTables() const;
    PlusButton* leftPlusButton() const { return leftPlus_.get(); }
    PlusButton* rightPlusButton() const { return rightPlus_.get(); }
    // The top of the carousel area inside the view.
    double carouselY() const;

  protected:
    void initialize() override;
    void draw() override;

  private:
    void buildList();
    void buildPlusButtons();
    void normalizeMiddleTable(double seconds = RESIZE_SECONDS);
    void reduceMiddleTable(double seconds = RESIZE_SECONDS);
    void adjustContainer();
    void stopSnap();
    void onDragBegin();
    void onScrollComplete();
    void onScroll();
    void onListTouch(platform::TouchEvent& event);
    void placePlusButtons();
    void showPlusButtons(bool shown);

    std::shared_ptr<platform::List> list_;
    std::shared_ptr<platform::ListCollection> collection_;
    std::vector<std::weak_ptr<TableRender>> liveTables_;
    PlusButtonPtr leftPlus_, rightPlus_;
    int shownCount_ = 0;
    int centreIndex_ = 0;
    double touchStartX_ = 0;
    bool hasScrolled_ = false;
    bool touching_ = false;
    bool dragged_ = false;
    bool listening_ = false;
    char snapKey_ = 0;  // identifies the snap tween
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

using TableRenderContainerPtr = std::shared_ptr<TableRenderContainer>;

}  // namespace game
