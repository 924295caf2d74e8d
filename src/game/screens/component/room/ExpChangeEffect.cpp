#include "game/screens/component/room/ExpChangeEffect.h"

#include <cstdint>
#include <string>

#include "framework/core/model/Model.h"
#include "framework/util/Layout.h"
#include "game/model/ModelKeys.h"
#include "game/screens/component/room/SeatManager.h"
#include "game/screens/component/room/SeatPlaces.h"
#include "game/screens/component/room/UserSeat.h"
#include "game/util/MainAtlas.h"
#include "game/util/TextFormatManager.h"
#include "game/util/TextFormats.h"
#include "game/util/ValueReading.h"
#include "platform/app/Application.h"
#include "platform/display/Image.h"
#include "platform/tween/Juggler.h"
#include "platform/tween/Tween.h"

namespace game {
namespace {

using framework::layoutScale;

// Design units: the label's width, its icon above it, its x on the place, and the band below the seat's
// bottom edge where a gain starts and a loss ends.
struct Look {
    std::uint32_t color;
    double width;
    const char* icon;
    double iconAbove;
    double x;
};
const Look kGain{0xFAF495, 100, "user-increase-exp", 8, 4};
const Look kLoss{0x7389B6, 94, "user-decrease-exp", 16, 7};
constexpr double kLowBand = 30;

struct Label {
    std::shared_ptr<platform::Sprite> group;
    std::shared_ptr<platform::Label> text;
};

struct State {
    Label gain;
    Label loss;
};

State& state() {
    static State s;
    return s;
}

Label make(const Look& look) {
    Label made;
    made.group = std::make_shared<platform::Sprite>();
    made.group->setName("expChange");
    made.group->setTouchable(false);
    made.text = std::make_shared<platform::Label>();
    made.text->setTouchable(false);
    BitmapFontTextFormat format;
    format.font = TextFormatManager::BITMAP_FONT_NAME;
    format.size = layoutScale(ExpChangeEffect::FONT_SIZE);
    format.color = look.color;
    format.align = "center";
    TextFormatManager::instance().tryUseBitmapFont(*made.text, std::make_shared<AnyTextFormat>(format));
    auto icon = std::make_shared<platform::Image>(MainAtlas::texture(look.icon), look.icon);
    icon->setTouchable(false);
    // Centred over the label, its bottom that far above the label's top.
    icon->setPosition((layoutScale(look.width) - icon->width()) / 2,
                      -layoutScale(look.iconAbove) - icon->height());
    made.group->addChild(icon);
    made.group->addChild(made.text);
    return made;
}

// onExpAnimationCom: ready to be shown again.
void finish(platform::Sprite& group) {
    group.setAlpha(1);
    group.removeFromParent();
}

void play(Label& label, const Look& look, const std::string& text, double fromY, double toY, double x) {
    platform::Sprite* ring = SeatManager::layer();
    platform::Application* app = platform::Application::current();
    if (!ring || !app) {
        return;
    }
    if (!label.group) {
        label = make(look);
    }
    platform::Juggler& juggler = app->juggler();
    juggler.removeTweens(label.group.get());
    label.text->setText(text);
    label.group->setAlpha(1);
    label.group->setPosition(x, fromY);
    ring->addChild(label.group);  // on top of the ring
    // Centred in its width: measured once on the stage.
    label.text->validate();
    label.text->setX((layoutScale(look.width) - label.text->width()) / 2);
    auto move = std::make_shared<platform::Tween>(label.group, ExpChangeEffect::MOVE_SECONDS);
    move->setDelay(ExpChangeEffect::WAIT_SECONDS);
    move->animate("y", toY).fadeTo(ExpChangeEffect::END_ALPHA);
    std::weak_ptr<platform::Sprite> weak = label.group;
    move->setOnComplete([weak] {
        if (auto group = weak.lock()) {
            finish(*group);
        }
    });
    juggler.add(move);
}

}  // namespace

void ExpChangeEffect::expChangeAnimation(int exp) {
    const auto front = SeatPlaces::placeCorner(SeatManager::FRONT_POSITION);
    if (front) {
        const double low = front->y + UserSeat::SEAT_HEIGHT - layoutScale(kLowBand);
        if (exp > 0) {
            play(state().gain, kGain, "+" + std::to_string(exp) + "XP", low, front->y,
                 front->x + layoutScale(kGain.x));
        } else if (exp < 0) {
            play(state().loss, kLoss, std::to_string(exp) + "XP", front->y, low,
                 front->x + layoutScale(kLoss.x));
        }
    }
    const framework::Value user = framework::Model::instance().getData(ModelKeys::USER_DATA);
    if (user.isRecord()) {
        user.set("experience", ValueReading::numberOr(user["experience"], 0) + exp);
    }
}

platform::Sprite* ExpChangeEffect::gainLabel() {
    return state().gain.group.get();
}

platform::Sprite* ExpChangeEffect::lossLabel() {
    return state().loss.group.get();
}

std::string ExpChangeEffect::gainText() {
    return state().gain.text ? state().gain.text->text() : std::string();
}

std::string ExpChangeEffect::lossText() {
    return state().loss.text ? state().loss.text->text() : std::string();
}

void ExpChangeEffect::reset() {
    state() = State{};
}

}  // namespace game
