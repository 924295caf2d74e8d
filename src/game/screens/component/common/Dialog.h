#pragma once

#include <functional>
#include <memory>
#include <string>

#include "game/screens/component/common/DynamicHitAreaButton.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/ui/Control.h"
#include "platform/ui/Label.h"

namespace game {

using DialogCallbackFn = std::function<void(const std::string&)>;

// The modal message dialog: a title in a 56-unit header, a word-wrapped message, a green confirm button, an
// optional cancel button and a corner close button. The first result ("CONFIRM", "CANCEL" or "CLOSE") goes
// to the callback, which is then dropped, and the dialog leaves the popup layer. It grows with its message,
// never below half the stage height, and stays centred on the stage.
class Dialog : public platform::Control {
  public:
    static constexpr double INNER_MARGIN = 36;
    static constexpr double HEADER_HEIGHT = 56;
    static constexpr double EDGE_DISTANCE = 16;
    static constexpr double DIALOG_WIDTH = 540;
    static constexpr double ONE_BUTTON_WIDTH = 300;

    Dialog(std::string message, std::string title = "", std::string confirm = "", std::string cancel = "",
           DialogCallbackFn callback = nullptr, bool cancelSP = false);

    // Adds the dialog as a modal popup that positions itself.
    virtual void open();
    // As a tap on the corner close button ("CLOSE"); nothing before the dialog was first on the stage.
    virtual void close();

    const std::string& message() const { return message_; }
    const std::string& title() const { return title_; }
    const std::string& confirmText() const { return confirm_; }
    const std::string& cancelText() const { return cancel_; }
    bool hasCancelButton() const { return isShowCancel(); }
    bool cancelSP() const { return cancelSP_; }
    const DynamicHitAreaButtonPtr& confirmButton() const { return confirmButton_; }
    const DynamicHitAreaButtonPtr& cancelButton() const { return cancelButton_; }
    const DynamicHitAreaButtonPtr& closeButton() const { return closeButton_; }
    platform::Label* messageLabel() const { return messageLabel_.get(); }
    platform::Label* titleLabel() const { return titleLabel_.get(); }
    double dialogHeight() const { return sDialogHeight_; }

  protected:
    void initialize() override;
    void draw() override;
    // The corner close button and close().
    virtual void closeButtonHandler();
    // Hands the result to the callback (once) and removes the dialog.
    virtual void report(const char* result);
    bool isShowCancel() const { return !cancel_.empty(); }
    // Places the two action buttons (or the one) within `left` .. `left + width` of the dialog.
    void layoutButtons(double left, double width);
    // Sizes both background layers to the dialog's width and `height`.
    void resizeBackground(double height);
    // The picture column of the dialogs that show one: the framed icon background with `picture` (if any)
    // centred on it in whole pixels, added at the left edge, `top` design units down.
    std::shared_ptr<platform::Sprite> addPictureColumn(const platform::TexturePtr& picture, double top);
    void finishWith(const char* result);

    std::string message_, title_, confirm_, cancel_;
    DialogCallbackFn callback_;
    bool cancelSP_ = false;
    double sDialogWidth_ = 0, sDialogMinHeight_ = 0, sDialogHeight_ = 0;
    std::shared_ptr<platform::Sprite> background_;
    std::shared_ptr<platform::DisplayObject> backgroundBack_, backgroundUp_;
    std::shared_ptr<platform::Label> titleLabel_, messageLabel_;
    DynamicHitAreaButtonPtr confirmButton_, cancelButton_, closeButton_;
    std::string confirmUp_ = "common-green-btn-up", confirmDown_ = "common-green-btn-down";
    std::string cancelUp_, cancelDown_;
};

using DialogPtr = std::shared_ptr<Dialog>;

}  // namespace game
