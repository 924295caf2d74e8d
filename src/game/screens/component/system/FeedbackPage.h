#pragma once

#include <memory>
#include <string>

#include "framework/core/Value.h"
#include "game/screens/component/common/Panel.h"

namespace platform {
class Label;
class ListCollection;
class TextInput;
}  // namespace platform

namespace game {

class DynamicHitAreaButton;
class FixedTabHeaderContainer;

// The feedback tab of the system page: a box for a message of at most 120 characters to the game's
// administrators, sent by the send button (Android) or the return key, and below it the list of the player's
// earlier messages from "USER_FEEDBACK_LIST" with their status and the replies. Built at its first display;
// typed text survives leaving the tab.
class FeedbackPage : public Panel {
  public:
    static constexpr int HEADER_HEIGHT = 44;
    static constexpr int INPUT_HEIGHT = 120;
    static constexpr int MAX_CHARS = 120;
    static constexpr int SEND_BUTTON_WIDTH = 160;

    FeedbackPage();
    ~FeedbackPage() override;

    platform::TextInput* input() const { return input_.get(); }
    // None where the device is not Android: the return key sends.
    DynamicHitAreaButton* sendButton() const { return sendButton_.get(); }
    FixedTabHeaderContainer* listBox() const { return listBox_.get(); }
    const std::string& placeholder() const { return placeholder_; }
    bool showsPlaceholder() const { return placeholderLook_; }

  protected:
    void initialize() override;
    void draw() override;

  private:
    void build();
    void bindDataWatcher();
    void onFeedbackList(const framework::Value& v);
    void onFeedbackFocusIn();
    void onFeedbackFocusOut();
    void onFeedbackTextChange();
    void onFeedbackEnter();
    // Sends the typed text; false when there was nothing to send.
    bool onSendButtonTriggered();
    void showPlaceholder();
    void showTypingLook();
    bool sendable() const;

    std::string placeholder_;
    bool placeholderLook_ = true;
    std::shared_ptr<platform::Label> title_;
    std::shared_ptr<platform::TextInput> input_;
    std::shared_ptr<DynamicHitAreaButton> sendButton_;
    std::shared_ptr<FixedTabHeaderContainer> listBox_;
    std::shared_ptr<platform::ListCollection> rows_;
    bool built_ = false;
};

}  // namespace game
