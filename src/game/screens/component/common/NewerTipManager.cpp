/*
 * Owns the unfinished tips and runs them one after another on the active screen. Tips are built
 * per screen, leaving out those in the stored list; screen and loading events then start a delay
 * timer, which leads to onDelay and a repeating tick. Each tick shows _nextItem, and moveOn
 * advances the pair _currentItem and _nextItem. Both are borrowed pointers into _dataProvider, so
 * they have to be cleared before their item dies. Events are listened to only while _isFinished is
 * false.
 */
#include "game/screens/component/common/NewerTipManager.h"
#include "game/events/UIEventNames.h"
#include "game/model/CookieKeys.h"

#include <algorithm>

#include "framework/core/FrameworkContext.h"
#include "framework/core/FrameworkGlobal.h"
#include "framework/core/localization/Localization.h"
#include "framework/core/pattern/Singleton.h"
#include "framework/core/service/ServiceLocator.h"
#include "platform/app/Application.h"

namespace game {
namespace {

constexpr const char* FINISHED_IDS_KEY = CookieKeys::NEWER_TIP_FINISHED_IDS;

// Null without a running application; the callers then schedule nothing.
platform::TimerQueue* timers() {
    platform::Application* app = platform::Application::current();
    return app ? &app->timers() : nullptr;
}

}  // namespace

NewerTipManager::NewerTipManager() = default;

// The listeners are bound to this object, so they are taken off before it goes.
NewerTipManager::~NewerTipManager() {
    setIsFinished(true);
}

NewerTipManager& NewerTipManager::instance() {
    return framework::Singleton::getInstance<NewerTipManager>();
}

std::string NewerTipManager::formatCookieID(const std::string& screenName, const std::string& id) {
    return screenName + "_" + id;
}

// Listeners have to come off the old navigator before navigator_ is replaced, because
// setIsFinished works on whichever one is stored. If nothing was being listened to, both calls
// return early and only the pointer changes.
void NewerTipManager::setScreenNavigator(std::shared_ptr<platform::ScreenNavigator> navigator) {
    const bool listening = !_isFinished;
    setIsFinished(true);
    navigator_ = navigator;
    setIsFinished(!listening);
}

// Walks the comma-separated entries: ",home_a,home_b" gives an empty one, then home_a and home_b.
// Letting start equal the size covers an empty list and a trailing comma, each read as an empty
// entry.
bool NewerTipManager::isTipFinished(const std::string& cookieId) const {
    std::size_t start = 0;
    while (start <= _finishedIDs.size()) {
        std::size_t comma = _finishedIDs.find(',', start);
        if (comma == std::string::npos) {
            comma = _finishedIDs.size();
        }
        if (_finishedIDs.compare(start, comma - start, cookieId) == 0 && comma - start == cookieId.size()) {
            return true;
        }
        start = comma + 1;
    }
    return false;
}

// The stored list has to be read first, since each tip is checked against it. Without a cookie
// service it is empty and no tip is left out.
void NewerTipManager::initialize() {
    framework::ICookieService* cookies = framework::ServiceLocator::cookieService();
    _finishedIDs = cookies ? cookies->readString(FINISHED_IDS_KEY, "").value_or("") : "";
    auto fragment = framework::Localization::getXml("COMMON.NEWER_TIP_TEXT");
    if (!fragment || !fragment->hasXml()) {
        return;
    }
    bool any = false;
    for (pugi::xml_node screen : fragment->xml().children()) {
        // Comments and stray text in the XML are nodes too; only elements describe screens and
        // tips.
        if (screen.type() != pugi::node_element) {
            continue;
        }
        const std::string screenName = screen.attribute("id").value();
        for (pugi::xml_node tip : screen.children()) {
            if (tip.type() != pugi::node_element) {
                continue;
            }
            const std::string id = tip.attribute("id").value();
            if (isTipFinished(formatCookieID(screenName, id))) {
                continue;
            }
            // The map entry is made only here, with its first tip, so a screen whose tips are all
            // finished has no entry and tipsOf returns null for it.
            _dataProvider[screenName].push_back(
                std::make_unique<NewerTipItem>(screenName, id, tip.text().get()));
            any = true;
        }
    }
    setIsFinished(!any);
}

// The early return keeps the listeners from being added twice. Timers are left alone: once the
// last tip is gone, a pending delay or tick finds nothing to show.
void NewerTipManager::setIsFinished(bool finished) {
    if (finished == _isFinished) {
        return;
    }
    _isFinished = finished;
    framework::FrameworkContext* context = framework::FrameworkGlobal::context();
    auto navigator = navigator_.lock();
    using Listener = framework::FrameworkContext::Listener;
    if (!finished) {
        if (navigator) {
            navigator->addEventListener(
                platform::ScreenNavigator::TRANSITION_START,
                [this](platform::Event&) { onTransitionStart(); }, this);
            navigator->addEventListener(
                platform::ScreenNavigator::TRANSITION_COMPLETE,
                [this](platform::Event&) { onTransitionComplete(); }, this);
        }
        if (context) {
            context->addEventListener(UIEventNames::SHOW_LABEL_LOADING,
                                      Listener(this, &NewerTipManager::onShowLabelLoading));
            context->addEventListener(UIEventNames::REMOVE_LABEL_LOADING,
                                      Listener(this, &NewerTipManager::onRemoveLabelLoading));
        }
        return;
    }
    if (navigator) {
        navigator->removeEventListenersOf(this);
    }
    if (context) {
        // The removals name the same object and method pairs as the adds above.
        context->removeEventListener(UIEventNames::SHOW_LABEL_LOADING,
                                     Listener(this, &NewerTipManager::onShowLabelLoading));
        context->removeEventListener(UIEventNames::REMOVE_LABEL_LOADING,
                                     Listener(this, &NewerTipManager::onRemoveLabelLoading));
    }
}

// Writes the cookie only on a change; without the service the list lasts just for this run.
void NewerTipManager::setFinishedIDs(const std::string& ids) {
    if (ids == _finishedIDs) {
        return;
    }
    _finishedIDs = ids;
    if (framework::ICookieService* cookies = framework::ServiceLocator::cookieService()) {
        cookies->writeString(FINISHED_IDS_KEY, _finishedIDs);
    }
}

// The pointer is borrowed and holds only until finishNewerTip erases the tip.
NewerTipItem* NewerTipManager::findTip(const std::string& screenName, const std::string& id) const {
    auto it = _dataProvider.find(screenName);
    if (it == _dataProvider.end()) {
        return nullptr;
    }
    for (const auto& item : it->second) {
        if (item->screenName == screenName && item->id == id) {
            return item.get();
        }
    }
    return nullptr;
}

// Finished or unknown tips are ignored, so callers need not check first. All three values are
// replaced: a call without a button or an area drops the earlier one.
void NewerTipManager::registerNewerTip(const std::string& screenName, const std::string& id,
                                       const std::string& direction, const platform::DisplayObjectPtr& button,
                                       std::optional<platform::Rectangle> bounds) {
    NewerTipItem* item = findTip(screenName, id);
    if (!item) {
        return;
    }
    item->direction = direction;
    item->setButton(button);
    item->bounds = bounds;
}

void NewerTipManager::finishNewerTip(const std::string& screenName, const std::string& id) {
    const std::string cookieId = formatCookieID(screenName, id);
    if (isTipFinished(cookieId)) {
        return;
    }
    // The first id gets a leading comma too, as in ",home_a". The empty entry this leaves matches
    // no tip, since a cookie id contains at least the underscore.
    setFinishedIDs(_finishedIDs + "," + cookieId);
    auto it = _dataProvider.find(screenName);
    if (it != _dataProvider.end()) {
        auto& list = it->second;
        auto found = std::find_if(list.begin(), list.end(), [&](const auto& item) {
            return item->screenName == screenName && item->id == id;
        });
        if (found != list.end()) {
            // Moving the item out keeps it alive through remove and dispose after its slot is
            // erased. It dies at the end of this block, so both borrowed pointers are cleared
            // first. If it was _nextItem, the next tick finds none and ends the run.
            std::unique_ptr<NewerTipItem> item = std::move(*found);
            list.erase(found);
            if (_currentItem == item.get()) {
                _currentItem = nullptr;
            }
            if (_nextItem == item.get()) {
                _nextItem = nullptr;
            }
            item->remove();
            item->dispose();
        }
        // An emptied list goes at once, so an empty map means that no tip is left, which the last
        // line relies on.
        if (list.empty()) {
            _dataProvider.erase(it);
        }
    }
    setIsFinished(_dataProvider.empty());
}

const std::vector<std::unique_ptr<NewerTipItem>>* NewerTipManager::tipsOf(
    const std::string& screenName) const {
    auto it = _dataProvider.find(screenName);
    return it == _dataProvider.end() ? nullptr : &it->second;
}

platform::DisplayObjectContainer* NewerTipManager::tipLayer() const {
    if (auto navigator = navigator_.lock()) {
        if (auto* screen = dynamic_cast<platform::DisplayObjectContainer*>(navigator->activeScreen())) {
            return screen;
        }
    }
    platform::Application* app = platform::Application::current();
    return app ? &app->stage() : nullptr;
}

std::string NewerTipManager::activeScreen() const {
    auto navigator = navigator_.lock();
    return navigator ? navigator->activeScreenID() : std::string();
}

// The run belongs to the screen being left, so its timers and bubble stop before the change.
void NewerTipManager::onTransitionStart() {
    clearUp();
}

void NewerTipManager::onTransitionComplete() {
    const std::string screen = activeScreen();
    // The game room's run starts in onRemoveLabelLoading instead, once its overlay has gone.
    if (screen != "gameRoom" && tipsOf(screen)) {
        _delay = defaultDelay;
        start();
    }
}

void NewerTipManager::onShowLabelLoading(const framework::BusEvent&) {
    clearUp();
}

void NewerTipManager::onRemoveLabelLoading(const framework::BusEvent&) {
    if (activeScreen() == "gameRoom") {
        _delay = gameRoomDelay;
        start();
    }
}

void NewerTipManager::start() {
    platform::TimerQueue* t = timers();
    if (!t) {
        return;
    }
    // Seconds become milliseconds: a _delay of 1 is passed as 1000.
    delayTimer_.setTimeout(*t, _delay * 1000, [this] { onDelay(); });
}

void NewerTipManager::onDelay() {
    // Looked up again, as the tips may have been finished during the delay.
    const auto* list = tipsOf(activeScreen());
    if (!list || list->empty()) {
        return;
    }
    _currentItem = nullptr;
    _nextItem = list->front().get();
    // The first tip is tried at once, not an interval later: with a delay of 1 s, tips come at 1,
    // 5 and 9 s. The repeat starts only if this tick left a tip behind; even after a single tip it
    // is needed, so that the next tick can clear up.
    tick();
    if (platform::TimerQueue* t = timers(); t && !repeatTimer_.isActive() && (_nextItem || _currentItem)) {
        repeatTimer_.setInterval(*t, timerInterval * 1000, [this] { tick(); });
    }
}

void NewerTipManager::tick() {
    // A tip whose button the player cannot see (off the stage, or in a hidden group such as the home
    // page's bar while another page shows) is skipped.
    auto hidden = [](NewerTipItem* item) {
        auto control = item->button();
        // A tip with no control passes, since its target may be registered only when showTip
        // raises its event.
        if (!control) {
            return false;
        }
        if (!control->stage()) {
            return true;
        }
        // A control can be visible itself while a parent is hidden, so the whole chain is checked.
        for (const platform::DisplayObject* o = control.get(); o; o = o->parent()) {
            if (!o->visible()) {
                return true;
            }
        }
        return false;
    };
    while (_nextItem && hidden(_nextItem)) {
        moveOn();
    }
    if (!_nextItem) {
        clearUp();
        return;
    }
    bool shown = false;
    // A tip without a target makes showTip return false; the next one is then tried in the same
    // tick instead of an interval later.
    while (_nextItem && !(shown = _nextItem->showTip(duration))) {
        moveOn();
    }
    if (shown) {
        moveOn();  // after the last tip the run clears up at the next tick
    } else {
        clearUp();
    }
}

// Looks up the current tip's place anew, since finished tips leave the list and shift the later
// ones. If it is the last or no longer there, _nextItem stays null.
void NewerTipManager::moveOn() {
    _currentItem = _nextItem;
    _nextItem = nullptr;
    if (!_currentItem) {
        return;
    }
    const auto* list = tipsOf(_currentItem->screenName);
    if (!list) {
        return;
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        if ((*list)[i].get() == _currentItem) {
            _nextItem = i + 1 < list->size() ? (*list)[i + 1].get() : nullptr;
            return;
        }
    }
}

// The queued tip is removed as well, so it raises its remove event even if it has not been shown
// yet. With both pointers null no event is raised.
void NewerTipManager::clearUp() {
    repeatTimer_.cancel();
    delayTimer_.cancel();
    if (_nextItem) {
        _nextItem->remove();
    }
    if (_currentItem) {
        _currentItem->remove();
    }
    _nextItem = nullptr;
    _currentItem = nullptr;
}

}  // namespace game
