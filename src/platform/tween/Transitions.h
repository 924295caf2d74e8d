#pragma once

#include <string_view>
#include <vector>

namespace platform {

// An easing curve: maps the linear progress of a run (0..1) to the eased one. Every curve gives exactly 0 at
// 0 and exactly 1 at 1; back and elastic curves leave 0..1 in between.
using Transition = double (*)(double ratio);

// The easing curves by name. "easeIn", "easeOut", "easeInOut" and "easeOutIn" are quadratic; the families
// are named "easeIn<Family>", "easeOut<Family>" and "easeInOut<Family>" for Quad, Cubic, Circ, Back, Bounce
// and Elastic.
class Transitions {
  public:
    static constexpr std::string_view LINEAR = "linear";
    static constexpr std::string_view EASE_IN = "easeIn";
    static constexpr std::string_view EASE_OUT = "easeOut";
    static constexpr std::string_view EASE_IN_OUT = "easeInOut";
    static constexpr std::string_view EASE_OUT_IN = "easeOutIn";

    // The curve of that name. An unknown name is logged (once per name) and gives the linear curve.
    static Transition get(std::string_view name);
    static bool contains(std::string_view name);
    static std::vector<std::string_view> names();
    static double linear(double ratio);
};

}  // namespace platform
