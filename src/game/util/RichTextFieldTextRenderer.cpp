/*
 * Renders text through an off-screen field into pixel buffers and shows these as one or two child
 * images. A validation pass runs draw(), which commits the format to the field, settles the size
 * and lets layout() choose the snapshot size and schedule a refresh. The next frame event then
 * runs refreshSnapshot(), which allocates buffers if needed, draws the field into them and hands
 * them to showBitmap(). Each render() only positions the images before the base class draws them.
 * Leaving the stage frees the pictures, and returning to it invalidates the data so that they are
 * made again.
 */
#include "game/util/RichTextFieldTextRenderer.h"

#include <algorithm>
#include <cmath>

#include "framework/entry/GpuDisplay.h"
#include "framework/util/Logger.h"
#include "platform/app/Application.h"
#include "platform/display/RenderSupport.h"

namespace game {
namespace {

// Stage units per pixel: the stage is sized to the viewport in pixels.
constexpr double kContentScale = 1;

// Shared by every renderer: measuring and drawing need no point or matrix of their own.
platform::Point scratchPoint;
// Overwritten by each refresh, so its value must not be relied on between calls.
platform::Matrix scratchMatrix;

framework::ILogger& logger() {
    static std::unique_ptr<framework::ILogger> log =
        framework::Logger::getLogger<RichTextFieldTextRenderer>();
    return *log;
}

// Unlike std::round, which sends halves away from zero, this gives -2 for -2.5 and 3 for 2.5, so
// snapping goes the same way on both sides of zero.
double nearest(double v) {
    return std::floor(v + 0.5);  // halves go up
}

}  // namespace

RichTextFieldTextRenderer::RichTextFieldTextRenderer() {
    addEventListener(
        platform::Event::ADDED_TO_STAGE, [this](platform::Event&) { onAddedToStage(); }, this);
    addEventListener(
        platform::Event::REMOVED_FROM_STAGE, [this](platform::Event&) { onRemovedFromStage(); }, this);
    addEventListener(
        platform::Event::ENTER_FRAME, [this](platform::Event&) { onFrame(); }, this);
}

RichTextFieldTextRenderer::~RichTextFieldTextRenderer() {
    freeSnapshots();
}

// Doubles from 1 until the side reaches the size: 300 gives 512, 512 stays 512, and zero, negative
// or NaN gives 1. The cap at 2^30 keeps the shift from overflowing an int.
int RichTextFieldTextRenderer::powerOfTwo(double pixels) {
    int side = 1;
    while (side < pixels && side < (1 << 30)) {
        side <<= 1;
    }
    return side;
}

// Handles the boolean styles here and leaves the rest to the base class, including a known name
// whose value is not a bool. Setting an unchanged value counts as handled but invalidates nothing,
// so it costs no redraw.
bool RichTextFieldTextRenderer::setStyle(const std::string& name, const platform::StyleValue& value) {
    const bool* flag = std::get_if<bool>(&value);
    if (name == "embedFonts" && flag) {
        if (*flag != _embedFonts) {
            _embedFonts = *flag;
            invalidate(INVALIDATION_FLAG_STYLES);
        }
        return true;
    }
    if (name == "isHTML" && flag) {
        if (*flag != _isHTML) {
            _isHTML = *flag;
            invalidate(INVALIDATION_FLAG_DATA);
        }
        return true;
    }
    if (name == "snapToPixels" && flag) {
        _snapToPixels = *flag;  // read at every display pass
        return true;
    }
    if (name == "wordWrap" && flag) {
        // Only a real change reaches the base class.
        if (*flag != wordWrap_) {
            return TextRenderer::setStyle(name, value);
        }
        return true;
    }
    return TextRenderer::setStyle(name, value);
}

void RichTextFieldTextRenderer::initialize() {
    if (_textField) {
        return;
    }
    // Multi-line, off the display list; only drawn into the snapshots.
    _textField = std::make_shared<platform::TextField>(1, 1);
    _textField->setVAlign(platform::VAlign::Top);
}

// Copies the whole format and the text into the field. It must run before anything is measured or
// drawn, as the field keeps its former settings until then.
void RichTextFieldTextRenderer::commit() {
    _textField->setWordWrap(wordWrap_);
    _textField->setFontName(format_.font);
    _textField->setFontSize(format_.size);
    _textField->setColor(format_.color);
    _textField->setBold(format_.bold);
    _textField->setItalic(format_.italic);
    _textField->setLeading(format_.leading);
    _textField->setLetterSpacing(format_.letterSpacing);
    // Paragraphs run right to left: their start side is the right.
    _textField->setHAlign(format_.align == platform::TextAlign::Left ? platform::HAlign::Right
                                                                     : platform::toHAlign(format_.align));
    // Markup is never interpreted: the text is shown as it is.
    _textField->setText(text());
}

// May be asked before a validation pass, so it commits the current format itself. With both sides
// set explicitly it answers without touching the field.
platform::Point RichTextFieldTextRenderer::measureText() {
    if (!_textField) {
        return {0, 0};
    }
    if (!needsWidth() && !needsHeight()) {
        return {explicitWidth(), explicitHeight()};
    }
    commit();
    return measure();
}

// Measures in two passes, because the height depends on the width at which lines wrap. A side that
// was set explicitly is taken as it is. The field's box and auto-sizing are changed on the way and
// put back at the end.
platform::Point RichTextFieldTextRenderer::measure() {
    const bool widthUnset = needsWidth(), heightUnset = needsHeight();
    // The natural width of the longest line.
    _textField->setWordWrap(false);
    _textField->setAutoSize(platform::TextAutoSize::Both);
    double width = explicitWidth();
    if (widthUnset) {
        // Rounded up so that no partial pixel is lost, then limited, with the minimum winning over
        // the maximum. A natural width of 310.2 under a maximum of 300 becomes 300, and the pass
        // below then finds the height at 300.
        width = std::max(std::min(std::ceil(_textField->boxWidth()), maxWidth()), minWidth());
    }
    // The height at that width, wrapped when asked.
    _textField->setWordWrap(wordWrap_);
    _textField->setAutoSize(platform::TextAutoSize::Vertical);
    // The height of 1 is only a start value; vertical auto-sizing replaces it.
    _textField->setBoxSize(width, 1);
    double height = explicitHeight();
    if (heightUnset) {
        height = std::max(std::min(std::ceil(_textField->boxHeight()), maxHeight()), minHeight());
    }
    _textField->setAutoSize(platform::TextAutoSize::None);
    // This restores the size from before the measurement; when the size then changes, layout()
    // applies the new one.
    applyFieldSize();
    scratchPoint = {width, height};
    return scratchPoint;
}

void RichTextFieldTextRenderer::applyFieldSize() {
    _textField->setBoxSize(actualWidth(), actualHeight());
}

bool RichTextFieldTextRenderer::autoSizeIfNeeded() {
    if (!needsWidth() && !needsHeight()) {
        return false;
    }
    const platform::Point size = measure();
    return setSizeInternal(size.x, size.y, false);
}

double RichTextFieldTextRenderer::baseline() {
    if (!_textField) {
        return 0;
    }
    // Empty text without lines is no error and takes the field's own baseline.
    if (_textField->numLines() == 0 && !text().empty()) {
        logger().error("[RichTextFieldTextRenderer]", "the text field has no metrics of its first line");
        return 2;
    }
    return _textField->baseline();
}

void RichTextFieldTextRenderer::draw() {
    // Read before the steps below, so that layout() learns of a size change requested from outside
    // as well as one made by auto-sizing.
    const bool sizeInvalid = isInvalid(INVALIDATION_FLAG_SIZE);
    commit();
    const bool resized = autoSizeIfNeeded();
    layout(resized || sizeInvalid);
}

// Compares the allocated pictures with the wanted snapshot size, adding the two along the axis
// they were split on. Two pictures of 2048 x 512 split across match a snapshot of 4096 x 512.
bool RichTextFieldTextRenderer::bitmapsMatch() const {
    if (!_textSnapshotBitmapData) {
        return false;
    }
    const platform::PixelBuffer& main = *_textSnapshotBitmapData;
    const platform::PixelBuffer* extra = _extraTextSnapshotBitmapData.get();
    const int width = extra && splitAcross_ ? main.width + extra->width : main.width;
    const int height = extra && !splitAcross_ ? main.height + extra->height : main.height;
    return width == _snapshotWidth && height == _snapshotHeight;
}

void RichTextFieldTextRenderer::layout(bool sizeInvalid) {
    if (sizeInvalid) {
        applyFieldSize();
        // A width of 3000 gives 4096; one of 5000 would give 8192 and is held at 4096.
        _snapshotWidth = std::min(powerOfTwo(actualWidth() * kContentScale), MAX_SNAPSHOT_SIDE);
        _snapshotHeight = std::min(powerOfTwo(actualHeight() * kContentScale), MAX_SNAPSHOT_SIDE);
        if (_snapshotWidth > MAX_BITMAP_SIDE && _snapshotHeight > MAX_BITMAP_SIDE) {
            // Two pictures cover one long side only: the rest of a text that large is cut off.
            logger().info("[RichTextFieldTextRenderer]",
                          "a text too large to show whole is cut to 4096 x 2048");
            _snapshotHeight = MAX_BITMAP_SIDE;
        }
        // An earlier request is kept until refreshSnapshot() has met it, even if this pass finds
        // matching sizes.
        _needsNewBitmap = _needsNewBitmap || !bitmapsMatch();
    }
    // The exact size is compared too: going from 300 to 400 wide keeps a 512 snapshot, yet
    // alignment and wrapping may move the text, so the pixels must be drawn again.
    if (isInvalid(INVALIDATION_FLAG_STYLES) || isInvalid(INVALIDATION_FLAG_DATA) || _needsNewBitmap ||
        actualWidth() != _previousTextFieldWidth || actualHeight() != _previousTextFieldHeight) {
        _previousTextFieldWidth = actualWidth();
        _previousTextFieldHeight = actualHeight();
        const bool hasText = !text().empty();
        // Empty text needs no drawing; hiding the images is enough and takes effect at once.
        if (hasText) {
            refreshScheduled_ = true;
        }
        for (platform::ImagePtr* image : {&_textSnapshot, &_extraTextSnapshot}) {
            if (*image) {
                (*image)->setVisible(hasText);
            }
        }
    }
}

void RichTextFieldTextRenderer::onFrame() {
    if (!refreshScheduled_) {
        return;
    }
    // Cleared before drawing, so a request made during the refresh stands for the next frame.
    refreshScheduled_ = false;
    refreshSnapshot();
}

// Both buffers are dropped first, so a snapshot that now fits one picture leaves no second buffer,
// and showBitmap() then removes the second image.
void RichTextFieldTextRenderer::allocateBitmaps() {
    _textSnapshotBitmapData.reset();
    _extraTextSnapshotBitmapData.reset();
    // A snapshot 2048 wide and taller than 2048 is split downwards, however wide its main picture is.
    splitAcross_ = _snapshotWidth > MAX_BITMAP_SIDE;
    if (splitAcross_) {
        _textSnapshotBitmapData = std::make_unique<platform::PixelBuffer>(MAX_BITMAP_SIDE, _snapshotHeight);
        _extraTextSnapshotBitmapData =
            std::make_unique<platform::PixelBuffer>(_snapshotWidth - MAX_BITMAP_SIDE, _snapshotHeight);
    } else if (_snapshotHeight > MAX_BITMAP_SIDE) {
        _textSnapshotBitmapData = std::make_unique<platform::PixelBuffer>(_snapshotWidth, MAX_BITMAP_SIDE);
        _extraTextSnapshotBitmapData =
            std::make_unique<platform::PixelBuffer>(_snapshotWidth, _snapshotHeight - MAX_BITMAP_SIDE);
    } else {
        _textSnapshotBitmapData = std::make_unique<platform::PixelBuffer>(_snapshotWidth, _snapshotHeight);
    }
}

void RichTextFieldTextRenderer::refreshSnapshot() {
    if (_textField->boxWidth() <= 0 || _textField->boxHeight() <= 0) {
        return;
    }
    // A missing buffer also counts as new: freeSnapshots() drops the buffers without setting
    // _needsNewBitmap.
    const bool newBitmap = _needsNewBitmap || !_textSnapshotBitmapData;
    if (newBitmap) {
        allocateBitmaps();
    }
    scratchMatrix = platform::Matrix::scaling(kContentScale, kContentScale);
    // The buffer may be reused, so the pixels of the former text have to be cleared.
    _textSnapshotBitmapData->fill(0);
    _textField->drawToPixels(*_textSnapshotBitmapData, scratchMatrix);
    if (_extraTextSnapshotBitmapData) {
        // Shifts the field so that the second buffer starts where the first ends: with a split
        // across, column 2100 of the text lands in column 52.
        scratchMatrix =
            scratchMatrix.concat(splitAcross_ ? platform::Matrix::translation(-MAX_BITMAP_SIDE, 0)
                                              : platform::Matrix::translation(0, -MAX_BITMAP_SIDE));
        _extraTextSnapshotBitmapData->fill(0);
        _textField->drawToPixels(*_extraTextSnapshotBitmapData, scratchMatrix);
    }
    showBitmap(_textSnapshot, _textSnapshotBitmapData.get(), newBitmap);
    showBitmap(_extraTextSnapshot, _extraTextSnapshotBitmapData.get(), newBitmap);
    _needsNewBitmap = false;
}

// Brings one image in line with its buffer: no buffer removes the image, a first buffer creates
// it, and later ones refresh its texture.
void RichTextFieldTextRenderer::showBitmap(platform::ImagePtr& image, const platform::PixelBuffer* bitmap,
                                           bool newBitmap) {
    if (!bitmap) {
        if (image) {
            image->removeFromParent();
            image->dispose();
            image.reset();
        }
        return;
    }
    platform::Application* app = platform::Application::current();
    if (!app) {
        return;
    }
    auto makeTexture = [&] {
        return platform::Texture::fromPixels(app->backend().renderDevice(), *bitmap, kContentScale,
                                             framework::GpuDisplay::handleLostContext);
    };
    if (!image) {
        image = std::make_shared<platform::Image>(makeTexture());
        // Touches are answered by hitTest() for the whole renderer.
        image->setTouchable(false);
        addChild(image);
    } else if (newBitmap || !image->texture() || !image->texture()->upload(*bitmap)) {
        image->setTexture(makeTexture());
        image->readjustSize();
    }
    image->setVisible(!text().empty());
}

// Can run repeatedly, as empty pointers are skipped; both leaving the stage and destruction come
// here.
void RichTextFieldTextRenderer::freeSnapshots() {
    _textSnapshotBitmapData.reset();
    _extraTextSnapshotBitmapData.reset();
    for (platform::ImagePtr* image : {&_textSnapshot, &_extraTextSnapshot}) {
        if (*image) {
            (*image)->removeFromParent();
            (*image)->dispose();
            image->reset();
        }
    }
}

void RichTextFieldTextRenderer::onAddedToStage() {
    // The size may be unchanged on return, so the data flag is what makes layout() schedule a new
    // drawing.
    invalidate(INVALIDATION_FLAG_DATA);
}

void RichTextFieldTextRenderer::onRemovedFromStage() {
    freeSnapshots();
}

// The full box counts, gaps between letters included, and the answer is this object, never a child
// image. The right and bottom edges are outside: in a box 100 wide, 99.9 hits and 100 does not.
platform::DisplayObject* RichTextFieldTextRenderer::hitTest(platform::Point localPoint, bool forTouch) {
    if (forTouch && (!visible() || !touchable())) {
        return nullptr;
    }
    const bool inside = localPoint.x >= 0 && localPoint.y >= 0 && localPoint.x < actualWidth() &&
                        localPoint.y < actualHeight();
    return inside ? this : nullptr;
}

void RichTextFieldTextRenderer::render(platform::RenderSupport& support, double parentAlpha) {
    if (_textSnapshot) {
        double x = 0, y = 0;
        // Shifts the images by the fraction missing to a whole stage position: at 10.3 the offset
        // is -0.3, at 10.5 it is 0.5. It is worked out on each render because a parent may have
        // moved.
        if (_snapToPixels) {
            const platform::Matrix toStage = getTransformationMatrix(nullptr);
            x = nearest(toStage.tx) - toStage.tx;
            y = nearest(toStage.ty) - toStage.ty;
        }
        if (_textSnapshot->x() != x || _textSnapshot->y() != y) {
            _textSnapshot->setPosition(x, y);
        }
        if (_extraTextSnapshot) {
            // The second picture takes the same snapping offset as the first plus 2048 along the
            // split, so no gap opens between them.
            const double ex = splitAcross_ ? x + MAX_BITMAP_SIDE / kContentScale : x;
            const double ey = splitAcross_ ? y : y + MAX_BITMAP_SIDE / kContentScale;
            if (_extraTextSnapshot->x() != ex || _extraTextSnapshot->y() != ey) {
                _extraTextSnapshot->setPosition(ex, ey);
            }
        }
    }
    TextRenderer::render(support, parentAlpha);
}

}  // namespace game
