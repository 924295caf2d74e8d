/*
 * Fetches texts, pictures and labels for the lotto views and passes their notices, dialogs and
 * events on to the framework context. Nothing is stored between calls: the managers, the context
 * and the HTTP service are looked up each time. The bus requests are silently dropped while there
 * is no context, whereas post tells its caller by the result that there was no service.
 */
#include "game/screens/component/room/SuperLottoParts.h"

#include "framework/core/FrameworkContext.h"
#include "framework/core/FrameworkGlobal.h"
#include "framework/core/localization/Localization.h"
#include "framework/core/service/ServiceLocator.h"
#include "game/events/UIEventNames.h"
#include "game/util/Formatter.h"
#include "game/util/MainAtlas.h"
#include "platform/display/Image.h"
#include "platform/ui/Label.h"

namespace game {

std::string SuperLottoParts::text(const std::string& key, std::initializer_list<framework::Value> args) {
    return framework::Localization::getText(key, args).value_or(key);
}

std::shared_ptr<platform::Image> SuperLottoParts::picture(const std::string& name) {
    auto image = std::make_shared<platform::Image>(MainAtlas::texture(name), name);
    image->setTouchable(false);
    return image;
}

std::shared_ptr<platform::Label> SuperLottoParts::label(const TextFormatPtr& format, bool wrap,
                                                        double maxWidth) {
    auto label = std::make_shared<platform::Label>();
    TextFormatManager::instance().tryUseTextField(*label, format);
    label->setWordWrap(wrap);
    // A wrapping label with a width of 0 or less gets no limit here, and `maxWidth` has no effect
    // without `wrap`.
    if (wrap && maxWidth > 0) {
        label->setMaxWidth(maxWidth);
    }
    label->setTouchable(false);
    return label;
}

std::string SuperLottoParts::currencyAmount(double amount) {
    return text("COMMON.CURRENCY_LABEL") + Formatter::formatNumberWithSplit(amount);
}

void SuperLottoParts::notice(const std::string& message) {
    if (framework::FrameworkContext* context = framework::FrameworkGlobal::context()) {
        context->dispatchEventWith(UIEventNames::SHOW_TOP_TIP, false, framework::Value(message));
    }
}

void SuperLottoParts::dialog(framework::Value data) {
    if (framework::FrameworkContext* context = framework::FrameworkGlobal::context()) {
        context->dispatchEventWith(UIEventNames::OPEN_DIALOG, false, std::move(data));
    }
}

void SuperLottoParts::raise(const char* name) {
    if (framework::FrameworkContext* context = framework::FrameworkGlobal::context()) {
        context->dispatchEventWith(name);
    }
}

bool SuperLottoParts::post(const char* act, ReplyFn done, const std::string& id) {
    framework::IHttpService* http = framework::ServiceLocator::httpService();
    if (!http) {
        // Nothing is sent and `done` is not called; the false result is the only sign of it.
        return false;
    }
    framework::Value params = framework::Value::record({{"mod", "duojindao"}, {"act", act}});
    if (!id.empty()) {
        params.set("id", id);
    }
    // All three callbacks must reach the same function, so they share one holder that lives until
    // the last of them is released. Failure and time-out both arrive as null.
    auto shared = std::make_shared<ReplyFn>(std::move(done));
    http->POST(
        params, [shared](const framework::HttpReply& reply) { (*shared)(&reply); },
        [shared](const framework::Value&) { (*shared)(nullptr); }, [shared] { (*shared)(nullptr); });
    return true;
}

}  // namespace game
