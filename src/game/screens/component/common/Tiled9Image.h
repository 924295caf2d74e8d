#pragma once

#include <memory>
#include <string>

#include "platform/display/Image.h"
#include "platform/display/TextureAtlas.h"
#include "platform/ui/Control.h"
#include "platform/ui/TiledImage.h"

namespace game {

// A frame of any size from nine pictures named by a common prefix ("top-left", "top", "top-right", "left",
// "bottom-left", "bottom", "bottom-right", "right", "middle"): the corners at their own size, the edges and
// the middle repeating their picture over the space between the corners. The owner gives it a size.
class Tiled9Image : public platform::Control {
  public:
    Tiled9Image(platform::TextureAtlasPtr atlas, std::string textureNamePre);

    const std::shared_ptr<platform::Image>& topLeft() const { return topLeft_; }
    const std::shared_ptr<platform::TiledImage>& top() const { return top_; }
    const std::shared_ptr<platform::Image>& topRight() const { return topRight_; }
    const std::shared_ptr<platform::TiledImage>& left() const { return left_; }
    const std::shared_ptr<platform::Image>& bottomLeft() const { return bottomLeft_; }
    const std::shared_ptr<platform::TiledImage>& bottom() const { return bottom_; }
    const std::shared_ptr<platform::Image>& bottomRight() const { return bottomRight_; }
    const std::shared_ptr<platform::TiledImage>& right() const { return right_; }
    const std::shared_ptr<platform::TiledImage>& middle() const { return middle_; }

  protected:
    void initialize() override;
    void draw() override;

  private:
    platform::TexturePtr texture(const std::string& part) const;
    std::shared_ptr<platform::Image> corner(const std::string& part);
    std::shared_ptr<platform::TiledImage> tiled(const std::string& part);

    platform::TextureAtlasPtr atlas_;
    std::string textureNamePre_;
    std::shared_ptr<platform::Image> topLeft_, topRight_, bottomLeft_, bottomRight_;
    std::shared_ptr<platform::TiledImage> top_, left_, bottom_, right_, middle_;
};

using Tiled9ImagePtr = std::shared_ptr<Tiled9Image>;

}  // namespace game
