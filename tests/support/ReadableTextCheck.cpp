/*
 * Finds texts that a player cannot read whole, in two passes over one flat list of the nodes
 * drawn. `Walk` fills that list in drawing order; the first pass compares each text with its box,
 * button, clip and stage, and gathers what must stay uncovered. The second takes only those with
 * later nodes over them, and compares pictures of the stage with the text, its covers or both
 * hidden. The lists hold plain node pointers and indices into the drawing order, so the tree must
 * not change during a run.
 */
#include "support/ReadableTextCheck.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <typeinfo>

#include "platform/app/Application.h"
#include "platform/app/Snapshot.h"
#include "platform/display/BitmapFontTextField.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/ui/Button.h"

namespace testsupport {
namespace {

using platform::DisplayObject;
using platform::Rectangle;

// A pixel belongs to a text's letters when the text changes it this much (a channel, 0..255); a letter
// still shows when whatever lies over it keeps this share of that change.
constexpr int kInkContrast = 32;
constexpr double kKeptContrast = 0.4;

// A node as the stage draws it: in drawing order, with where it lands and the clip it is drawn under.
struct Drawn {
    DisplayObject* object = nullptr;
    Rectangle bounds;  // on the stage, cut by the clip and the stage
    // The common part of the clips of all its ancestors, in stage coordinates; unset when none of
    // them clips.
    std::optional<Rectangle> clip;
    // The product of the node's own alpha and those of its ancestors.
    double alpha = 1;
};

// Something a player reads: a text, or a rectangle of another node.
struct Readable {
    // Nodes after this index are the ones that can lie over it.
    std::size_t index = 0;  // in the drawing order
    std::string text;
    // Kept beside `onStage` because a turned rectangle does not fill its upright bounds on the
    // stage.
    Rectangle local;  // in the node's space
    Rectangle onStage;
    DisplayObject* owner = nullptr;  // the text itself, or the node that named the rectangle
};

std::string typeName(const DisplayObject& object) {
    int status = 0;
    const char* raw = typeid(object).name();
    // `__cxa_demangle` hands over a malloc'ed buffer, hence `free` as the deleter. When it fails,
    // the raw type name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(raw, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : raw;
    const auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

// Climbs from the node and reverses the parts at the end. The root is left out, as are unnamed
// ancestors that are not controls; the node itself is always in, by type when it has no name. An
// unnamed `TextField` in an unnamed plain container under "lobby" gives "lobby/TextField".
std::string pathOf(const DisplayObject& object) {
    std::vector<std::string> parts;
    for (const DisplayObject* at = &object; at != nullptr && at->parent() != nullptr; at = at->parent()) {
        if (!at->name().empty()) {
            parts.push_back(at->name());
        } else if (at == &object || parts.empty() || dynamic_cast<const platform::Control*>(at) != nullptr) {
            parts.push_back(typeName(*at));
        }
    }
    std::string path;
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
        path += (path.empty() ? "" : "/") + *it;
    }
    return path;
}

bool blank(const std::string& text) {
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

std::string textOf(DisplayObject& object) {
    if (auto* field = dynamic_cast<platform::TextField*>(&object)) {
        return field->text();
    }
    if (auto* field = dynamic_cast<platform::BitmapFontTextField*>(&object)) {
        return field->text();
    }
    return {};
}

// Flattens the tree into its visible leaves, depth first with children in their order, so that a
// later entry is drawn over an earlier one. Containers get no entry of their own; they pass on
// their alpha and clip.
class Walk {
  public:
    explicit Walk(const Rectangle& stage) : stage_(stage) {}

    // `alpha` and `clip` are passed by value: what one branch does to them does not reach its
    // siblings.
    void visit(DisplayObject& object, double alpha, std::optional<Rectangle> clip) {
        if (!object.visible()) {
            return;
        }
        alpha *= object.alpha();
        // Drops the whole branch: a node of alpha 0.1 in a parent of 0.1 comes to 0.01 and is not
        // listed, so it cannot count as a cover either.
        if (alpha <= 0.02) {
            return;
        }
        if (auto* container = object.asContainer()) {
            if (container->clipRect()) {
                const Rectangle own =
                    object.getTransformationMatrix(nullptr).transform(*container->clipRect());
                // Nested clips can only narrow each other; once nothing is left, no child can
                // show.
                clip = clip ? clip->intersection(own) : own;
                if (clip->isEmpty()) {
                    return;
                }
            }
            for (const auto& child : container->children()) {
                visit(*child, alpha, clip);
            }
            return;
        }
        Rectangle bounds = object.getBounds(nullptr).intersection(stage_);
        if (clip) {
            bounds = bounds.intersection(*clip);
        }
        if (!bounds.isEmpty()) {
            drawn.push_back({&object, bounds, clip, alpha});
        }
    }

    std::vector<Drawn> drawn;

  private:
    Rectangle stage_;
};

// The largest difference of the colour channels of two pixels.
int contrast(std::uint32_t a, std::uint32_t b) {
    int most = 0;
    // Compares the three low bytes and leaves the top one out: 0x102030 against 0x104030 gives 32,
    // which is not yet above `kInkContrast`.
    for (int shift = 0; shift < 24; shift += 8) {
        most = std::max(
            most, std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff)));
    }
    return most;
}

// Takes pictures of the stage with some nodes hidden for the moment, and shows them again
// afterwards.
class Pictures {
  public:
    explicit Pictures(platform::Application& app) : app_(app) {}

    std::optional<platform::PixelBuffer> without(const std::vector<DisplayObject*>& hidden) {
        std::vector<DisplayObject*> restore;
        for (auto* object : hidden) {
            // Only nodes that were visible are noted for restoring, so one that was hidden before
            // the call stays hidden after it.
            if (object->visible()) {
                object->setVisible(false);
                restore.push_back(object);
            }
        }
        auto picture = platform::Snapshot::ofStage(app_);
        for (auto* object : restore) {
            object->setVisible(true);
        }
        return picture;
    }

  private:
    platform::Application& app_;
};

// The rectangle the letters take up, in the node's own space. No value tells `run` that the node
// is not a text.
std::optional<Rectangle> textRect(DisplayObject& object) {
    if (auto* field = dynamic_cast<platform::TextField*>(&object)) {
        return field->textBounds();
    }
    if (auto* field = dynamic_cast<platform::BitmapFontTextField*>(&object)) {
        return field->textBounds();
    }
    return std::nullopt;
}

// The box the text was given, in the same space as `textRect`. Its size is zero for other nodes,
// which switches off the box tests in `cutBy`.
Rectangle boxOf(DisplayObject& object) {
    if (auto* field = dynamic_cast<platform::TextField*>(&object)) {
        return {0, 0, field->boxWidth(), field->boxHeight()};
    }
    if (auto* field = dynamic_cast<platform::BitmapFontTextField*>(&object)) {
        return {0, 0, field->boxWidth(), field->boxHeight()};
    }
    return {};
}

// Whether `inner` passes an edge of `outer` by more than `tolerance`.
bool outside(const Rectangle& inner, const Rectangle& outer, double tolerance) {
    return inner.x < outer.x - tolerance || inner.right() > outer.right() + tolerance ||
           inner.y < outer.y - tolerance || inner.bottom() > outer.bottom() + tolerance;
}

// The nearest button among the ancestors, or null; the search starts at the parent.
const platform::Button* buttonAround(const DisplayObject& object) {
    for (const DisplayObject* at = object.parent(); at != nullptr; at = at->parent()) {
        if (const auto* button = dynamic_cast<const platform::Button*>(at)) {
            return button;
        }
    }
    return nullptr;
}

// Where the text runs out: its box (a bitmap-font text is not cut by its box but overflows it, a TTF text
// is cut by it), its button, a clip or the stage. Empty when it does not.
std::string cutBy(const Drawn& drawn, const Rectangle& local, const Rectangle& onStage,
                  const Rectangle& stage, double tolerance) {
    const Rectangle box = boxOf(*drawn.object);
    const double scale = std::abs(drawn.object->getTransformationMatrix(nullptr).a);
    // The tolerance is in stage pixels but the box is in the node's space: at scale 0.5 a
    // tolerance of 2 becomes a slack of 4. A scale of 0 keeps the tolerance as it is rather than
    // dividing by it.
    const double slack = scale > 0 ? tolerance / scale : tolerance;
    std::ostringstream why;
    // The first reason found is the one reported. Width is tested for both kinds of text, height
    // for `TextField` alone, and the button only when the box tests found nothing.
    if (box.width > 0 && (local.x < box.x - slack || local.right() > box.right() + slack)) {
        why << "wider than its box (" << std::lround(local.width) << " in " << std::lround(box.width) << ")";
    } else if (auto* field = dynamic_cast<platform::TextField*>(drawn.object);
               field && box.height > 0 && local.bottom() > box.bottom() + slack) {
        why << "taller than its box (" << std::lround(local.height) << " in " << std::lround(box.height)
            << ")";
    } else if (const platform::Button* button = buttonAround(*drawn.object)) {
        // The button's face is brought to the stage, where `onStage` already is, so the tolerance
        // applies there unscaled.
        const Rectangle face = button->getTransformationMatrix(nullptr).transform(
            Rectangle{0, 0, button->actualWidth(), button->actualHeight()});
        if (!face.isEmpty() && outside(onStage, face, tolerance)) {
            why << "runs out of its button";
        }
    }
    // A write position of 0 means that no reason has been written so far.
    if (why.tellp() == 0 && drawn.clip && outside(onStage, *drawn.clip, tolerance)) {
        why << "cut by a clip";
    }
    if (why.tellp() == 0 && outside(onStage, stage, tolerance)) {
        why << "outside the stage";
    }
    return why.str();
}

}  // namespace

// Cut and shortened texts come first in the result, covered ones after them. One text can appear
// twice, since a cut text is still tested for covers.
std::vector<UnreadableText> ReadableTextCheck::run(platform::Application& app, const Options& options) {
    platform::Stage& stage = app.stage();
    const Rectangle stageRect{0, 0, static_cast<double>(stage.stageWidth()),
                              static_cast<double>(stage.stageHeight())};
    Walk walk(stageRect);
    walk.visit(stage, 1, std::nullopt);
    const std::vector<Drawn>& drawn = walk.drawn;

    std::vector<UnreadableText> found;
    std::vector<Readable> readables;
    std::vector<DisplayObject*> owners;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        const Drawn& d = drawn[i];
        // Faint nodes are not read, yet they stay in `drawn` and can still lie over others.
        if (d.alpha < options.minAlpha) {
            continue;
        }
        const auto local = textRect(*d.object);
        std::string text = textOf(*d.object);
        if (local && !blank(text) && !local->isEmpty()) {
            // Left uncut here, unlike `d.bounds`: `cutBy` could not see a text leave the stage or
            // its clip if the rectangle had already been trimmed to them.
            const Rectangle onStage = d.object->getTransformationMatrix(nullptr).transform(*local);
            const std::string why = cutBy(d, *local, onStage, stageRect, options.tolerance);
            if (!why.empty()) {
                // The length test keeps `size() - 2` from wrapping around on a text of one
                // character. A text that was found cut is not also reported as shortened.
                found.push_back({UnreadableText::Kind::Cut, text, pathOf(*d.object), why, 0, onStage});
            } else if (text.size() >= 2 && text.compare(text.size() - 2, 2, "..") == 0) {
                found.push_back(
                    {UnreadableText::Kind::Shortened, text, pathOf(*d.object), "ends in \"..\"", 0, onStage});
            }
            readables.push_back({i, std::move(text), *local, onStage.intersection(stageRect), d.object});
            continue;
        }
        if (options.extraReadable) {
            // The other readable things are containers (a card): taken at their first leaf.
            for (DisplayObject* at = d.object; at != nullptr; at = at->parent()) {
                if (auto region = options.extraReadable(*at)) {
                    // Many leaves can lead to the same container; it is entered once, with the
                    // index of the first leaf that led to it.
                    if (std::find(owners.begin(), owners.end(), at) == owners.end()) {
                        owners.push_back(at);
                        readables.push_back(
                            {i,
                             {},
                             *region,
                             at->getTransformationMatrix(nullptr).transform(*region).intersection(stageRect),
                             at});
                    }
                    // The nearest node that names a rectangle ends the climb, even when it was
                    // entered before.
                    break;
                }
            }
        }
    }

    Pictures pictures(app);
    // Taken at the first overlap and then reused, so a stage without overlaps costs no picture.
    std::optional<platform::PixelBuffer> full;
    for (const Readable& r : readables) {
        if (r.onStage.isEmpty()) {
            continue;
        }
        DisplayObject* owner = r.owner;
        std::vector<DisplayObject*> over;
        for (std::size_t j = r.index + 1; j < drawn.size(); ++j) {
            const DisplayObject* other = drawn[j].object;
            bool inside = false;
            for (const DisplayObject* at = other; at != nullptr; at = at->parent()) {
                // Parts of the owner itself, such as the leaves of a container that named a
                // rectangle, do not count as covers.
                inside = inside || at == owner;
            }
            const Rectangle overlap = drawn[j].bounds.intersection(r.onStage);
            // An overlap of one pixel or less in either direction is taken as mere touching.
            if (!inside && overlap.width > 1 && overlap.height > 1) {
                over.push_back(drawn[j].object);
            }
        }
        if (over.empty()) {
            continue;
        }
        if (!full) {
            full = platform::Snapshot::ofStage(app);
            if (!full) {
                // Without a picture covers cannot be judged, so the result holds the cut and
                // shortened texts alone.
                return found;
            }
        }
        // Hiding the owner shows what it adds to the picture. This is measured twice: without the
        // covers (`withoutOver` against `withoutBoth`) and with them (`full` against
        // `withoutSelf`).
        std::vector<DisplayObject*> withOwner = over;
        withOwner.push_back(owner);
        const auto withoutSelf = pictures.without({owner});
        const auto withoutOver = pictures.without(over);
        const auto withoutBoth = pictures.without(withOwner);
        if (!withoutSelf || !withoutOver || !withoutBoth) {
            continue;
        }
        long ink = 0, hidden = 0;
        Rectangle hiddenArea;
        // Rounded outwards to whole pixels and kept inside the picture: 10.4 to 20.2 scans the
        // columns 10 to 20.
        const int x0 = std::max(0, static_cast<int>(std::floor(r.onStage.x)));
        const int y0 = std::max(0, static_cast<int>(std::floor(r.onStage.y)));
        const int x1 = std::min(full->width, static_cast<int>(std::ceil(r.onStage.right())));
        const int y1 = std::min(full->height, static_cast<int>(std::ceil(r.onStage.bottom())));
        // Pixels are taken where they lie in the readable rectangle itself (it may be turned).
        const platform::Matrix toLocal = owner->getTransformationMatrix(nullptr).inverted();
        const Rectangle& local = r.local;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                // Tested at the pixel's centre, hence the half.
                if (!local.contains(toLocal.transform(x + 0.5, y + 0.5))) {
                    continue;
                }
                // Its letters as they show without what lies over it…
                const int alone = contrast(withoutOver->pixel(x, y), withoutBoth->pixel(x, y));
                // Background and faint edges do not count as ink. For a pixel that does, say with
                // a change of 200, the test below wants at least 80 of it left under the covers;
                // at 79 it is hidden.
                if (alone <= kInkContrast) {
                    continue;
                }
                ++ink;
                // …and whether they still stand out with it: a glow or a shade over a letter leaves it
                // readable, a picture over it does not.
                if (contrast(full->pixel(x, y), withoutSelf->pixel(x, y)) < alone * kKeptContrast) {
                    ++hidden;
                    const Rectangle px{static_cast<double>(x), static_cast<double>(y), 1, 1};
                    // Starts from the first hidden pixel, so that the empty rectangle at the
                    // origin does not stretch the area.
                    hiddenArea = hiddenArea.isEmpty() ? px : hiddenArea.united(px);
                }
            }
        }
        // Nothing stands out even without the covers, as with letters in the colour of their
        // background; it also guards the division below.
        if (ink == 0) {
            continue;
        }
        const double share = static_cast<double>(hidden) / static_cast<double>(ink);
        // With the default share of 0.08, 8 hidden pixels out of 100 pass and 9 are reported.
        if (share <= options.coveredShare) {
            continue;
        }
        std::string by;
        for (DisplayObject* other : over) {
            const auto at =
                std::find_if(drawn.begin(), drawn.end(), [&](const Drawn& d) { return d.object == other; });
            // Of all the nodes lying over the text, names those that meet the bounds of the hidden
            // pixels. These are bounds and not the pixels themselves, so a node that touches them
            // may be listed too.
            if (at != drawn.end() && at->bounds.intersects(hiddenArea)) {
                const std::string path = pathOf(*other);
                if (by.find(path) == std::string::npos) {
                    by += (by.empty() ? "" : ", ") + path;
                }
            }
        }
        // A rectangle named by `extraReadable` has no text, so its owner's path in brackets takes
        // that place.
        found.push_back({UnreadableText::Kind::Covered, r.text.empty() ? "(" + pathOf(*owner) + ")" : r.text,
                         pathOf(*owner), "covered by " + by, share, r.onStage});
    }
    return found;
}

// A finding reads like this: cut: "Play now" at lobby/TextField (10,20 80x16) wider than its box
// (80 in 60). Numbers are rounded to whole pixels, and no findings give an empty string.
std::string ReadableTextCheck::describe(const std::vector<UnreadableText>& found) {
    std::ostringstream out;
    for (const auto& f : found) {
        const char* kind = f.kind == UnreadableText::Kind::Covered ? "covered"
                           : f.kind == UnreadableText::Kind::Cut   ? "cut"
                                                                   : "shortened";
        out << "  " << kind << ": \"" << f.text << "\" at " << f.path << " (" << std::lround(f.bounds.x)
            << "," << std::lround(f.bounds.y) << " " << std::lround(f.bounds.width) << "x"
            << std::lround(f.bounds.height) << ") " << f.why;
        if (f.kind == UnreadableText::Kind::Covered) {
            // A share of 0.256 is shown as 26%.
            out << ", " << std::lround(f.share * 100) << "% hidden";
        }
        out << "\n";
    }
    return out.str();
}

}  // namespace testsupport
