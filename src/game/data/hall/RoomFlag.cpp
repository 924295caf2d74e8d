/*
 * Decides which room flags this configuration supports and maps the others to a plain one. The
 * list is built on first use from the configured numbers and the localized texts, then kept until
 * it is reset.
 */
#include "game/data/hall/RoomFlag.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <sstream>
#include <string>

#include "framework/core/RuntimeInfo.h"
#include "framework/core/localization/Localization.h"

namespace game {
namespace {

// The optional tells "not read yet" from a list that was read and is empty, so an empty
// configuration isn't read again on every call.
std::optional<std::vector<RoomFlagVO>>& cache() {
    static std::optional<std::vector<RoomFlagVO>> flags;
    return flags;
}

// from_chars doesn't skip spaces, so they are trimmed first. The whole item must be a number: " 12
// " gives 12, while "4x", an empty item or a value too large for int gives none.
std::optional<int> flagNumber(std::string item) {
    const auto first = item.find_first_not_of(" \t\r\n");
    const auto last = item.find_last_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return std::nullopt;
    }
    item = item.substr(first, last - first + 1);
    int value = 0;
    const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), value);
    if (error != std::errc() || end != item.data() + item.size()) {
        return std::nullopt;
    }
    return value;
}

std::vector<RoomFlagVO> readSupportFlags() {
    std::vector<RoomFlagVO> flags;
    const std::string config = framework::RuntimeInfo::instance().getConfigText("roomFlag");
    if (config.empty()) {
        return flags;
    }
    const auto names =
        framework::Localization::getStringArray("HALL.ROOM_FLAGS").value_or(std::vector<std::string>{});
    const auto descriptions =
        framework::Localization::getStringArray("HALL.ROOM_FLAGS_DESC").value_or(std::vector<std::string>{});
    std::istringstream items(config);
    for (std::string item; std::getline(items, item, ',');) {
        const auto flag = flagNumber(item);
        // The first name belongs to flag 2, so three names allow flags 2 to 4. The test for less
        // than 2 comes first and keeps the subtraction from going negative before the cast.
        if (!flag || *flag < 2 || static_cast<std::size_t>(*flag - 2) >= names.size()) {
            continue;
        }
        const auto at = static_cast<std::size_t>(*flag - 2);
        // A missing description doesn't drop the flag; it gets an empty text.
        flags.push_back({*flag, names[at], at < descriptions.size() ? descriptions[at] : std::string()});
    }
    return flags;
}

}  // namespace

// The results are the speed classes that FilterData compares with: 2 for fast rooms, 1 for normal
// ones.
int RoomFlag::toNormalOrFast(int flag) {
    return flag == QUICK || flag == QUICK_AND_RATION || flag == DABI_QUICK ? 2 : 1;
}

int RoomFlag::toSupportFlag(int flag) {
    if (flag == NORMAL || flag == QUICK) {
        return flag;
    }
    const auto& flags = supportFlags();
    if (std::any_of(flags.begin(), flags.end(), [flag](const RoomFlagVO& vo) { return vo.flag == flag; })) {
        return flag;
    }
    // The fallback keeps the speed class: an unsupported quick variant becomes QUICK, anything
    // else NORMAL.
    return flag == QUICK_AND_RATION || flag == DABI_QUICK ? QUICK : NORMAL;
}

const std::vector<RoomFlagVO>& RoomFlag::supportFlags() {
    auto& flags = cache();
    if (!flags) {
        flags = readSupportFlags();
    }
    return *flags;
}

// References returned by supportFlags point into the cache and must not be used after this call.
void RoomFlag::resetSupportFlags() {
    cache().reset();
}

}  // namespace game
