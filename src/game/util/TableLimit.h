#pragma once

#include <functional>
#include <string>

#include "framework/core/Value.h"

namespace game {

// Whether the player may enter, or sit down at, a cash table of a level, from the limits the server sent
// with the login reply (USER_DATA). Rich players may not enter the novice and primary tables; poor players
// of a low level may watch the senior tables but not sit down there. A refusal can open a dialog that names
// the limit and offers play-now.
class TableLimit {
  public:
    static constexpr int UNLIMITED = 0;
    static constexpr int SIT_DOWN_LIMITED = 1;
    static constexpr int ACCESS_LIMITED = 2;

    // The USER_DATA fields the rules read; 0 for a limit switches its rule off.
    struct Limits {
        double totalMoney = 0;
        double CANCEL_MONEY = 0;
        double chujichang_limit = 0;
        double TABLE_MONEY_LIMIT = 0;
        double table_limit_level = 0;
        double level = 0;
    };

    // What the refusal dialog needs from the language and the room: a text by key with placeholder
    // arguments, the big-number form of an amount, and play-now.
    struct Wiring {
        std::function<std::string(const std::string& key, const framework::List& args)> text;
        std::function<std::string(double amount)> formatBigNumber;
        std::function<void()> playNow;
    };

    // True when the player may enter; reads USER_DATA now. A refusal opens the dialog when `dialog` is set.
    static bool checkAccess(int tableLevel, int tableType = 1, bool dialog = true);
    // True when the player may sit down; the same reading and dialog.
    static bool checkSitDown(int tableLevel, int tableType = 1, bool dialog = true);

    // The rule itself: UNLIMITED, SIT_DOWN_LIMITED or ACCESS_LIMITED.
    static int check(int tableLevel, int tableType, const Limits& limits);
    // The limits in a USER_DATA record; numbers or numeric texts, anything else reads 0.
    static Limits readLimits(const framework::Value& userData);
    // The "OPEN_DIALOG" data for a refusal at that level: message, confirm, cancel and a callback that
    // starts play-now on "CONFIRM". The callback is a std::function<void(const std::string&)> object.
    static framework::Value refusalDialog(int tableLevel, const Limits& limits);

    static void setWiring(Wiring wiring);

  private:
    static bool allows(int tableLevel, int tableType, bool dialog, int refusal);
};

}  // namespace game
