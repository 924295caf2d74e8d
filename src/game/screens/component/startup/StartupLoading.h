#pragma once

#include <memory>
#include <optional>
#include <string>

#include "framework/entry/StartupImage.h"
#include "framework/util/ILogger.h"
#include "platform/display/NativeLayer.h"
#include "platform/display/PixelBuffer.h"

namespace game {

// The start-up picture on the native display: a dark picture of playing cards lit from the bottom up as
// loading goes on, the lit part ending in a soft brushed edge, with the locale's logo below and an icon on
// each side of it. Its shown progress eases towards the last target, never moves back, and raises "complete"
// when it is set to exactly 1.
class StartupLoading : public framework::StartupImage {
  public:
    static constexpr double Y_GAP_1 = 32;
    static constexpr double Y_GAP_2 = 112;
    static constexpr double X_GAP = 12;
    static constexpr double MIN_DELAY = 0.4;
    static constexpr double MAX_DELAY = 1.2;
    static constexpr double SLOWEST_SECONDS = 5;

    StartupLoading();
    ~StartupLoading() override;

    void addToNativeDisplay(platform::Application& app) override;
    void removeFromNativeDisplay() override;
    void tweenProgress(double value) override;
    std::optional<double> progress() const override { return progress_; }
    // Redraws the lit part; raises "complete" at exactly 1.
    void setProgress(double value);

    // The logo picture's name for a locale.
    static std::string logoName(const std::string& localeId, bool android);

    // Where the parts were placed, in screen pixels (for those who look at the picture).
    struct Placement {
        double width = 0, height = 0;
        double pokerX = 0, pokerY = 0, pokerWidth = 0, pokerHeight = 0;
        double logoX = 0, logoY = 0, logoWidth = 0, logoHeight = 0;
        double leftIconX = 0, leftIconY = 0, rightIconX = 0, rightIconY = 0;
        double brushY = 0;
        int coverRows = 0;
    };
    const Placement& placement() const { return placement_; }
    bool isLaidOut() const { return laidOut_; }

  private:
    struct Pictures;

    void layout();
    void drawProgress(double p);
    void onFrame();
    void removeViews();

    std::unique_ptr<Pictures> pictures_;
    platform::Application* app_ = nullptr;
    std::optional<double> progress_;
    std::optional<double> target_;
    bool laidOut_ = false;
    bool shown_ = false;
    double scale_ = 1;
    double slowestStep_ = 0;
    // The rows of the shown lit picture and the brush's row the cover was last made with.
    int coverRows_ = 0;
    int coverBrushRow_ = 0;
    platform::NativeLayer::ViewId groupView_ = 0, coverView_ = 0, logoView_ = 0, leftView_ = 0,
                                  rightView_ = 0;
    Placement placement_;
    std::unique_ptr<framework::ILogger> logger_;
};

}  // namespace game
