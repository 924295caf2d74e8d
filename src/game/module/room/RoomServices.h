#pragma once

#include <functional>
#include <string>

#include "framework/core/Value.h"
#include "framework/core/service/IHttpService.h"

namespace game {

// What the room's controller and its socket clients take from neighbouring services: web CGI posts, texts
// of the language file, the device's network state, sounds, pictures of the main atlas, persistent settings
// and the poker rules' tables. Each call degrades to a logged no-op (or its stated fallback) while the
// service behind it is not available.
class RoomServices {
  public:
    using Result = framework::IHttpService::ResultFunc;
    using Failure = std::function<void()>;

    // POST of `params` ({mod, act, …}) to the web CGI with the default parameters. `failure` is called for
    // an HTTP error and for a time-out. Returns false when no HTTP service is available (nothing posted).
    static bool post(const framework::Value& params, Result result = {}, Failure failure = {});
    // Replaces the default parameter of every later web CGI request.
    static void setDefaultParam(const std::string& key, const std::string& value);

    // The text of a language key with {0}, {1}… filled; the key itself when the language has no such text.
    static std::string text(const std::string& key, const framework::List& args = {});
    // The items of a language array; empty when there is none.
    static std::vector<std::string> textArray(const std::string& key);
    // The name of an achievement from the language's glory list; empty when unknown.
    static std::string gloryName(int id);
    // Whether the language is written left to right (true when unknown).
    static bool leftToRight();

    // The device's network state (true when it cannot be asked).
    static bool isNetworkAvailable();
    static void playSound(const std::string& name);
    // Whether the main atlas has a picture of that name (false while it is not loaded).
    static bool hasMainTexture(const std::string& name);
    // A persistent flag; `fallback` when it was never stored or cannot be read.
    static bool readCookieBoolean(const std::string& key, bool fallback);

    // The title of the level reached with that experience (the language's level table); empty when the
    // table has no such level.
    static std::string titleByExp(double experience);
    // Whether the table limits forbid sitting down at a table of that level and room type; when they do,
    // the refusal dialog has been opened.
    static bool tableForbidsSitDown(int tableLevel, int roomType);
    // The platform name the web CGI's report takes: "ios", "android" or "desktop".
    static std::string platformName();
    static std::string deviceText();
    static std::string versionText();

    // Hands the poker rules what they read from outside: the language's texts and level table, the
    // big-number format, play-now and the main atlas's pictures. Once, before the rules are first used.
    static void wireRules();
};

}  // namespace game
