#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/core/Value.h"
#include "platform/display/Sprite.h"

namespace platform {
class Button;
class List;
class ListCollection;
class Scale9Image;
class TextInput;
class ToggleButton;
class ToggleGroup;
}  // namespace platform

namespace game {

class DynamicHitAreaButton;

// The chat panel of the chat bar: two tabs (quick phrases, history), a one-line input and a send button.
// A quick phrase goes out as it is; a typed line goes out trimmed, unless it is empty or the placeholder.
// The history shows the room controller's lines newest first: it reloads when its tab is chosen, when the
// panel opens on it and when a line arrives while it is on view. Built when first shown; every opening
// resets the input to the placeholder and scrolls the history to its top.
class ChatPanel : public platform::Sprite {
  public:
    static constexpr int QUICK_TAB = 0;
    static constexpr int HISTORY_TAB = 1;
    // Design units.
    static constexpr double PANEL_WIDTH = 500;
    static constexpr double BELOW_STAGE_HEIGHT = 160;

    ChatPanel();
    ~ChatPanel() override;

    // The tab group over the two tabs; the chat bar reads and sets its selected index.
    platform::ToggleGroup& toggleGroup();
    bool showsHistory();
    // Adds the panel's watcher of new chat lines (without the immediate call); the bar calls it after its
    // own.
    void watchChatData();

    // Drops the keyboard focus and sends the typed line when there is one to send; true when it sent.
    // The click sound is the caller's (the send button plays its own).
    bool send();

    const std::string& placeholder() const { return placeholder_; }
    platform::TextInput& input();
    DynamicHitAreaButton& sendButton();
    platform::List& historyList();
    platform::List& phraseList();
    platform::ToggleButton& tabButton(int index);
    const std::vector<std::string>& phrases() const { return phrases_; }
    // How often the history list was filled (for the cost of a new line).
    int historyReloads() const { return historyReloads_; }

  private:
    void build();
    void buildTabs();
    void buildLists();
    void buildInputRow();
    void onAddedToStage();
    void onTabChange();
    void reloadHistory();
    void onChatData(const framework::Value& value);
    void onFocusIn();
    void onFocusOut();
    void showPlaceholder();
    void onPhraseSelected(const std::string& phrase);

    bool built_ = false;
    std::string placeholder_;
    std::vector<std::string> phrases_;
    std::shared_ptr<platform::Scale9Image> background_;
    std::unique_ptr<platform::ToggleGroup> toggleGroup_;
    std::vector<std::shared_ptr<platform::ToggleButton>> tabs_;
    std::shared_ptr<platform::List> historyList_;
    std::shared_ptr<platform::ListCollection> history_;
    std::shared_ptr<platform::List> phraseList_;
    std::shared_ptr<platform::TextInput> input_;
    std::shared_ptr<DynamicHitAreaButton> sendButton_;
    int historyReloads_ = 0;
};

}  // namespace game
