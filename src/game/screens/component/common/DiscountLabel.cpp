/*
 * Shows a discount as a badge and looks the number up in the user record. An automatic badge
 * watches the record's discount table; a change leads through onItemDiscount() and
 * getItemDiscount() to setDiscount(), which stores the number and requests a redraw. draw() then
 * derives visibility, text, picture and positions from that stored number alone. A badge that is
 * not automatic changes only through setDiscount().
 */
#include "game/screens/component/common/DiscountLabel.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "framework/core/DetachOwner.h"
#include "framework/core/model/Model.h"
#include "framework/core/pattern/Singleton.h"
#include "framework/util/Layout.h"
#include "game/model/ChipsProductVO.h"
#include "game/model/ModelKeys.h"
#include "game/model/OrvelaProductVO.h"
#include "game/util/MainAtlas.h"
#include "game/util/TextFormatManager.h"

namespace game {
namespace {

std::shared_ptr<platform::Image> picture(const std::string& name) {
    auto image = std::make_shared<platform::Image>(MainAtlas::texture(name), name);
    image->setTouchable(false);
    return image;
}

// A discount as a whole percent: a number or a text that reads as one as a whole, its fraction cut;
// anything else 0.
int wholePercent(const framework::Value& value) {
    // Stays NaN for a value that is not a number, flag or text, and the finite check below turns
    // that into 0.
    double number = NAN;
    if (value.isNumber()) {
        number = value.asNumber();
    } else if (value.isFlag()) {
        number = value.asFlag() ? 1 : 0;
    } else if (value.isText()) {
        const std::string& text = value.asText();
        const std::size_t first = text.find_first_not_of(" \t\r\n");
        if (first == std::string::npos) {
            return 0;  // an empty text reads as 0
        }
        const char* begin = text.c_str() + first;
        char* end = nullptr;
        // strtod reports a range error only through errno and does not clear it on success, so an
        // old error would otherwise be taken for a new one.
        errno = 0;
        number = std::strtod(begin, &end);
        while (end && (*end == ' ' || *end == '\t' || *end == '\r' || *end == '\n')) {
            ++end;
        }
        // The whole text has to be used up: " 15 " gives 15, while "15%" and "abc" give 0.
        if (end == begin || (end && *end != '\0') || errno == ERANGE) {
            return 0;
        }
    }
    // Also catches "inf" and "nan", which strtod accepts. The limit keeps the cast below within
    // int, as converting a larger double would be undefined. The fraction is cut towards zero:
    // 12.9 gives 12 and -12.9 gives -12.
    if (!std::isfinite(number) || std::fabs(number) > 1e9) {
        return 0;
    }
    return static_cast<int>(std::trunc(number));
}

}  // namespace

DiscountLabel::DiscountLabel(int type, bool autoChange) : type_(type), autoChange_(autoChange) {
    setTouchable(false);
    setVisible(false);
    const bool big = type_ == TYPE_BIG;
    background_ = picture(big ? "discount-label-big-bg" : "discount-label-small-bg");
    addChild(background_);
    if (big) {
        // Both pictures centred under the number; the draw shows the one that fits the discount.
        auto underNumber = [this](const std::string& name) {
            auto image = picture(name);
            image->setPosition(std::trunc((background_->imageWidth() - image->imageWidth()) / 2),
                               framework::layoutScale(PICTURE_Y));
            image->setVisible(false);
            addChild(image);
            return image;
        };
        // These two exist only on the big badge and are null on the small one, so draw() touches
        // them only for TYPE_BIG.
        chips_ = underNumber("discount-label-chips");
        off_ = underNumber("discount-label-off");
    }
    label_ = std::make_shared<platform::Label>();
    label_->setTouchable(false);
    TextFormatManager& formats = TextFormatManager::instance();
    formats.tryUseTextField(*label_, big ? formats.discountBigTextFormat : formats.discountSmallTextFormat);
    addChild(label_);
    setSize(background_->imageWidth(), background_->imageHeight());

    if (autoChange_) {
        framework::Model::instance().watchProperty(
            ModelKeys::USER_DATA, "itemDiscount",
            framework::IModel::Watcher(this, &DiscountLabel::onItemDiscount));
    }
}

DiscountLabel::~DiscountLabel() {
    // Only an automatic badge registered a watcher, and the watcher points at this object, so it
    // has to be detached before the badge is gone. This is skipped when no Model instance exists.
    if (autoChange_ && framework::Singleton::hasInstance<framework::Model>()) {
        framework::detachOwner(this);
    }
}

void DiscountLabel::setDiscount(int discount) {
    if (discount == _discount) {
        return;
    }
    _discount = discount;
    invalidate(INVALIDATION_FLAG_DATA);
}

std::string DiscountLabel::discountText(int discount) {
    if (discount > 0) {
        return "+" + std::to_string(discount) + "%";
    }
    if (discount < 0) {
        // Widened before negating, because the lowest int has no positive counterpart in int.
        return std::to_string(-static_cast<long long>(discount)) + "%";
    }
    return {};
}

// The most specific entry wins: a product with id "7" is looked up as "item7", then by its product
// type. An entry that is present but unreadable gives 0 without trying the next one, and a product
// never falls back to the general "discount".
int DiscountLabel::getItemDiscount(const ProductVO* product) {
    if (!framework::Singleton::hasInstance<framework::Model>()) {
        return 0;
    }
    const framework::Value user = framework::Model::instance().getData(ModelKeys::USER_DATA);
    const framework::Value& table = user["itemDiscount"];
    if (!table.isRecord()) {
        return 0;
    }
    if (!product) {
        return wholePercent(table["discount"]);
    }
    if (const std::string key = "item" + product->id; table.has(key)) {
        return wholePercent(table[key]);
    }
    if (dynamic_cast<const ChipsProductVO*>(product) && table.has("chipDiscount")) {
        return wholePercent(table["chipDiscount"]);
    }
    if (dynamic_cast<const OrvelaProductVO*>(product) && table.has("orvelaDiscount")) {
        return wholePercent(table["orvelaDiscount"]);
    }
    return 0;
}

platform::DisplayObject* DiscountLabel::hitTest(platform::Point, bool) {
    return nullptr;
}

void DiscountLabel::onItemDiscount(const framework::Value&) {
    // The delivered value is ignored; the general discount is read again from the model.
    setDiscount(getItemDiscount());
}

void DiscountLabel::draw() {
    setVisible(_discount != 0);
    label_->setText(discountText(_discount));
    label_->validate();
    const double labelWidth = label_->width();
    const double labelHeight = label_->height();
    if (type_ == TYPE_BIG) {
        const double pictureY = framework::layoutScale(PICTURE_Y);
        // The number sits on top of the picture, overlapping it by 2 units: at scale 1 a label 30
        // high gets y = 38 - 30 + 2 = 10 and ends at 40.
        label_->setPosition(std::trunc((actualWidth() - labelWidth) / 2),
                            pictureY - labelHeight + framework::layoutScale(2));
        chips_->setVisible(_discount > 0);
        off_->setVisible(_discount < 0);
    } else {
        label_->setPosition(std::trunc((actualWidth() - labelWidth) / 2),
                            std::trunc((actualHeight() - labelHeight) / 2));
    }
}

}  // namespace game
