#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/Value.h"
#include "game/screens/component/normalHall/RoomFlagIcon.h"
#include "game/screens/component/normalHall/tableMode/HallImageLoader.h"
#include "platform/display/Image.h"
#include "platform/geom/Point.h"
#include "platform/ui/Control.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListItemRenderer.h"
#include "platform/ui/ProgressBar.h"

namespace game {

class PokerTable;

// One room of the hall's table carousel drawn as a small table seen from above: the felt (its only
// touchable part), the player's dealer behind it, nine seat places with a free-seat marker or a seated
// player's photo, the players bar, the room's flag icon and, on the centred table, the room id, the player
// count and the blinds. Its origin is the horizontal centre of the felt, on the carousel's midline; it has
// no layout size of its own. The carousel scales it, and tells the centred one when to show its labels and
// its players' real photos. A reused table starts from its new record's dark default pictures.
class TableRender : public platform::Control, public platform::ListItemRenderer {
  public:
    static constexpr double LARGE_PHOTO_SIZE = 68;
    static constexpr double SMALL_PHOTO_SIZE = 48;
    static constexpr double POP_IN_SECONDS = 0.3;
    static constexpr double POP_IN_SCALE = 0.1;
    static constexpr double FELT_SCALE = 0.65;
    static constexpr double DEALER_SCALE = 0.6;

    // A seated player of the record, with the seat place (0 to 8) the seat id gives.
    struct Seat {
        int place = 0;
        std::string uid;
        std::string img;
        std::string nick;
        std::string sex;
    };

    // The top-left corners of the free-seat markers by place, in pixels (made by init).
    static std::array<platform::Point, 9> SIT_DOWN_ICON_POSITION;
    // Turns the design-unit places into pixels; the carousel calls it before it makes the first table.
    static void init();
    // The places a table of `pc` seats uses; none for a size other than 2, 5 or 9.
    static std::vector<int> seatPlaces(int pc);
    // The record's players that have a place on its table (seat id 1 to 9, on a place of its size).
    static std::vector<Seat> seatsOf(const framework::Value& record);
    // The address asked for a picture field longer than 5 characters, after the seats' location rule.
    static std::string photoAddressOf(const std::string& img);

    TableRender();
    ~TableRender() override;

    // A room record held in a std::any as a framework::Value; anything else counts as no record.
    void setData(std::any data) override;
    void setIndex(int index) override;
    bool isSelected() const override { return selected_; }
    void setSelected(bool selected) override { selected_ = selected; }

    // Every seated player with the small dark default picture of the sex; stops the pop-in.
    void addDefaultPhoto();
    // Every seated player with a large photo and the name, popping in over 0.3 s; a photo address whose
    // picture the cache still lacks is downloaded when its pop-in ends.
    void addUserPhoto();
    void addLabels();
    void removeLabels();
    // Called when the list gives the table another position (the carousel resets its size then).
    std::function<void(TableRender&)> onIndexChange;

    const framework::Value& record() const { return record_; }
    bool labelsShown() const { return labelsShown_; }
    platform::DisplayObject* felt() const;
    platform::Image* dealer() const { return dealer_.get(); }
    int dealerId() const { return dealerId_; }
    HallImageLoader* photoAt(int place) const { return photos_[static_cast<std::size_t>(place)].get(); }
    platform::Image* markerAt(int place) const { return markers_[static_cast<std::size_t>(place)].get(); }
    platform::ProgressBar* bar() const { return bar_.get(); }
    bool showsFullFill() const { return fullFill_; }
    platform::Label* roomIdLabel() const { return roomId_.get(); }
    platform::Label* playersLabel() const { return players_.get(); }
    platform::Label* blindsLabel() const { return blinds_.get(); }
    platform::Image* flagIcon() const { return flag_.image(); }
    int flagIconFlag() const { return flag_.flag(); }

  protected:
    void draw() override;

  private:
    void build();
    void showDealer(int id);
    // Runs a redraw that was asked for and has not run yet.
    void settle();
    void redraw();
    void showDefaultPhotos();
    void fillTexts();
    void layoutLabels();
    void popIn(HallImageLoader& photo, const Seat& seat, const std::string& address);

    framework::Value record_;
    bool selected_ = false;
    bool labelsShown_ = false;
    bool redrawPending_ = true;
    std::shared_ptr<PokerTable> felt_;
    std::shared_ptr<platform::Image> dealer_;
    int dealerId_ = 0;
    std::shared_ptr<platform::ProgressBar> bar_;
    std::shared_ptr<platform::DisplayObject> greenFill_, yellowFill_, noFill_;
    bool fullFill_ = false;
    std::array<std::shared_ptr<platform::Image>, 9> markers_;
    std::array<std::shared_ptr<HallImageLoader>, 9> photos_;
    std::shared_ptr<platform::Label> roomId_, players_, blinds_;
    RoomFlagIcon flag_;
};

using TableRenderPtr = std::shared_ptr<TableRender>;

}  // namespace game
