#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/geom/Rectangle.h"

namespace platform {
class Application;
class DisplayObject;
}  // namespace platform

namespace testsupport {

// A text on the stage that a player cannot read whole.
struct UnreadableText {
    enum class Kind {
        Covered,    // something drawn after it hides part of its letters
        Cut,        // it runs out of its box, its button, a clip or the stage
        Shortened,  // it was cut short with ".."
    };
    Kind kind = Kind::Covered;
    std::string text;
    std::string path;            // the node and its named ancestors, outermost first
    std::string why;             // what covers it, or where it is cut
    double share = 0;            // for Covered: the part of its letters that does not show
    platform::Rectangle bounds;  // the text's rectangle on the stage
};

// Reads the stage as a player would: every text shown (visible, opaque enough, on the stage) must show all
// its letters. Two ways to fail:
// - covered: a node drawn after the text lies over it; the pictures of the stage with and without that node
//   tell whether the node really hides letters (a frame, a glow or a clear corner does not);
// - cut: a text wider than its box or its button, outside a clip rectangle of an ancestor or outside the
//   stage, or a text that ends in "..".
// Besides texts, `extraReadable` names other things a player reads (a card's corner, say): the rectangle in
// the node's own space that must not be covered.
class ReadableTextCheck {
  public:
    using ExtraReadable = std::function<std::optional<platform::Rectangle>(const platform::DisplayObject&)>;

    struct Options {
        // Texts fainter than this (fading in or out) are not read.
        double minAlpha = 0.5;
        // The share of a text's letters that may be hidden (anti-aliased edges under a neighbour).
        double coveredShare = 0.08;
        // Pixels a text may pass its box by (glyph overhang, rounding).
        double tolerance = 2;
        ExtraReadable extraReadable;
    };

    static std::vector<UnreadableText> run(platform::Application& app, const Options& options);
    static std::vector<UnreadableText> run(platform::Application& app) { return run(app, Options{}); }
    // One line per text, for a test's failure message.
    static std::string describe(const std::vector<UnreadableText>& found);
};

}  // namespace testsupport
