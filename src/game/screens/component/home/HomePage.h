#pragma once

#include <array>
#include <memory>
#include <string>

#include "framework/core/Value.h"
#include "game/screens/component/common/Panel.h"
#include "platform/display/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressBar.h"

namespace game {

class CashPopup;
class DynamicHitAreaButton;
class HeadImageFrame;
class HomeActivityItem;
class PassWordPopup;
struct ActivityVO;

// The first page of the lobby: the player's card (photo, nick, VIP mark, chips, level, title, experience),
// the latest unread message and the entries to the bank, the tutorial and logout. Made once with its module
// and added to the page container at every "PREPARE_HOME_PAGE"; its parts and watchers are built the first
// time it is added.
class HomePage : public Panel {
  public:
    static constexpr const char* EVENT_REQUEST_LOGOUT = "EVENT_REQUEST_LOGOUT";
    static constexpr int HEADER_HEIGHT = 60;

    HomePage();
    ~HomePage() override;

    // The nick as it was last set (the label may show it cut).
    const std::string& nickText() const { return nickFull_; }
    const std::string& chipsText() const { return chips_->text(); }
    const std::string& levelText() const { return levelValue_->text(); }
    const std::string& titleText() const { return titleFull_; }
    const std::string& messageText() const { return message_->text(); }
    const std::string& expText() const { return expLabel_->text(); }
    // The nick and the title's value as shown, cut to their room.
    const platform::Label& nickLabel() const { return *nick_; }
    const platform::Label& titleValueLabel() const { return *titleValue_; }
    double expProgress() const { return expBar_->value(); }
    bool vipEnabled() const { return vipEnabled_; }
    HeadImageFrame* headImageFrame() const { return headImage_.get(); }
    DynamicHitAreaButton* logoutButton() const { return logoutButton_.get(); }
    DynamicHitAreaButton* bankButton() const { return bankButton_.get(); }
    DynamicHitAreaButton* tutorialButton() const { return tutorialButton_.get(); }
    HomeActivityItem* activityItem(int k) const { return activityItems_[static_cast<std::size_t>(k)].get(); }
    // The bank popups, once made.
    CashPopup* cashPopup() const { return cashPopup_.get(); }
    PassWordPopup* passWordPopup() const { return passwordPopup_.get(); }

  protected:
    void initialize() override;
    void draw() override;

  private:
    void build();
    void buildHeader();
    void buildNameRow();
    void buildChipBox();
    void buildExperienceBar();
    void buildLevelAndTitleRows();
    void buildBankButton();
    void buildMessageStrip();
    void buildActivityStrip();
    void registerNewerTips();
    void addWatchers();
    void onNick(const framework::Value& v);
    void onMoney(const framework::Value& v);
    void onExperience(const framework::Value& v);
    void onLevel(const framework::Value& v);
    void onTitle(const framework::Value& v);
    void onVip(const framework::Value& v);
    void onPicture(const framework::Value& v);
    void onSex(const framework::Value& v);
    void onMessage(const framework::Value& v);
    void onHeadImageEditable(const framework::Value& v);
    void onBank();
    void changeCashPopup();
    void passwordPopup();
    void bankvipPopup();
    void onActivityList(const framework::Value& v);
    void onActivityTriggered(const std::shared_ptr<ActivityVO>& vo);
    void onHeadImageTriggered();
    void layoutNick();
    void layoutChipBox();
    void layoutMessage();
    double titleColumn() const;
    void placeHeader();
    void placeLevelAndTitleRows();
    double placeChipBox();
    void placeExperienceBar();
    void placeNameRow(double chipBoxX);
    void placeMessageStrip();
    void placeActivityStrip();

    // Layout units, times the layout scale: the head-image frame's top, the split line, the level and title
    // rows, and the column the nick, the bar, the line and the level row start at.
    static constexpr double FRAME_TOP = 84;
    static constexpr double SPLIT_Y = 136;
    static constexpr double ROW_Y = 144;
    static constexpr double COLUMN_X = 152;

    std::shared_ptr<platform::Image> titlePicture_, splitLine_, chipIcon_, messageIcon_, vipIcon_;
    std::shared_ptr<HeadImageFrame> headImage_;
    std::shared_ptr<DynamicHitAreaButton> tutorialButton_, bankButton_, logoutButton_;
    std::shared_ptr<platform::Label> nick_, chips_, levelLabel_, levelValue_, titleLabel_, titleValue_,
        expLabel_, message_;
    std::shared_ptr<platform::ProgressBar> expBar_;
    platform::Scale9ImagePtr chipBox_, messageStrip_;
    std::shared_ptr<platform::DisplayObject> activityDesk_;
    std::array<std::shared_ptr<HomeActivityItem>, 3> activityItems_;
    std::shared_ptr<CashPopup> cashPopup_;
    std::shared_ptr<PassWordPopup> passwordPopup_;
    std::string nickFull_, titleFull_, messageFull_;
    double nickRoom_ = -1;  // the width the nick was last cut to
    bool vipEnabled_ = false;
    bool built_ = false;
    bool nickDirty_ = false;
    bool messageDirty_ = false;
};

}  // namespace game
