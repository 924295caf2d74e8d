#include "game/DemoScene.h"

#include <algorithm>
#include <cstdint>

#include "platform/display/Event.h"

namespace game {

using platform::Quad;

DemoScene::DemoScene(double width, double height) : width_(width), height_(height), speed_(width * 0.25) {
    // The table: a felt that darkens towards the bottom, inside a wooden rim.
    auto rim = std::make_shared<Quad>(width * 0.9, height * 0.8, 0x6b3f1d);
    rim->setPosition(width * 0.05, height * 0.1);
    addChild(rim);
    auto felt = std::make_shared<Quad>(width * 0.86, height * 0.72, 0x1f8a4c);
    felt->setVertexColor(2, 0x0d5a2e);
    felt->setVertexColor(3, 0x0d5a2e);
    felt->setPosition(width * 0.07, height * 0.14);
    addChild(felt);

    // Five cards face up in the middle, each with a coloured pip.
    const double cardW = width * 0.07, cardH = cardW * 1.4;
    const std::uint32_t pips[] = {0xd32f2f, 0x212121, 0xd32f2f, 0x212121, 0x1976d2};
    for (int i = 0; i < 5; ++i) {
        auto card = std::make_shared<Quad>(cardW, cardH, 0xfafafa);
        double x = width / 2 + (i - 2.5) * cardW * 1.15 + cardW * 0.075;
        double y = height / 2 - cardH / 2;
        card->setPosition(x, y);
        addChild(card);
        auto pip = std::make_shared<Quad>(cardW * 0.4, cardW * 0.4, pips[i]);
        pip->setPosition(x + cardW * 0.3, y + cardH / 2 - cardW * 0.2);
        pip->setAlpha(0.9);
        addChild(pip);
    }

    // A translucent chip that glides along the lower edge of the felt.
    glider_ = std::make_shared<Quad>(width * 0.05, width * 0.05, 0xffc107);
    glider_->setAlpha(0.85);
    glider_->setPosition(width * 0.1, height * 0.72);
    addChild(glider_);

    addEventListener(platform::Event::ENTER_FRAME, [this](platform::Event& event) {
        if (const double* elapsed = event.dataAs<double>()) {
            advance(*elapsed);
        }
    });
}

void DemoScene::advance(double elapsedSeconds) {
    const double left = width_ * 0.1, right = width_ * 0.9 - glider_->width();
    double x = glider_->x() + speed_ * std::max(0.0, elapsedSeconds);
    if (x > right || x < left) {
        speed_ = -speed_;
        x = std::clamp(x, left, right);
    }
    glider_->setX(x);
}

}  // namespace game
