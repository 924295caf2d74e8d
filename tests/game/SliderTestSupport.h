#pragma once

#include <string>

#include "platform/display/DisplayObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"

namespace testsupport {

// The knob the player sees on a slider: the thumb's icon, else its skin, else the thumb itself.
inline platform::Rectangle knobBounds(const platform::Slider& slider) {
    platform::Button* thumb = slider.thumb();
    if (!thumb) {
        return {};
    }
    const platform::DisplayObject* knob = thumb->currentIcon()   ? thumb->currentIcon()
                                          : thumb->currentSkin() ? thumb->currentSkin()
                                                                 : thumb;
    return knob->getBounds(nullptr);
}

// Empty when the knob covers the end of the drawn track where the slider's value puts it: the left end at the
// minimum and the right end at the maximum of a horizontal slider, the bottom and the top of a vertical one;
// else what is wrong, for the failure message.
inline std::string knobOffTrackEnd(const platform::Slider& slider, const platform::DisplayObject& track,
                                   bool vertical) {
    const platform::Rectangle knob = knobBounds(slider);
    const platform::Rectangle line = track.getBounds(nullptr);
    const bool atMaximum = slider.value() >= slider.maximum();
    const double end = vertical ? (atMaximum ? line.y : line.bottom()) : (atMaximum ? line.right() : line.x);
    const double from = vertical ? knob.y : knob.x;
    const double to = vertical ? knob.bottom() : knob.right();
    constexpr double kPixel = 1;
    if (from - kPixel <= end && end <= to + kPixel) {
        return "";
    }
    return std::string(atMaximum ? "at the maximum" : "at the minimum") + " the knob spans " +
           std::to_string(from) + " to " + std::to_string(to) + ", the track ends at " + std::to_string(end);
}

}  // namespace testsupport
