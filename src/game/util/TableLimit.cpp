/*
 * Decides whether a user's money and level allow a table, and builds the dialog shown on refusal.
 * checkAccess and checkSitDown both go through allows, which reads the user data from the model
 * afresh, has check classify it, and dispatches the dialog event if asked to. Texts, number
 * formatting and the play-now action come from a shared Wiring, whose text and number callbacks
 * have plain fallbacks.
 */
#include "game/util/TableLimit.h"

#include <charconv>
#include <cmath>
#include <memory>
#include <utility>

#include "framework/core/FrameworkContext.h"
#include "framework/core/FrameworkGlobal.h"
#include "framework/core/model/Model.h"
#include "framework/util/Logger.h"
#include "game/events/UIEventNames.h"
#include "game/model/ModelKeys.h"

namespace game {

namespace {

TableLimit::Wiring& wiring() {
    static TableLimit::Wiring w;
    return w;
}

// Accepts a number or a text that is a number from end to end: "250" gives 250, "250x" gives 0.
// Other kinds and non-finite results also give 0, which check takes as no limit.
double readNumber(const framework::Value& value) {
    double number = 0;
    if (value.isNumber()) {
        number = value.asNumber();
    } else if (value.isText()) {
        const std::string& text = value.asText();
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        if (error != std::errc() || end != text.data() + text.size()) {
            number = 0;
        }
    }
    return std::isfinite(number) ? number : 0;
}

// Without a text callback the key itself is shown and the arguments are dropped.
std::string text(const std::string& key, const framework::List& args = {}) {
    return wiring().text ? wiring().text(key, args) : key;
}

std::string bigNumber(double amount) {
    if (wiring().formatBigNumber) {
        return wiring().formatBigNumber(amount);
    }
    return std::to_string(static_cast<long long>(amount));
}

}  // namespace

// Only table type 1 is ever limited, and a limit of 0 switches its test off. Comparisons are
// strict: with CANCEL_MONEY at 5000, a total of 5000 passes and 5001 is refused.
int TableLimit::check(int tableLevel, int tableType, const Limits& limits) {
    if (tableType != 1) {
        return UNLIMITED;
    }
    switch (tableLevel) {
        case 1:
            return limits.CANCEL_MONEY != 0 && limits.CANCEL_MONEY < limits.totalMoney ? ACCESS_LIMITED
                                                                                       : UNLIMITED;
        case 2:
            return limits.chujichang_limit != 0 && limits.chujichang_limit < limits.totalMoney
                       ? ACCESS_LIMITED
                       : UNLIMITED;
        // Refuses only when both money and level fall short, so reaching either threshold is
        // enough, and a zero in either one lifts the limit.
        case 4:
            return limits.TABLE_MONEY_LIMIT != 0 && limits.totalMoney < limits.TABLE_MONEY_LIMIT &&
                           limits.table_limit_level != 0 && limits.level < limits.table_limit_level
                       ? SIT_DOWN_LIMITED
                       : UNLIMITED;
        default:
            return UNLIMITED;
    }
}

TableLimit::Limits TableLimit::readLimits(const framework::Value& userData) {
    Limits limits;
    limits.totalMoney = readNumber(userData["totalMoney"]);
    limits.CANCEL_MONEY = readNumber(userData["CANCEL_MONEY"]);
    limits.chujichang_limit = readNumber(userData["chujichang_limit"]);
    limits.TABLE_MONEY_LIMIT = readNumber(userData["TABLE_MONEY_LIMIT"]);
    limits.table_limit_level = readNumber(userData["table_limit_level"]);
    limits.level = readNumber(userData["level"]);
    return limits;
}

framework::Value TableLimit::refusalDialog(int tableLevel, const Limits& limits) {
    const bool poor = tableLevel == 4;
    // Must pick the same limit that check compared for this level, or the message would quote the
    // wrong amount.
    const double limit = tableLevel == 1   ? limits.CANCEL_MONEY
                         : tableLevel == 2 ? limits.chujichang_limit
                                           : limits.TABLE_MONEY_LIMIT;
    // Captures nothing and looks the wiring up when called, so a playNow set after the dialog
    // opened is still used.
    auto callback = std::make_shared<std::function<void(const std::string&)>>([](const std::string& result) {
        if (result != "CONFIRM") {
            return;
        }
        if (wiring().playNow) {
            wiring().playNow();
        } else {
            framework::Logger::getLogger<TableLimit>()->error("play-now is not wired");
        }
    });
    return framework::Value::record({
        {"message", text(poor ? "COMMON.TOO_POOR" : "COMMON.TOO_RICH", {bigNumber(limit)})},
        {"confirm", text("COMMON.GO_NOW")},
        {"cancel", text("COMMON.CANCEL")},
        {"callback", framework::Value(std::move(callback))},
    });
}

bool TableLimit::allows(int tableLevel, int tableType, bool dialog, int refusal) {
    const Limits limits = readLimits(framework::Model::instance().getData(ModelKeys::USER_DATA));
    // Only the refusal the caller asks about counts: a level 4 table that would refuse sitting
    // down still passes checkAccess.
    if (check(tableLevel, tableType, limits) != refusal) {
        return true;
    }
    if (dialog) {
        // Without a context no dialog opens, but the answer is still a refusal.
        if (framework::FrameworkContext* context = framework::FrameworkGlobal::context()) {
            context->dispatchEventWith(UIEventNames::OPEN_DIALOG, false, refusalDialog(tableLevel, limits));
        }
    }
    return false;
}

bool TableLimit::checkAccess(int tableLevel, int tableType, bool dialog) {
    return allows(tableLevel, tableType, dialog, ACCESS_LIMITED);
}

bool TableLimit::checkSitDown(int tableLevel, int tableType, bool dialog) {
    return allows(tableLevel, tableType, dialog, SIT_DOWN_LIMITED);
}

// Replaces the callbacks as a whole: one left empty in the new wiring does not keep its former
// value.
void TableLimit::setWiring(Wiring w) {
    wiring() = std::move(w);
}

}  // namespace game
