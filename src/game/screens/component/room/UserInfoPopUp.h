#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/BusEvent.h"
#include "framework/core/Value.h"
#include "game/data/room/SendChipsData.h"
#include "game/data/room/TableUserData.h"
#include "game/screens/component/common/DefaultPopUp.h"
#include "game/screens/component/common/PhotoLoader.h"
#include "game/screens/component/common/TurningImage.h"
#include "game/screens/component/room/HddjButton.h"
#include "game/screens/component/room/PropItem.h"
#include "game/screens/component/room/SendChipPanel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollContainer.h"

namespace game {

// The modal popup about one seated player (or the player's own record from the match hall): photo, name,
// total chips, level, win rate, chips ranking and home town. For another player it offers the twelve props
// to throw, the chip gift and the friend request; for the player's own record it shows the own prop cards
// and the newest achievement. One instance serves the run; the popup controller reuses it.
class UserInfoPopUp : public DefaultPopUp {
  public:
    static constexpr int HDDJ_COUNT = 12;
    // Design units of the parts the layout is built from.
    static constexpr double LEFT_COLUMN_WIDTH = 260;
    static constexpr double RIGHT_AREA_WIDTH = 480;

    UserInfoPopUp();
    ~UserInfoPopUp() override;

    // The record shown: at the table the seat's own record, held (not copied) so that later changes to the
    // seat show at the next redraw. Setting a record, the same one too, redraws the data.
    void setSeatData(std::shared_ptr<TableUserData> seatData);
    const std::shared_ptr<TableUserData>& seatData() const { return seatData_; }

    // The win rate as the popup writes it: "0" without hands played, else the percentage with one decimal.
    static std::string winRateText(int winRound, int loseRound);
    // The chips ranking as the popup writes it: ">10000" above 10000, else the value as received.
    static std::string rankingText(const framework::Value& rankMoney);

    // What a player sees, for tests and pictures (after the first showing).
    bool isFriend() const { return isFriend_; }
    bool showsOwnPanel() const { return ownPanel_ && ownPanel_->parent() == this; }
    bool showsOtherPanel() const { return otherPanel_ && otherPanel_->parent() == this; }
    std::string nameText() const { return nameLabel_->text(); }
    std::string chipsText() const { return chipsPlate_->label(); }
    std::string levelText() const { return levelLabel_->text(); }
    std::string winRateLine() const { return winRateLabel_->text(); }
    std::string rankingLine() const { return rankingLabel_->text(); }
    std::string locationText() const { return locationLabel_->text(); }
    std::string achievementText() const { return achievementLabel_->text(); }
    const std::string& achievementIcon() const { return achievementIconName_; }
    const DynamicHitAreaButtonPtr& addFriendButton() const { return addFriendButton_; }
    const PhotoLoaderPtr& photo() const { return photo_; }
    bool showsMaleFrame() const { return maleFrame_->visible(); }
    HddjButton* hddjButton(int hddjId) const;
    const SendChipPanelPtr& sendChipPanel() const { return sendChipPanel_; }
    PropItem* propItem(int propId) const;

  protected:
    void initialize() override;
    void draw() override;
    void addToStageHandler(platform::Event& e) override;
    void removeFromStageHandler(platform::Event& e) override;

  private:
    // ---- build ------------------------------------------------------------------------------------------
    void buildLeftColumn();
    void buildOtherPanel();
    void buildOwnPanel();
    // ---- showing and the data redraw ----------------------------------------------------------------------
    void redrawData();
    void showPhoto();
    bool isShown() const;
    void close();
    // ---- replies -----------------------------------------------------------------------------------------
    void onRankingData(const framework::Value& reply);
    void onPropData(const framework::Value& props);
    void onRemoveUserInfo(const framework::BusEvent& e);
    void showAchievement(const framework::Value& achievements);
    void resetAchievement();
    // ---- actions -----------------------------------------------------------------------------------------
    void throwHddj(int hddjId);
    void onNoHddjDialog(const std::string& result);
    void addFriend();
    void sendChips(double amount);

    std::shared_ptr<TableUserData> seatData_ = std::make_shared<TableUserData>();
    bool dataChanged_ = false;
    bool isFriend_ = false;
    bool hasSendChipPanel_ = true;
    std::shared_ptr<SendChipsData> sendChipsData_ = std::make_shared<SendChipsData>();

    // Left column.
    PhotoLoaderPtr photo_;
    platform::ImagePtr maleFrame_, femaleFrame_, maleLabel_, femaleLabel_;
    DynamicHitAreaButtonPtr addFriendButton_;
    platform::LabelPtr nameLabel_, levelLabel_, winRateLabel_, rankingLabel_, locationLabel_;
    DynamicHitAreaButtonPtr chipsPlate_;
    // Another player's panel.
    std::shared_ptr<platform::Sprite> otherPanel_;
    platform::ScrollContainerPtr hddjGrid_;
    std::vector<HddjButtonPtr> hddjButtons_;
    SendChipPanelPtr sendChipPanel_;
    // The own panel.
    std::shared_ptr<platform::Sprite> ownPanel_;
    std::array<PropItemPtr, 3> propItems_;
    TurningImagePtr achievementHalo_;
    platform::ImagePtr achievementIcon_;
    std::string achievementIconName_;
    platform::LabelPtr achievementLabel_;
};

}  // namespace game
