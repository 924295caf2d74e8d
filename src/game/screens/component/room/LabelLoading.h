#pragma once

#include <memory>
#include <string>

#include "platform/display/Sprite.h"

namespace platform {
class Quad;
class TextField;
}  // namespace platform

namespace game {

// A full-stage busy overlay: a grey veil at 40 % opacity and a status line in a framed label at the centre.
class LabelLoading : public platform::Sprite {
  public:
    explicit LabelLoading(bool needTips = false);
    ~LabelLoading() override;

    void enterRoom();
    void leaveRoom();
    void loginGame();
    const std::string& status() const { return status_; }

  private:
    void build();
    void setStatus(const std::string& key);

    bool needTips_;
    std::string status_;
    std::shared_ptr<platform::Quad> veil_;
    std::shared_ptr<platform::Quad> frame_;
    std::shared_ptr<platform::TextField> label_;
};

}  // namespace game
