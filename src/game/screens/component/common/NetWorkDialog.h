#pragma once

#include "game/screens/component/common/Dialog.h"
#include "platform/display/Texture.h"

namespace game {

// A message dialog with a picture in a left column over the knockout icon background and a blue confirm
// button; its highlighted cancel takes the green skin.
class NetWorkDialog : public Dialog {
  public:
    static constexpr double NETWORK_DIALOG_WIDTH = 580;

    NetWorkDialog(std::string message, std::string title, std::string confirm, std::string cancel,
                  DialogCallbackFn callback, bool cancelSP, platform::TexturePtr myTexture);

  protected:
    void initialize() override;
    void draw() override;

    platform::TexturePtr myTexture_;
    std::shared_ptr<platform::Sprite> pictureColumn_;
};

}  // namespace game
