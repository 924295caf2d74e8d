/*
 * Shows a web page in a framed popup that grows open and shrinks shut. An opening checks the
 * address, stores the request, animates the frame and loads the page once the animation ends; a
 * closing hides the page first, then animates, leaves the popup layer and disposes the view. While
 * a tween runs, each update recentres the frame and moves the view's rectangle with it. The
 * addresses the view reports go through one check, which asks the caller's callback and then
 * compares them with the closing prefixes.
 */
#include "game/screens/component/WebWindow.h"

#include <algorithm>
#include <cctype>

#include "framework/core/RuntimeInfo.h"
#include "framework/core/service/IHttpService.h"
#include "framework/core/service/ServiceLocator.h"
#include "framework/util/Layout.h"
#include "framework/util/Logger.h"
#include "game/screens/component/common/NoScaleButton.h"
#include "game/util/MainAtlas.h"
#include "game/util/SoundManager.h"
#include "game/util/Utils.h"
#include "platform/app/Application.h"
#include "platform/display/Image.h"
#include "platform/net/SessionAddress.h"
#include "platform/tween/Tween.h"
#include "platform/ui/LocationChangeEvent.h"
#include "platform/ui/PopUpManager.h"
#include "platform/ui/Scale9Image.h"
#include "platform/util/MarkupText.h"

namespace game {

using framework::layoutScale;

namespace {

std::string lowered(std::string text) {
    // The character goes in as unsigned because std::tolower is undefined for negative values,
    // which bytes above 127 can be where char is signed.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool startsWith(const std::string& text, const std::string& prefix) {
    // A text shorter than the prefix compares unequal, so it gives false without a length check.
    // An empty prefix matches everything, which handleAddress has to rule out itself.
    return text.compare(0, prefix.size(), prefix) == 0;
}

bool isWebAddress(const std::string& url) {
    const std::string low = lowered(url);
    return startsWith(low, "http://") || startsWith(low, "https://");
}

// The address an error text ends in: from the first run of ASCII letters or digits directly followed by
// "://"; none when the text has no such place.
std::optional<std::string> addressInError(const std::string& text) {
    for (std::size_t at = text.find("://"); at != std::string::npos; at = text.find("://", at + 1)) {
        std::size_t start = at;
        while (start > 0 && std::isalnum(static_cast<unsigned char>(text[start - 1])) &&
               static_cast<unsigned char>(text[start - 1]) < 128) {
            --start;
        }
        if (start < at) {
            return text.substr(start);
        }
    }
    return std::nullopt;
}

double stageWidth() {
    return framework::RuntimeInfo::instance().stageWidth();
}

double stageHeight() {
    return framework::RuntimeInfo::instance().stageHeight();
}

}  // namespace

// Each accepted opening starts its closing prefixes from this list and appends the caller's, so
// the sentinel closes the window whatever the caller passes.
const std::vector<std::string> WebWindow::DEFAULT_AUTO_CLOSE_URL_ARR{CLOSE_WINDOW_SENTINEL};

WebWindow::WebWindow() : logger_(framework::Logger::getLogger<WebWindow>()) {
    addEventListener(
        platform::Event::REMOVED_FROM_STAGE,
        [this](platform::Event&) {
            // Taken off the layer before its closing ended (all popups removed at logout): the page goes now.
            if (!isOpen_) {
                finishClose();
            }
        },
        this);
}

WebWindow::~WebWindow() {
    stopAnimation();
    if (stageWebView_) {
        stageWebView_->dispose();
    }
}

WebWindow& WebWindow::instance() {
    // Held by a shared pointer because opening and animating call shared_from_this, which needs a
    // shared owner.
    static const std::shared_ptr<WebWindow> window = std::make_shared<WebWindow>();
    return *window;
}

void WebWindow::initialize() {
    const double u = layoutScale(1);
    // The frame's corners are 60 units square: the top-right one carries the close mark under the button.
    background_ = std::make_shared<platform::Scale9Image>(
        MainAtlas::texture("web_window_background"), platform::Rectangle{60 * u, 60 * u, 48 * u, 48 * u});
    background_->setTouchable(false);
    addChild(background_);
    auto down = std::make_shared<platform::Image>(MainAtlas::texture("web_window_close_button_down"),
                                                  "web_window_close_button_down");
    // At rest the button shows a transparent picture stretched to the pressed picture's size, so
    // both states cover the same area and the mark drawn in the frame shows through.
    auto up = std::make_shared<platform::Image>(MainAtlas::texture("common-transparent-skin"),
                                                "common-transparent-skin", down->width(), down->height());
    closeButton_ = std::make_shared<NoScaleButton>();
    closeButton_->setUpSkin(up);
    closeButton_->setDownSkin(down);
    closeButton_->setSize(down->width(), down->height());
    closeButton_->addEventListener(
        platform::Event::TRIGGERED, [this](platform::Event&) { close(true); }, this);
    addChild(closeButton_);
}

void WebWindow::draw() {
    Control::draw();
    // The size can be set before initialize has made the children; there is nothing to lay out
    // until then.
    if (!background_) {
        return;
    }
    background_->setSize(std::max(frameWidth_, 1.0), std::max(frameHeight_, 1.0));
    const double side = closeButton_->width();
    closeButton_->setPosition(frameWidth_ - side, 0);
    // A square of the pressed picture's width and 48 units more, around the button's middle.
    const double area = side + layoutScale(48);
    closeButton_->hitArea() = {(side - area) / 2, (closeButton_->height() - area) / 2, area, area};
}

// [SECTION] Opening and closing

void WebWindow::openAndGo(const std::string& url, bool withProxy, std::optional<double> width,
                          std::optional<double> height, std::vector<std::string> autoCloseUrlArr,
                          LocationChangeCallback locationChangeCallback) {
    // Both refusals come before any member is written, so a page that is already open keeps its
    // address, callback and closing prefixes.
    if (!isWebAddress(url)) {
        logger_->error("only http and https pages open; refused:", withoutQuery(url));
        return;
    }
    if (withProxy && !platform::SessionAddress::carriesKeys(url)) {
        logger_->error("the login parameters go only to https or to this machine; refused:",
                       withoutQuery(url));
        Utils::badNetworkHandler();
        return;
    }
    url_ = url;
    withProxy_ = withProxy;
    currentAutoCloseUrlArr_ = DEFAULT_AUTO_CLOSE_URL_ARR;
    currentAutoCloseUrlArr_.insert(currentAutoCloseUrlArr_.end(), autoCloseUrlArr.begin(),
                                   autoCloseUrlArr.end());
    currentLocationChangeCallback_ = std::move(locationChangeCallback);

    // A given width is that of the content: 400 becomes 400 plus 16 scaled units of frame, cut to
    // the stage width. Without one, the frame takes the stage less a margin. The height works the
    // same way with 64 units.
    targetWidth_ =
        std::min(width ? *width + layoutScale(16) : stageWidth() - layoutScale(STAGE_MARGIN), stageWidth());
    targetHeight_ = std::min(height ? *height + layoutScale(64) : stageHeight() - layoutScale(STAGE_MARGIN),
                             stageHeight());
    // A window at full scale, whether new or already open, grows from a tenth. One caught in
    // mid-animation, or left at 0.3 by a finished closing, carries on from its present scale.
    if (scaleX() == 1) {
        setScale(0.1);
    }
    if (!stageWebView_) {
        makeWebView();
    }
    double seconds = REOPEN_SECONDS;
    if (!isOpen_) {
        isOpen_ = true;
        // A window reopened while it is still shrinking is on the popup layer already and must not
        // be added twice.
        if (!platform::PopUpManager::isPopUp(this)) {
            platform::PopUpManager::addPopUp(shared_from_this(), true, false);
        }
        seconds = OPEN_SECONDS;
    }
    // The old tween has to go first: a closing still under way would otherwise end in finishClose
    // and dispose the view this opening needs.
    stopAnimation();
    animateTo(seconds, "easeInOut", 1, 1, targetWidth_, targetHeight_, [this] {
        loadPage();
        step();
    });
}

void WebWindow::close(bool byButton) {
    if (byButton) {
        SoundManager::playButtonClickSound();
    }
    // With no view and no popup there is nothing to animate or release, so only the flag is reset.
    if (!stageWebView_ && !platform::PopUpManager::isPopUp(this)) {
        isOpen_ = false;
        return;
    }
    // Cleared before the tween starts, because step reads it and would put the page back on screen
    // during the shrinking.
    isOpen_ = false;
    stopAnimation();
    if (stageWebView_) {
        stageWebView_->setOnScreen(false);
    }
    animateTo(CLOSE_SECONDS, "easeOut", 0.3, 0, frameWidth_, frameHeight_, [this] { finishClose(); });
}

void WebWindow::finishClose() {
    if (finishing_) {
        return;  // the stage removal below calls back here
    }
    // Removing the popup can raise the stage removal event, whose listener calls this method again
    // while isOpen_ is false. The flag makes that inner call return, so the view is released once.
    finishing_ = true;
    stopAnimation();
    if (platform::PopUpManager::isPopUp(this)) {
        platform::PopUpManager::removePopUp(this);
    }
    if (stageWebView_) {
        stageWebView_->setOnScreen(false);
        stageWebView_->removeEventListenersOf(this);
        stageWebView_->dispose();
        // Kept until the next closing: this may run inside one of the view's own notices.
        retiredWebView_ = std::move(stageWebView_);
    }
    finishing_ = false;
}

// Runs scale, alpha and both frame sides in one tween towards the given values and calls done at
// the end. Callers stop the previous tween first, since animation_ remembers just one.
void WebWindow::animateTo(double seconds, const char* transition, double scale, double alpha, double width,
                          double height, std::function<void()> done) {
    platform::Application* app = platform::Application::current();
    auto tween = std::make_shared<platform::Tween>(shared_from_this(), seconds, transition);
    tween->animate("scale", scale)
        .animate("alpha", alpha)
        .animate([this] { return frameWidth_; }, [this](double w) { setFrameSize(w, frameHeight_); }, width)
        .animate([this] { return frameHeight_; }, [this](double h) { setFrameSize(frameWidth_, h); }, height);
    tween->setOnUpdate([this] { step(); });
    tween->setOnComplete([this, done = std::move(done)] {
        // Forgotten before done runs, so a stopAnimation inside done finds no tween to remove.
        animation_.reset();
        done();
    });
    animation_ = tween;
    if (app) {
        app->juggler().add(tween);
        step();
    } else {
        // Without an application there is no juggler to advance the tween, so it is finished at
        // once.
        tween->finish();
    }
}

void WebWindow::stopAnimation() {
    if (!animation_) {
        return;
    }
    if (platform::Application* app = platform::Application::current()) {
        // A removed tween is dropped where it stands, and the next one starts from the values it
        // reached.
        app->juggler().remove(animation_.get());
    }
    animation_.reset();
}

void WebWindow::setFrameSize(double width, double height) {
    frameWidth_ = width;
    frameHeight_ = height;
    // The fields keep the exact animated size, while the control itself is never made smaller than
    // 1 by 1.
    setSize(std::max(width, 1.0), std::max(height, 1.0));
}

void WebWindow::step() {
    const double s = scaleX();
    // Centres the scaled frame: 400 wide at scale 0.5 on a stage of 1000 puts x at (1000 - 200) /
    // 2 = 400. This must precede localToGlobal below, which depends on the new position.
    setPosition((stageWidth() - frameWidth_ * s) / 2, (stageHeight() - frameHeight_ * s) / 2);
    const double side = layoutScale(INSET_SIDE);
    const platform::Point topLeft = localToGlobal({side, layoutScale(INSET_TOP)});
    const platform::Point bottomRight = localToGlobal({frameWidth_ - side, frameHeight_ - side});
    viewport_ = {topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
    if (stageWebView_) {
        // The page shows only in an open, fully opaque window with room inside the insets;
        // otherwise it is taken off screen.
        if (!isOpen_ || viewport_.width <= 0 || viewport_.height <= 0 || alpha() < 1) {
            stageWebView_->setOnScreen(false);
        } else {
            stageWebView_->setViewPort(viewport_);
            stageWebView_->setOnScreen(true);
        }
    }
    // The frame picture and close button are placed in draw, so each step asks for a new layout.
    invalidate(INVALIDATION_FLAG_SIZE);
}

// [SECTION] The page

void WebWindow::loadPage() {
    if (!stageWebView_) {
        return;
    }
    if (!withProxy_) {
        stageWebView_->loadURL(url_);
        return;
    }
    // The proxied way loads a small local page that posts the default parameters to the address by
    // itself. With no HTTP service registered, only the fields from the address's query are
    // posted.
    Params defaults;
    if (framework::IHttpService* http = framework::ServiceLocator::httpService()) {
        defaults = http->getDefaultParams();
    }
    stageWebView_->loadString(formPage(url_, defaults), "text/html");
}

std::string WebWindow::withoutQuery(const std::string& url) {
    // With neither mark present, find_first_of gives npos and substr returns the whole address.
    // Log lines use this to leave out query parameters.
    return url.substr(0, url.find_first_of("?#"));
}

std::string WebWindow::formPage(const std::string& url, const Params& defaults) {
    Params fields = defaults;
    std::string action = url;
    if (const std::size_t mark = url.find('?'); mark != std::string::npos) {
        action = url.substr(0, mark);
        const std::string query = url.substr(mark + 1);
        std::size_t start = 0;
        // Query "a=1&b&c=x=y" gives a with value "1", b with value "b", and "c=x=y" as both name
        // and value, since a piece is split only when it has exactly one "=". A query field
        // replaces a default of the same name. After the last piece start is size + 1, which ends
        // the loop.
        while (start <= query.size()) {
            const std::size_t end = std::min(query.find('&', start), query.size());
            const std::string piece = query.substr(start, end - start);
            start = end + 1;
            if (piece.empty()) {
                continue;
            }
            const std::size_t eq = piece.find('=');
            if (eq != std::string::npos && piece.find('=', eq + 1) == std::string::npos) {
                fields[piece.substr(0, eq)] = piece.substr(eq + 1);
            } else {
                fields[piece] = piece;
            }
        }
    }
    std::string page =
        "<!DOCTYPE html><html><head><meta http-equiv=\"Content-Type\" content=\"text/html;charset=utf-8\"/>"
        "</head><body><form action=\"" +
        platform::MarkupText::escaped(action) + "\" method=\"POST\">";
    for (const auto& [name, value] : fields) {
        page += "<input type=\"hidden\" name=\"" + platform::MarkupText::escaped(name) + "\" value=\"" +
                platform::MarkupText::escaped(value) + "\"/>";
    }
    page += "</form></body><script>document.forms[0].submit();</script></html>";
    return page;
}

// [SECTION] Navigations

void WebWindow::makeWebView() {
    stageWebView_ = platform::WebView::create();
    // The listeners are registered under this window, which lets finishClose remove them together
    // before it disposes the view.
    stageWebView_->addEventListener(
        platform::WebView::LOCATION_CHANGING,
        [this](platform::Event& e) { onLocationChanging(static_cast<platform::LocationChangeEvent&>(e)); },
        this);
    stageWebView_->addEventListener(
        platform::WebView::LOCATION_CHANGE,
        [this](platform::Event& e) { onLocationChange(static_cast<platform::LocationChangeEvent&>(e)); },
        this);
    stageWebView_->addEventListener(
        platform::WebView::ERROR, [this](platform::Event& e) { onError(e); }, this);
}

// Returns true when the navigation should be stopped: the callback returned false, or a closing
// prefix matched, ignoring case. The prefixes are checked even after the callback refuses, so a
// refused address can still close the window. They are read after the callback, so if it reopened
// the window the new list applies.
bool WebWindow::handleAddress(const std::string& location, const char* prevented, const char* autoClosed) {
    bool cancel = false;
    if (currentLocationChangeCallback_) {
        // A copy: the callback may open the window again with another one.
        const LocationChangeCallback callback = currentLocationChangeCallback_;
        if (!callback(*this, location)) {
            logger_->debug(prevented);
            cancel = true;
        }
    }
    const std::string low = lowered(location);
    for (const std::string& prefix : currentAutoCloseUrlArr_) {
        if (!prefix.empty() && startsWith(low, lowered(prefix))) {
            close();
            logger_->debug(autoClosed);
            return true;
        }
    }
    return cancel;
}

void WebWindow::onLocationChanging(platform::LocationChangeEvent& e) {
    logger_->debug("redirect to ->", withoutQuery(e.location()));
    if (handleAddress(e.location(), "location change prevented by callback",
                      "auto close and location change prevented")) {
        e.preventDefault();
        e.stopImmediatePropagation();
    }
}

void WebWindow::onLocationChange(platform::LocationChangeEvent& e) {
    logger_->debug("redirect to ->", withoutQuery(e.location()));
    // The location has already changed, so the result is unused; the call matters for the callback
    // and for closing.
    handleAddress(e.location(), "location change prevented by callback",
                  "auto close and location change prevented");
}

void WebWindow::onError(platform::Event& e) {
    const auto* data = e.dataAs<std::string>();
    const std::string text = data ? *data : std::string();
    const std::optional<std::string> address = addressInError(text);
    logger_->error("stage web view error : ",
                   address ? text.substr(0, text.size() - address->size()) + withoutQuery(*address) : text);
    if (!address) {
        return;
    }
    logger_->debug("error redirect to ->", withoutQuery(*address));
    // An address the view failed to load still counts as a navigation here, so it can reach the
    // callback or close the window.
    handleAddress(*address, "error location change prevented by callback",
                  "error auto close and location change prevented");
}

}  // namespace game
