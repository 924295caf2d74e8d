#pragma once

#include <memory>

#include "framework/core/Value.h"
#include "platform/app/Timer.h"
#include "platform/display/Sprite.h"

namespace framework {
struct BusEvent;
}
namespace platform {
class Image;
class Quad;
class TouchEvent;
}  // namespace platform

namespace game {

struct ChatData;
class ChatPanel;
class DynamicHitAreaButton;
class ExpressionPanel;
class RoomScreenContext;

// The chat bar at the table's bottom left: the expression button and the message button on a strip 288/960
// of the stage wide. Each opens its panel, which slides in from the left over a dimmed backdrop on the
// table screen; a touch on the backdrop, a sent line or expression and a passive leave close it. A line from
// a player without a seat, who has no bubble to show it, makes the message button blink while the chat
// history is not on view.
class ChatButtonGroup : public platform::Sprite {
  public:
    // Design units.
    static constexpr double BUTTON_HEIGHT = 72;
    static constexpr double PANEL_WAITING_X = -500;
    static constexpr double PANEL_TOP = 72;
    static constexpr double PANEL_SHOWN_X = 8;
    static constexpr double SLIDE_SECONDS = 0.3;
    static constexpr double BLINK_PERIOD_MS = 500;
    static constexpr int BLINK_SWAPS = 8;

    explicit ChatButtonGroup(RoomScreenContext& screen);
    ~ChatButtonGroup() override;

    RoomScreenContext& screen() const { return screen_; }
    DynamicHitAreaButton& expressionButton() const { return *expressionButton_; }
    DynamicHitAreaButton& messageButton() const { return *messageButton_; }
    ChatPanel& chatPanel() const { return *chatPanel_; }
    ExpressionPanel& expressionPanel() const { return *expressionPanel_; }
    platform::Quad& backdrop() const { return *backdrop_; }

    // Blinking: the swaps made in the current run (0 when none runs), the flag that sends the next
    // openings to the history, and whether the button shows its pressed picture now.
    int blinkCount() const { return blinkCount_; }
    bool messageButtonBlinking() const { return messageButtonBlinking_; }
    bool showsPressedIcon() const { return pressedIconShown_; }

    void openChatPanel();
    void openExpressionPanel();
    // Slides the open panel out; nothing when none is on the screen.
    void closePanel();
    // A panel is on the screen over its backdrop (also while it slides out).
    bool panelOpen() const;

  private:
    void buildBar();
    void openPanel(platform::DisplayObject& panel);
    void onBackdropTouch(platform::TouchEvent& event);
    void onMessageButtonTouch(platform::TouchEvent& event);
    void onCloseEvent(const framework::BusEvent& event);
    void onChatData(const std::shared_ptr<ChatData>& line);
    void onBlinkTimer();
    void stopBlink();
    void showMessageIcon(bool pressed);

    RoomScreenContext& screen_;
    std::shared_ptr<DynamicHitAreaButton> expressionButton_;
    std::shared_ptr<DynamicHitAreaButton> messageButton_;
    std::shared_ptr<platform::Image> messageUpIcon_;
    std::shared_ptr<platform::Image> messageDownIcon_;
    std::shared_ptr<platform::Quad> backdrop_;
    std::shared_ptr<ChatPanel> chatPanel_;
    std::shared_ptr<ExpressionPanel> expressionPanel_;
    int blinkCount_ = 0;
    platform::Timer blinkTimer_;
    bool messageButtonBlinking_ = false;
    bool pressedIconShown_ = false;
};

}  // namespace game
