#include "framework/entry/EntrySeams.h"

#include "framework/core/RuntimeInfo.h"
#include "framework/core/service/ICommonNativeService.h"

namespace framework {

std::string EntrySeams::currentLocaleId() {
    std::string locale = RuntimeInfo::instance().getConfigText("default_language");
    return locale.empty() ? "en_EN" : locale;
}

void EntrySeams::silentSwitch(ICommonNativeService&) {
    // The native-device services of this system only log here.
}

}  // namespace framework
