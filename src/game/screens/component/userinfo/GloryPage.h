#pragma once

#include <array>
#include <memory>
#include <string>

#include "framework/core/Value.h"
#include "game/screens/component/common/Panel.h"
#include "platform/display/Image.h"
#include "platform/ui/Label.h"

namespace game {

class ProfileList;

// The achievements tab: the player's nick and the owned line ("LOGIN.CURRENT_ACHI" got/all) at the left of
// the header band, the gold, silver and copper counts at its right, and the two groups of achievements
// under it. It follows "USER_GLORY_INFO", "USER_GLORY_LIST" and the nick from its first display on.
class GloryPage : public Panel {
  public:
    static constexpr int HEADER_HEIGHT = 72;

    GloryPage();
    ~GloryPage() override;

    ProfileList* list() const { return list_.get(); }
    const std::string& nickText() const { return nick_->text(); }
    const std::string& ownedText() const { return owned_->text(); }
    // Gold, silver, copper.
    const std::string& countText(int i) const { return counts_.at(static_cast<std::size_t>(i))->text(); }

  protected:
    void initialize() override;
    void draw() override;

  private:
    void onNick(const framework::Value& v);
    void onCounts(const framework::Value& v);
    void onList(const framework::Value& v);

    std::shared_ptr<platform::Label> nick_, owned_;
    platform::Scale9ImagePtr band_;
    std::array<std::shared_ptr<platform::Image>, 2> splits_;
    std::array<std::shared_ptr<platform::Image>, 3> icons_;
    std::array<std::shared_ptr<platform::Label>, 3> names_, counts_;
    std::shared_ptr<ProfileList> list_;
    bool built_ = false;
};

}  // namespace game
