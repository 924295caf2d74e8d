/*
 * Keeps one of the column headers current and turns presses into sort requests on the bus.
 * onHeaderPress() resets the previous header, sends the new id and status, and then tells its own
 * listeners. currentId_ links a press with a later resumeTab().
 */
#include "game/screens/component/normalHall/listMode/ListTabGroup.h"

#include "framework/core/FrameworkContext.h"
#include "framework/core/FrameworkGlobal.h"
#include "framework/util/Layout.h"
#include "game/events/CommandEventNames.h"
#include "game/screens/component/common/NewerTipManager.h"
#include "game/screens/component/normalHall/HallText.h"

namespace game {

namespace {

constexpr const char* kScreen = "normalHall";
constexpr const char* kTip = "tableSort";

}  // namespace

ListTabGroup::ListTabGroup(double columnWidth) : columnWidth_(columnWidth) {
    for (int i = 0; i < HEADER_COUNT; ++i) {
        // Texts are indexed from 0 but ids start at 1, which leaves currentId_ 0 free to mean that
        // nothing was pressed.
        auto header = std::make_shared<ListHeaderTab>(
            HallText::element("HALL.LIST_MODE_BUTTON_TEXT", static_cast<std::size_t>(i)), i + 1,
            columnWidth_);
        header->setX(columnWidth_ * i);
        ListHeaderTab* raw = header.get();
        // Added after the header's own listener, which steps the status. With listeners run in the
        // order added, the request carries the new status, such as 1 for a first press.
        header->addEventListener(
            platform::Event::TRIGGERED, [this, raw](platform::Event&) { onHeaderPress(*raw); }, this);
        headers_[static_cast<std::size_t>(i)] = header;
        addChild(header);
    }
    setSize(columnWidth_ * HEADER_COUNT, framework::layoutScale(ListHeaderTab::HEIGHT));
}

void ListTabGroup::initialize() {
    NewerTipManager::instance().registerNewerTip(kScreen, kTip, "UP", headers_[0]);
}

ListHeaderTab* ListTabGroup::header(int id) const {
    // Ids outside 1 to HEADER_COUNT give null, so callers can pass currentId_ before the first
    // press.
    return id >= 1 && id <= HEADER_COUNT ? headers_[static_cast<std::size_t>(id - 1)].get() : nullptr;
}

void ListTabGroup::resumeTab() {
    ListHeaderTab* current = header(currentId_);
    if (!current) {
        return;
    }
    current->resume();
    if (auto* bus = framework::FrameworkGlobal::context()) {
        bus->dispatchEventWith(CommandEventNames::SORT_ROOM_INFO_LIST, false,
                               framework::Value::record({{"id", currentId_}, {"status", 0}}));
    }
}

void ListTabGroup::onHeaderPress(ListHeaderTab& pressed) {
    // Only a different header is reset. Pressing header 3 twice keeps its status and so sends 1,
    // then 2.
    if (currentId_ != pressed.id()) {
        if (ListHeaderTab* before = header(currentId_)) {
            before->resume();
        }
    }
    currentId_ = pressed.id();
    if (auto* bus = framework::FrameworkGlobal::context()) {
        bus->dispatchEventWith(
            CommandEventNames::SORT_ROOM_INFO_LIST, false,
            framework::Value::record({{"id", pressed.id()}, {"status", pressed.status()}}));
    }
    dispatchEventWith(platform::Event::CHANGE);
    NewerTipManager::instance().finishNewerTip(kScreen, kTip);
}

}  // namespace game
