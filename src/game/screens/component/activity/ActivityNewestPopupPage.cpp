/*
 * Shows a server-supplied list of events in an animated popup, with tabs below and the selected
 * event's content above. Coming onto the stage builds the controls once and requests the list;
 * onListReply turns an accepted reply into events for the tab bar, whose change event drives
 * onTabChange and so the content. jsonString_ holds the last accepted text and decides whether the
 * spinner shows, whether a reply is news and whether a failure is reported. Opening and closing
 * share tweenTo, which replaces the running animation, so each can interrupt the other.
 */
#include "game/screens/component/activity/ActivityNewestPopupPage.h"

#include "framework/core/RuntimeInfo.h"
#include "framework/core/Value.h"
#include "framework/core/service/ServiceLocator.h"
#include "framework/util/Layout.h"
#include "game/screens/component/common/JuhuaAndHintManager.h"
#include "game/util/MainAtlas.h"
#include "game/util/Utils.h"
#include "platform/app/Application.h"
#include "platform/display/Stage.h"
#include "platform/tween/Tween.h"
#include "platform/ui/PopUpManager.h"
#include "platform/ui/Scale9Image.h"

namespace game {
namespace {

using framework::layoutScale;

// Margin in layout units. The column adds up to the popup's height, 16 + 364 + 16 + 100 + 16 =
// 512, and 16 + 828 + 16 = 860 gives its width.
constexpr double EDGE = 16;

std::shared_ptr<platform::Scale9Image> panel(const std::string& name, double width, double height) {
    auto image = std::make_shared<platform::Scale9Image>(
        MainAtlas::texture(name),
        platform::Rectangle{layoutScale(24), layoutScale(24), layoutScale(8), layoutScale(8)});
    image->setSize(width, height);
    return image;
}

}  // namespace

ActivityNewestPopupPage::ActivityNewestPopupPage()
    : logger_(framework::Logger::getLogger<ActivityNewestPopupPage>()) {
    setSize(layoutScale(POPUP_WIDTH), layoutScale(POPUP_HEIGHT));
    addEventListener(
        platform::Event::ADDED_TO_STAGE, [this](platform::Event&) { onAddedToStage(); }, this);
    addEventListener(
        platform::Event::REMOVED_FROM_STAGE, [this](platform::Event&) { onRemovedFromStage(); }, this);
}

ActivityNewestPopupPage::~ActivityNewestPopupPage() = default;

void ActivityNewestPopupPage::build() {
    // Both onAddedToStage and onListReply call this. Whichever is first builds, and later calls
    // must not add a second set of controls.
    if (background_) {
        return;
    }
    const double w = actualWidth(), h = actualHeight();
    // The frame takes the taps that miss the popup's controls, so that they do not reach the overlay.
    background_ = std::make_shared<platform::Sprite>();
    background_->addChild(panel("common-pop-up-background-back-old", w, h));
    auto inner =
        panel("common-pop-up-warm-background-up", layoutScale(CONTENT_WIDTH), layoutScale(CONTENT_HEIGHT));
    inner->setPosition(layoutScale(EDGE), layoutScale(EDGE));
    background_->addChild(inner);
    background_->flatten();
    addChild(background_);

    // Created but not added: onTabChange puts it on the display list once an event is selected.
    content_ = std::make_shared<NewestContent>(*this, CONTENT_WIDTH, CONTENT_HEIGHT);
    content_->setPosition(layoutScale(EDGE), layoutScale(EDGE));

    tabBar_ = std::make_shared<NewestTabBar>(CONTENT_WIDTH, TAB_BAR_HEIGHT);
    tabBar_->setPosition(layoutScale(EDGE), layoutScale(EDGE + CONTENT_HEIGHT + EDGE));
    tabBar_->addEventListener(
        platform::Event::CHANGE,
        [this](platform::Event& e) {
            const auto* event = e.dataAs<ActivityNewestVOPtr>();
            onTabChange(event ? *event : nullptr);
        },
        this);
    addChild(tabBar_);

    closeButton_ = std::make_shared<DynamicHitAreaButton>(
        std::make_shared<platform::Image>(MainAtlas::texture("common-close-btn-up"), "common-close-btn-up"),
        std::make_shared<platform::Image>(MainAtlas::texture("common-close-btn-down"),
                                          "common-close-btn-down"));
    closeButton_->validate();
    closeButton_->setPosition(static_cast<int>(w - closeButton_->width() / 2),
                              static_cast<int>(-closeButton_->height() / 2));
    addChild(closeButton_);
}

void ActivityNewestPopupPage::show() {
    if (platform::PopUpManager::isPopUp(this)) {
        // Reopened while it was closing: it stays and asks for the list again.
        if (platform::Application* app = platform::Application::current()) {
            // Dropping the closing tween also drops its completion step, which would otherwise
            // remove the reopened popup.
            app->juggler().removeTweens(this);
        }
        // Already on the stage, the popup gets no new ADDED_TO_STAGE event, which is what triggers
        // the request in the other branch.
        requestList();
    } else {
        platform::PopUpManager::addPopUp(shared_from_this(), true, false);
    }
    validate();
    if (content_) {
        content_->setScrollPosition(0);
    }
    // Set on every opening, even one that interrupts a closing, so the growth starts again from a
    // tenth of the size and fully transparent.
    setScale(0.1);
    setAlpha(0);
    keepCentred();
    tweenTo(OPEN_SECONDS, OPEN_DELAY, "easeInOut", 1, 1, false);
}

void ActivityNewestPopupPage::hide() {
    if (!platform::PopUpManager::isPopUp(this)) {
        return;
    }
    tweenTo(CLOSE_SECONDS, 0, "easeOut", 0.3, 0, true);
}

void ActivityNewestPopupPage::tweenTo(double seconds, double delay, const char* transition, double scale,
                                      double alpha, bool remove) {
    platform::Application* app = platform::Application::current();
    // Without an application there is no juggler to run a tween, so the end state is applied at
    // once.
    if (!app) {
        setScale(scale);
        setAlpha(alpha);
        if (remove) {
            platform::PopUpManager::removePopUp(this);
        }
        return;
    }
    app->juggler().removeTweens(this);
    auto tween = std::make_shared<platform::Tween>(shared_from_this(), seconds, transition);
    tween->scaleTo(scale).fadeTo(alpha).setDelay(delay);
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    tween->setOnUpdate([weak] {
        if (auto self = weak.lock()) {
            static_cast<ActivityNewestPopupPage*>(self.get())->keepCentred();
        }
    });
    if (remove) {
        tween->setOnComplete([weak] {
            // The popup may have left the manager by another way before the tween ends, so
            // membership is checked again.
            if (auto self = weak.lock(); self && platform::PopUpManager::isPopUp(self.get())) {
                platform::PopUpManager::removePopUp(self.get());
            }
        });
    }
    app->juggler().add(tween);
}

void ActivityNewestPopupPage::keepCentred() {
    double stageWidth = 0, stageHeight = 0;
    if (platform::Stage* s = stage()) {
        stageWidth = s->stageWidth();
        stageHeight = s->stageHeight();
    } else {
        stageWidth = framework::RuntimeInfo::instance().stageWidth();
        stageHeight = framework::RuntimeInfo::instance().stageHeight();
    }
    // Uses the scaled size: on a 960-pixel stage an 860-pixel popup sits at 50 at full scale and
    // at (960 - 430) / 2 = 265 at half scale.
    setPosition(static_cast<int>((stageWidth - actualWidth() * scaleX()) / 2),
                static_cast<int>((stageHeight - actualHeight() * scaleY()) / 2));
}

void ActivityNewestPopupPage::onAddedToStage() {
    build();
    // Zero means that no listener is registered. onRemovedFromStage resets it, so each stay on the
    // stage has one close listener and not several.
    if (!closeListener_) {
        closeListener_ = closeButton_->addEventListener(
            platform::Event::TRIGGERED, [this](platform::Event&) { hide(); }, this);
    }
    requestList();
}

void ActivityNewestPopupPage::onRemovedFromStage() {
    if (closeListener_) {
        closeButton_->removeEventListener(closeListener_);
        closeListener_ = 0;
    }
}

void ActivityNewestPopupPage::requestList() {
    // Once a list was accepted it stays in view while the new one loads, so no spinner is needed.
    if (!jsonString_) {
        JuhuaAndHintManager::showJuhua(this);
    }
    framework::IHttpService* http = framework::ServiceLocator::httpService();
    if (!http) {
        return;
    }
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    const auto answer = [weak](const framework::HttpReply* text) {
        if (auto self = weak.lock()) {
            static_cast<ActivityNewestPopupPage*>(self.get())->onListReply(text);
        }
    };
    http->POST(
        framework::Value::record({{"mod", "act"}, {"act", "list"}}),
        [answer](const framework::HttpReply& reply) { answer(&reply); },
        [answer](const framework::Value&) { answer(nullptr); }, [answer] { answer(nullptr); });
}

void ActivityNewestPopupPage::onListReply(const framework::HttpReply* text) {
    JuhuaAndHintManager::clear(this);
    if (jsonString_ && text && text->text() == *jsonString_) {
        return;  // the list shown stays, with its chosen tab
    }
    // No reply, an empty text and text that is not JSON all become an empty optional and take the
    // same failure path.
    const std::optional<framework::Value> reply = text && !text->text().empty() ? text->json() : std::nullopt;
    if (!reply) {
        if (!jsonString_) {
            Utils::badNetworkHandler();
        }
        return;
    }
    const auto elements = reply->asList();
    if (!elements) {
        logger_->info("the newest-events list is not an array; ignored");
        return;
    }
    // Stored only after the array check, so that a malformed reply never becomes the text later
    // replies are compared with.
    jsonString_ = text->text();
    auto events = std::make_shared<NewestTabBar::Events>();
    events->reserve(elements->size());
    for (const framework::Value& element : *elements) {
        auto event = std::make_shared<ActivityNewestVO>();
        event->parseObeject(element);
        events->push_back(std::move(event));
    }
    build();
    tabBar_->setDataProvider(std::move(events));
    // A new list starts at its first tab; the index chosen in the old list need not mean the same
    // event.
    tabBar_->setSelectedIndex(0);
}

void ActivityNewestPopupPage::onTabChange(const ActivityNewestVOPtr& event) {
    content_->setData(event);
    if (event && content_->parent() != this) {
        // Inserted at the tab bar's index, which puts the content just beneath the bar and above
        // the background.
        addChildAt(content_, getChildIndex(tabBar_.get()));
    } else if (!event && content_->parent() == this) {
        removeChild(content_.get());
    }
}

}  // namespace game
