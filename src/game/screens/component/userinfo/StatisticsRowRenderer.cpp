/*
 * Fills a selectable row with three texts and places them at the left, centre and right. setData()
 * only sets texts and asks for a new layout; positions wait for draw(), when the labels can be
 * measured.
 */
#include "game/screens/component/userinfo/StatisticsRowRenderer.h"
#include "game/screens/component/userinfo/ProfileParts.h"

#include "framework/core/localization/Localization.h"
#include "framework/util/Layout.h"
#include "game/util/TextFormatManager.h"
#include "game/util/TextFormats.h"

namespace game {
StatisticsRowRenderer::StatisticsRowRenderer() {
    auto& formats = TextFormatManager::instance();
    title_ = ProfileParts::label(formats.statContentLeftFmt);
    times_ = ProfileParts::label(formats.statContentCenterFmt);
    progress_ = ProfileParts::label(formats.statContentRightFmt);
    addChild(title_);
    addChild(times_);
    addChild(progress_);
    setHeight(framework::layoutScale(ROW_HEIGHT));
}

void StatisticsRowRenderer::setData(std::any data) {
    // The pointer form of any_cast gives null for another type instead of throwing. That case, an
    // empty any and a null row all lead to the same defaults: no title, "0" and "0.0%".
    const auto* vo = std::any_cast<std::shared_ptr<StatisticsVO>>(&data);
    const StatisticsVO* row = vo && *vo ? vo->get() : nullptr;
    title_->setText(row ? row->title : "");
    const std::string times = row && !row->times.empty() ? row->times : "0";
    times_->setText(times + framework::Localization::getText("COMMON.NUMBER").value_or(""));
    progress_->setText((row && !row->progress.empty() ? row->progress : "0.0") + "%");
    // Comes last because vo points into data, which is moved away here.
    SelectableRow::setData(std::move(data));
    invalidate(INVALIDATION_FLAG_LAYOUT);
}

void StatisticsRowRenderer::draw() {
    // Settles the row's width, which the positions below depend on.
    SelectableRow::draw();
    const double m = framework::layoutScale(SIDE_MARGIN);
    const double w = width();
    const double h = height();
    for (const auto& l : {title_, times_, progress_}) {
        l->validate();
        l->setY((h - l->height()) / 2);
    }
    title_->setX(m);
    times_->setX((w - times_->width()) / 2);
    progress_->setX(w - m - progress_->width());
}

}  // namespace game
