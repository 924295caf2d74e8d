/*
 * Plays named sound effects and runs the two-step turn alert on one shared State. A play settles
 * the volume, tells the observer, loads the sound if it is new and keeps the resulting playback.
 * The alert sets two timers on the current application, both ending in onAlertTimer, which tells
 * the steps apart by a counter. Cancelling uses the stored application, timer ids and playback, so
 * these must stay in step.
 */
#include "game/util/SoundManager.h"
#include "game/model/CookieKeys.h"

#include <map>
#include <set>

#include "framework/core/RuntimeInfo.h"
#include "framework/core/service/ICommonNativeService.h"
#include "framework/core/service/ServiceLocator.h"
#include "framework/util/Logger.h"
#include "platform/app/Application.h"
#include "platform/media/SoundPlayer.h"

namespace game {
namespace {

struct State {
    std::optional<double> volume;
    std::unique_ptr<platform::SoundPlayer> player;
    std::set<std::string> loaded;
    std::set<std::string> missing;
    // The latest playback of each sound, empty when the play gave none; cancelAlertSound needs it
    // to stop Clock.
    std::map<std::string, std::optional<platform::SoundPlayback>> lastPlayback;
    platform::TimerId firstTimer = 0, secondTimer = 0;
    platform::Application* timerApp = nullptr;
    bool alertStarted = false;
    int step = 1;
    std::function<void(const std::string&, double)> observer;
    std::function<void(int)> vibrate;
    std::unique_ptr<framework::ILogger> logger = framework::Logger::getLogger<SoundManager>();
};
State& state() {
    static State s;
    return s;
}

// Indexed by prop id minus one, so the order is the id mapping: id 1 gives PourWater, id 12 gives
// Pai.
const char* const kProps[] = {SoundManager::PourWater,  SoundManager::Hammer,     SoundManager::Tomato,
                              SoundManager::Toast,      SoundManager::Bomb,       SoundManager::Kiss,
                              SoundManager::Flower,     SoundManager::Dog,        SoundManager::FireCracker,
                              SoundManager::WineBottle, SoundManager::FunnyBrush, SoundManager::Pai};

bool ensureLoaded(State& s, const std::string& name) {
    if (s.loaded.count(name)) {
        return true;
    }
    if (s.missing.count(name)) {
        return false;
    }
    if (!s.player) {
        s.player = std::make_unique<platform::SoundPlayer>();
    }
    const auto file = framework::RuntimeInfo::instance().applicationDirectory() / "sound" / (name + ".wav");
    if (!s.player->load(name, file)) {
        // A failed load counts against the file only when there is a device; it is then logged
        // once and not tried again. Without a device the name is marked loaded instead.
        if (s.player->hasDevice()) {
            s.logger->error("sound missing or unreadable:", file.string());
            s.missing.insert(name);
            return false;
        }
    }
    s.loaded.insert(name);
    return true;
}

}  // namespace

const char* SoundManager::propSound(int propId) {
    return propId >= 1 && propId <= 12 ? kProps[propId - 1] : nullptr;
}

void SoundManager::playSound(const std::string& soundClass) {
    State& s = state();
    // The cookie is read only while no volume is set, so an earlier setVolumn wins over it. A
    // stored 80 becomes 0.8; without a cookie service it is 1.
    if (!s.volume) {
        framework::ICookieService* cookies = framework::ServiceLocator::cookieService();
        s.volume = (cookies ? cookies->readInteger(CookieKeys::VOLUMN, 100) : 100) / 100.0;
    }
    // Runs before the load, so the observer also hears of sounds whose file is missing.
    if (s.observer) {
        s.observer(soundClass, *s.volume);
    }
    if (!ensureLoaded(s, soundClass)) {
        return;
    }
    s.lastPlayback[soundClass] = s.player ? s.player->play(soundClass, *s.volume) : std::nullopt;
}

void SoundManager::playButtonClickSound() {
    playSound(ButtonClick);
}

void SoundManager::playSwitchPageSound() {
    playSound(SwitchPage);
}

void SoundManager::setVolumn(int val) {
    state().volume = val / 100.0;
}

std::optional<double> SoundManager::volume() {
    return state().volume;
}

void SoundManager::playAlertSound(double turnSeconds) {
    platform::Application* app = platform::Application::current();
    if (!app) {
        return;
    }
    // Drops the timers of an alert still pending, whose ids would otherwise be overwritten below.
    cancelAlertSound();
    State& s = state();
    s.step = 1;
    s.alertStarted = true;
    s.timerApp = app;
    s.firstTimer = app->timers().setTimeout(500, [] { onAlertTimer(); });
    // With the default 20 seconds this is 14000 ms.
    s.secondTimer = app->timers().setTimeout(turnSeconds * 0.7 * 1000, [] { onAlertTimer(); });
}

// Goes by the step, not by which timer fired: the first call plays Alert, the second vibrates if
// enabled, plays Clock and rewinds the step.
void SoundManager::onAlertTimer() {
    State& s = state();
    if (s.step == 1) {
        playSound(Alert);
        s.step = 2;
        return;
    }
    framework::ICookieService* cookies = framework::ServiceLocator::cookieService();
    if (cookies && cookies->readBoolean(CookieKeys::SHOCK_SWITCH, false)) {
        if (s.vibrate) {
            s.vibrate(500);
        } else if (const auto native =
                       framework::ServiceLocator::firstService<framework::ICommonNativeService>()) {
            native->vibrate(500);
        }
    }
    playSound(Clock);
    s.step = 1;
}

void SoundManager::cancelAlertSound() {
    State& s = state();
    if (!s.alertStarted) {
        return;
    }
    s.alertStarted = false;
    // Timer ids mean something only to the application that issued them, so they are cancelled
    // only while it is still the current one; the stored pointer is not followed otherwise.
    if (s.timerApp && platform::Application::current() == s.timerApp) {
        s.timerApp->timers().cancel(s.firstTimer);
        s.timerApp->timers().cancel(s.secondTimer);
    }
    s.firstTimer = s.secondTimer = 0;
    s.timerApp = nullptr;
    // The alert still counts as started after both timers have fired, so a late cancel reaches
    // this and silences a Clock already playing.
    auto it = s.lastPlayback.find(Clock);
    if (it != s.lastPlayback.end() && it->second) {
        it->second->stop();
    }
}

void SoundManager::setPlayObserver(std::function<void(const std::string&, double)> observer) {
    state().observer = std::move(observer);
}

void SoundManager::setVibrate(std::function<void(int)> vibrate) {
    state().vibrate = std::move(vibrate);
}

void SoundManager::reset() {
    State& s = state();
    s.lastPlayback.clear();
    s.player.reset();
    s = State{};
}

}  // namespace game
