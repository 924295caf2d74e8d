#pragma once

#include <memory>

#include "framework/core/BusEvent.h"
#include "game/data/room/LoginSuccData.h"
#include "game/screens/component/common/DynamicHitAreaButton.h"
#include "platform/ui/Control.h"

namespace platform {
class Label;
class Sprite;
class Tween;
}  // namespace platform

namespace game {

class SuperLottoRule;
class SuperLottoRewardList;

// The super-lotto details popup: under its title one content window shows the rules or the recent winners,
// and a button under the window slides the two views through it vertically. It answers "SHOW_SUPER_LOTTO"
// for the whole run. Not a common popup: it leaves "HAS_POP_UP" alone and stays open on a passive leave.
//
// The class also holds the lotto's enabling test and the table server's refusal codes.
class SuperLotto : public platform::Control {
  public:
    static constexpr int ERROR_CODE_SYSTEM_ERROR = 37937;
    static constexpr int ERROR_CODE_MOENY_NOT_ENOUGH = 37938;
    static constexpr int ERROR_CODE_NOT_IN_SEAT = 37939;

    static constexpr double POPUP_WIDTH = 776;
    static constexpr double POPUP_HEIGHT = 480;
    static constexpr double HEADER_HEIGHT = 68;
    static constexpr double EDGE = 16;
    static constexpr double BUTTON_BAND = 76;
    static constexpr double CONTENT_WIDTH = POPUP_WIDTH - 2 * EDGE;  // 744
    // The content window under the header band; the button band lies 16 above the bottom edge.
    static constexpr double CONTENT_HEIGHT = 304;
    static constexpr double SLIDE_SECONDS = 0.4;
    static constexpr double SLIDE_DELAY = 0.02;

    // Whether the table of this table-login record offers the lotto: the login reply's `superLotto` reads as
    // a leading decimal number other than 0, the table is a cash table (room type 1) and its small blind is
    // at least `minSmallBlind`. No login record: false.
    static bool checkEnabled(const LoginSuccData& loginSuccData);
    // The login reply's `superLottoSB` as a number, 0 when absent, not-a-number when it does not read as one
    // (which no small blind reaches).
    static double minSmallBlind();

    SuperLotto();
    ~SuperLotto() override;

    void show();
    void changeToRewardList();
    void chanageToRule(bool animation = true);

    SuperLottoRule* rule() const { return rule_.get(); }
    SuperLottoRewardList* rewardList() const { return rewardList_.get(); }
    platform::Sprite* slideContainer() const { return container_.get(); }
    platform::Label* titleLabel() const { return title_.get(); }
    DynamicHitAreaButton* rewardListButton() const { return listButton_.get(); }
    DynamicHitAreaButton* ruleButton() const { return ruleButton_.get(); }
    DynamicHitAreaButton* closeButton() const { return closeButton_.get(); }
    bool sliding() const { return slide_ != nullptr; }
    // How far the clip window has moved down the container (0: the rule view fills it).
    double clipOffset() const { return offset_; }

  protected:
    void initialize() override;
    void draw() override;

  private:
    void onShowEvent(const framework::BusEvent& e);
    void onAddedToStage();
    void switchTo(bool toList, bool animation);
    void setOffset(double offset);
    void endSlide();

    std::shared_ptr<platform::DisplayObject> backgroundBack_, backgroundUp_;
    std::shared_ptr<platform::Label> title_;
    std::shared_ptr<platform::Sprite> container_;
    std::shared_ptr<SuperLottoRule> rule_;
    std::shared_ptr<SuperLottoRewardList> rewardList_;
    DynamicHitAreaButtonPtr listButton_, ruleButton_, closeButton_;
    std::shared_ptr<platform::Tween> slide_;
    double offset_ = 0;
};

}  // namespace game
