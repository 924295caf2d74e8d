#pragma once

#include <cstdint>
#include <memory>

#include "platform/display/Image.h"
#include "platform/display/RenderTexture.h"
#include "platform/display/Sprite.h"
#include "platform/tween/Tween.h"

namespace game {

// The border around the seat whose turn it is: over the turn time a brush erases it clockwise from the
// middle of its top edge back to it, and over the second half its tint runs green, yellow, red. It steps
// once a frame, so late frames make it last longer. Run init() and setCountdown() before the first one.
class SeatTimer : public platform::Sprite {
  public:
    // Path phases of the brush.
    static constexpr int STOP = 0;
    static constexpr int TOP_RIGHT = 1;
    static constexpr int TOP_RIGHT_ROUND = 2;
    static constexpr int RIGHT = 3;
    static constexpr int BOTTOM_RIGHT_ROUND = 4;
    static constexpr int BOTTOM = 5;
    static constexpr int BOTTOM_LEFT_ROUND = 6;
    static constexpr int LEFT = 7;
    static constexpr int TOP_LEFT_ROUND = 8;
    static constexpr int TOP_LEFT = 9;
    // Colour phases.
    static constexpr int GREEN_TO_YELLOW = 1;
    static constexpr int YELLOW_TO_RED = 2;

    static constexpr double DEFAULT_COUNTDOWN = 20;

    // The geometry in pixels: 124 × 180 units, the brush running 4 units inside, corners of radius 12.
    static void init();
    // The speeds for a turn time in seconds. A time of 0 or less (a table that sent none) keeps the
    // default 20 s.
    static void setCountdown(double seconds);
    static double countdown() { return sCountdown; }
    static double lineSpeed() { return sLineSpeed; }
    static int colorStep() { return sColorStep; }

    SeatTimer();
    ~SeatTimer() override;

    // Stops stepping and fades out in 0.5 s; then the timer leaves its parent and starts over whole.
    void hide();

    std::uint32_t color() const { return (red_ << 16) | (green_ << 8) | blue_; }
    int pathPhase() const { return pathPhase_; }
    int colorPhase() const { return colorPhase_; }
    double brushX() const { return brushX_; }
    double brushY() const { return brushY_; }
    bool running() const;
    const platform::RenderTexturePtr& border() const { return border_; }

  private:
    void onAddedToStage();
    void onFrame();
    void stepColor();
    void stepBrush();
    void drawBrush();
    void reset();

    static inline double sCountdown = DEFAULT_COUNTDOWN;
    static inline double sLineSpeed = 0;
    static inline double sAngularSpeed = 0;
    static inline int sColorStep = 1;

    platform::RenderTexturePtr border_;
    platform::ImagePtr borderImage_;
    platform::ImagePtr canvas_;
    platform::ImagePtr brush_;
    double brushX_ = 0;
    double brushY_ = 0;
    double angle_ = 0;
    int pathPhase_ = TOP_RIGHT;
    int colorPhase_ = GREEN_TO_YELLOW;
    std::uint32_t red_ = 0;
    std::uint32_t green_ = 255;
    std::uint32_t blue_ = 0;
    std::shared_ptr<platform::Tween> fade_;
};

}  // namespace game
