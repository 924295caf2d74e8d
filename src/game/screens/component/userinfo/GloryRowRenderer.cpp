/*
 * Shows one achievement record per row and sends the claim for its reward. Setting data leads to
 * redraw, which rebuilds the row's state from the record and from the shared list of ids in
 * flight; draw then only measures and places the parts. A claim puts its id in that list, and when
 * it ends the id is removed and the live rows showing it are redrawn. Rows are reused for other
 * records, so the outcome of a claim is kept in the record and the shared list, not in the row.
 */
#include "game/screens/component/userinfo/GloryRowRenderer.h"
#include "game/screens/component/userinfo/ProfileParts.h"

#include <algorithm>

#include "framework/core/FrameworkContext.h"
#include "framework/core/FrameworkGlobal.h"
#include "framework/core/localization/Localization.h"
#include "framework/core/service/IHttpService.h"
#include "framework/core/service/ServiceLocator.h"
#include "framework/util/Layout.h"
#include "game/events/UIEventNames.h"
#include "game/screens/component/common/DynamicHitAreaButton.h"
#include "game/screens/component/common/Juhua.h"
#include "game/screens/component/common/PoolManager.h"
#include "game/util/DecimalText.h"
#include "game/util/MainAtlas.h"
#include "game/util/TextFormatManager.h"
#include "game/util/TextFormats.h"
#include "platform/ui/Scale3Image.h"

namespace game {
namespace {

using framework::Value;

}  // namespace

std::vector<std::string>& GloryRowRenderer::drawingGloryIds() {
    static std::vector<std::string> ids;
    return ids;
}

// Holds raw pointers without owning them: the constructor adds the row and the destructor must
// take it out, or redrawRowsOf would follow a dangling pointer.
std::vector<GloryRowRenderer*>& GloryRowRenderer::live() {
    static std::vector<GloryRowRenderer*> rows;
    return rows;
}

GloryRowRenderer::GloryRowRenderer() {
    auto& formats = TextFormatManager::instance();
    title_ = ProfileParts::label(formats.gloryTitleFmt);
    goal_ = ProfileParts::label(formats.gloryDescFmt);
    reward_ = ProfileParts::label(formats.gloryRewardFmt);
    medal_ = ProfileParts::label(formats.gloryTypeFmt);
    state_ = ProfileParts::label(formats.gloryButtonDisabledNoProgressFmt);
    const double s = framework::layoutScale(1);
    auto skin = [s](const char* name) {
        return std::make_shared<platform::Scale3Image>(MainAtlas::texture(name), 24 * s, 4 * s);
    };
    button_ =
        std::make_shared<DynamicHitAreaButton>(skin("button_skin_green_up"), skin("button_skin_green_down"),
                                               ProfileParts::text("LOGIN.DRAW_REWARD"));
    if (formats.gloryButtonDefaultFmt) {
        button_->setDefaultLabelFormat(toPlatformFormat(*formats.gloryButtonDefaultFmt));
    }
    button_->setPadding(0, 16 * s, 0, 16 * s);
    button_->addEventListener(
        platform::Event::TRIGGERED, [this](platform::Event&) { onGloryButtonTriggered(); }, this);
    for (const auto& part :
         std::initializer_list<platform::DisplayObjectPtr>{title_, goal_, reward_, medal_, state_, button_}) {
        addChild(part);
    }
    setHeight(ROW_HEIGHT * s);
    live().push_back(this);
}

// The row leaves the live list first, then gives its borrowed lock and progress bar back to their
// pools.
GloryRowRenderer::~GloryRowRenderer() {
    auto& rows = live();
    rows.erase(std::remove(rows.begin(), rows.end(), this), rows.end());
    dropPooled();
}

void GloryRowRenderer::setData(std::any data) {
    // The cast yields null when the data holds another type, and the row then goes blank. It
    // points into data, so the record is copied out before data is moved to the base class.
    const auto* vo = std::any_cast<std::shared_ptr<GloryVO>>(&data);
    vo_ = vo ? *vo : nullptr;
    SelectableRow::setData(std::move(data));
    redraw();
}

// Each borrowed part leaves this row's children before it goes back to its pool, so that it is not
// still attached here when another row takes it. The emptied members matter too: draw and the show
// queries test them to tell what the row has.
void GloryRowRenderer::dropPooled() {
    if (lock_) {
        lock_->removeFromParent();
        PoolManager::gloryLockIconPool().recycle(std::move(lock_));
        lock_.reset();
    }
    if (progress_) {
        progress_->removeFromParent();
        PoolManager::progressPool().recycle(std::move(progress_));
        progress_.reset();
    }
}

void GloryRowRenderer::redraw() {
    // A reused row may go from locked to unlocked or the other way, so the lock, bar and medal of
    // the last record go before the new ones are chosen.
    dropPooled();
    if (medalImage_) {
        medalImage_->removeFromParent(true);
        medalImage_.reset();
    }
    if (!vo_) {
        for (const auto& part : {title_, goal_, reward_, medal_, state_}) {
            part->setText("");
        }
        button_->setVisible(false);
        showSpinner(false);
        return;
    }
    auto& formats = TextFormatManager::instance();
    title_->setText(vo_->title);
    goal_->setText(vo_->description);
    reward_->setText(vo_->reward.value_or(""));
    reward_->setVisible(vo_->reward.has_value());
    // Any type other than copper or silver is labelled gold.
    medal_->setText(ProfileParts::text(vo_->type == GloryVO::GLORY_TYPE_COPPER   ? "LOGIN.COPPER"
                                       : vo_->type == GloryVO::GLORY_TYPE_SILVER ? "LOGIN.SILVER"
                                                                                 : "LOGIN.GOLD"));
    if (vo_->isLocked) {
        lock_ = PoolManager::gloryLockIconPool().retrive();
        if (lock_) {
            lock_->setTouchable(false);
            addChild(lock_);
        }
    } else if (auto texture = MainAtlas::texture("glory_" + vo_->id)) {
        // With no texture for the id the row has no picture, and draw counts the icon's height as
        // 0.
        medalImage_ = std::make_shared<platform::Image>(texture, "glory_" + vo_->id);
        medalImage_->setName("glory_" + vo_->id);
        medalImage_->setTouchable(false);
        addChild(medalImage_);
    }
    // The button and the state label share one place, and exactly one of them is visible. The
    // branches below set a text for each state that is not claimable; in the claimable state the
    // hidden label keeps its old text.
    const bool claimable = !vo_->isLocked && vo_->reward && !vo_->hasClaimed;
    button_->setVisible(claimable);
    state_->setVisible(!claimable);
    TextFormatPtr stateFormat = formats.gloryButtonDisabledNoProgressFmt;
    if (vo_->isLocked && vo_->hasProgress) {
        state_->setText(ProfileParts::text("LOGIN.GLORY_IN_PROGRESS"));
        stateFormat = formats.gloryButtonDisabledHasProgressFmt;
        progress_ = PoolManager::progressPool().retrive();
        if (progress_) {
            // A pooled bar may carry values from its last use, so its range is set again along
            // with its value. Progress is a fraction: 0.4 fills 40% of the bar.
            progress_->setMinimum(0);
            progress_->setMaximum(1);
            progress_->setValue(vo_->progress);
            progress_->setTouchable(false);
            addChild(progress_);
        }
    } else if (vo_->isLocked) {
        state_->setText(ProfileParts::text("LOGIN.GLORY_NOT_COMPLETE"));
    } else if (vo_->hasClaimed) {
        state_->setText(ProfileParts::text("LOGIN.DRAWED_REWARD"));
        stateFormat = formats.gloryButtonDisabledHasClaimedFmt;
    } else if (!vo_->reward) {
        state_->setText(ProfileParts::text("ACTIVITY.ACTIVITY_BTN_MISSION_COMPLETE"));
        stateFormat = formats.gloryButtonDisabledHasClaimedFmt;
    }
    if (stateFormat) {
        state_->setTextFormat(toPlatformFormat(*stateFormat));
    }
    // The spinner follows the id, not the row: a row reused for another achievement loses it, and
    // a row that newly shows an id in flight gains it.
    const auto& ids = drawingGloryIds();
    showSpinner(std::find(ids.begin(), ids.end(), vo_->id) != ids.end());
    invalidate(INVALIDATION_FLAG_LAYOUT);
}

std::string GloryRowRenderer::buttonLabel() const {
    return button_->visible() ? button_->label() : state_->text();
}

bool GloryRowRenderer::buttonEnabled() const {
    return button_->visible() && button_->isEnabled();
}

bool GloryRowRenderer::showsSpinner() const {
    return spinner_ != nullptr && spinner_->parent() == this;
}

double GloryRowRenderer::progressValue() const {
    return progress_ ? progress_->value() : 0;
}

void GloryRowRenderer::showSpinner(bool show) {
    if (!show) {
        if (spinner_) {
            spinner_->removeFromParent();
        }
        return;
    }
    // The spinner is made on first need and kept when hidden, so being non-null does not mean it
    // shows; showsSpinner also checks its parent.
    if (!spinner_) {
        spinner_ = std::make_shared<Juhua>(MainAtlas::texture("loading-skin"));
        spinner_->setTouchable(false);
    }
    addChild(spinner_);
    invalidate(INVALIDATION_FLAG_LAYOUT);
}

void GloryRowRenderer::onGloryButtonTriggered() {
    if (!vo_) {
        return;
    }
    // The spinner comes before the duplicate check, so a press for an id already in flight still
    // shows it but sends no second request.
    showSpinner(true);
    auto& ids = drawingGloryIds();
    const std::string id = vo_->id;
    if (std::find(ids.begin(), ids.end(), id) != ids.end()) {
        return;
    }
    ids.push_back(id);
    framework::IHttpService* http = framework::ServiceLocator::httpService();
    if (!http) {
        // Without a service no reply will come to clear the id, so it is removed here; left in, it
        // would block later claims of this achievement.
        ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
        showSpinner(false);
        return;
    }
    // The record is the one the published groups share, so a successful claim outlives this row's reuse.
    std::shared_ptr<GloryVO> claimed = vo_;
    // The handler captures the id and the record by value and not the row, so it can run after the
    // row has been destroyed or given other data. An absent or empty reply counts as a network
    // failure.
    auto ended = [id, claimed](const std::optional<std::string>& reply) {
        auto& inFlight = drawingGloryIds();
        inFlight.erase(std::remove(inFlight.begin(), inFlight.end(), id), inFlight.end());
        if (!reply || reply->empty()) {
            ProfileParts::notice("COMMON.BAD_NETWORK");
        } else if (DecimalText::wholePart(DecimalText::read(*reply)) >= 0) {
            // A whole part of zero or more means success, so "0" marks the record as claimed and
            // "-1" does not.
            claimed->hasClaimed = true;
            ProfileParts::notice("LOGIN.GLORY_REWARD_CLAIM_SUCCESS");
        } else {
            ProfileParts::notice("LOGIN.GLORY_REWARD_CLAIM_FAIL");
        }
        // Redrawing comes last because redraw reads both the ids in flight and hasClaimed; done
        // earlier, it would bring back the spinner and the button.
        redrawRowsOf(id);
    };
    http->POST(
        Value::record({{"mod", "user"}, {"act", "getUserAchiReward"}, {"cjid", id}}),
        [ended](const std::string& reply) { ended(reply); }, [ended](const Value&) { ended(std::nullopt); },
        [ended] { ended(std::nullopt); });
}

void GloryRowRenderer::redrawRowsOf(const std::string& id) {
    // Every row on view that shows the id, so that no recycled row keeps a spinner.
    for (GloryRowRenderer* row : live()) {
        if (row->vo_ && row->vo_->id == id) {
            row->redraw();
        }
    }
}

void GloryRowRenderer::draw() {
    SelectableRow::draw();
    const double s = framework::layoutScale(1);
    const double w = width();
    const double h = height();
    // Left: the medal or the lock with the medal's name under it.
    platform::DisplayObject* icon =
        lock_ ? static_cast<platform::DisplayObject*>(lock_.get()) : medalImage_.get();
    // Validated before measuring, as its text may have changed. Icon and name are centred in a
    // column 80 wide starting at 24: at scale 1, an icon 60 wide lands at x = 34.
    medal_->validate();
    const double iconH = icon ? icon->height() : 0;
    const double blockH = iconH + 4 * s + medal_->height();
    const double top = (h - blockH) / 2;
    if (icon) {
        icon->setPosition(24 * s + (80 * s - icon->width()) / 2, top);
    }
    medal_->setPosition(24 * s + (80 * s - medal_->width()) / 2, top + iconH + 4 * s);
    // Middle: title, goal and reward, centred between the icon column and the button column.
    const double middleLeft = 120 * s;
    const double middleRight = w - 180 * s;
    const double middle = (middleLeft + middleRight) / 2;
    std::vector<platform::Label*> lines = {title_.get(), goal_.get()};
    if (reward_->visible()) {
        // A hidden reward is left out of the total, so title and goal alone are centred
        // vertically.
        lines.push_back(reward_.get());
    }
    double total = 0;
    for (auto* line : lines) {
        line->validate();
        total += line->height();
    }
    double y = (h - total) / 2;
    for (auto* line : lines) {
        line->setPosition(middle - line->width() / 2, y);
        y += line->height();
    }
    // Right: the button or the state text, the progress bar under it.
    const double right = w - 24 * s;
    button_->validate();
    state_->validate();
    platform::DisplayObject& face =
        button_->visible() ? static_cast<platform::DisplayObject&>(*button_) : *state_;
    const double barH = progress_ ? 12 * s : 0;
    // The face and the bar are centred as one block. At scale 1, in a row 100 high, a face 30 high
    // with a bar starts at (100 - 30 - 18) / 2 = 26 and the bar at 62; without a bar the face
    // starts at 35.
    const double faceTop = (h - face.height() - (progress_ ? barH + 6 * s : 0)) / 2;
    face.setPosition(right - 140 * s + (140 * s - face.width()) / 2, faceTop);
    if (progress_) {
        progress_->setSize(PROGRESS_WIDTH * s, barH);
        progress_->setPosition(right - 140 * s + (140 * s - PROGRESS_WIDTH * s) / 2,
                               faceTop + face.height() + 6 * s);
    }
    if (spinner_ && spinner_->parent() == this) {
        spinner_->setPosition(w / 2, h / 2);
    }
}

}  // namespace game
