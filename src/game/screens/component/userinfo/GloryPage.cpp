/*
 * Builds the achievements tab once in initialize and keeps it current from three watched model
 * entries. The nick and count handlers write straight into labels and then ask for a new layout,
 * because changed text changes the measured sizes; the list handler hands its value on to the
 * profile list. All positions are worked out in draw, from the panel's width, height and header
 * height.
 */
#include "game/screens/component/userinfo/GloryPage.h"
#include "framework/core/DetachOwner.h"
#include "game/screens/component/userinfo/ProfileParts.h"

#include "framework/core/localization/Localization.h"
#include "framework/core/model/Model.h"
#include "framework/util/Layout.h"
#include "game/model/ModelKeys.h"
#include "game/screens/component/userinfo/GloryRowRenderer.h"
#include "game/screens/component/userinfo/ProfileList.h"
#include "game/util/MainAtlas.h"
#include "game/util/TextFormatManager.h"
#include "game/util/TextFormats.h"
#include "game/util/UserDataUtil.h"

namespace game {
namespace {

using framework::Value;

}  // namespace

GloryPage::GloryPage() : Panel(static_cast<int>(framework::layoutScale(HEADER_HEIGHT)), false) {}

// The model watchers are bound to this raw pointer, so the page is detached as their owner before
// its members are destroyed.
GloryPage::~GloryPage() {
    framework::detachOwner(this);
}

void GloryPage::initialize() {
    Panel::initialize();
    auto& formats = TextFormatManager::instance();
    nick_ = ProfileParts::label(formats.subMenuNickFmt);
    owned_ = ProfileParts::label(formats.gloryDescFmt, ProfileParts::text("LOGIN.CURRENT_ACHI") + "0/0");
    const double s = framework::layoutScale(1);
    band_ = std::make_shared<platform::Scale9Image>(MainAtlas::texture("glory_title_background"),
                                                    platform::Rectangle{16 * s, 16 * s, 88 * s, 48 * s});
    backgroundLayer->addChild(band_);
    for (auto& split : splits_) {
        split =
            std::make_shared<platform::Image>(MainAtlas::texture("glory_title_split"), "glory_title_split");
        // A quarter turn swaps the axes: the picture's width now runs down the header and its
        // height across it. The sizes and positions set in draw depend on this.
        split->setRotation(3.14159265358979 / 2);
        backgroundLayer->addChild(split);
    }
    const char* iconNames[] = {"icon_glory_gold", "icon_glory_silver", "icon_glory_copper"};
    const char* medalNames[] = {"LOGIN.GOLD", "LOGIN.SILVER", "LOGIN.COPPER"};
    for (std::size_t i = 0; i < icons_.size(); ++i) {
        icons_[i] = std::make_shared<platform::Image>(MainAtlas::texture(iconNames[i]), iconNames[i]);
        icons_[i]->setScale(0.75);
        backgroundLayer->addChild(icons_[i]);
        names_[i] = ProfileParts::label(formats.gloryTypeFmt, ProfileParts::text(medalNames[i]));
        counts_[i] = ProfileParts::label(formats.gloryTitleFmt, "0");
        addChild(names_[i]);
        addChild(counts_[i]);
    }
    addChild(nick_);
    addChild(owned_);
    list_ = std::make_shared<ProfileList>([] { return std::make_shared<GloryRowRenderer>(); });
    list_->setName("gloryList");
    addChild(list_);
    // Watching starts after the labels and the list exist, because the handlers use them without a
    // null check.
    auto& model = framework::Model::instance();
    model.watchProperty(ModelKeys::USER_DATA, "nick", framework::IModel::Watcher(this, &GloryPage::onNick));
    model.watchData(ModelKeys::USER_GLORY_INFO, framework::IModel::Watcher(this, &GloryPage::onCounts));
    model.watchData(ModelKeys::USER_GLORY_LIST, framework::IModel::Watcher(this, &GloryPage::onList));
    built_ = true;
}

void GloryPage::onNick(const Value& v) {
    nick_->setText(UserDataUtil::text(v));
    invalidate(INVALIDATION_FLAG_LAYOUT);
}

// Missing fields read as 0 and a negative medal count shows as "0". The owned line needs a
// positive allCount: getCount 7 with allCount 40 gives "7/40", but allCount 0 gives "0/0" whatever
// getCount holds.
void GloryPage::onCounts(const Value& v) {
    const char* fields[] = {"goldCount", "silverCount", "copperCount"};
    for (std::size_t i = 0; i < counts_.size(); ++i) {
        const long long n = v[fields[i]].asInteger(0);
        counts_[i]->setText(n > 0 ? std::to_string(n) : "0");
    }
    const long long all = v["allCount"].asInteger(0);
    owned_->setText(
        ProfileParts::text("LOGIN.CURRENT_ACHI") +
        (all > 0 ? std::to_string(v["getCount"].asInteger(0)) + "/" + std::to_string(all) : "0/0"));
    invalidate(INVALIDATION_FLAG_LAYOUT);
}

void GloryPage::onList(const Value& v) {
    // An empty list of groups is a reply the page cannot show: the failure hint.
    list_->showState(v, ProfileParts::text("COMMON.PHP_REQUEST_ERROR_MSG"));
}

void GloryPage::draw() {
    Panel::draw();
    // Everything below dereferences parts made in initialize, so until that has finished only the
    // panel's own drawing runs.
    if (!built_) {
        return;
    }
    const double s = framework::layoutScale(1);
    const double w = width();
    const double header = headerHeight();
    // Labels are validated first so that the heights read next belong to the current text.
    nick_->validate();
    owned_->validate();
    const double textH = nick_->height() + owned_->height();
    nick_->setPosition(24 * s, (header - textH) / 2);
    owned_->setPosition(24 * s, nick_->y() + nick_->height());
    // The band takes 55% of the width up to a cap. At layout scale 1, a page 700 wide gets 385,
    // while one 900 wide gets 420 rather than 495, starting at x = 464 with three parts of 140.
    const double bandW = std::min(w * 0.55, 420 * s);
    const double bandX = w - 16 * s - bandW;
    band_->setSize(bandW, header - 12 * s);
    band_->setPosition(bandX, 6 * s);
    const double part = bandW / 3;
    for (std::size_t i = 0; i < splits_.size(); ++i) {
        // After the quarter turn, setWidth sets the visible length down the band, and the picture
        // extends leftwards from its x. Adding half its height therefore centres it on the border
        // between two parts.
        splits_[i]->setWidth(header - 24 * s);
        splits_[i]->setPosition(bandX + part * static_cast<double>(i + 1) + splits_[i]->height() / 2, 12 * s);
    }
    for (std::size_t i = 0; i < icons_.size(); ++i) {
        const double x = bandX + part * static_cast<double>(i);
        icons_[i]->setPosition(x + 10 * s, (header - icons_[i]->height()) / 2);
        names_[i]->validate();
        counts_[i]->validate();
        const double textX = icons_[i]->x() + icons_[i]->width() + 8 * s;
        const double h = names_[i]->height() + counts_[i]->height();
        names_[i]->setPosition(textX, (header - h) / 2);
        counts_[i]->setPosition(textX, names_[i]->y() + names_[i]->height());
    }
    list_->setPosition(8 * s, header + 4 * s);
    // The list starts 4 units below the header, so taking off 8 leaves the same gap of 4 at the
    // bottom.
    list_->setSize(w - 16 * s, height() - header - 8 * s);
}

}  // namespace game
