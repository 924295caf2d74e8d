#include "game/module/ActivityModule.h"

#include "framework/core/FrameworkContext.h"
#include "framework/core/localization/Localization.h"
#include "framework/core/model/IModel.h"
#include "framework/util/Layout.h"
#include "game/events/UIEventNames.h"
#include "game/model/ActivityVO.h"
#include "game/model/ModelKeys.h"
#include "game/util/MainAtlas.h"
#include "game/util/UserDataUtil.h"
#include "platform/display/Image.h"

namespace game {
namespace {

// A built-in entry whose icon is made at its first use and then reused.
std::shared_ptr<ActivityVO> builtIn(const char* id, const char* titleKey, const char* icon) {
    auto vo = std::make_shared<ActivityVO>();
    vo->id = id;
    vo->title = framework::Localization::getText(titleKey).value_or("");
    vo->isSpecial = true;
    auto made = std::make_shared<std::shared_ptr<platform::DisplayObject>>();
    vo->iconFactory = [made, icon]() {
        if (!*made) {
            auto image = std::make_shared<platform::Image>(MainAtlas::texture(icon), icon);
            image->setScale(2.2);
            *made = image;
        }
        return *made;
    };
    return vo;
}

}  // namespace

void ActivityModule::initialize() {
    auto newest = builtIn("static_1", "ACTIVITY.ACT_NEWEST_TITLE", "act-icon-newest");
    newest->specialProc = [this](bool) {
        const framework::Value hasAct = userData()["HasAct"];
        if (UserDataUtil::leadingNumber(hasAct).value_or(0) == 0) {
            context()->dispatchEventWith(
                UIEventNames::SHOW_TOP_TIP, false,
                framework::Localization::getText("ACTIVITY.ACT_NEWEST_EMPTY").value_or(""));
        } else {
            logger().info("the newest events open with the activities");
        }
    };
    auto signIn =
        builtIn("static_3", "ACTIVITY.ACT_DAILY_SIGN_IN_MAIN_TITLE", "act-icon-daily-sign-in-background");
    signIn->specialProc = [this](bool) { logger().info("the daily sign-in opens with the activities"); };
    auto wheel = builtIn("static_2", "ACTIVITY.ACT_WHEEL_TITLE", "act-icon-wheel-background");
    wheel->specialProc = [this](bool) { logger().info("the wheel of fortune opens with the activities"); };
    model().setData(ModelKeys::ACT_LIST_IN_MAIN_PAGE,
                    framework::Value::list(
                        {framework::Value(newest), framework::Value(signIn), framework::Value(wheel)}));
}

}  // namespace game
