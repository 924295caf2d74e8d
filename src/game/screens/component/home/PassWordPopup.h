#pragma once

#include <memory>
#include <string>

#include "framework/core/service/HttpReply.h"
#include "game/screens/component/common/DefaultPopUp.h"
#include "platform/display/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextInput.h"

namespace game {

// The bank's password check: a prompt, a masked password field that shows a hint while empty, an advice
// on a forgotten password, and the forget and confirm buttons. A right password ("bankCheckpsw" tag 1)
// closes it and raises "SHOW_BANK_POPUP"; a wrong one shows the error prompt for another try; forget leads
// to the feedback page of the system page.
class PassWordPopup : public DefaultPopUp {
  public:
    // Colours of the hint and of typed text.
    static constexpr unsigned HINT_COLOR = 0x64738A;
    static constexpr unsigned TEXT_COLOR = 0xFFFFFF;

    PassWordPopup();
    ~PassWordPopup() override;

    void show();
    void hide();
    // Posts the check of the field's text.
    void confirmTriggeredHandler();
    void forgetTriggeredHandler();
    // The handler of the check's reply text (none: a time-out).
    void getCallback(const framework::HttpReply* data);

    platform::TextInput* input() const { return input_.get(); }
    const std::string& promptText() const { return prompt_->text(); }
    bool errorShown() const { return errorMark_->visible(); }
    bool showsHint() const { return showsHint_; }
    DynamicHitAreaButton* confirmButton() const { return confirmButton_.get(); }
    DynamicHitAreaButton* forgetButton() const { return forgetButton_.get(); }

  protected:
    void initialize() override;
    void draw() override;
    void addToStageHandler(platform::Event& e) override;

  private:
    void reset();
    void showHint();
    void onFocusIn();
    void onFocusOut();

    std::shared_ptr<platform::Label> prompt_, advice_;
    std::shared_ptr<platform::Image> errorMark_;
    platform::TextInputPtr input_;
    std::shared_ptr<DynamicHitAreaButton> forgetButton_, confirmButton_;
    std::string hint_;
    bool showsHint_ = true;
};

}  // namespace game
