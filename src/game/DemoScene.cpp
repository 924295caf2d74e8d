/*
 * Builds a card table once, in the constructor, from sizes that are fractions of the stage at that
 * moment, so a later change of the stage size doesn't move anything. Children are added from back
 * to front: rim, felt, cards, chips, caption and the moving chip. The chip pictures are computed
 * pixel by pixel and uploaded as textures, and the application's juggler drives the movement.
 */
#include "game/DemoScene.h"

#include <cmath>
#include <cstdint>

#include "platform/app/Application.h"
#include "platform/display/Quad.h"
#include "platform/tween/Tween.h"

namespace game {

using platform::Quad;

namespace {

// A round chip with six edge stripes, drawn into pixels.
platform::PixelBuffer chipPicture(int size, std::uint32_t rgb) {
    platform::PixelBuffer pixels(size, size);
    const double r = size / 2.0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Half a pixel is added to measure from the pixel's centre, which keeps the circle
            // symmetric for even and odd sizes.
            double dx = x + 0.5 - r, dy = y + 0.5 - r;
            double d = std::hypot(dx, dy);
            if (d > r) {
                continue;
            }
            // Opacity falls over the last pixel of the radius: a centre 0.5 inside the circle
            // gives alpha 127, one that lies 1 or more inside gives 255.
            double edge = std::clamp(r - d, 0.0, 1.0);  // a soft rim
            auto alpha = static_cast<std::uint32_t>(edge * 255);
            std::uint32_t color = rgb;
            double angle = std::atan2(dy, dx);
            // atan2 can be negative, so a full turn is added before the remainder is taken. Each
            // 60-degree sector is white for its first 20 degrees: -50 degrees becomes 310, leaves
            // 10 and is part of a stripe.
            bool stripe = d > r * 0.72 && std::fmod(angle + 2 * M_PI, M_PI / 3) < M_PI / 9;
            if (stripe) {
                color = 0xffffff;
            } else if (d < r * 0.55) {
                // Halves the three channels in one step. The mask removes the bit that each
                // channel shifts into its neighbour, and the sum can't overflow as 0x7f + 0x20 is
                // 0x9f. For example, 0xd32f2f becomes 0x893737.
                color = ((rgb >> 1) & 0x7f7f7f) + 0x202020;
            }
            pixels.setPixel(x, y, (alpha << 24) | color);
        }
    }
    return pixels;
}

}  // namespace

DemoScene::DemoScene(platform::Application& app) {
    const double width = app.stage().stageWidth(), height = app.stage().stageHeight();

    // The table: a felt that darkens towards the bottom, inside a wooden rim.
    auto rim = std::make_shared<Quad>(width * 0.9, height * 0.8, 0x6b3f1d);
    rim->setPosition(width * 0.05, height * 0.1);
    addChild(rim);
    auto felt = std::make_shared<Quad>(width * 0.86, height * 0.72, 0x1f8a4c);
    felt->setVertexColor(2, 0x0d5a2e);
    felt->setVertexColor(3, 0x0d5a2e);
    felt->setPosition(width * 0.07, height * 0.14);
    addChild(felt);

    // Five cards face up in the middle.
    const double cardW = width * 0.07, cardH = cardW * 1.4;
    for (int i = 0; i < 5; ++i) {
        auto card = std::make_shared<Quad>(cardW, cardH, 0xfafafa);
        // Cards stand 1.15 card widths apart, and 0.075 is half of the gap. For the middle card, i
        // = 2, the offset is -0.575 + 0.075 = -0.5 widths, so it is centred on the stage.
        card->setPosition(width / 2 + (i - 2.5) * cardW * 1.15 + cardW * 0.075, height / 2 - cardH / 2);
        addChild(card);
    }

    // Chip pictures: one texture per colour, stamped in small stacks.
    const int chipSize = static_cast<int>(width * 0.04);
    const std::uint32_t colors[] = {0xd32f2f, 0x1976d2, 0x212121, 0x7b1fa2};
    for (int c = 0; c < 4; ++c) {
        auto texture =
            platform::Texture::fromPixels(app.backend().renderDevice(), chipPicture(chipSize, colors[c]));
        for (int k = 0; k < 3; ++k) {
            auto chip = std::make_shared<platform::Image>(texture);
            // Each further chip sits 12 percent of its size higher and is added later, so it
            // covers the one below.
            chip->setPosition(width * (0.2 + 0.17 * c), height * 0.3 - k * chipSize * 0.12);
            addChild(chip);
        }
    }

    caption_ = std::make_shared<platform::TextField>(width * 0.86, height * 0.08, "Texas Hold'em",
                                                     "DejaVu Sans", height * 0.05, 0xfff3c4);
    caption_->setBold(true);
    caption_->setHAlign(platform::HAlign::Center);
    caption_->setPosition(width * 0.07, height * 0.15);
    addChild(caption_);

    // A gold chip that slides back and forth along the lower edge of the felt.
    glider_ = std::make_shared<platform::Image>(
        platform::Texture::fromPixels(app.backend().renderDevice(), chipPicture(chipSize, 0xffb300)));
    glider_->setPosition(width * 0.1, height * 0.72);
    addChild(glider_);
    auto slide = std::make_shared<platform::Tween>(glider_, 2.5, "easeInOut");
    // The chip's width is taken off the target because x is its left edge; its right edge thus
    // stops at 0.9 of the stage width.
    slide->animate("x", width * 0.9 - chipSize).setRepeatCount(0).setReverse(true);
    app.juggler().add(slide);
}

}  // namespace game
