/*
 * Turns an XML list of named rectangles into sub-textures of one picture, kept by name. parse
 * reads the text and passes the root element to fromNode, which checks each entry, converts pixels
 * to points and registers it through addRegion. A bad entry is skipped and noted while the others
 * still load, so a result can carry both an atlas and an error; only unreadable XML, a wrong root
 * element or a null texture leaves it without an atlas. Lookups by prefix rely on the names being
 * sorted.
 */
#include "platform/display/TextureAtlas.h"

#include <cmath>
#include <cstdlib>
#include <pugixml.hpp>

#include "platform/util/Log.h"

namespace platform {
namespace {

// Dividing pixels by the scale can push a region that ends exactly at the picture's edge a hair
// beyond it; this many points are forgiven.
constexpr double kEdgeSlack = 1e-6;

// A number attribute; none when it is missing or not a finite number.
std::optional<double> number(const pugi::xml_node& node, const char* name) {
    pugi::xml_attribute a = node.attribute(name);
    if (!a) {
        return std::nullopt;
    }
    const char* text = a.value();
    char* end = nullptr;
    double v = std::strtod(text, &end);
    // The finite check turns away "inf" and "nan", which strtod accepts, and values that overflow.
    if (end == text || !std::isfinite(v)) {
        return std::nullopt;
    }
    while (*end == ' ') {
        ++end;
    }
    // Only spaces may follow the number: "12 " gives 12, "12px" gives none.
    return *end == '\0' ? std::optional<double>(v) : std::nullopt;
}

bool startsWith(const std::string& s, const std::string& prefix) {
    // A name shorter than the prefix compares unequal, so no length check is needed.
    return s.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

// A null texture is accepted here; addRegion then refuses every region.
TextureAtlas::TextureAtlas(TexturePtr texture, std::string imagePath)
    : texture_(std::move(texture)), imagePath_(std::move(imagePath)) {}

bool TextureAtlas::isAtlasRoot(const pugi::xml_node& root) {
    return std::string(root.name()) == "TextureAtlas";
}

std::string TextureAtlas::imagePathOf(const pugi::xml_node& root) {
    // A missing attribute gives an empty string.
    return root.attribute("imagePath").value();
}

TextureAtlas::Result TextureAtlas::parse(TexturePtr texture, const std::string& xml,
                                         const std::string& source) {
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
    if (!parsed) {
        Result r;
        r.error = source + ": not readable XML (" + parsed.description() + " at offset " +
                  std::to_string(parsed.offset) + ")";
        Log::error("TextureAtlas", r.error);
        return r;
    }
    return fromNode(std::move(texture), doc.document_element(), source);
}

TextureAtlas::Result TextureAtlas::fromNode(TexturePtr texture, const pugi::xml_node& root,
                                            const std::string& source) {
    Result r;
    if (!isAtlasRoot(root)) {
        r.error = source + ": the root element is <" + std::string(root.name()) + ">, not <TextureAtlas>";
        Log::error("TextureAtlas", r.error);
        return r;
    }
    if (!texture) {
        r.error = source + ": no picture for the atlas";
        Log::error("TextureAtlas", r.error);
        return r;
    }
    auto atlas = std::make_shared<TextureAtlas>(texture, imagePathOf(root));
    const double scale = texture->scale();
    std::vector<std::string> problems;
    int index = 0;
    for (pugi::xml_node sub : root.children("SubTexture")) {
        // Counted before any check, so the number in a message is the entry's place in the file,
        // starting at 1, even after skipped entries.
        ++index;
        std::string name = sub.attribute("name").value();
        std::string label = name.empty() ? "sub-texture #" + std::to_string(index) : "'" + name + "'";
        auto x = number(sub, "x"), y = number(sub, "y"), w = number(sub, "width"), h = number(sub, "height");
        if (name.empty()) {
            problems.push_back(label + " has no name");
            continue;
        }
        if (!x || !y || !w || !h || *w <= 0 || *h <= 0) {
            problems.push_back(label + " needs numbers x, y and positive width, height");
            continue;
        }
        std::optional<Rectangle> frame;
        auto fx = number(sub, "frameX"), fy = number(sub, "frameY");
        auto fw = number(sub, "frameWidth"), fh = number(sub, "frameHeight");
        // The frame's width or height decides whether there is a frame: both must then be present
        // and positive, while a missing frameX or frameY counts as 0. An entry with only frameX or
        // frameY loads without a frame.
        if (fw || fh) {
            if (!fw || !fh || *fw <= 0 || *fh <= 0) {
                problems.push_back(label + " has an incomplete frame");
                continue;
            }
            frame = Rectangle{fx.value_or(0) / scale, fy.value_or(0) / scale, *fw / scale, *fh / scale};
        }
        // Must come before addRegion, which would overwrite the first entry. A name whose earlier
        // entry was rejected is not in the map yet, so a later entry may still claim it.
        if (atlas->textures_.count(name) != 0) {
            problems.push_back(label + " is named twice; the first is kept");
            continue;
        }
        // The file counts in pixels, textures in points: x 100 at scale 2 becomes 50.
        Rectangle region{*x / scale, *y / scale, *w / scale, *h / scale};
        if (!atlas->addRegion(name, region, frame)) {
            problems.push_back(label + " lies outside the picture (" +
                               std::to_string(std::lround(texture->nativeWidth())) + " x " +
                               std::to_string(std::lround(texture->nativeHeight())) + " pixels)");
        }
    }
    if (!problems.empty()) {
        r.error = source + ":";
        for (const auto& p : problems) {
            r.error += " " + p + ";";
        }
        // Drops the semicolon after the last problem.
        r.error.pop_back();
        Log::error("TextureAtlas", r.error);
    }
    r.atlas = std::move(atlas);
    return r;
}

bool TextureAtlas::addRegion(const std::string& name, const Rectangle& region,
                             std::optional<Rectangle> frame) {
    if (!texture_) {
        return false;
    }
    // Only the size matters here, because the region is relative to this texture even when it is
    // itself part of a larger one.
    const Rectangle area = texture_->regionInRoot();
    const double tw = area.width, th = area.height;
    if (region.x < -kEdgeSlack || region.y < -kEdgeSlack || region.right() > tw + kEdgeSlack ||
        region.bottom() > th + kEdgeSlack || region.isEmpty()) {
        return false;
    }
    // An existing name is replaced; whoever holds the former texture keeps it alive through the
    // shared pointer.
    textures_[name] = Texture::fromTexture(texture_, region, frame);
    return true;
}

TexturePtr TextureAtlas::getTexture(const std::string& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second;
}

std::vector<TexturePtr> TextureAtlas::getTextures(const std::string& prefix) const {
    // Names sharing a prefix lie side by side in sorted order, so the scan starts at the first
    // candidate and stops at the first mismatch. An empty prefix returns everything. Order is by
    // characters, not by number: "walk10" comes before "walk2", so animation frames need leading
    // zeros to come out in sequence.
    std::vector<TexturePtr> out;
    for (auto it = textures_.lower_bound(prefix); it != textures_.end() && startsWith(it->first, prefix);
         ++it) {
        out.push_back(it->second);
    }
    return out;
}

std::vector<std::string> TextureAtlas::getNames(const std::string& prefix) const {
    std::vector<std::string> out;
    // The same scan as in getTextures, so for one prefix the two lists match index by index while
    // the atlas is unchanged.
    for (auto it = textures_.lower_bound(prefix); it != textures_.end() && startsWith(it->first, prefix);
         ++it) {
        out.push_back(it->first);
    }
    return out;
}

}  // namespace platform
