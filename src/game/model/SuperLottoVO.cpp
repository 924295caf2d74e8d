/*
 * Turns a winner row into a prize record. Small numbers go through a double and are range-checked,
 * while the prize id takes its own integer path so that no digit is lost. A field that cannot be
 * read becomes 0 and does not stop the rest.
 */
#include "game/model/SuperLottoVO.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

#include "game/util/UserDataUtil.h"

namespace game {
namespace {

// The range is tested after the fraction is cut and before the cast, which would be undefined
// beyond 32 bits. 2147483647.9 gives 2147483647, but 2147483648 gives 0; infinities fail the same
// test.
std::int32_t int32Of(const framework::Value& value) {
    const std::optional<double> number = UserDataUtil::leadingNumber(value);
    if (!number || std::isnan(*number)) {
        return 0;
    }
    const double whole = std::trunc(*number);
    if (whole < std::numeric_limits<std::int32_t>::min() ||
        whole > std::numeric_limits<std::int32_t>::max()) {
        return 0;
    }
    return static_cast<std::int32_t>(whole);
}

// The id's leading digits (after blanks and a sign) as an exact 64-bit integer; a number as its whole
// part; 0 for anything else or an id out of range.
std::int64_t int64Of(const framework::Value& value) {
    if (value.isNumber()) {
        const double number = std::trunc(value.asNumber());
        // The limit lies just under 2^63, about 9.22e18, so the cast below cannot overflow.
        if (!std::isfinite(number) || std::fabs(number) >= 9.2e18) {
            return 0;
        }
        return static_cast<std::int64_t>(number);
    }
    const std::string& text = value.asText();
    std::size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) {
        ++at;
    }
    // `from_chars` takes a minus sign but neither blanks nor a plus, so those are skipped by hand:
    // " +42x" gives 42.
    if (at < text.size() && text[at] == '+') {
        ++at;
    }
    std::int64_t id = 0;
    const auto [end, error] = std::from_chars(text.data() + at, text.data() + text.size(), id);
    (void)end;
    return error == std::errc() ? id : 0;
}

std::string textOf(const framework::Value& value) {
    return UserDataUtil::text(value);
}

}  // namespace

void SuperLottoVO::parse(const framework::Value& row) {
    uid = int32Of(row["uid"]);
    photoUrl = textOf(row["url"]);
    userName = textOf(row["name"]);
    money = UserDataUtil::leadingNumber(row["lotteryMoney"]).value_or(0);
    time = textOf(row["time"]);
    if (const std::size_t blank = time.find(' '); blank != std::string::npos) {
        time[blank] = '\n';
    }
    cardType = int32Of(row["type"]);
    // Reset to five zeros first, so a second parse keeps no old cards; the row's keys count from
    // 1, the vector from 0.
    cards.assign(5, 0);
    for (std::size_t i = 0; i < cards.size(); ++i) {
        cards[i] = int32Of(row["card" + std::to_string(i + 1)]);
    }
    rewardId = int64Of(row["id"]);
}

int SuperLottoVO::formatCardType(int type) {
    switch (type) {
        case 11:
            return 1;
        case 10:
            return 2;
        case 9:
            return 3;
        default:
            return 0;
    }
}

}  // namespace game
