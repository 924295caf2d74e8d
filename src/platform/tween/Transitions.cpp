/*
 * Turns an easing name into a plain function pointer over tweeny's curves. Lookup walks one
 * constant table, whose entries are instances of two templates: unit runs a single curve and split
 * joins two, one for each half. get, contains and names all read that table, so a curve added
 * there is known to all three. Names match exactly, including case.
 */
#include "platform/tween/Transitions.h"

#include <tweeny/easing.h>
#include <set>
#include <string>

#include "platform/util/Log.h"

namespace platform {
namespace {

using tweeny::easing;

// Evaluates one of tweeny's curves on the unit range, pinning the ends so that a run lands exactly.
template <typename Curve>
double unit(double ratio) {
    // The curve is not run at the ends: tweeny takes the position as a float, and rounding could
    // miss 0 or 1 by a little. Results in between are not clamped, so a curve that overshoots
    // keeps its overshoot.
    if (ratio <= 0) {
        return 0;
    }
    if (ratio >= 1) {
        return 1;
    }
    return Curve::template run<double>(static_cast<float>(ratio), 0.0, 1.0);
}

// The first half of the run follows `First`, the second half `Second`, each scaled into its half.
template <typename First, typename Second>
double split(double ratio) {
    // For easeOutIn, 0.25 gives 0.5 * 0.75 = 0.375 and 0.75 gives 0.5 + 0.5 * 0.25 = 0.625; the
    // halves meet at 0.5.
    if (ratio < 0.5) {
        return 0.5 * unit<First>(ratio * 2);
    }
    return 0.5 + 0.5 * unit<Second>(ratio * 2 - 1);
}

struct Entry {
    std::string_view name;
    Transition curve;
};

// The names view string literals, so the views handed out by names() stay valid for the whole
// program; they come in this order.
constexpr Entry kEntries[] = {
    {"linear", unit<easing::linearEasing>},
    {"easeIn", unit<easing::quadraticInEasing>},
    {"easeOut", unit<easing::quadraticOutEasing>},
    {"easeInOut", unit<easing::quadraticInOutEasing>},
    {"easeOutIn", split<easing::quadraticOutEasing, easing::quadraticInEasing>},
    {"easeInQuad", unit<easing::quadraticInEasing>},
    {"easeOutQuad", unit<easing::quadraticOutEasing>},
    {"easeInOutQuad", unit<easing::quadraticInOutEasing>},
    {"easeInCubic", unit<easing::cubicInEasing>},
    {"easeOutCubic", unit<easing::cubicOutEasing>},
    {"easeInOutCubic", unit<easing::cubicInOutEasing>},
    {"easeInCirc", unit<easing::circularInEasing>},
    {"easeOutCirc", unit<easing::circularOutEasing>},
    {"easeInOutCirc", unit<easing::circularInOutEasing>},
    {"easeInBack", unit<easing::backInEasing>},
    {"easeOutBack", unit<easing::backOutEasing>},
    {"easeInOutBack", unit<easing::backInOutEasing>},
    {"easeInBounce", unit<easing::bounceInEasing>},
    {"easeOutBounce", unit<easing::bounceOutEasing>},
    {"easeInOutBounce", unit<easing::bounceInOutEasing>},
    {"easeInElastic", unit<easing::elasticInEasing>},
    {"easeOutElastic", unit<easing::elasticOutEasing>},
    {"easeInOutElastic", unit<easing::elasticInOutEasing>},
};

const Entry* find(std::string_view name) {
    for (const Entry& e : kEntries) {
        if (e.name == name) {
            return &e;
        }
    }
    return nullptr;
}

}  // namespace

Transition Transitions::get(std::string_view name) {
    if (const Entry* e = find(name)) {
        return e->curve;
    }
    // std::less<> lets the set be searched with a string_view, so a string is built only for a
    // name not yet reported.
    static std::set<std::string, std::less<>> reported;
    if (reported.find(name) == reported.end()) {
        reported.emplace(name);
        Log::warn("Transitions", "unknown easing \"" + std::string(name) + "\", using linear");
    }
    return linear;
}

bool Transitions::contains(std::string_view name) {
    return find(name) != nullptr;
}

std::vector<std::string_view> Transitions::names() {
    std::vector<std::string_view> out;
    for (const Entry& e : kEntries) {
        out.push_back(e.name);
    }
    return out;
}

double Transitions::linear(double ratio) {
    return unit<easing::linearEasing>(ratio);
}

}  // namespace platform
