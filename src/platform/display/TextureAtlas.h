#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/Texture.h"

namespace pugi {
class xml_node;
}

namespace platform {

// Named regions of one texture, read from atlas XML:
//   <TextureAtlas imagePath="main-texture.png">
//     <SubTexture name="chip_100" x="0" y="0" width="64" height="64"
//                 [frameX="-2" frameY="-2" frameWidth="68" frameHeight="68"]/>
//   </TextureAtlas>
// Coordinates are in pixels of the picture; the regions are in the texture's points (pixels / scale).
// Rotated regions are not produced by our art tool; a rotated flag is ignored.
class TextureAtlas {
  public:
    // What parsing gives: the atlas (nullptr when the document is not an atlas at all) and, when anything
    // was wrong, a text that says what. Sub-textures that are wrong are left out; the others are kept.
    struct Result {
        std::shared_ptr<TextureAtlas> atlas;
        std::string error;
        bool ok() const { return atlas != nullptr && error.empty(); }
    };

    explicit TextureAtlas(TexturePtr texture, std::string imagePath = {});

    // Parses XML text (errors are logged under `source`, a file name or a description).
    static Result parse(TexturePtr texture, const std::string& xml, const std::string& source = "atlas");
    // Parses the <TextureAtlas> element of a document already read.
    static Result fromNode(TexturePtr texture, const pugi::xml_node& root, const std::string& source);
    // Whether an element is an atlas's root, and the picture it names (empty when none).
    static bool isAtlasRoot(const pugi::xml_node& root);
    static std::string imagePathOf(const pugi::xml_node& root);

    const TexturePtr& texture() const { return texture_; }
    const std::string& imagePath() const { return imagePath_; }
    int size() const { return static_cast<int>(textures_.size()); }

    // The region named `name`, or nullptr when the atlas has none (callers test for that).
    TexturePtr getTexture(const std::string& name) const;
    // Regions whose names begin with `prefix`, sorted by name (the frames of an animation).
    std::vector<TexturePtr> getTextures(const std::string& prefix = {}) const;
    std::vector<std::string> getNames(const std::string& prefix = {}) const;

    // Adds a region in the texture's points; false (and logged) when it lies outside the texture.
    bool addRegion(const std::string& name, const Rectangle& region, std::optional<Rectangle> frame = {});
    void removeRegion(const std::string& name) { textures_.erase(name); }

  private:
    TexturePtr texture_;
    std::string imagePath_;
    std::map<std::string, TexturePtr> textures_;
};

using TextureAtlasPtr = std::shared_ptr<TextureAtlas>;

}  // namespace platform
