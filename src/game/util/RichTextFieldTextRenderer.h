#pragma once

#include <memory>

#include "platform/display/Image.h"
#include "platform/display/PixelBuffer.h"
#include "platform/display/TextField.h"
#include "platform/ui/TextRenderer.h"

namespace game {

// The text renderer of render types 2 and 3: an off-screen text field whose paragraphs run right to left
// (a format's start side, left, becomes the right), drawn into pictures whose sides are powers of two and
// shown as textures. A text up to 4096 pixels long in one direction (at most 2048 in the other) is cut
// into two pictures of at most 2048 that sit edge to edge. Drawing waits for the next frame on the stage,
// so any number of changes within a frame cost one drawing; while the snapshot size stays, new pixels go
// into the same textures. Off the stage every picture, texture and image is freed.
//
// Styles beyond "textFormat" and "wordWrap": "embedFonts", "isHTML" and "snapToPixels" (bool). The text
// is always shown as it is: markup in it is never interpreted, whatever "isHTML" says, since texts come
// from players and servers.
class RichTextFieldTextRenderer : public platform::TextRenderer {
  public:
    // Pixels of the largest picture side, and of the largest snapshot side made of two pictures.
    static constexpr int MAX_BITMAP_SIDE = 2048;
    static constexpr int MAX_SNAPSHOT_SIDE = 2 * MAX_BITMAP_SIDE;

    RichTextFieldTextRenderer();
    ~RichTextFieldTextRenderer() override;

    platform::Point measureText() override;
    // The distance from the top to the first line's baseline.
    double baseline() override;
    bool setStyle(const std::string& name, const platform::StyleValue& value) override;

    bool embedFonts() const { return _embedFonts; }
    bool isHTML() const { return _isHTML; }
    bool snapToPixels() const { return _snapToPixels; }

    // The smallest power of two not below `pixels` (1 for nothing).
    static int powerOfTwo(double pixels);

    // What is drawn now (tests and benchmarks).
    int snapshotWidth() const { return _snapshotWidth; }
    int snapshotHeight() const { return _snapshotHeight; }
    const platform::PixelBuffer* textSnapshotBitmapData() const { return _textSnapshotBitmapData.get(); }
    const platform::PixelBuffer* extraTextSnapshotBitmapData() const {
        return _extraTextSnapshotBitmapData.get();
    }
    const platform::ImagePtr& textSnapshot() const { return _textSnapshot; }
    const platform::ImagePtr& extraTextSnapshot() const { return _extraTextSnapshot; }
    bool refreshPending() const { return refreshScheduled_; }
    const platform::TextField* textField() const { return _textField.get(); }

    platform::DisplayObject* hitTest(platform::Point localPoint, bool forTouch = true) override;
    void render(platform::RenderSupport& support, double parentAlpha) override;

  protected:
    void initialize() override;
    void draw() override;
    virtual void commit();
    virtual platform::Point measure();
    virtual void layout(bool sizeInvalid);
    virtual bool autoSizeIfNeeded();
    virtual void refreshSnapshot();

  private:
    void onAddedToStage();
    void onRemovedFromStage();
    void onFrame();
    void applyFieldSize();
    bool bitmapsMatch() const;
    void allocateBitmaps();
    void showBitmap(platform::ImagePtr& image, const platform::PixelBuffer* bitmap, bool newBitmap);
    void freeSnapshots();

    std::shared_ptr<platform::TextField> _textField;
    platform::ImagePtr _textSnapshot;
    platform::ImagePtr _extraTextSnapshot;
    std::unique_ptr<platform::PixelBuffer> _extraTextSnapshotBitmapData;
    std::unique_ptr<platform::PixelBuffer> _textSnapshotBitmapData;
    double _previousTextFieldWidth = 0;
    double _previousTextFieldHeight = 0;
    int _snapshotWidth = 0;
    int _snapshotHeight = 0;
    bool _needsNewBitmap = false;
    bool _embedFonts = false;
    bool _isHTML = false;
    bool _snapToPixels = true;
    bool refreshScheduled_ = false;
    bool splitAcross_ = false;
};

}  // namespace game
