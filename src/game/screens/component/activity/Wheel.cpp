/*
 * Builds the wheel face by walking the twelve sectors once, placing a wedge, a prize picture and a
 * name label along each sector's middle angle. Wedges and pictures go into one layer that is
 * flattened at the end, while the labels are children of the face itself. Their pivots wait for
 * draw(), because a label's size is known only after validation.
 */
#include "game/screens/component/activity/Wheel.h"

#include <cmath>
#include <numbers>
#include <string>

#include "framework/core/localization/Localization.h"
#include "framework/util/Layout.h"
#include "framework/util/Logger.h"
#include "game/util/MainAtlas.h"
#include "game/util/TextFormatManager.h"

namespace game {

namespace {

double radians(double degrees) {
    return degrees * std::numbers::pi / 180;
}

std::shared_ptr<platform::Image> picture(const std::string& name) {
    auto image = std::make_shared<platform::Image>(MainAtlas::texture(name), name);
    image->setTouchable(false);
    return image;
}

// Entry `rewardId` − 1 of the prize names; empty (logged) when the language file has no such entry.
std::string rewardName(const std::optional<std::vector<std::string>>& names, int rewardId) {
    // An id of 0 becomes -1, which turns into a huge unsigned index, so the one upper bound check
    // also catches ids below 1.
    const auto index = static_cast<std::size_t>(rewardId - 1);
    if (!names || index >= names->size()) {
        framework::Logger::getLogger<Wheel>()->error("no name for wheel prize", rewardId);
        return {};
    }
    return (*names)[index];
}

}  // namespace

// Searches the order table: prize 4 stands third and gives sector 2.
int Wheel::sectorOf(int rewardId) {
    for (int i = 0; i < SECTORS; ++i) {
        if (rewardOrderMapping[static_cast<std::size_t>(i)] == rewardId) {
            return i;
        }
    }
    return -1;
}

Wheel::Wheel() {
    setName("Wheel");
    setTouchable(false);
    pictures_ = std::make_shared<platform::Sprite>();
    pictures_->setTouchable(false);
    addChild(pictures_);
    const auto names = framework::Localization::getStringArray(NAMES_KEY);
    TextFormatManager& formats = TextFormatManager::instance();
    for (int i = 0; i < SECTORS; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        const double middle = radians(sectorMiddle(i));
        const int rewardId = rewardOrderMapping[slot];

        auto wedge = picture(i % 2 == 0 ? LIGHT_WEDGE : DARK_WEDGE);
        // The pivot is the middle of the bottom edge. As the wedge stays at position 0, 0, that
        // point sits on the disc's centre and the rotation swings the wedge around it; sector 0
        // turns by 15 degrees.
        wedge->setPivotX(wedge->width() / 2);
        wedge->setPivotY(wedge->height());
        wedge->setRotation(middle);
        pictures_->addChild(wedge);

        auto reward = picture(PICTURE_PREFIX + std::to_string(rewardId));
        reward->setPivotX(reward->width() / 2);
        reward->setPivotY(reward->height() / 2);
        const double pictureRadius = framework::layoutScale(PICTURE_RADIUS);
        // Angles start at straight up and y grows downwards, hence sine for x and minus cosine for
        // y. Sector 3 has its middle at 105 degrees: with a radius of 172 that is about x = 166, y
        // = 45, right of the centre and slightly below it.
        reward->setPosition(pictureRadius * std::sin(middle), -pictureRadius * std::cos(middle));
        reward->setRotation(middle);
        pictures_->addChild(reward);
        rewardVec[slot] = reward;

        auto label = std::make_shared<platform::Label>();
        formats.tryUseTextField(*label, formats.activityWheelRewardTitleFmt);
        label->setWordWrap(true);
        label->setMaxWidth(framework::layoutScale(NAME_WIDTH));
        label->setTouchable(false);
        label->setText(rewardName(names, rewardId));
        const double nameRadius = framework::layoutScale(NAME_RADIUS);
        label->setPosition(nameRadius * std::sin(middle), -nameRadius * std::cos(middle));
        label->setRotation(middle);
        // Kept out of the flattened layer, since draw() still changes the label's pivot
        // afterwards.
        addChild(label);
        rewardTextVec[slot] = label;
    }
    // Done after the loop, when the layer holds all its wedges and pictures.
    pictures_->flatten();
}

void Wheel::draw() {
    for (const auto& label : rewardTextVec) {
        // Validation must come before the pivots are set, or they would be taken from a size that
        // does not yet fit the wrapped text.
        label->validate();
        // The label's own size: width() and height() are its turned bounds in the face's space.
        label->setPivotX(label->actualWidth() / 2);
        label->setPivotY(label->actualHeight() / 2);
    }
}

}  // namespace game
