/*
 * Turns a dealer id into the picture drawn for it, and finds that picture's texture and vertical
 * offset. Texture and offset lookups go through getImageId, which parses the id map on its first
 * call. The map lives in a State kept for the run and is not parsed again, so setWiring has to
 * supply the text function before that call; otherwise the map stays empty and ids stand for
 * themselves.
 */
#include "game/util/DealerUtil.h"

#include <charconv>
#include <utility>

#include "framework/core/model/Model.h"
#include "framework/core/pattern/Singleton.h"
#include "framework/util/Layout.h"
#include "game/model/ModelKeys.h"

namespace game {

namespace {

DealerUtil::Wiring& wiring() {
    static DealerUtil::Wiring w;
    return w;
}

std::optional<std::string> text(const std::string& key) {
    return wiring().text ? wiring().text(key) : std::nullopt;
}

// The whole text must be one number that fits an int: "12" gives 12, while "", "12x", "+5" and "
// 5" give none.
std::optional<int> wholeNumber(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

DealerUtil::State& DealerUtil::state() {
    return framework::Singleton::getInstance<State>();
}

// Works on a copy without spaces, one pair per round: "1: 4,2:5" stores 4 for dealer 1, then 5 for
// dealer 2. One bad pair discards the whole list, and so does a trailing comma, which leaves an
// empty pair with no colon. A repeated dealer keeps its last picture.
std::map<int, int> DealerUtil::parseDealerIdMap(std::string_view source) {
    std::string text;
    for (char ch : source) {
        if (ch != ' ') {
            text += ch;
        }
    }
    std::map<int, int> map;
    if (text.empty()) {
        return map;
    }
    std::string_view rest = text;
    while (true) {
        const std::size_t comma = rest.find(',');
        const std::string_view pair = rest.substr(0, comma);
        const std::size_t colon = pair.find(':');
        if (colon == std::string_view::npos) {
            return {};
        }
        const auto dealer = wholeNumber(pair.substr(0, colon));
        const auto picture = wholeNumber(pair.substr(colon + 1));
        if (!dealer || !picture) {
            return {};
        }
        map[*dealer] = *picture;
        if (comma == std::string_view::npos) {
            return map;
        }
        rest.remove_prefix(comma + 1);
    }
}

void DealerUtil::initialize() {
    State& s = state();
    if (s.parsed) {
        return;
    }
    s.idMap = parseDealerIdMap(text("COMMON.DEALER_ID_MAP").value_or(""));
    // Set even when the text was absent or malformed, so an empty map is kept and not tried again.
    s.parsed = true;
}

int DealerUtil::getImageId(int actualId) {
    initialize();
    const auto& map = state().idMap;
    const auto it = map.find(actualId);
    return it != map.end() ? it->second : actualId;
}

platform::TexturePtr DealerUtil::getDealerTexture(int actualId, bool useDefault) {
    auto lookup = [](int id) -> platform::TexturePtr {
        return wiring().texture ? wiring().texture("room-dealer-" + std::to_string(getImageId(id))) : nullptr;
    };
    platform::TexturePtr texture = lookup(actualId);
    if (!texture && useDefault) {
        // The default goes through the id map as well, so it is a dealer id and not a picture id.
        texture = lookup(deafaultId());
    }
    return texture;
}

int DealerUtil::deafaultId() {
    const framework::Value user = framework::Model::instance().getData(ModelKeys::USER_DATA);
    const framework::Value& field = user["defaultHeguan"];
    const long long chosen = field.isText() ? wholeNumber(field.asText()).value_or(0) : field.asInteger(0);
    // Zero, negative, unreadable and too large ids all fall through to the language text; the
    // upper bound keeps the cast to int in range.
    if (chosen >= 1 && chosen <= INT32_MAX) {
        return static_cast<int>(chosen);
    }
    const std::string fallback = text("COMMON.DEALER_ID").value_or("");
    return wholeNumber(fallback).value_or(0);
}

int DealerUtil::roomDealerOffset(int pictureId) {
    switch (pictureId) {
        case 2:
            return -106;
        case 4:
            return -98;
        case 6:
        case 10:
            return -108;
        case 7:
        case 8:
        case 9:
            return 0;
        case 11:
            return -113;
        case 12:
            return -102;
        case 13:
            return -114;
        default:  // 3, 5 and every other picture
            return -110;
    }
}

int DealerUtil::hallDealerOffset(int pictureId) {
    switch (pictureId) {
        case 2:
            return -189;
        case 4:
            return -186;
        case 6:
        case 10:
            return -190;
        case 7:
        case 8:
        case 9:
            return 0;
        case 11:
        case 13:
            return -194;
        case 12:
            return -188;
        default:  // 3, 5 and every other picture
            return -192;
    }
}

// With the map "1:4", dealer 1 has picture 4 and so -98 design units before scaling.
double DealerUtil::getRoomDealerY(int actualId) {
    return framework::layoutScale(roomDealerOffset(getImageId(actualId)));
}

double DealerUtil::getHallDealerY(int actualId) {
    return framework::layoutScale(hallDealerOffset(getImageId(actualId)));
}

void DealerUtil::setWiring(Wiring w) {
    wiring() = std::move(w);
}

}  // namespace game
