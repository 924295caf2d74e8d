/*
 * Gives the activity views their shared building blocks as stateless functions. Texts, labels and
 * notices are passed on to SuperLottoParts, while pictures and panels take their textures from
 * MainAtlas by name and are made untouchable.
 */
#include "game/screens/component/activity/ActivityViewParts.h"

#include <chrono>
#include <cmath>

#include "framework/core/localization/Localization.h"
#include "framework/util/Layout.h"
#include "game/screens/component/room/SuperLottoParts.h"
#include "game/util/MainAtlas.h"
#include "platform/app/Application.h"
#include "platform/display/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Scale9Image.h"

namespace game {

std::string ActivityViewParts::text(const std::string& key, std::initializer_list<framework::Value> args) {
    return SuperLottoParts::text(key, args);
}

std::string ActivityViewParts::arrayText(const std::string& key, int index) {
    const auto array = framework::Localization::getArray(key);
    if (!array || index < 0 || static_cast<std::size_t>(index) >= array->size()) {
        return {};
    }
    // An element without a text reads as empty too, so the caller gets a string in every case.
    return (*array)[static_cast<std::size_t>(index)].text.value_or(std::string{});
}

std::shared_ptr<platform::Image> ActivityViewParts::picture(const std::string& name, double width,
                                                            double height) {
    auto image = std::make_shared<platform::Image>(MainAtlas::texture(name), name, width, height);
    image->setTouchable(false);
    return image;
}

// The stretching middle of 88 by 48 with borders of 16 fits a picture of 120 by 80 units: 16 + 88
// + 16 and 16 + 48 + 16.
std::shared_ptr<platform::Scale9Image> ActivityViewParts::panel(const std::string& name) {
    auto panel = std::make_shared<platform::Scale9Image>(
        MainAtlas::texture(name),
        platform::Rectangle{framework::layoutScale(16), framework::layoutScale(16),
                            framework::layoutScale(88), framework::layoutScale(48)});
    panel->setTouchable(false);
    return panel;
}

// Swaps the horizontal texture coordinates of the four corners and keeps the vertical ones, so
// position, size and scale stay those of the plain picture.
std::shared_ptr<platform::Image> ActivityViewParts::mirrored(const std::string& name) {
    auto image = picture(name);
    image->setTexCoords(0, 1, 0);
    image->setTexCoords(1, 0, 0);
    image->setTexCoords(2, 1, 1);
    image->setTexCoords(3, 0, 1);
    return image;
}

std::shared_ptr<platform::Label> ActivityViewParts::label(const TextFormatPtr& format, bool wrap,
                                                          double maxWidth) {
    return SuperLottoParts::label(format, wrap, maxWidth);
}

void ActivityViewParts::notice(const std::string& message) {
    SuperLottoParts::notice(message);
}

std::tm ActivityViewParts::localNow() {
    const platform::Application* app = platform::Application::current();
    // The system clock stands in when no application is running.
    const double epochMs = app ? app->clock().epochMs()
                               : static_cast<double>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                         std::chrono::system_clock::now().time_since_epoch())
                                                         .count());
    // Rounds down to whole seconds, so 1999 ms gives second 1 and -1 ms gives second -1, where a
    // plain cast would give 0.
    const std::time_t seconds = static_cast<std::time_t>(std::floor(epochMs / 1000.0));
    std::tm local{};
    localtime_r(&seconds, &local);
    return local;
}

}  // namespace game
