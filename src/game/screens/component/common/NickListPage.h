#pragma once

#include <memory>
#include <string>

#include "framework/core/Value.h"
#include "game/screens/component/common/Panel.h"
#include "platform/ui/Label.h"
#include "platform/ui/List.h"
#include "platform/ui/ListCollection.h"

namespace game {

// A main-screen page with the player's nick in its header band over one list of rows of varying heights,
// fed by one Model key (`listKey`): no value, or an empty text, shows a spinner over an empty list; another
// text is a failure, shown as the hint over an empty list; an array gives the rows, and an empty one shows
// the text of `noRowsHintKey`. The watchers, added when the page is first built, stay for the whole run and
// are not called when added.
class NickListPage : public Panel {
  public:
    static constexpr int HEADER_HEIGHT = 56;

    NickListPage(std::string listKey, std::string noRowsHintKey);
    ~NickListPage() override;

    platform::List* list() const { return list_.get(); }
    platform::Label* nickLabel() const { return nick_.get(); }

  protected:
    void initialize() override;
    void draw() override;
    // The list's renderers.
    virtual std::shared_ptr<platform::Control> createRenderer() const = 0;
    // Shows the rows of an array published under the key.
    virtual void showRows(const std::shared_ptr<framework::List>& rows) = 0;
    // Empties the list (before a spinner or a failure hint).
    virtual void clearRows();

    const std::shared_ptr<platform::ListCollection>& rows() const { return rows_; }

  private:
    void onNick(const framework::Value& value);
    void onRows(const framework::Value& value);

    std::string listKey_, noRowsHintKey_;
    platform::LabelPtr nick_;
    platform::Scale9ImagePtr viewport_;
    std::shared_ptr<platform::List> list_;
    std::shared_ptr<platform::ListCollection> rows_ = std::make_shared<platform::ListCollection>();
    bool watching_ = false;
};

}  // namespace game
