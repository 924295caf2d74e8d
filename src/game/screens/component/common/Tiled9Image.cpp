/*
 * Builds a resizable frame from nine atlas pictures. initialize() creates the parts once through
 * corner() and tiled(), which also add them as children. draw() then places them from the
 * control's actual size: it subtracts the corners to get the inner space and stretches the tiled
 * parts over it.
 */
#include "game/screens/component/common/Tiled9Image.h"

#include <algorithm>

namespace game {

Tiled9Image::Tiled9Image(platform::TextureAtlasPtr atlas, std::string textureNamePre)
    : atlas_(std::move(atlas)), textureNamePre_(std::move(textureNamePre)) {}

// Without an atlas each part gets a null texture, and draw() then falls back on the corners for
// the edge thickness.
platform::TexturePtr Tiled9Image::texture(const std::string& part) const {
    return atlas_ ? atlas_->getTexture(textureNamePre_ + part) : nullptr;
}

std::shared_ptr<platform::Image> Tiled9Image::corner(const std::string& part) {
    auto image = std::make_shared<platform::Image>(texture(part), textureNamePre_ + part);
    addChild(image);
    return image;
}

std::shared_ptr<platform::TiledImage> Tiled9Image::tiled(const std::string& part) {
    auto image = std::make_shared<platform::TiledImage>(texture(part));
    addChild(image);
    return image;
}

void Tiled9Image::initialize() {
    topLeft_ = corner("top-left");
    top_ = tiled("top");
    topRight_ = corner("top-right");
    left_ = tiled("left");
    bottomLeft_ = corner("bottom-left");
    bottom_ = tiled("bottom");
    bottomRight_ = corner("bottom-right");
    right_ = tiled("right");
    middle_ = tiled("middle");
}

void Tiled9Image::draw() {
    const double w = actualWidth();
    const double h = actualHeight();
    const double tlW = topLeft_->width(), tlH = topLeft_->height();
    // A width of 200 with corners of 30 and 40 leaves 130, which puts the right column at x = 160.
    // Below the corners' own total the inner space stays 0 and the frame is larger than the size
    // given.
    const double innerWidth = std::max(0.0, w - tlW - topRight_->width());
    const double innerHeight = std::max(0.0, h - tlH - bottomLeft_->height());
    // Edges keep their picture's thickness; a missing picture is as thick as the corner beside it.
    auto thickness = [](const platform::TiledImage& part, bool horizontal, double fallback) {
        const auto& t = part.texture();
        return t ? (horizontal ? t->height() : t->width()) : fallback;
    };

    topLeft_->setPosition(0, 0);
    top_->setPosition(tlW, 0);
    top_->setSize(innerWidth, thickness(*top_, true, tlH));
    topRight_->setPosition(tlW + innerWidth, 0);

    left_->setPosition(0, tlH);
    left_->setSize(thickness(*left_, false, tlW), innerHeight);
    bottomLeft_->setPosition(0, tlH + innerHeight);

    bottom_->setPosition(tlW, bottomLeft_->y());
    bottom_->setSize(innerWidth, thickness(*bottom_, true, bottomLeft_->height()));
    // Columns follow the top corners and rows the left ones; the size of this corner does not
    // enter the layout.
    bottomRight_->setPosition(topRight_->x(), bottomLeft_->y());

    right_->setPosition(topRight_->x(), tlH);
    right_->setSize(thickness(*right_, false, topRight_->width()), innerHeight);

    middle_->setPosition(tlW, tlH);
    middle_->setSize(innerWidth, innerHeight);
}

}  // namespace game
