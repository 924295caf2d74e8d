#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/Value.h"
#include "game/screens/component/common/Panel.h"
#include "platform/display/Image.h"
#include "platform/display/PixelBuffer.h"
#include "platform/display/Quad.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollContainer.h"

namespace platform {
class TextInput;
}

namespace game {

class BestPoker;
class DynamicHitAreaButton;
class HeadImageFrame;
class HeadImageSelector;
class PhotoPicker;
class SexSelector;

// The player's own profile, the first tab of the user-info page. In view mode: the head image, nick, uid,
// level, title, ranking and balances (from USER_DATA), and an information box with the largest chip count,
// the biggest win, the win rate, the best hand and the newest achievements and gifts (from
// "USER_DETAIL_INFO"). In edit mode the nick input, the sex choice and the avatar grid (with photo upload
// where the picker and an upload address exist). Made once by the profile controller; its parts and
// watchers are built the first time it is shown and follow USER_DATA from then on.
class UserInfoPage : public Panel {
  public:
    static constexpr int AVATAR_COUNT = 20;
    static constexpr int MAX_SHOWN = 3;  // achievements and gifts in the information box

    UserInfoPage();
    ~UserInfoPage() override;

    bool editing() const { return editing_; }
    void setEditing(bool editing);
    bool headImageEditable() const { return headImageEditable_; }
    void setHeadImageEditable(bool editable);
    bool nickEditable() const { return nickEditable_; }
    void setNickEditable(bool editable);
    bool orvelaSupported() const { return orvelaSupported_; }
    void setOrvelaSupported(bool supported);

    // What the page shows (for tests and for views that look at it).
    HeadImageFrame* headImageFrame() const { return headImage_.get(); }
    const std::string& nickText() const { return nick_->text(); }
    const std::string& uidText() const { return uid_->text(); }
    const std::string& levelText() const { return levelValue_->text(); }
    const std::string& titleText() const { return titleValue_->text(); }
    const std::string& rankingText() const { return rankingValue_->text(); }
    const std::string& chipsText() const { return chips_->text(); }
    const std::string& orvelaText() const { return orvela_->text(); }
    bool showsOrvela() const { return orvelaPlate_->visible(); }
    const std::string& maxChipsText() const { return maxChips_->text(); }
    const std::string& maxWinText() const { return maxWin_->text(); }
    const std::string& winRateText() const { return winRate_->text(); }
    BestPoker* bestPoker() const { return bestPoker_.get(); }
    // The achievement pictures' texture names, in order, and the gift slots.
    std::vector<std::string> achievementPictures() const;
    platform::Sprite& giftSlot(int i) const { return *giftSlots_.at(static_cast<std::size_t>(i)); }
    platform::DisplayObject* infoBox() const { return infoBox_.get(); }
    // Whether the edit header and the avatar grid are on the page now (after validation).
    bool showsEditHeader() const { return editHeader_->parent() != nullptr; }
    bool showsAvatarGrid() const { return avatarGrid_->parent() != nullptr; }
    bool showsUploadTile() const { return uploadTile_->parent() != nullptr; }
    bool showsNickInput() const;
    platform::TextInput* nickInput() const { return nickInput_.get(); }
    platform::Label* nickLabel() const { return nick_.get(); }
    // The pencils after the nick (view header) and after the nick input (edit header).
    platform::DisplayObject* nickEditIcon() const { return viewEditIcon_.get(); }
    platform::DisplayObject* nickInputEditIcon() const { return editEditIcon_.get(); }
    SexSelector* sexSelector(int i) const { return sexSelectors_.at(static_cast<std::size_t>(i)).get(); }
    HeadImageSelector* avatarTile(int id) const {
        return avatarTiles_.at(static_cast<std::size_t>(id - 1)).get();
    }
    platform::DisplayObject* uploadTile() const { return uploadTile_.get(); }
    DynamicHitAreaButton* confirmButton() const { return confirmButton_.get(); }
    DynamicHitAreaButton* backButton() const { return backButton_.get(); }
    // The avatar selected in the grid, 0 for none; the sex entry selected, -1 for none.
    int selectedAvatar() const { return selectedAvatar_; }
    int selectedSex() const { return selectedSex_; }
    PhotoPicker* photoPicker() const { return picker_.get(); }

    // Confirm and back of the edit header.
    void onSubmit();
    void onCancel();
    // A tap on the upload tile.
    void onUploadTriggered();

  protected:
    void initialize() override;
    void draw() override;

  private:
    void build();
    void buildViewHeader();
    void buildInfoBox();
    void buildEditHeader();
    void buildAvatarGrid();
    void addWatchers();
    void invalidateState();
    void applyState();
    void layoutHeader();
    void layoutInfoBox();
    void layoutAvatarGrid();

    void onNick(const framework::Value& v);
    void onUid(const framework::Value& v);
    void onLevel(const framework::Value& v);
    void onTitle(const framework::Value& v);
    void onRankMoney(const framework::Value& v);
    void onMoney(const framework::Value& v);
    void onOrvela(const framework::Value& v);
    void onSex(const framework::Value& v);
    void onPicture(const framework::Value& v);
    void onUploadPic(const framework::Value& v);
    void onDetailInfo(const framework::Value& v);
    void showAchievements(const framework::Value& achi);
    void showGifts(const framework::Value& gift);

    void selectSex(int index);
    void selectAvatar(int id);
    void selectAvatarFromPicture(const framework::Value& picture);
    void selectSexFromUser();
    void onPicked(std::shared_ptr<platform::PixelBuffer> picture, std::vector<std::uint8_t> jpeg);

    bool editing_ = false;
    bool headImageEditable_ = false;
    bool nickEditable_ = false;
    bool orvelaSupported_ = false;
    bool built_ = false;
    bool stateDirty_ = true;
    bool uploadAvailable_ = false;
    int selectedAvatar_ = 0;
    int selectedSex_ = -1;

    std::shared_ptr<HeadImageFrame> headImage_;
    std::shared_ptr<platform::Sprite> headerArea_, viewHeader_, editHeader_, contentArea_;
    platform::Scale9ImagePtr contentBackground_;
    // View header.
    std::shared_ptr<platform::Label> nick_, uid_, levelLabel_, levelValue_, titleLabel_, titleValue_,
        rankingLabel_, rankingValue_, chips_, orvela_;
    std::shared_ptr<platform::Image> viewEditIcon_, splitLine_, chipIcon_, orvelaIcon_;
    std::shared_ptr<platform::Quad> nickTouchArea_;
    platform::Scale9ImagePtr chipsPlate_, orvelaPlate_;
    // Information box.
    platform::ScrollContainerPtr infoBox_;
    std::shared_ptr<platform::Sprite> infoContent_;
    std::vector<std::shared_ptr<platform::Label>> infoTitles_;
    std::vector<std::shared_ptr<platform::Image>> infoLines_;
    std::shared_ptr<platform::Label> maxChips_, maxWin_, winRate_;
    std::shared_ptr<BestPoker> bestPoker_;
    std::shared_ptr<platform::Sprite> achievements_;
    std::array<std::shared_ptr<platform::Sprite>, MAX_SHOWN> giftSlots_;
    // Edit header.
    std::shared_ptr<platform::TextInput> nickInput_;
    std::shared_ptr<platform::Label> editNick_;
    std::shared_ptr<platform::Image> editEditIcon_;
    std::array<std::shared_ptr<SexSelector>, 2> sexSelectors_;
    std::shared_ptr<DynamicHitAreaButton> confirmButton_, backButton_;
    // Avatar grid.
    platform::ScrollContainerPtr avatarGrid_;
    std::shared_ptr<platform::Control> uploadTile_;
    std::shared_ptr<platform::Image> uploadUp_, uploadDown_;
    std::vector<std::shared_ptr<HeadImageSelector>> avatarTiles_;

    std::unique_ptr<PhotoPicker> picker_;
};

}  // namespace game
