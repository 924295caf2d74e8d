#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "game/screens/component/common/CommonTabBar.h"

namespace platform {
class Label;
}

namespace game {

// The main screen's tab bar on every page but home: three tabs naming the sub pages of the current page and
// a return button. Labels and tab-change callbacks are registered per page id in a class-wide registry, so
// page modules register before any bar exists.
class BottomTabMenuGroup : public CommonTabBar {
  public:
    using TabCallback = std::function<void(int)>;
    struct Category {
        int id = -1;
        std::array<std::optional<std::string>, 3> labels;
        TabCallback callback;
    };

    BottomTabMenuGroup();
    ~BottomTabMenuGroup() override;

    static void registerTabCategoryLabel(int id, std::optional<std::string> label1,
                                         std::optional<std::string> label2,
                                         std::optional<std::string> label3);
    static void registerTabCategoryCallback(int id, TabCallback callback);
    // Renames one tab of a page (0 to 2); the live bar shows the new text at once when it shows that page.
    static void setTabCategoryLabel(int id, int tab, std::optional<std::string> label);
    // The live bar moves to the tab with animation.
    static void gotoTabOfInstance(int index);
    // The bar most recently built, or nullptr.
    static BottomTabMenuGroup* instance();
    // Empties the registry (test harness only).
    static void resetRegistry();

    // Shows the page's labels, selects tab 0 at once and, two frames later, moves to `tab`.
    void switchCategory(int id, int tab = 0, bool animation = false);
    void gotoTab(int idx, bool animation = false) override;

    const Category& currentCategory() const { return currentCategory_; }
    platform::Label* label(int index) const { return texts_.at(index).get(); }

  protected:
    void initialize() override;
    void draw() override;

  private:
    static std::map<int, Category>& registry();
    void onTabChange(int index);

    Category currentCategory_;
    std::array<std::shared_ptr<platform::Label>, 3> texts_;
    std::array<std::string, 3> pendingTexts_;
};

}  // namespace game
