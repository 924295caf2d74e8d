/*
 * Chooses the locale in three steps, the loaded language's own, the configured default_language,
 * then en_EN, so the result is never empty; the native-device call is passed straight on.
 */
#include "framework/entry/EntrySeams.h"

#include "framework/core/RuntimeInfo.h"
#include "framework/core/localization/Localization.h"
#include "framework/core/service/ICommonNativeService.h"

namespace framework {

std::string EntrySeams::currentLocaleId() {
    if (Localization::ready() && !Localization::currentLocaleId().empty()) {
        return Localization::currentLocaleId();
    }
    std::string locale = RuntimeInfo::instance().getConfigText("default_language");
    return locale.empty() ? "en_EN" : locale;
}

void EntrySeams::silentSwitch(ICommonNativeService& service) {
    service.silentSwitch();
}

}  // namespace framework
