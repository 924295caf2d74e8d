/*
 * Describes the image as a single slice covering its full size, with tiles of the texture's size
 * times the scale: 64 wide at 0.5 repeats every 32.
 */
#include "platform/ui/TiledImage.h"

namespace platform {

TiledImage::TiledImage(TexturePtr texture, double textureScale) : SlicedImage(std::move(texture)) {
    setTextureScale(textureScale);
}

void TiledImage::slices(std::vector<Slice>& out) const {
    Slice s;
    s.region = {0, 0, texture()->width(), texture()->height()};
    s.rect = {0, 0, imageWidth(), imageHeight()};
    s.tileWidth = texture()->width() * textureScale();
    s.tileHeight = texture()->height() * textureScale();
    out.push_back(s);
}

}  // namespace platform
