#pragma once

#include <memory>
#include <vector>

#include "platform/display/PixelBuffer.h"
#include "platform/display/RenderDevice.h"
#include "platform/display/Texture.h"
#include "platform/geom/Rectangle.h"

namespace platform {

class RenderSupport;

// CPU pictures shown above the GPU display list (the start-up picture, the tutorial). Views are bitmaps
// placed in screen pixels, drawn bottom to top; the layer composes them into one screen-sized picture,
// uploads it as one texture and draws it as one quad after the stage. Only what changed is composed and
// uploaded again: the places of views added, removed, moved or faded, and where a view's new bitmap differs
// from the one it replaces (so that a screen that keeps its pixels redraws just that).
//
// The layer does not pause the display list by itself: a caller whose views should stop the game beneath
// calls Application::setDisplayPaused(true) when it shows them and false when it takes them away. While the
// display is paused and the layer holds views, the application still draws the (still) stage and the layer.
class NativeLayer {
  public:
    using ViewId = int;

    struct View {
        std::shared_ptr<const PixelBuffer> bitmap;
        double x = 0, y = 0;
        double scaleX = 1, scaleY = 1;
        double alpha = 1;
        bool smoothing = true;
        // Erase clears what lies under the bitmap by its opacity (within the group it is drawn in).
        BlendMode blend = BlendMode::Normal;
    };

    NativeLayer(RenderDevice& device, int width, int height);
    ~NativeLayer();
    NativeLayer(const NativeLayer&) = delete;
    NativeLayer& operator=(const NativeLayer&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }

    // Adds a view on top; returns its id (never 0).
    ViewId addView(View view);
    ViewId addBitmap(std::shared_ptr<const PixelBuffer> bitmap, double x, double y, double alpha = 1);
    // Replaces a view's settings; false when there is no such view.
    bool setView(ViewId id, View view);
    bool setPosition(ViewId id, double x, double y);
    bool setAlpha(ViewId id, double alpha);
    bool setBitmap(ViewId id, std::shared_ptr<const PixelBuffer> bitmap);
    const View* view(ViewId id) const;
    void removeView(ViewId id);
    void removeAll();
    bool hasViews() const { return !views_.empty(); }
    int numViews() const { return static_cast<int>(views_.size()); }
    // Tells the layer that a bitmap it shows was changed in place.
    void invalidate() { markAllChanged(); }
    // Whether the layer changed since markPresented() (views added, removed or changed).
    bool changedSincePresent() const { return changed_; }
    void markPresented() { changed_ = false; }

    // Draws `views` once into one picture of width × height (a group shown as one bitmap).
    static PixelBuffer renderGroup(int width, int height, const std::vector<View>& views);

    // Composes (when changed), uploads and draws the layer over everything drawn so far.
    void render(RenderSupport& support);
    // What the layer shows, as last composed.
    const PixelBuffer& composed() const { return composed_; }
    int compositions() const { return compositions_; }
    // The part of the screen the last composition drew (all of it at the first one).
    const Rectangle& lastComposedArea() const { return lastComposed_; }

  private:
    struct Entry {
        ViewId id;
        View view;
    };
    Entry* find(ViewId id);
    // Something changed within `area` (screen pixels).
    void markChanged(const Rectangle& area);
    void markAllChanged();
    // Replaces a view, marking what the change shows differently.
    void replaceView(Entry& entry, View view);
    // Where a view draws, in whole screen pixels inside the layer.
    Rectangle boundsOf(const View& view) const;
    // Where two views that differ only in their bitmaps of one size, both placed at whole pixels unscaled,
    // show different pixels (screen pixels; empty when none).
    static Rectangle differenceOf(const View& before, const View& after);
    // Draws `view` into `target`, whose top-left corner lies at (originX, originY) of the screen.
    static void drawView(PixelBuffer& target, const View& view, int originX = 0, int originY = 0);
    // Composes the views within `area` into the composed picture.
    void compose(const Rectangle& area);

    RenderDevice& device_;
    int width_, height_;
    std::vector<Entry> views_;
    ViewId nextId_ = 1;
    bool changed_ = false;
    bool dirtyAll_ = true;
    Rectangle dirty_;  // what to compose again, when not all of it
    PixelBuffer composed_;
    PixelBuffer scratch_;  // a part being composed
    TexturePtr texture_;
    int compositions_ = 0;
    Rectangle lastComposed_;
};

}  // namespace platform
