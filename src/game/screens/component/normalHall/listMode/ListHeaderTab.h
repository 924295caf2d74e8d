#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/Button.h"

namespace game {

// One column header of the room list: a transparent button a column wide whose press steps its sort status
// 0 → 1 → 2 → 1 …, with a down arrow at 1 (descending), an up arrow at 2 (ascending) and the label in the
// sort colour while sorted.
class ListHeaderTab : public platform::Button {
  public:
    static constexpr double HEIGHT = 64;
    static constexpr std::uint32_t SORTED_COLOR = 0xFFB400;
    static constexpr std::uint32_t UNSORTED_COLOR = 0x003C78;

    ListHeaderTab(const std::string& label, int id, double columnWidth);

    int id() const { return id_; }
    int status() const { return status_; }
    // Back to unsorted: no arrow, the plain colour; raises nothing.
    void resume();

  private:
    void onPress();
    void showStatus();

    int id_ = 0;
    int status_ = 0;
};

using ListHeaderTabPtr = std::shared_ptr<ListHeaderTab>;

}  // namespace game
