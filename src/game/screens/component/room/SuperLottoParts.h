#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

#include "framework/core/Value.h"
#include "framework/core/service/HttpReply.h"
#include "game/util/TextFormatManager.h"

namespace platform {
class Image;
class Label;
}  // namespace platform

namespace game {

// What the lotto's views share: texts of the language file, pictures of the main atlas, labels in a named
// format, and the bus requests for notices and dialogs.
struct SuperLottoParts {
    // The text of `key` with its arguments; the key itself when the language file lacks it.
    static std::string text(const std::string& key, std::initializer_list<framework::Value> args = {});
    // A picture of the main atlas that takes no touches.
    static std::shared_ptr<platform::Image> picture(const std::string& name);
    // A label in `format` that takes no touches; wrapping ones get `maxWidth` (pixels).
    static std::shared_ptr<platform::Label> label(const TextFormatPtr& format, bool wrap = false,
                                                  double maxWidth = 0);
    // An amount as the pool and the prize show it: the currency label and the digits grouped by three.
    static std::string currencyAmount(double amount);
    // A top-of-screen notice.
    static void notice(const std::string& message);
    // A message dialog ("OPEN_DIALOG" with a text or a record).
    static void dialog(framework::Value data);
    // The context event `name` without data.
    static void raise(const char* name);
    // Posts a web CGI request of the lotto module ("duojindao"); `done` gets the reply, or none for a
    // failure or a time-out (one outcome per request); a non-empty `id` is sent as the field `id`.
    using ReplyFn = std::function<void(const framework::HttpReply* reply)>;
    static bool post(const char* act, ReplyFn done, const std::string& id = {});
};

}  // namespace game
