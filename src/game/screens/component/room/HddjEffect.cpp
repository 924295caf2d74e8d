/*
 * Throws a prop from one seat to another and lets it land. startHddj checks the prop and the
 * seats, clears an earlier throw of the same pair, and gives an icon and its tween to the
 * application's juggler. When the tween completes, playHddj swaps the icon for a frame clip that
 * removes itself at its end. A throw's state lives in the animation layer, where it is found again
 * by name, and in the juggler, so replacing one has to clear both.
 */
#include "game/screens/component/room/HddjEffect.h"

#include <cmath>
#include <memory>
#include <numbers>

#include "framework/util/Layout.h"
#include "framework/util/Logger.h"
#include "game/module/TaskReporter.h"
#include "game/screens/component/room/AnimationManager.h"
#include "game/screens/component/room/SeatPlaces.h"
#include "game/util/MainAtlas.h"
#include "game/util/RoomHdAtlas.h"
#include "game/util/SoundManager.h"
#include "platform/app/Application.h"
#include "platform/display/Image.h"
#include "platform/display/MovieClip.h"
#include "platform/tween/Juggler.h"
#include "platform/tween/Tween.h"

namespace game {
namespace {

using framework::layoutScale;
using Flight = HddjEffect::Flight;
using platform::Point;

constexpr const char* kStraightEase = "easeInOutCirc";
constexpr const char* kFallingEase = "easeInCirc";
constexpr double kTurns = 3;

// Indexed by prop id less one, so a row inserted in the middle shifts the ids after it. Where
// centredPivot is true, the last two numbers are not read.
const HddjEffect::Kind kKinds[HddjEffect::PROP_COUNT] = {
    {SoundManager::PourWater, 16, 12, Flight::Straight, false, 64, 78},
    {SoundManager::Hammer, 112, 56, Flight::Straight, false, 124, 84},
    {SoundManager::Tomato, 56, 76, Flight::Arc, true, 0, 0},
    {SoundManager::Toast, 56, 84, Flight::Straight, true, 0, 0},
    {SoundManager::Bomb, 56, 76, Flight::Arc, true, 0, 0},
    {SoundManager::Kiss, 56, 76, Flight::Straight, true, 0, 0},
    {SoundManager::Flower, 56, 112, Flight::Straight, false, 36, 64},
    {SoundManager::Dog, 8, 72, Flight::Straight, false, 52, 64},
    {SoundManager::FireCracker, 56, 76, Flight::Aimed, true, 0, 0},
    {SoundManager::WineBottle, 56, 76, Flight::Arc, true, 0, 0},
    {SoundManager::FunnyBrush, 108, 56, Flight::Straight, false, 32, 76},
    {SoundManager::Pai, -32, 120, Flight::Straight, false, 100, 52},
};

framework::ILogger& logger() {
    static const auto log = framework::Logger::getLogger<HddjEffect>();
    return *log;
}

platform::Juggler* juggler() {
    platform::Application* app = platform::Application::current();
    return app ? &app->juggler() : nullptr;
}

// An earlier throw between the same two seats in the same direction: gone, with its flight or its run.
void removeEarlier(const std::string& name) {
    platform::DisplayObject* earlier = AnimationManager::getChildByName(name);
    if (!earlier) {
        return;
    }
    // The juggler lets go before the layer does: `earlier` is a plain pointer, and leaving the
    // parent may release the object.
    if (platform::Juggler* j = juggler()) {
        j->removeTweens(earlier);
        if (auto* clip = dynamic_cast<platform::MovieClip*>(earlier)) {
            j->remove(clip);
        }
    }
    earlier->removeFromParent(true);
}

// Runs when the flight completes. startHddj has checked the prop id before the flight began, so
// the Kind is dereferenced here without a test.
void playHddj(const std::weak_ptr<platform::Image>& flying, int hddjId, Point playPoint,
              const std::string& name) {
    auto icon = flying.lock();
    // A throw replaced, or a table left, in the meantime does not land.
    if (!icon || icon->parent() != AnimationManager::layer()) {
        return;
    }
    icon->removeFromParent(true);
    const HddjEffect::Kind& k = *HddjEffect::kind(hddjId);
    SoundManager::playSound(k.sound);
    auto frames = RoomHdAtlas::frames("hddj-" + std::to_string(hddjId) + "-");
    platform::Juggler* j = juggler();
    if (frames.empty() || !j) {
        logger().error("no landing frames for prop ", hddjId);
        return;
    }
    auto clip = std::make_shared<platform::MovieClip>(std::move(frames), RoomHdAtlas::FPS);
    clip->setLoop(false);
    if (k.centredPivot) {
        clip->setPivotX(clip->width() / 2);
        clip->setPivotY(clip->height() / 2);
    } else {
        clip->setPivotX(k.pivotX);
        clip->setPivotY(k.pivotY);
    }
    clip->setScale(HddjEffect::LANDING_SCALE);
    clip->setPosition(playPoint.x, playPoint.y);
    clip->setTouchable(false);
    clip->setName(name);
    // It plays once: at its last frame it goes.
    std::weak_ptr<platform::MovieClip> weak = clip;
    // The clip owns this listener, so a strong reference to the clip in it would form a cycle and
    // keep the clip alive.
    clip->addEventListener(platform::Event::COMPLETE, [weak](platform::Event&) {
        if (auto done = weak.lock()) {
            done->removeFromParent(true);
        }
    });
    // The juggler advances the frames. Without it the clip would not reach COMPLETE and would stay
    // on the layer.
    j->add(clip);
    AnimationManager::addChild(clip);
}

}  // namespace

const HddjEffect::Kind* HddjEffect::kind(int hddjId) {
    return hddjId >= 1 && hddjId <= PROP_COUNT ? &kKinds[hddjId - 1] : nullptr;
}

std::string HddjEffect::iconName(int sendSeatId, int receiveSeatId) {
    return ICON_NAME + std::to_string(sendSeatId) + "_" + std::to_string(receiveSeatId);
}

std::string HddjEffect::clipName(int sendSeatId, int receiveSeatId) {
    return CLIP_NAME + std::to_string(sendSeatId) + "_" + std::to_string(receiveSeatId);
}

// asin gives the steepness e from 0 to 90 degrees, and the signs of dx and dy choose the quadrant;
// y grows downward, so a negative dy is higher. From (0, 0) to (100, -100) e is 45 and the result
// 45; to (-100, 100) it is -135. A dx of zero takes the left branch, and two equal points give
// -90.
double HddjEffect::getRotation(Point from, Point to) {
    const double dx = to.x - from.x, dy = to.y - from.y;
    const double distance = std::hypot(dx, dy);
    const double e = distance > 0 ? std::asin(std::abs(dy) / distance) * 180 / std::numbers::pi : 0;
    const bool higher = dy<0, lower = dy> 0;
    if (dx > 0) {
        return higher ? 90 - e : lower ? 90 + e : 90;
    }
    return higher ? -(90 - e) : lower ? -(90 + e) : -90;
}

// From (100, 300) to (500, 300) x is 300 and the apex lies 200 / 2 = 100 above the line, at (300,
// 200). With no horizontal distance it is the plain midpoint.
Point HddjEffect::arcApex(Point start, Point landing) {
    const double x = (start.x + landing.x) / 2;
    return {x, (start.y + landing.y) / 2 - std::abs(landing.x - x) / 2};
}

void HddjEffect::startHddj(const HddjData& data) {
    const Kind* k = kind(data.hddjId);
    if (!k || data.sendSeatId < 0 || data.receiveSeatId < 0) {
        return;
    }
    const auto start = SeatPlaces::centre(data.sendSeatId);
    const auto target = SeatPlaces::corner(data.receiveSeatId);
    const auto playPoint = SeatPlaces::centre(data.receiveSeatId);
    platform::Juggler* j = juggler();
    // Tested before removeEarlier, so a throw that cannot be shown leaves the running one alone
    // and counts no prop use.
    if (!start || !target || !playPoint || !AnimationManager::layer() || !j) {
        logger().error("a prop from seat ", data.sendSeatId, " at seat ", data.receiveSeatId,
                       " that the table does not have");
        return;
    }
    // The icon flies to an offset from the seat's corner, while the landing clip is placed at the
    // seat's centre.
    const Point landing{target->x + layoutScale(k->landingX), target->y + layoutScale(k->landingY)};
    const std::string icon = iconName(data.sendSeatId, data.receiveSeatId);
    const std::string clip = clipName(data.sendSeatId, data.receiveSeatId);
    removeEarlier(icon);
    removeEarlier(clip);

    const std::string texture = "hddj-" + std::to_string(data.hddjId);
    auto image = std::make_shared<platform::Image>(MainAtlas::texture(texture), texture);
    image->setPivotX(image->width() / 2);
    image->setPivotY(image->height() / 2);
    image->setScale(ICON_SCALE);
    image->setPosition(start->x, start->y);
    image->setTouchable(false);
    image->setName(icon);
    AnimationManager::addChild(image);

    auto flight = std::make_shared<platform::Tween>(image, FLIGHT_SECONDS);
    switch (k->flight) {
        case Flight::Straight:
            flight->setTransition(kStraightEase);
            flight->moveTo(landing.x, landing.y);
            break;
        case Flight::Arc: {
            flight->setTransition(kFallingEase);
            flight->moveAlongPath({arcApex(*start, landing), landing}, platform::PathShape::CurveThrough);
            // A throw straight up or down turns clockwise. Whole turns bring the icon down
            // upright: three are 6π, about 18.85 radians.
            const double turn = start->x > landing.x ? -1 : 1;  // leftward counter-clockwise
            flight->rotateTo(turn * kTurns * 2 * std::numbers::pi);
            break;
        }
        case Flight::Aimed:
            // A bearing of 45 degrees leaves the picture unturned; a throw straight to the right,
            // bearing 90, turns it 45 degrees clockwise. The tween only moves it, so the angle
            // holds throughout the flight.
            image->setRotation((getRotation(*start, landing) - 45) * std::numbers::pi / 180);
            flight->setTransition(kFallingEase);
            flight->moveTo(landing.x, landing.y);
            break;
    }
    std::weak_ptr<platform::Image> weak = image;
    const int id = data.hddjId;
    const Point at = *playPoint;
    // Captured by value, because the locals are gone when the flight ends. The icon is held
    // weakly, so the callback does not keep a removed one alive.
    flight->setOnComplete([weak, id, at, clip] { playHddj(weak, id, at, clip); });
    j->add(flight);

    TaskReporter::instance().useProp();
}

}  // namespace game
