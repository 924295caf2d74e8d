/*
 * Shows a strip of tutorial pictures, one to each stage width, that the player drags sideways and
 * leaves by tapping a close spot or swiping on from the last page. The constructor lists the files
 * and starts a worker thread that decodes them; a poll hook collects the results and turns them
 * into native views. show() pauses the display and begins listening for touches and frames. Drags
 * and slides both change stripX_, from which placeViews() derives the place of each view.
 * dispose() ends it all and then runs the callback.
 */
#include "game/screens/component/tutorial/TutorialPage.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <mutex>
#include <thread>

#include "framework/core/RuntimeInfo.h"
#include "framework/core/localization/Localization.h"
#include "framework/util/Layout.h"
#include "framework/util/Logger.h"
#include "game/screens/component/common/GameBackground.h"
#include "game/util/SoundManager.h"
#include "platform/app/Application.h"
#include "platform/display/Stage.h"
#include "platform/display/Touch.h"
#include "platform/media/ImageDecoder.h"
#include "platform/util/Guard.h"

namespace game {

namespace {

framework::ILogger& log() {
    static auto logger = framework::Logger::getLogger<TutorialPage>();
    return *logger;
}

// The digits of a name with their leading zeros dropped: compared by length, then as text, no number is
// ever too long.
std::string digitsOf(const std::string& name) {
    // Digits from the whole name are joined: "page_010.png" gives "10", "p1_02.png" gives "102". A
    // name with no digit but 0 gives an empty string and sorts first.
    std::string digits;
    for (char c : name) {
        if (std::isdigit(static_cast<unsigned char>(c))) {
            digits += c;
        }
    }
    const auto first = digits.find_first_not_of('0');
    return first == std::string::npos ? std::string() : digits.substr(first);
}

// The id becomes part of a folder name, so separators and dots must stay out: "en_US" passes,
// "../x" and an empty id do not.
bool isPlainToken(const std::string& id) {
    return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    });
}

// Fast at first, slow at the end: 0.5 gives 0.75, and 0 and 1 stay as they are.
double easeOut(double t) {
    return -t * (t - 2);  // quadratic, as the tween engine's default
}

}  // namespace

// Decodes the pictures one after the other on a thread of its own; the frame thread collects them.
struct TutorialPage::Loader {
    // index is the page's place in pages_; picture is null when the file could not be decoded.
    struct Result {
        std::size_t index;
        std::shared_ptr<const platform::PixelBuffer> picture;
    };

    // The thread starts in the body, when all the members that run() uses exist.
    explicit Loader(std::vector<std::string> paths) : paths_(std::move(paths)) {
        worker_ = std::thread([this] { run(); });
    }
    // The worker looks at the flag between files, so the join waits at most for the picture in
    // hand. It must end before the members it uses are destroyed.
    ~Loader() {
        cancelled_ = true;
        worker_.join();
    }
    std::vector<Result> take() {
        std::lock_guard lock(mutex_);
        return std::exchange(done_, {});
    }

  private:
    // Decoding happens outside the lock, so take() on the frame thread waits only for a push. A
    // failed file still yields a result, which lets its page be reported.
    void run() {
        for (std::size_t i = 0; i < paths_.size() && !cancelled_; ++i) {
            std::optional<platform::PixelBuffer> picture = platform::ImageDecoder::decodeFile(paths_[i]);
            std::shared_ptr<const platform::PixelBuffer> shared;
            if (picture && picture->width > 0 && picture->height > 0) {
                shared = std::make_shared<platform::PixelBuffer>(std::move(*picture));
            }
            std::lock_guard lock(mutex_);
            done_.push_back({i, std::move(shared)});
        }
    }

    std::vector<std::string> paths_;
    std::atomic<bool> cancelled_{false};
    std::mutex mutex_;
    std::vector<Result> done_;
    std::thread worker_;
};

// Loading starts here, so pictures can arrive before show(). Without an application only the page
// list is made.
TutorialPage::TutorialPage(Callback callback)
    : callback_(std::move(callback)), app_(platform::Application::current()) {
    listPages();
    if (!app_) {
        return;
    }
    auto cover = std::make_shared<GameBackground>();
    cover->setTouchable(true);
    cover_ = cover;
    app_->stage().addChild(cover_);
    std::vector<std::string> paths;
    if (const auto where = folder()) {
        // One path for each page in the same order, so a result's index is also its page's index.
        for (const Page& page : pages_) {
            paths.push_back((std::filesystem::path(*where) / page.file).string());
        }
    }
    if (!paths.empty()) {
        loader_ = std::make_unique<Loader>(std::move(paths));
        pollHook_ = app_->addPollHook([this] {
            // The hook stays until the destructor, but closing drops the loader earlier.
            if (!loader_) {
                return;
            }
            for (auto& result : loader_->take()) {
                onPictureLoaded(result.index, std::move(result.picture));
            }
        });
    }
}

TutorialPage::~TutorialPage() {
    if (app_) {
        app_->removeEventListenersOf(this);
        if (pollHook_ != 0) {
            app_->removePollHook(pollHook_);
        }
    }
}

// show() uses shared_from_this(), so a page has to be owned by a shared_ptr.
std::shared_ptr<TutorialPage> TutorialPage::create(Callback callback) {
    return std::make_shared<TutorialPage>(std::move(callback));
}

namespace {

std::optional<std::string>& folderOverride() {
    static std::optional<std::string> folder;
    return folder;
}

}  // namespace

// Has no effect on a page already constructed, which has read its folder by then.
void TutorialPage::setFolderOverride(std::optional<std::string> folder) {
    folderOverride() = std::move(folder);
}

std::optional<std::string> TutorialPage::folder() {
    if (folderOverride()) {
        return folderOverride();
    }
    const std::string& locale = framework::Localization::currentLocaleId();
    if (!isPlainToken(locale)) {
        return std::nullopt;
    }
    return (framework::RuntimeInfo::instance().applicationDirectory() / ("tutorial_" + locale)).string();
}

// Sorts by number, so "p2.png" comes before "p10.png": fewer digits first, then by text. The plain
// sort before it settles names with equal numbers, such as "p02.png" and "p2.png", whose order the
// stable sort keeps.
std::vector<std::string> TutorialPage::orderPages(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const std::string da = digitsOf(a), db = digitsOf(b);
        return da.size() != db.size() ? da.size() < db.size() : da < db;
    });
    return names;
}

void TutorialPage::listPages() {
    const auto where = folder();
    if (!where) {
        log().error("the locale id names no tutorial folder");
        return;
    }
    std::error_code error;
    std::vector<std::string> names;
    for (std::filesystem::directory_iterator it(*where, error), end; !error && it != end;
         it.increment(error)) {
        // An error of its own, so that one entry that cannot be examined does not end the listing.
        std::error_code kind;
        if (!it->is_directory(kind)) {
            names.push_back(it->path().filename().string());
        }
    }
    if (error) {
        log().error("cannot list the tutorial folder", *where, error.message());
        return;
    }
    // Means that the folder could be read, not that it held any page.
    listed_ = true;
    for (std::string& name : orderPages(std::move(names))) {
        pages_.push_back(Page{std::move(name)});
    }
}

std::vector<std::string> TutorialPage::pageFiles() const {
    std::vector<std::string> files;
    for (const Page& page : pages_) {
        files.push_back(page.file);
    }
    return files;
}

// A view of 0 stands for a page still loading, failed or already removed.
bool TutorialPage::pageLoaded(int page) const {
    return page >= 0 && page < pageCount() && pages_[static_cast<std::size_t>(page)].view != 0;
}

double TutorialPage::stageWidth() const {
    return app_ ? app_->nativeLayer().width() : 0;
}

double TutorialPage::stageHeight() const {
    return app_ ? app_->nativeLayer().height() : 0;
}

// Works once. Without an application it goes straight to dispose(), so the callback still runs.
void TutorialPage::show() {
    if (shown_ || closed_) {
        return;
    }
    shown_ = true;
    if (!app_) {
        dispose();
        return;
    }
    // Keeps the page alive while it shows, even if the caller lets go of it; dispose() gives this
    // up.
    self_ = shared_from_this();
    // The strip's own place on the native layer, there even before (or without) any picture: the layer
    // holds something while the tutorial shows, so the covered display is still drawn.
    auto anchor = std::make_shared<platform::PixelBuffer>(1, 1);
    anchorView_ = app_->nativeLayer().addBitmap(std::move(anchor), 0, 0, 0);
    app_->setDisplayPaused(true);
    app_->addEventListener(
        platform::Event::NATIVE_TOUCH, [this](platform::Event& e) { onTouch(e); }, this);
    app_->addEventListener(
        platform::Event::ENTER_FRAME,
        [this](platform::Event& e) {
            if (const auto* seconds = e.dataAs<double>()) {
                onFrame(*seconds);
            }
        },
        this);
    placeViews();
    if (!listed_) {
        // Without its pages the tutorial would trap the player behind the cover: it ends at once.
        dispose();
    }
}

void TutorialPage::onPictureLoaded(std::size_t index, std::shared_ptr<const platform::PixelBuffer> picture) {
    if (closed_ || !app_) {
        return;  // dropped at once: the tutorial has gone
    }
    if (index >= pages_.size()) {
        return;
    }
    Page& page = pages_[index];
    if (!picture) {
        log().error("cannot load the tutorial page", page.file);
        return;  // a blank page, still counted
    }
    page.width = picture->width;
    page.height = picture->height;
    const double sw = stageWidth(), sh = stageHeight();
    // Fits the whole picture into the stage with its shape kept. On a stage of 1000 by 500, a 400
    // by 400 picture is fitted by height: scale 1.25, offsets 250 and 0. One of 800 by 200 is
    // fitted by width: scale 1.25, offsets 0 and 125.
    page.scale =
        static_cast<double>(page.width) / page.height <= sw / sh ? sh / page.height : sw / page.width;
    page.offsetX = std::floor((sw - page.width * page.scale) / 2);
    page.offsetY = std::floor((sh - page.height * page.scale) / 2);
    platform::NativeLayer::View view;
    view.bitmap = std::move(picture);
    view.scaleX = view.scaleY = page.scale;
    view.smoothing = true;
    page.view = app_->nativeLayer().addView(std::move(view));
    placeViews();
}

// With a stage 1000 wide, stripX_ at -1000 and an offset of 250, page 1 stands at 250 and page 2
// at 1250.
void TutorialPage::placeViews() {
    if (!app_ || closed_) {
        return;
    }
    const double sw = stageWidth();
    for (std::size_t k = 0; k < pages_.size(); ++k) {
        const Page& page = pages_[k];
        if (page.view != 0) {
            app_->nativeLayer().setPosition(page.view, std::floor(stripX_ + k * sw + page.offsetX),
                                            page.offsetY);
        }
    }
}

// The spot's centre on the stage, set in from the picture's top right corner by an inset in
// picture pixels. The left edge is floored as in placeViews(), so spot and picture agree.
std::optional<std::pair<double, double>> TutorialPage::closeSpot(int index) const {
    if (!pageLoaded(index)) {
        return std::nullopt;
    }
    const Page& page = pages_[static_cast<std::size_t>(index)];
    const double left = std::floor(stripX_ + index * stageWidth() + page.offsetX);
    return std::make_pair(left + (page.width - CLOSE_SPOT_INSET) * page.scale,
                          page.offsetY + CLOSE_SPOT_INSET * page.scale);
}

// Follows one finger at a time: touchId_ is -1 when none is down, and others are ignored until it
// lifts.
void TutorialPage::onTouch(platform::Event& e) {
    const auto* touch = e.dataAs<platform::Touch>();
    if (!touch || closed_) {
        return;
    }
    if (touch->phase == platform::TouchPhase::Began) {
        if (touchId_ != -1) {
            return;
        }
        slide_.reset();  // the strip stops where it is
        touchId_ = touch->id;
        pressX_ = touch->globalX;
        pressY_ = touch->globalY;
        pressStripX_ = stripX_;
    } else if (touch->id == touchId_ && touch->phase == platform::TouchPhase::Moved) {
        // Measured from the press, not from the last move, so small errors do not add up.
        stripX_ = pressStripX_ + (touch->globalX - pressX_);
        placeViews();
    } else if (touch->id == touchId_ && touch->phase == platform::TouchPhase::Ended) {
        touchId_ = -1;
        onRelease(touch->globalX, touch->globalY);
    }
}

void TutorialPage::onRelease(double x, double y) {
    const double dpi = app_->deviceInfo().screenDpi;
    // Measured in inches so that the limit is the same on any screen; 160 serves when the density
    // is unknown. 16 pixels at 160 dpi are 0.1 inch.
    const bool tap = std::hypot(x - pressX_, y - pressY_) / (dpi > 0 ? dpi : 160) <= TAP_INCHES;
    if (tap) {
        const double radius = framework::layoutScale(CLOSE_SPOT_RADIUS);
        for (int k = 0; k < pageCount(); ++k) {
            const auto spot = closeSpot(k);
            if (!spot || spot->first < 0 || spot->first > stageWidth()) {
                continue;
            }
            // The press point counts, not the release point.
            if (std::hypot(pressX_ - spot->first, pressY_ - spot->second) < radius) {
                SoundManager::playButtonClickSound();
                dispose();
                // dispose() may have dropped the last hold on this page, so no member may be used
                // after it.
                return;
            }
        }
    }
    const double travel = std::trunc(x - pressX_);
    // Turning a page takes more than a tenth of the stage: at 1000 wide, 100 is too little and 101
    // enough.
    if (std::abs(travel) > stageWidth() / 10) {
        if (travel < 0) {
            if (current_ >= pageCount() - 1) {
                dispose();
                return;
            }
            ++current_;
        } else if (current_ > 0) {
            --current_;
        }
    }
    // Also runs when the page stays the same, to bring the strip back into place.
    slideTo(-current_ * stageWidth());
}

void TutorialPage::slideTo(double x) {
    slide_ = Slide{stripX_, x, 0};
}

void TutorialPage::onFrame(double seconds) {
    if (!slide_ || closed_) {
        return;
    }
    slide_->elapsed += seconds;
    // Capped at 1, so a long frame cannot overshoot. Halfway from -1300 to -2000 the strip is at
    // -1300 - 700 * 0.75 = -1825.
    const double t = std::min(1.0, slide_->elapsed / SLIDE_SECONDS);
    stripX_ = slide_->from + (slide_->to - slide_->from) * easeOut(t);
    if (t >= 1) {
        stripX_ = slide_->to;
        slide_.reset();
    }
    placeViews();
}

void TutorialPage::unloadAll() {
    loader_.reset();  // stops loads still running
    if (app_) {
        for (Page& page : pages_) {
            if (page.view != 0) {
                app_->nativeLayer().removeView(page.view);
                page.view = 0;
            }
        }
    }
}

// closed_ is set first, so a second call returns at once and late touches, frames and pictures are
// ignored.
void TutorialPage::dispose() {
    if (closed_) {
        return;
    }
    closed_ = true;
    const auto keep = self_;  // this object lives until the end of its own close
    self_.reset();
    slide_.reset();
    if (app_) {
        app_->removeEventListenersOf(this);
        unloadAll();
        if (anchorView_ != 0) {
            app_->nativeLayer().removeView(anchorView_);
            anchorView_ = 0;
        }
        if (cover_) {
            cover_->removeFromParent();
            cover_.reset();
        }
        // Only show() pauses the display, so a page never shown leaves it alone.
        if (shown_) {
            app_->setDisplayPaused(false);
        }
    }
    // Moved out and called last, when views, cover and pause are gone, so the callback finds the
    // display free again.
    if (auto callback = std::move(callback_)) {
        callback_ = nullptr;
        platform::guarded("TutorialPage.callback", callback);
    }
}

}  // namespace game
