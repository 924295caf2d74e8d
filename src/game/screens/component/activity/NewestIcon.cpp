#include "game/screens/component/activity/NewestIcon.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "framework/core/DetachOwner.h"
#include "framework/core/model/Model.h"
#include "framework/core/pattern/Singleton.h"
#include "game/model/ModelKeys.h"
#include "game/util/ViewParts.h"

namespace game {

namespace {

// A whole text that reads as a decimal number (white space around it allowed); none otherwise.
std::optional<double> numberIn(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(begin, &end);
    if (end == begin || errno == ERANGE) {
        return std::nullopt;
    }
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') {
        ++end;
    }
    return *end == '\0' ? std::optional<double>(value) : std::nullopt;
}

// The number as a 32-bit integer: truncated toward zero and wrapped modulo 2^32; not-a-number and the
// infinities give 0.
std::int32_t toInt32(double value) {
    if (!std::isfinite(value)) {
        return 0;
    }
    const double wrapped = std::fmod(std::trunc(value), 4294967296.0);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(
        static_cast<std::int64_t>(wrapped < 0 ? wrapped + 4294967296.0 : wrapped)));
}

}  // namespace

NewestIcon::~NewestIcon() {
    framework::detachOwner(this);
}

bool NewestIcon::showsBadgeFor(const framework::Value& actNew) {
    std::optional<double> number;
    if (actNew.isNumber()) {
        number = actNew.asNumber();
    } else if (actNew.isText()) {
        number = numberIn(actNew.asText());
    }
    return number && toInt32(*number) != 0;
}

void NewestIcon::initialize() {
    picture_ = ViewParts::picture("act-icon-newest");
    addChild(picture_);
    setSize(picture_->width(), picture_->height());

    badge_ = std::make_shared<NewLabel>();
    badge_->setTouchable(false);
    badge_->setVisible(false);
    // Half of the badge stands out over the picture's top-right corner.
    const platform::Rectangle badge = badge_->getBounds(badge_.get());
    badge_->setPosition(picture_->width() - badge.width * 0.75, -badge.height / 3);
    addChild(badge_);

    framework::Model::instance().watchProperty(ModelKeys::USER_DATA, "ActNew",
                                               framework::IModel::Watcher(this, &NewestIcon::onActNew));
}

void NewestIcon::onActNew(const framework::Value& value) {
    badge_->setVisible(showsBadgeFor(value));
}

}  // namespace game
