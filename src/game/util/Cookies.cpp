/*
 * Keeps text values by key, in a backend when one is set and otherwise in a map that lasts as long
 * as the process. The typed getters parse what getString returns.
 */
#include "game/util/Cookies.h"

#include <charconv>
#include <map>

namespace game {
namespace {

struct State {
    // get and set are tested separately, so a backend has to supply both for reads to find what
    // was written.
    Cookies::Backend backend;
    std::map<std::string, std::string> values;
};
State& state() {
    static State s;
    return s;
}

}  // namespace

std::optional<std::string> Cookies::getString(const std::string& key) {
    State& s = state();
    if (s.backend.get) {
        return s.backend.get(key);
    }
    auto it = s.values.find(key);
    return it == s.values.end() ? std::nullopt : std::optional<std::string>(it->second);
}

int Cookies::getInt(const std::string& key, int fallback) {
    const auto text = getString(key);
    if (!text) {
        return fallback;
    }
    int value = fallback;
    // Leading digits are enough: "12px" gives 12. Empty text, a leading space or a number too
    // large for int gives the fallback.
    const auto result = std::from_chars(text->data(), text->data() + text->size(), value);
    return result.ec == std::errc{} ? value : fallback;
}

bool Cookies::getBool(const std::string& key, bool fallback) {
    const auto text = getString(key);
    if (!text) {
        return fallback;
    }
    // Other stored text is false, even when the fallback is true.
    return *text == "true" || *text == "1";
}

void Cookies::setString(const std::string& key, const std::string& value) {
    State& s = state();
    if (s.backend.set) {
        s.backend.set(key, value);
    } else {
        s.values[key] = value;
    }
}

void Cookies::setBackend(Backend backend) {
    state().backend = std::move(backend);
}

void Cookies::reset() {
    // Drops the backend along with the values.
    state() = State{};
}

}  // namespace game
