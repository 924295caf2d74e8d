#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/model/GloryVO.h"
#include "game/screens/component/userinfo/SelectableRow.h"
#include "platform/display/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressBar.h"

namespace game {

class DynamicHitAreaButton;
class Juhua;

// One achievement of the achievements list: its medal (or the lock), title, goal and reward, and at the right
// the state button, with the progress bar under it while a locked achievement reports progress. The enabled
// button claims the reward; at most one claim per achievement id is in flight, across rows and visits.
class GloryRowRenderer : public SelectableRow {
  public:
    static constexpr double ROW_HEIGHT = 100;
    static constexpr double PROGRESS_WIDTH = 80;

    GloryRowRenderer();
    ~GloryRowRenderer() override;

    // The ids whose reward claim is in flight, shared by every row; emptied at each login.
    static std::vector<std::string>& drawingGloryIds();

    void setData(std::any data) override;
    const std::shared_ptr<GloryVO>& record() const { return vo_; }

    // What the row shows (tests).
    std::string buttonLabel() const;
    bool buttonEnabled() const;
    bool showsSpinner() const;
    bool showsProgress() const { return progress_ != nullptr; }
    double progressValue() const;
    bool showsLock() const { return lock_ != nullptr; }
    const std::string& medalName() const { return medal_->text(); }
    std::string medalPicture() const { return medalImage_ ? medalImage_->name() : std::string(); }
    const std::string& titleText() const { return title_->text(); }
    DynamicHitAreaButton* button() const { return button_.get(); }

    // The claim of the row's achievement.
    void onGloryButtonTriggered();

  protected:
    void draw() override;

  private:
    void redraw();
    void showSpinner(bool show);
    void dropPooled();
    static void redrawRowsOf(const std::string& id);
    static std::vector<GloryRowRenderer*>& live();

    std::shared_ptr<GloryVO> vo_;
    std::shared_ptr<platform::Label> title_, goal_, reward_, medal_, state_;
    std::shared_ptr<DynamicHitAreaButton> button_;
    std::shared_ptr<platform::Image> lock_, medalImage_;
    std::shared_ptr<platform::ProgressBar> progress_;
    std::shared_ptr<Juhua> spinner_;
};

}  // namespace game
