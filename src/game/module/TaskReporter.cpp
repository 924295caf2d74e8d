#include "game/module/TaskReporter.h"

#include "framework/core/model/Model.h"
#include "framework/core/pattern/Singleton.h"
#include "framework/core/service/ICookieService.h"
#include "framework/core/service/ServiceLocator.h"
#include "game/model/ModelKeys.h"

namespace game {

TaskReporter& TaskReporter::instance() {
    return framework::Singleton::getInstance<TaskReporter>();
}

void TaskReporter::followAccount() {
    const framework::Value user = framework::Model::instance().getData(ModelKeys::USER_DATA);
    const std::string uid = user.isRecord() ? std::to_string(user["uid"].asInteger()) : std::string();
    if (!hasAccount_ || uid != uid_) {
        uid_ = uid;
        hasAccount_ = true;
        usePropCount_ = -1;
    }
}

int TaskReporter::usePropCount() {
    followAccount();
    if (usePropCount_ < 0) {
        framework::ICookieService* cookies = framework::ServiceLocator::cookieService();
        usePropCount_ = cookies ? cookies->readInteger(USE_PROP_COUNT + uid_, 0) : 0;
    }
    return usePropCount_;
}

void TaskReporter::useProp() {
    usePropCount_ = usePropCount() + 1;
    if (framework::ICookieService* cookies = framework::ServiceLocator::cookieService()) {
        cookies->writeInteger(USE_PROP_COUNT + uid_, usePropCount_);
    }
}

}  // namespace game
