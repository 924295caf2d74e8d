/*
 * Shows the loading picture on the native layer and moves its lit part on once per frame.
 * addToNativeDisplay() lays the picture out on first use, draws background and dark cards into one
 * bitmap, adds the other views and pauses the stage. tweenProgress() merely stores a target; the
 * frame listener steps progress_ towards it through setProgress(), which redraws the cover.
 * Removal undoes the listener, the views and the pause, and the destructor repeats it for a
 * picture still shown.
 */
#include "game/screens/component/startup/StartupLoading.h"

#include <algorithm>
#include <cmath>

#include "framework/core/RuntimeInfo.h"
#include "framework/entry/EntrySeams.h"
#include "framework/util/Logger.h"
#include "platform/app/Application.h"
#include "platform/display/PixelOps.h"
#include "platform/media/ImageDecoder.h"

namespace game {

using platform::NativeLayer;
using platform::PixelBuffer;

// The constructor fills the pictures that depend on neither locale nor scale. The logo, shownLight
// and shownBrush stay null until layout(), so drawProgress() must not run before it.
struct StartupLoading::Pictures {
    std::shared_ptr<const PixelBuffer> background, dark, light, brush, logo, leftIcon, rightIcon;
    // The lit picture and the brush drawn once at their shown size, so that each frame's cover is made of
    // plain copies whatever the screen's size.
    std::shared_ptr<const PixelBuffer> shownLight, shownBrush;
};

namespace {

// The result is never null: a picture that fails to decode is logged and replaced by an empty
// buffer. Callers can therefore read its width and height without a null check, but must not
// divide by them.
std::shared_ptr<const PixelBuffer> loadPicture(const std::string& name, framework::ILogger& logger) {
    const auto path = framework::RuntimeInfo::instance().applicationDirectory() / "startup" / (name + ".png");
    auto pixels = platform::ImageDecoder::decodeFile(path.string());
    if (!pixels) {
        logger.error("no start-up picture", name);
        return std::make_shared<const PixelBuffer>();
    }
    return std::make_shared<const PixelBuffer>(std::move(*pixels));
}

// A null bitmap is allowed; the cover view starts that way and gets its pixels from
// drawProgress().
NativeLayer::View viewOf(std::shared_ptr<const PixelBuffer> bitmap, double x, double y, double scale) {
    NativeLayer::View view;
    view.bitmap = std::move(bitmap);
    view.x = x;
    view.y = y;
    view.scaleX = view.scaleY = scale;
    view.smoothing = true;
    return view;
}

// The picture drawn once at its shown size, so that the per-frame compositions copy it pixel for pixel.
std::shared_ptr<const PixelBuffer> scaled(const std::shared_ptr<const PixelBuffer>& picture, double scale) {
    if (picture->isEmpty() || scale == 1) {
        return picture;
    }
    // Each side is rounded to a whole pixel and kept at 1 or more. A 101 x 51 picture at scale 1.5
    // becomes 152 x 77.
    auto out =
        std::make_shared<PixelBuffer>(std::max(1, static_cast<int>(std::lround(picture->width * scale))),
                                      std::max(1, static_cast<int>(std::lround(picture->height * scale))));
    // The factors come from the rounded size, not from scale, so the picture reaches the edges of
    // the buffer exactly: 152 / 101 in the example, not 1.5.
    platform::PixelOps::draw(*out, *picture, 0, 0, double(out->width) / picture->width,
                             double(out->height) / picture->height, 1, true);
    return out;
}

}  // namespace

StartupLoading::StartupLoading()
    : pictures_(std::make_unique<Pictures>()), logger_(framework::Logger::getLogger<StartupLoading>()) {
    pictures_->background = loadPicture("BackgroundSkin", *logger_);
    pictures_->dark = loadPicture("DarkPokerSkin", *logger_);
    pictures_->light = loadPicture("LightPokerSkin", *logger_);
    pictures_->brush = loadPicture("BrushSkin", *logger_);
    pictures_->leftIcon = loadPicture("LeftLogoIconSkin", *logger_);
    pictures_->rightIcon = loadPicture("RightLogoIconSkin", *logger_);
}

StartupLoading::~StartupLoading() {
    removeFromNativeDisplay();
}

// The result is a file name without its extension, which loadPicture() adds. A locale that has no
// such file ends up with the empty picture.
std::string StartupLoading::logoName(const std::string& localeId, bool android) {
    if (android && localeId == "zh_Hans") {
        return "LogoSkin_zh_Hans_android";
    }
    return "LogoSkin_" + localeId;
}

// A second call while shown does nothing. The application is kept as a raw pointer, so it must
// outlive the time the picture is shown. layout() reads app_, which is why that is set first.
void StartupLoading::addToNativeDisplay(platform::Application& app) {
    if (shown_) {
        return;
    }
    app_ = &app;
    shown_ = true;
    if (!laidOut_) {
        layout();
    }
    NativeLayer& layer = app.nativeLayer();
    const Placement& at = placement_;
    const double W = at.width, H = at.height;
    std::vector<NativeLayer::View> group;
    if (!pictures_->background->isEmpty()) {
        // Width and height are stretched separately to fill the screen, without keeping the
        // picture's proportions. The test for an empty picture also prevents a division by zero
        // here.
        NativeLayer::View bg = viewOf(pictures_->background, 0, 0, 1);
        bg.scaleX = W / pictures_->background->width;
        bg.scaleY = H / pictures_->background->height;
        group.push_back(bg);
    }
    // The card picture lies at whole pixels, as the cover of lit rows over it does.
    group.push_back(viewOf(scaled(pictures_->dark, scale_), std::round(at.pokerX), std::round(at.pokerY), 1));
    // These two pictures do not change while loading, so they are flattened once and a frame has
    // to remake only the cover. Rounding up keeps a fractional last column or row covered.
    auto once = std::make_shared<const PixelBuffer>(
        NativeLayer::renderGroup(static_cast<int>(std::ceil(W)), static_cast<int>(std::ceil(H)), group));
    groupView_ = layer.addView(viewOf(once, 0, 0, 1));
    coverView_ = layer.addView(viewOf(nullptr, 0, 0, 1));
    logoView_ =
        layer.addView(viewOf(scaled(pictures_->logo, scale_), std::round(at.logoX), std::round(at.logoY), 1));
    leftView_ = layer.addView(
        viewOf(scaled(pictures_->leftIcon, scale_), std::round(at.leftIconX), std::round(at.leftIconY), 1));
    rightView_ = layer.addView(viewOf(scaled(pictures_->rightIcon, scale_), std::round(at.rightIconX),
                                      std::round(at.rightIconY), 1));
    drawProgress(progress_.value_or(0));
    // The picture covers the screen: the display list beneath stands still and takes no touches meanwhile.
    app.setDisplayPaused(true);
    // The lambda holds a bare this. Registering it under this as owner lets
    // removeFromNativeDisplay() drop it, which must happen before the object dies.
    app.addEventListener(
        platform::Event::ENTER_FRAME, [this](platform::Event&) { onFrame(); }, this);
}

// Harmless when nothing is shown, so an explicit removal followed by the destructor unpauses the
// stage only once.
void StartupLoading::removeFromNativeDisplay() {
    if (!shown_ || app_ == nullptr) {
        return;
    }
    shown_ = false;
    app_->removeEventListenersOf(this);
    removeViews();
    app_->setDisplayPaused(false);
}

// An id of 0 marks a view that is not there; resetting each id prevents a second removal.
void StartupLoading::removeViews() {
    NativeLayer& layer = app_->nativeLayer();
    for (NativeLayer::ViewId* id : {&groupView_, &coverView_, &logoView_, &leftView_, &rightView_}) {
        if (*id != 0) {
            layer.removeView(*id);
            *id = 0;
        }
    }
}

// Runs once, on the first showing. The longer side is taken as the width, so the placement is
// landscape even if the layer still reports portrait sizes.
void StartupLoading::layout() {
    const NativeLayer& layer = app_->nativeLayer();
    const double W = std::max(layer.width(), layer.height());
    const double H = std::min(layer.width(), layer.height());
    const double layoutScale = framework::RuntimeInfo::instance().layoutScale();
    scale_ = layoutScale > 0 ? layoutScale : 1;
    const framework::RuntimeInfo& info = framework::RuntimeInfo::instance();
    pictures_->logo =
        loadPicture(logoName(framework::EntrySeams::currentLocaleId(), info.isAndroid()), *logger_);

    Placement& at = placement_;
    at.width = W;
    at.height = H;
    at.pokerWidth = pictures_->dark->width * scale_;
    at.pokerHeight = pictures_->dark->height * scale_;
    at.logoWidth = pictures_->logo->width * scale_;
    at.logoHeight = pictures_->logo->height * scale_;
    // The block includes the gap below the logo, so the visible parts sit above the middle. With H
    // 720, cards 300, logo 80 and scale 1, block is 524, pokerY 98 and logoY 430, leaving 210
    // below the logo.
    const double block = at.pokerHeight + at.logoHeight + scale_ * (Y_GAP_1 + Y_GAP_2);
    at.pokerX = (W - at.pokerWidth) / 2;
    at.pokerY = (H - block) / 2;
    at.logoX = (W - at.logoWidth) / 2;
    at.logoY = at.pokerY + at.pokerHeight + scale_ * Y_GAP_1;
    const double leftW = pictures_->leftIcon->width * scale_, leftH = pictures_->leftIcon->height * scale_;
    const double rightH = pictures_->rightIcon->height * scale_;
    at.leftIconX = at.logoX - leftW - scale_ * X_GAP;
    at.leftIconY = at.logoY + (at.logoHeight - leftH) / 2;
    at.rightIconX = at.logoX + at.logoWidth + scale_ * X_GAP;
    at.rightIconY = at.logoY + (at.logoHeight - rightH) / 2;

    pictures_->shownLight = scaled(pictures_->light, scale_);
    pictures_->shownBrush = scaled(pictures_->brush, scale_);

    laidOut_ = true;
    // Gives progress_ its first value; until then onFrame() has nothing to step from.
    progress_ = 0;
    // The frame rate is the stage's applied one, never below 1.
    slowestStep_ = 1.0 / (std::max(1, app_->frameRate()) * SLOWEST_SECONDS);
}

// Targets sent before the layout are dropped, not kept for later. NaN is refused first because
// std::clamp would let it through.
void StartupLoading::tweenProgress(double value) {
    if (std::isnan(value) || !laidOut_) {
        return;
    }
    target_ = std::clamp(value, 0.0, 1.0);
}

// The step is the remaining way divided by the frames in a delay that grows with the target. For
// target 0.5 at 60 frames a second the delay is 0.8 s and the first step 0.5 / 48, about 0.0104.
// As the rest shrinks, slowestStep_ (about 0.0033) takes over, and std::min lands exactly on the
// target, which the test for 1.0 in setProgress() relies on.
void StartupLoading::onFrame() {
    if (!target_ || !progress_ || *target_ <= *progress_) {
        return;
    }
    const double p = *progress_;
    const double delay = MIN_DELAY + (MAX_DELAY - MIN_DELAY) * *target_;
    const double step = (*target_ - p) / (std::max(1, app_->frameRate()) * delay);
    setProgress(std::min(p + std::max(slowestStep_, step), *target_));
}

// The value is neither clamped nor compared with the old one, so a direct call can move the
// picture back. The event comes last, so listeners find the progress stored and drawn.
void StartupLoading::setProgress(double value) {
    progress_ = value;
    if (shown_) {
        drawProgress(value);
    }
    if (value == 1.0) {
        dispatchEventWith(platform::Event::COMPLETE);
    }
}

// Progress runs over the cards' height plus the brush's, so the brush can leave the picture at the
// end. With D 400 and B 100, p 0.8 gives r 1 and all rows lit; p 1 gives r 1.25 and lifts the
// brush its full 100 pixels, so nothing is erased any more.
void StartupLoading::drawProgress(double p) {
    Placement& at = placement_;
    const double D = at.pokerHeight;
    const double B = pictures_->brush->height * scale_;
    const int L = pictures_->light->height;
    const double r = D > 0 ? p * (D + B) / D : 1;
    const int n = std::min(static_cast<int>(std::ceil(L * r)), L);
    NativeLayer& layer = app_->nativeLayer();
    if (p == 0 || n <= 0) {
        at.coverRows = 0;
        coverRows_ = 0;
        coverBrushRow_ = 0;
        layer.setBitmap(coverView_, nullptr);
        return;
    }
    const double coverTop = B + D - n * scale_;
    const double brushY = r <= 1 ? coverTop : coverTop - (r - 1) * D;
    at.coverRows = n;
    at.brushY = at.pokerY - B + brushY;

    // The cover layer spans the card picture and the brush's height above it, in whole pixels of the shown
    // pictures: the bottom rows of the lit picture and, over them, the brush erasing what lies under it.
    const PixelBuffer& light = *pictures_->shownLight;
    const PixelBuffer& brush = *pictures_->shownBrush;
    // n counts rows of the unscaled picture, so it is scaled here; the clamp keeps the copy within
    // the shown picture.
    const int shownRows = std::clamp(static_cast<int>(std::lround(n * scale_)), 0, light.height);
    const int top = brush.height + light.height - shownRows;
    const int brushRow = r <= 1 ? top : top - static_cast<int>(std::lround((r - 1) * light.height));
    if (shownRows == coverRows_ && brushRow == coverBrushRow_) {
        return;  // the same pixels as the frame before
    }
    coverRows_ = shownRows;
    coverBrushRow_ = brushRow;
    auto group =
        std::make_shared<PixelBuffer>(std::max(1, light.width), std::max(1, brush.height + light.height));
    platform::PixelOps::copyRows(light, light.height - shownRows, shownRows, *group, top);
    platform::PixelOps::erase(*group, brush, 0, brushRow);
    // Starting the view one brush height above the cards makes buffer row brush.height fall on
    // their top row.
    layer.setView(coverView_, viewOf(group, std::round(at.pokerX), std::round(at.pokerY) - brush.height, 1));
}

}  // namespace game
