#pragma once

#include <functional>

#include "framework/core/Value.h"
#include "game/screens/component/common/Dialog.h"
#include "platform/display/Texture.h"
#include "platform/ui/Check.h"

namespace game {

// The callback of the match-count dialog: the result and, with "CONFIRM", whether "do not remind me" is
// ticked.
using MatchCountCallbackFn = std::function<void(const std::string&, bool)>;

// The summary of the player's last table visit ("ROOM_USER_PLAY_GAME_DATA"): hands played and won, chips
// before and after, a result line and a comment, with a picture on the left and a do-not-remind check box.
// Built from the data of "SHOW_MATCH_COUNTS_DIALOG": {title, confirmText, callback, myTexture}.
class MatchCountDialog : public Dialog {
  public:
    static constexpr double MATCH_DIALOG_WIDTH = 580;

    explicit MatchCountDialog(const framework::Value& data);

    platform::Label* countsLabel() const { return countsLabel_.get(); }
    platform::Label* resultLabel() const { return resultLabel_.get(); }
    platform::Label* commentLabel() const { return commentLabel_.get(); }
    platform::Check* check() const { return check_.get(); }
    // The comment's index in "COMMON.MATCH_COUNTS_DIALOG_DESC" for a change of chips and r in [0, 1).
    static int commentIndex(double change, double r);

  protected:
    void initialize() override;
    void draw() override;
    void report(const char* result) override;

  private:
    MatchCountCallbackFn matchCallback_;
    platform::TexturePtr myTexture_;
    std::shared_ptr<platform::Sprite> pictureColumn_;
    std::shared_ptr<platform::DisplayObject> countBox_;
    std::shared_ptr<platform::Label> countsLabel_, resultLabel_, commentLabel_;
    std::shared_ptr<platform::Check> check_;
};

}  // namespace game
