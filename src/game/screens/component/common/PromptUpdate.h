#pragma once

#include <cstdint>
#include <string>

#include "game/screens/component/common/DefaultPopUp.h"
#include "game/util/TextFormats.h"
#include "platform/ui/Label.h"

namespace game {

// The update prompt: update now (opens the address when it is http or https), do not ask again for this
// version, or later.
class PromptUpdate : public DefaultPopUp {
  public:
    PromptUpdate(std::string title, std::string message, std::string url);

    void show();
    // Whether the player chose not to be prompted again for the configured version.
    static bool checkNotPrompt();
    // "1.0.3" gives 10003: each dot-separated part times 100 to the power of its place from the right, the
    // running sum kept to 32 bits; a part that does not start with a number zeroes the sum so far.
    static std::int32_t getVersionNumber(const std::string& version);
    static std::string notPromptKey();

    void updateNow();
    void notPrompt();
    void later();
    const std::string& url() const { return url_; }
    const DynamicHitAreaButtonPtr& updateNowButton() const { return updateNowButton_; }
    const DynamicHitAreaButtonPtr& notPromptButton() const { return notPromptButton_; }
    const DynamicHitAreaButtonPtr& laterButton() const { return laterButton_; }
    platform::Label* messageLabel() const { return messageLabel_.get(); }
    platform::Label* titleLabel() const { return titleLabel_.get(); }

    // Design units of the layout.
    static constexpr double WIDTH = 620, MIN_HEIGHT = 420, MARGIN = 32, BUTTON_HEIGHT = 76, EDGE = 16;

  protected:
    void initialize() override;
    void draw() override;

  private:
    DynamicHitAreaButtonPtr makeButton(const char* up, const char* down, const char* labelKey,
                                       const TextFormatPtr& format, void (PromptUpdate::*action)());

    std::string title_, message_, url_;
    std::shared_ptr<platform::Label> titleLabel_, messageLabel_;
    DynamicHitAreaButtonPtr updateNowButton_, notPromptButton_, laterButton_;
};

}  // namespace game
