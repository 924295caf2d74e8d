/*
 * Builds a tab bar over a list and links both to the rest of the program by messages. A change of
 * tab sends the tab's index out on the framework's bus; the rows come back through the model,
 * whose watcher hands each value to the list unchanged. The page itself keeps no statistics, and
 * nothing here ties an arriving value to the tab that asked for it.
 */
#include "game/screens/component/userinfo/StatisticsPage.h"

#include "framework/core/DetachOwner.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/FrameworkGlobal.h"
#include "framework/core/localization/Localization.h"
#include "framework/core/model/Model.h"
#include "framework/core/task/TaskExecutor.h"
#include "framework/util/Layout.h"
#include "game/events/CommandEventNames.h"
#include "game/model/ModelKeys.h"
#include "game/screens/component/userinfo/ProfileList.h"
#include "game/screens/component/userinfo/StatisticsRowRenderer.h"
#include "game/util/MainAtlas.h"
#include "game/util/SoundManager.h"
#include "game/util/TextFormatManager.h"
#include "game/util/TextFormats.h"
#include "platform/ui/ListCollection.h"
#include "platform/ui/Scale9Image.h"
#include "platform/ui/ToggleButton.h"

namespace game {
namespace {

// The order is part of the message: the index of the chosen tab is what goes out on the bus, 0 for
// the first label and 6 for the last.
constexpr const char* kScopeLabels[] = {"LOGIN.ONE_DAY",   "LOGIN.TWO_DAY",     "LOGIN.ONE_WEEK",
                                        "LOGIN.ONE_MONTH", "LOGIN.THREE_MONTH", "LOGIN.HALF_YEAR",
                                        "LOGIN.ONE_YEAR"};

platform::TabBar::TabFactory tabFactory(const char* part) {
    // The closure keeps the bare pointer, so part must outlive the bar; the callers pass string
    // literals.
    return [part] {
        auto tab = std::make_shared<platform::ToggleButton>();
        const double s = framework::layoutScale(1);
        auto skin = [s](const std::string& name) {
            // The inner 8 by 8 rectangle stretches and the 12-unit borders keep their size, so one
            // texture fits tabs of different widths.
            return std::make_shared<platform::Scale9Image>(MainAtlas::texture(name),
                                                           platform::Rectangle{12 * s, 12 * s, 8 * s, 8 * s});
        };
        // "first", for example, gives "stat_tab_bar_first_up" and "stat_tab_bar_first_down".
        const std::string base = std::string("stat_tab_bar_") + part;
        tab->setDefaultSkin(skin(base + "_up"));
        tab->setDefaultSelectedSkin(skin(base + "_down"));
        auto& formats = TextFormatManager::instance();
        if (formats.statTabUpFormat) {
            tab->setLabelFormat(std::nullopt, false, toPlatformFormat(*formats.statTabUpFormat));
        }
        if (formats.statTabDownFormat) {
            tab->setLabelFormat(std::nullopt, true, toPlatformFormat(*formats.statTabDownFormat));
        }
        tab->setLabelStyle("wordWrap", true);
        tab->addEventListener(
            platform::Event::TRIGGERED, [](platform::Event&) { SoundManager::playButtonClickSound(); },
            tab.get());
        return tab;
    };
}

}  // namespace

StatisticsPage::StatisticsPage() : Panel(static_cast<int>(framework::layoutScale(HEADER_HEIGHT)), false) {}

StatisticsPage::~StatisticsPage() {
    // The delayed call and the watcher were both registered with this page as their owner and run
    // code on it, so they are detached before its members go.
    framework::detachOwner(this);
}

void StatisticsPage::initialize() {
    Panel::initialize();
    bar_ = std::make_shared<platform::TabBar>();
    bar_->setName("scopeBar");
    bar_->setFirstTabFactory(tabFactory("first"));
    bar_->setTabFactory(tabFactory("middle"));
    bar_->setLastTabFactory(tabFactory("last"));
    std::vector<std::any> labels;
    for (const char* key : kScopeLabels) {
        labels.emplace_back(framework::Localization::getText(key).value_or(""));
    }
    bar_->setDataProvider(std::make_shared<platform::ListCollection>(std::move(labels)));
    // Set before the listener is added, so the starting selection sends no scope change.
    bar_->setSelectedIndex(0);
    bar_->addEventListener(
        platform::Event::CHANGE,
        [this](platform::Event&) {
            // Without a context, or with no tab selected (a negative index), there is nothing to
            // send.
            if (auto* bus = framework::FrameworkGlobal::context(); bus && bar_->selectedIndex() >= 0) {
                bus->dispatchEventWith(CommandEventNames::USER_STAT_TIME_SCOPE_CHANGE, false,
                                       bar_->selectedIndex());
            }
        },
        this);
    addChild(bar_);
    list_ = std::make_shared<ProfileList>([] { return std::make_shared<StatisticsRowRenderer>(); });
    list_->setName("statList");
    addChild(list_);
    // From here on draw() may use bar_ and list_.
    built_ = true;
    framework::TaskExecutor::instance().callLater(
        framework::FrameCallback(this,
                                 [this] {
                                     framework::Model::instance().watchData(
                                         ModelKeys::USER_STAT_INFO_DISPLAYING,
                                         framework::IModel::Watcher(this, &StatisticsPage::onDisplaying));
                                 }),
        2);
}

void StatisticsPage::onDisplaying(const framework::Value& v) {
    list_->showState(v);
}

void StatisticsPage::draw() {
    Panel::draw();
    // The bar and the list exist only once initialize() has run.
    if (!built_) {
        return;
    }
    const double s = framework::layoutScale(1);
    const double w = width();
    const double header = headerHeight();
    bar_->setSize(w - 32 * s, header - 16 * s);
    bar_->setPosition(16 * s, 8 * s);
    list_->setPosition(8 * s, header + 4 * s);
    // At a scale of 1 with a header of 72, the list starts at y 76 and is 80 shorter than the
    // page, which leaves 4 free below it.
    list_->setSize(w - 16 * s, height() - header - 8 * s);
}

}  // namespace game
