#pragma once

#include <memory>

#include "framework/core/Value.h"
#include "game/module/normalHall/RoomListDataProvider.h"
#include "platform/ui/Control.h"
#include "platform/ui/Label.h"
#include "platform/ui/Scale3Image.h"

namespace game {

class BottomButtonGroup;
class CreateRoomPopUp;
class DynamicHitAreaButton;
class GameBackground;
class HeaderMultiStatusButton;
class HeaderSmallButton;
class IRenderContainer;
class ListRenderContainer;
class RoomFlagPanel;
class SettingPanel;
class TableRenderContainer;

// The "normalHall" screen, where the player picks a cash table: a header (return, the player's name and
// chips, the title, the list-or-table switch, the settings button), one of two room views over the middle,
// and the bottom bar of the four fields with play-now. It asks the room-list store for the chosen field,
// hands each published list to the current view, and turns a chosen room or play-now into a table entry.
// Created once by the game root, built the first time it shows, and kept for the whole run.
class NormalHallScreen : public platform::Control {
  public:
    static constexpr const char* LIST_MODE = "LIST";
    static constexpr const char* TABLE_MODE = "TABLE";
    static constexpr int DEFAULT_FIELD = 2;
    static constexpr double BAR_HEIGHT = 72;
    // The title plate: at least this size, its ends this long.
    static constexpr double TITLE_PLATE_WIDTH = 176;
    static constexpr double TITLE_PLATE_HEIGHT = 64;
    static constexpr double TITLE_PLATE_CAP = 24;

    NormalHallScreen();
    ~NormalHallScreen() override;

    // The field the screen asks for: the tapped one, else the login reply's DEFAULT_TAB (2 when it names
    // none of 2 … 5).
    int requestField() const;
    int currentField() const { return currentField_; }
    IRenderContainer* currentView() const { return current_; }
    ListRenderContainer* listView() const { return listView_.get(); }
    TableRenderContainer* tableView() const { return tableView_.get(); }
    SettingPanel* settingPanel() const { return settingPanel_.get(); }
    BottomButtonGroup* bottomBar() const { return bottomBar_.get(); }
    CreateRoomPopUp* createRoomPopUp() const { return createRoomPopUp_.get(); }
    RoomFlagPanel* roomFlagPanel() const { return roomFlagPanel_.get(); }
    DynamicHitAreaButton* flagButton() const { return flagButton_.get(); }
    HeaderSmallButton* returnButton() const { return returnButton_.get(); }
    HeaderSmallButton* settingButton() const { return settingButton_.get(); }
    HeaderMultiStatusButton* switchButton() const { return switchButton_.get(); }
    platform::Label* nameLabel() const { return nameLabel_.get(); }
    platform::Label* chipsLabel() const { return chipsLabel_.get(); }
    const RoomListDataProviderPtr& heldStore() const { return store_; }
    bool isSettingPanelShown() const;

  protected:
    void initialize() override;
    void draw() override;

  private:
    void buildHeader();
    void buildViews();
    void buildBottomBar();
    void onTransitionStart();
    void onTransitionComplete();
    void onRemovedFromStage();
    void onRoomList(const std::shared_ptr<RoomListDataProvider>& store);
    void onTabChange(int index);
    void onEnterRoom(const framework::Value& record);
    void onPlayNow();
    void onSwitchView(int state);
    void onReturn(bool fromButton);
    void toggleSettingPanel();
    void openCreateRoom();
    void openFlagLegend();
    void onKey(platform::Event& e);
    void refreshUser();
    void putView(IRenderContainer& view);

    std::shared_ptr<GameBackground> background_;
    std::shared_ptr<HeaderSmallButton> returnButton_, settingButton_;
    std::shared_ptr<HeaderMultiStatusButton> switchButton_;
    std::shared_ptr<platform::Label> nameLabel_, chipsLabel_, titleLabel_;
    std::shared_ptr<platform::Scale3Image> titleIcon_;
    std::shared_ptr<ListRenderContainer> listView_;
    std::shared_ptr<TableRenderContainer> tableView_;
    IRenderContainer* current_ = nullptr;
    int viewIndex_ = 0;
    std::shared_ptr<SettingPanel> settingPanel_;
    std::shared_ptr<BottomButtonGroup> bottomBar_;
    std::shared_ptr<CreateRoomPopUp> createRoomPopUp_;
    std::shared_ptr<DynamicHitAreaButton> flagButton_;
    std::shared_ptr<RoomFlagPanel> roomFlagPanel_;
    RoomListDataProviderPtr store_;
    int currentField_ = -1;
    bool inView_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
