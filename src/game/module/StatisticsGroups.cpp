/*
 * Turns one time scope's counts into display rows for six statistics groups. A private table gives
 * each group's row count and its count fields; create walks it to build titled rows, and fill
 * walks it again to write a count text and a percentage into those rows. The two walks must agree
 * on group and row order, so create comes first and its list is what fill expects.
 */
#include "game/module/StatisticsGroups.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "framework/core/localization/Localization.h"
#include "framework/util/NumberText.h"

namespace game {
namespace {

using framework::Value;

// `counts` must hold at least `rows` letters, because fill reads one letter for each row index.
struct GroupShape {
    int rows;
    const char* counts;  // the count fields of the rows, in order
};
// The letters run on from a to x without a gap, and the position of an entry is also its index
// into fill's list of bases.
constexpr std::array<GroupShape, StatisticsGroups::GROUP_COUNT> kGroups = {{
    {2, "ab"},
    {2, "cd"},
    {5, "efghi"},
    {5, "jklmn"},
    {5, "opqrs"},
    {5, "tuvwx"},
}};

std::string text(const std::string& key) {
    return framework::Localization::getText(key).value_or("");
}

double number(const Value& window, char field) {
    const Value& v = window[std::string(1, field)];
    return v.isNumber() ? v.asNumber() : 0;
}

}  // namespace

std::string StatisticsGroups::scopeMember(int index) {
    return index >= 0 && index < SCOPE_COUNT ? std::string(1, static_cast<char>('a' + index)) : std::string();
}

// Text keys count from 1 while the loops count from 0: group 2, row 4 reads "LOGIN.STAT3.5".
Value StatisticsGroups::create() {
    framework::List groups;
    for (int g = 0; g < GROUP_COUNT; ++g) {
        const std::string n = std::to_string(g + 1);
        framework::List rows;
        for (int r = 0; r < kGroups[static_cast<std::size_t>(g)].rows; ++r) {
            auto vo = std::make_shared<StatisticsVO>();
            vo->title = text("LOGIN.STAT" + n + "." + std::to_string(r + 1));
            rows.emplace_back(vo);
        }
        groups.push_back(
            Value::record({{"header", text("LOGIN.DT_STAT_MENU" + n)}, {"children", Value(rows)}}));
    }
    return Value(std::move(groups));
}

// Works in whole tenths: 1 of 16 is 62.5 tenths, plus 0.5 floors to 63 and prints "6.3". Printing
// 6.25 directly would give "6.2". The negated test also catches a base that is NaN.
std::string StatisticsGroups::percent(double count, double base) {
    if (!(base > 0) || !std::isfinite(count) || !std::isfinite(base)) {
        return "0.0";
    }
    // Rounded on the tenths with a little slack, so that 42.85 written as 42.8499999… still goes up.
    const double tenths = std::floor(count / base * 1000.0 + 0.5 + 1e-7);
    char out[64];
    std::snprintf(out, sizeof out, "%.1f", tenths / 10.0);
    return out;
}

std::string StatisticsGroups::countText(const Value& count) {
    return count.isNumber() && std::isfinite(count.asNumber()) ? framework::shortestDecimal(count.asNumber())
                                                               : "";
}

void StatisticsGroups::fill(const Value& groups, const Value& window) {
    const double a = number(window, 'a');
    const double b = number(window, 'b');
    const double c = number(window, 'c');
    // The fifth group's base is o+p+q+r without s: with 1, 2, 3 and 4 the base is 10, and an s of
    // 5 reads "50.0". The sum is clamped first because converting a double beyond the int32 range
    // is undefined.
    const double fifthBase = static_cast<double>(static_cast<std::int32_t>(
        std::clamp(number(window, 'o') + number(window, 'p') + number(window, 'q') + number(window, 'r'),
                   -2147483648.0, 2147483647.0)));
    const std::array<double, GROUP_COUNT> bases = {a, c, a, b, fifthBase, a};
    for (int g = 0; g < GROUP_COUNT && g < static_cast<int>(groups.size()); ++g) {
        const Value& rows = groups[g]["children"];
        const GroupShape& shape = kGroups[static_cast<std::size_t>(g)];
        for (int r = 0; r < shape.rows && r < static_cast<int>(rows.size()); ++r) {
            auto vo = rows[r].as<StatisticsVO>();
            if (!vo) {
                continue;
            }
            const char field = shape.counts[r];
            vo->times = countText(window[std::string(1, field)]);
            // A missing or non-numeric count shows "0", in step with number(), which takes it as 0
            // for the percentage.
            if (vo->times.empty()) {
                vo->times = "0";
            }
            const double count = number(window, field);
            if (g < 2 && r == 0) {
                // The first row of the first two groups is its group's own base.
                vo->progress = count > 0 ? "100.0" : "0.0";
            } else {
                vo->progress = percent(count, bases[static_cast<std::size_t>(g)]);
            }
        }
    }
}

}  // namespace game
