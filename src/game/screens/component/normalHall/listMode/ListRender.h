#pragma once

#include <memory>

#include "framework/core/Value.h"
#include "game/screens/component/normalHall/RoomFlagIcon.h"
#include "platform/display/Image.h"
#include "platform/ui/Control.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListItemRenderer.h"
#include "platform/ui/ProgressBar.h"

namespace game {

// One row of the room list: room id (with the room's flag icon at the left), blinds, buy-in range and
// players over a fill bar, in four equal columns, on a dark background that lights while the row is pressed.
// Rows are reused as the list scrolls; a reused row keeps its flag icon when the new room has the same
// display flag, and icons otherwise go back to the shared per-flag pools. The row is drawn flattened.
class ListRender : public platform::Control, public platform::ListItemRenderer {
  public:
    static constexpr double ROW_HEIGHT = 80;
    // The fill stands this far inside the fill bar's background on every side.
    static constexpr double BAR_INSET = 4;

    ListRender();
    ~ListRender() override;

    // A room record held in a std::any as a framework::Value; anything else counts as no record.
    void setData(std::any data) override;
    void setIndex(int index) override;
    bool isSelected() const override { return selected_; }
    void setSelected(bool selected) override;

    const framework::Value& record() const { return record_; }
    // The touchable part of the row: a touch that begins here may enter the room.
    platform::DisplayObject* background() const { return background_.get(); }
    platform::Image* flagIcon() const { return flag_.image(); }
    int flagIconFlag() const { return flag_.flag(); }
    platform::ProgressBar* fillBar() const { return bar_.get(); }
    platform::Label* roomIdLabel() const { return roomId_.get(); }
    platform::Label* blindsLabel() const { return blinds_.get(); }
    platform::Label* buyInLabel() const { return buyIn_.get(); }
    platform::Label* playersLabel() const { return players_.get(); }
    // Whether the fill bar shows the yellow (full) fill.
    bool showsFullFill() const { return fullFill_; }

  protected:
    void initialize() override;
    void draw() override;

  private:
    void fillTexts();

    framework::Value record_;
    bool selected_ = false;
    std::shared_ptr<platform::Image> background_;
    platform::TexturePtr darkTexture_, lightTexture_;
    RoomFlagIcon flag_;
    std::shared_ptr<platform::Label> roomId_, blinds_, buyIn_, players_;
    std::shared_ptr<platform::ProgressBar> bar_;
    std::shared_ptr<platform::DisplayObject> greenFill_, yellowFill_;
    bool fullFill_ = false;
};

}  // namespace game
