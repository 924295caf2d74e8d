/*
 * Builds tweens and delayed calls and hands them to the running application's juggler, which is
 * looked up afresh on each call, so no state is kept here. Starting a tween goes through make for
 * the shared settings, then adds the properties, and joins the juggler last, once the tween is set
 * up. Stopping and asking reduce the target to its key and pass that on. Without an application,
 * starting still returns an object, but no juggler drives it.
 */
#include "platform/tween/TweenEngine.h"

#include "platform/app/Application.h"
#include "platform/tween/DelayedCall.h"
#include "platform/tween/Juggler.h"
#include "platform/util/Log.h"

namespace platform {
namespace {

// The accessors decide the kind of property: with both a getter and a setter it is a custom
// number, otherwise it goes by name.
void addProperty(Tween& tween, const TweenProperty& p, double value) {
    if (p.get && p.set) {
        tween.animate(p.get, p.set, value);
    } else {
        tween.animate(p.name, value);
    }
}

}  // namespace

Juggler* TweenEngine::juggler(bool animating) {
    Application* app = Application::current();
    if (app == nullptr) {
        if (!animating) {
            return nullptr;
        }
        Log::warn("TweenEngine", "no application is running; nothing is animated");
        return nullptr;
    }
    return &app->juggler();
}

// Moves the callbacks and the path out of `options`, so they are spent afterwards; to and from
// pass their own by-value parameter and do not read it again.
std::shared_ptr<Tween> TweenEngine::make(TweenTarget target, double seconds, TweenOptions& options) {
    auto tween = std::make_shared<Tween>(std::move(target), seconds, options.ease);
    tween->setDelay(options.delay)
        .setRepeatCount(options.repeatCount)
        .setRepeatDelay(options.repeatDelay)
        .setReverse(options.reverse)
        .setRoundToInt(options.roundToInt)
        .setOnStart(std::move(options.onStart))
        .setOnUpdate(std::move(options.onUpdate))
        .setOnComplete(std::move(options.onComplete));
    if (!options.path.empty()) {
        tween->moveAlongPath(std::move(options.path), options.pathShape);
    }
    return tween;
}

std::shared_ptr<Tween> TweenEngine::to(TweenTarget target, double seconds,
                                       std::initializer_list<TweenProperty> to, TweenOptions options) {
    auto tween = make(std::move(target), seconds, options);
    for (const TweenProperty& p : to) {
        addProperty(*tween, p, p.value);
    }
    if (Juggler* j = juggler()) {
        j->add(tween);
    }
    return tween;
}

std::shared_ptr<Tween> TweenEngine::from(TweenTarget target, double seconds,
                                         std::initializer_list<TweenProperty> from, TweenOptions options) {
    auto tween = make(std::move(target), seconds, options);
    for (const TweenProperty& p : from) {
        if (p.get && p.set) {
            tween->animateFrom(p.get, p.set, p.value);
        } else {
            tween->animateFrom(p.name, p.value);
        }
    }
    if (Juggler* j = juggler()) {
        j->add(tween);
    }
    return tween;
}

void TweenEngine::killTweensOf(const DisplayObject* target, bool complete) {
    // keyOf yields a const void*, so this picks the record overload below instead of calling
    // itself.
    killTweensOf(TweenTarget::keyOf(target), complete);
}

void TweenEngine::killTweensOf(const void* record, bool complete) {
    if (Juggler* j = juggler(false)) {
        if (complete) {
            j->finishTweens(record);
        } else {
            j->removeTweens(record);
        }
    }
}

bool TweenEngine::isTweening(const DisplayObject* target) {
    return isTweening(TweenTarget::keyOf(target));
}

bool TweenEngine::isTweening(const void* record) {
    Juggler* j = juggler(false);
    return j != nullptr && j->containsTweens(record);
}

std::shared_ptr<DelayedCall> TweenEngine::delayedCall(double seconds, std::function<void()> fn) {
    Juggler* j = juggler();
    // The caller gets a handle even without a juggler and needs no null check, but this one has
    // been added to no juggler.
    if (j == nullptr) {
        return std::make_shared<DelayedCall>(std::move(fn), seconds);
    }
    return j->delayCall(std::move(fn), seconds);
}

}  // namespace platform
