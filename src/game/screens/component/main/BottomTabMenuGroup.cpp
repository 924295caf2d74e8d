/*
 * Keeps the sub-page tabs of the main screen in step with a registry of labels and callbacks by
 * page id. switchCategory() copies a page's entry into the bar, fills the three labels and selects
 * a tab; the base class's TAB_CHANGE event then leads to that page's callback. Label texts are
 * also stored apart from the label objects, so a page can be chosen before initialize() has made
 * them. The static methods reach the current bar through one file-wide pointer.
 */
#include "game/screens/component/main/BottomTabMenuGroup.h"

#include "framework/core/task/TaskExecutor.h"
#include "framework/util/AnalysisUtil.h"
#include "framework/util/Layout.h"
#include "framework/util/Logger.h"
#include "game/util/MainAtlas.h"
#include "game/util/TextFormatManager.h"
#include "platform/display/Image.h"
#include "platform/ui/Label.h"
#include "platform/util/Guard.h"

namespace game {
namespace {

// Does not own the bar. The constructor sets it and the destructor clears it.
BottomTabMenuGroup* liveBar = nullptr;

// Analytics of an animated move onto a tab, by page id and tab index; nullptr sends nothing.
const char* tabEventOf(int page, int tab) {
    static const std::map<int, std::array<const char*, 3>> events = {
        {1, {"SEC_MENU_STORE_CHIPS", "SEC_MENU_STORE_PROPS", "SEC_MENU_STORE_HISTORY"}},
        {2, {"SEC_MENU_RANKING_ALL", "SEC_MENU_RANKING_FRIEND", nullptr}},
        {3, {"SEC_MENU_SYSTEM_SETTING", "SEC_MENU_SYSTEM_HELP", "SEC_MENU_SYSTEM_FEEDBACK"}},
        {5, {"SEC_MENU_MSG_ALL", "SEC_MENU_MSG_FRIEND", "SEC_MENU_MSG_SYSTEM"}},
        {6, {"SEC_MENU_USERINFO_DETAIL", "SEC_MENU_USERINFO_GLORY", "SEC_MENU_USERINFO_STAT"}},
    };
    const auto it = events.find(page);
    // The range of `tab` is tested before the array is indexed, since operator[] does no check.
    // Pages without an entry, such as 4, yield nullptr; page 1 with tab 2 yields
    // "SEC_MENU_STORE_HISTORY".
    return it == events.end() || tab < 0 || tab > 2 ? nullptr : it->second[tab];
}

}  // namespace

BottomTabMenuGroup::BottomTabMenuGroup() : CommonTabBar(3, "main-texture", true) {
    auto picture = [](const char* name) {
        auto image = std::make_shared<platform::Image>(MainAtlas::texture(name), name);
        image->setTouchable(false);
        return image;
    };
    // The normal look of the return button; the bar's base shows one icon for both states.
    setRightButtonIcon(picture("sub_menu_labeltxt_return_up"));
    addEventListener(
        TAB_CHANGE,
        [this](platform::Event& e) {
            // The pointer form of any_cast gives nullptr for data that is not an int, so such an
            // event is ignored instead of throwing.
            if (const int* index = std::any_cast<int>(&e.data())) {
                onTabChange(*index);
            }
        },
        this);
    liveBar = this;
}

BottomTabMenuGroup::~BottomTabMenuGroup() {
    // If a newer bar has already taken over the pointer, the end of the older one must not clear
    // it.
    if (liveBar == this) {
        liveBar = nullptr;
    }
}

std::map<int, BottomTabMenuGroup::Category>& BottomTabMenuGroup::registry() {
    // Created on first use, so a page can register during static initialisation, whatever the
    // order of the source files.
    static std::map<int, Category> categories;
    return categories;
}

void BottomTabMenuGroup::registerTabCategoryLabel(int id, std::optional<std::string> label1,
                                                  std::optional<std::string> label2,
                                                  std::optional<std::string> label3) {
    // Looking up with [] creates a missing entry and leaves the callback of an existing one alone,
    // so labels and callback can be registered in either order.
    Category& category = registry()[id];
    category.id = id;
    category.labels = {std::move(label1), std::move(label2), std::move(label3)};
}

void BottomTabMenuGroup::registerTabCategoryCallback(int id, TabCallback callback) {
    Category& category = registry()[id];
    category.id = id;
    // Changes the registry only. A bar already showing this page holds its own copy and uses the
    // new callback after its next switchCategory().
    category.callback = std::move(callback);
}

void BottomTabMenuGroup::setTabCategoryLabel(int id, int tab, std::optional<std::string> label) {
    if (tab < 0 || tab > 2) {
        return;
    }
    Category& category = registry()[id];
    category.id = id;
    category.labels[static_cast<std::size_t>(tab)] = label;
    // The bar works on a copy of the entry, so the copy, the stored text and the label object, if
    // there is one yet, are each updated too. A missing label shows as empty text.
    if (liveBar && liveBar->currentCategory_.id == id) {
        liveBar->currentCategory_.labels[static_cast<std::size_t>(tab)] = label;
        liveBar->pendingTexts_[static_cast<std::size_t>(tab)] = label.value_or("");
        if (const auto& text = liveBar->texts_[static_cast<std::size_t>(tab)]) {
            text->setText(label.value_or(""));
        }
        liveBar->invalidate(INVALIDATION_FLAG_LABEL_TEXT);
    }
}

void BottomTabMenuGroup::gotoTabOfInstance(int index) {
    if (liveBar) {
        liveBar->gotoTab(index, true);
    }
}

BottomTabMenuGroup* BottomTabMenuGroup::instance() {
    return liveBar;
}

void BottomTabMenuGroup::resetRegistry() {
    registry().clear();
}

void BottomTabMenuGroup::initialize() {
    CommonTabBar::initialize();
    // The sub-menu bitmap font; a label made without it is measured against no font at all.
    BitmapFontTextFormat format;
    format.font = TextFormatManager::BITMAP_FONT_NAME;
    format.size = framework::layoutScale(32);
    format.color = NORMAL_LABEL_COLOR;
    const auto shared = std::make_shared<AnyTextFormat>(format);
    for (int i = 0; i < 3; ++i) {
        texts_[i] = std::make_shared<platform::Label>();
        TextFormatManager::instance().tryUseBitmapFont(*texts_[i], shared);
        // Shows what switchCategory() or setTabCategoryLabel() stored before the labels existed.
        texts_[i]->setText(pendingTexts_[i]);
        texts_[i]->setTouchable(false);
        tabText(i)->addChild(texts_[i]);
    }
    // Applies the current selection again, now that the tabs have their labels.
    setSelectedTabIndex(_selectedTabIndex);
}

void BottomTabMenuGroup::switchCategory(int id, int tab, bool animation) {
    const auto it = registry().find(id);
    // An unregistered id gives an empty category with id -1: blank labels, no callback and no
    // analytics. The category is replaced before the tab moves, so a change raised by the move
    // reaches the new page's callback.
    currentCategory_ = it == registry().end() ? Category{} : it->second;
    for (int i = 0; i < 3; ++i) {
        const auto& text = currentCategory_.labels[i];
        pendingTexts_[i] = text ? *text : std::string();
        if (texts_[i]) {
            texts_[i]->setText(pendingTexts_[i]);
        }
    }
    CommonTabBar::gotoTab(0, false);
    // The bar may be gone when the delayed call runs. A weak pointer neither keeps it alive nor
    // leaves the call with a dangling one.
    std::weak_ptr<platform::DisplayObject> bar = shared_from_this();
    framework::TaskExecutor::instance().callLater(
        framework::FrameCallback(this,
                                 [bar, tab, animation] {
                                     if (auto self = bar.lock()) {
                                         static_cast<BottomTabMenuGroup&>(*self).gotoTab(tab, animation);
                                     }
                                 }),
        2);
    invalidate(INVALIDATION_FLAG_LABEL_TEXT);
}

void BottomTabMenuGroup::gotoTab(int idx, bool animation) {
    CommonTabBar::gotoTab(idx, animation);
    // Only animated moves are reported, so the immediate reset to tab 0 in switchCategory() sends
    // nothing.
    if (animation) {
        if (const char* event = tabEventOf(currentCategory_.id, idx)) {
            framework::AnalysisUtil::onEvent(event);
        }
    }
}

void BottomTabMenuGroup::onTabChange(int index) {
    if (!currentCategory_.callback) {
        return;
    }
    // An exception from a page's callback is logged here and does not travel back through the
    // event dispatch. Only types derived from std::exception are caught.
    try {
        currentCategory_.callback(index);
    } catch (const std::exception& error) {
        framework::Logger::getLogger<BottomTabMenuGroup>()->error("tab change handler caught an error:",
                                                                  error.what());
    }
}

void BottomTabMenuGroup::draw() {
    for (const auto& text : texts_) {
        if (text) {
            // Brings the labels up to date first, so that the base class draws with their current
            // text and size.
            text->validate();
        }
    }
    CommonTabBar::draw();
}

}  // namespace game
