#pragma once

#include <functional>
#include <memory>
#include <string>

#include "game/screens/component/common/DynamicHitAreaButton.h"
#include "platform/display/Image.h"
#include "platform/ui/Control.h"
#include "platform/ui/Label.h"

namespace game {

using DialogCallbackFn = std::function<void(const std::string&)>;

// The modal message dialog: a title, a word-wrapped message, a green confirm button, an optional cancel
// button and a corner close button. Each button reports its result once to the callback, drops it and
// removes the dialog.
class Dialog : public platform::Control {
  public:
    Dialog(std::string message, std::string title = "", std::string confirm = "", std::string cancel = "",
           DialogCallbackFn callback = nullptr, bool cancelSP = false);

    // Adds the dialog as a modal popup that centres itself.
    void open();
    // As a tap on the corner close button, once the dialog is built.
    void close();

    const std::string& message() const { return message_; }
    const std::string& title() const { return title_; }
    const std::string& confirmText() const { return confirm_; }
    const std::string& cancelText() const { return cancel_; }
    bool hasCancelButton() const { return !cancel_.empty(); }
    bool cancelSP() const { return cancelSP_; }
    const DynamicHitAreaButtonPtr& confirmButton() const { return confirmButton_; }
    const DynamicHitAreaButtonPtr& cancelButton() const { return cancelButton_; }
    const DynamicHitAreaButtonPtr& closeButton() const { return closeButton_; }

  protected:
    void initialize() override;

  private:
    void finish(const char* result);
    DynamicHitAreaButtonPtr makeButton(const std::string& up, const std::string& down,
                                       const std::string& label);

    std::string message_, title_, confirm_, cancel_;
    DialogCallbackFn callback_;
    bool cancelSP_ = false;
    std::shared_ptr<platform::DisplayObject> background_;
    std::shared_ptr<platform::Label> titleLabel_, messageLabel_;
    DynamicHitAreaButtonPtr confirmButton_, cancelButton_, closeButton_;
};

using DialogPtr = std::shared_ptr<Dialog>;

}  // namespace game
