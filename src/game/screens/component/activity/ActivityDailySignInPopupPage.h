#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/service/HttpReply.h"
#include "game/screens/component/common/CommonPopUp.h"

namespace platform {
class Button;
class Image;
class Label;
class Sprite;
class Tween;
}  // namespace platform

namespace game {

// The daily sign-in calendar. Asking the web CGI for today's month signs the player in; the reply says
// whether this very request did, and the popup then wipes today's tick in and announces the rewards. Its
// calendar page shows one month (signed days, today, today's rewards and the VIP line); its rule page shows
// the reward phases. Months read are kept until clearDataCache. Dispatches "complete" each time it draws
// today's cell of today's month.
class ActivityDailySignInPopupPage : public CommonPopUp {
  public:
    static constexpr double WIDTH = 860;
    static constexpr double HEIGHT = 552;
    static constexpr int CELLS = 42;
    static constexpr int FIRST_YEAR = 2013;  // January 2013 is the first month that can be shown

    ActivityDailySignInPopupPage();
    ~ActivityDailySignInPopupPage() override;

    // Opens on the calendar page and loads today's month; shown again while open it stays one popup.
    void show();
    // Closes with the shrinking animation.
    void hide();
    // Forgets the months read so far (a new account or a new day).
    void clearDataCache();
    int page() const { return page_; }
    void setPage(int page);
    // Disables the confirm button.
    void ConfirmChange();

    // The month key, "2013-3" for March 2013.
    static std::string monthKey(long long year, long long month);

    // What the calendar shows, for the views' tests.
    const std::string& todayKey() const { return todayKey_; }
    int displayingYear() const { return displayingYear_; }
    int displayingMonth() const { return displayingMonth_; }
    std::size_t cachedMonths() const { return dataCache_.size(); }
    bool cellShown(int index) const;
    std::string cellText(int index) const;
    bool cellTicked(int index) const;
    // The cell under the today mark, or -1.
    int todayCell() const;
    // Lines 1 to 5 of the reward panel: shown, text, icon picture name.
    bool lineShown(int line) const;
    std::string lineText(int line) const;
    std::string lineIcon(int line) const;
    bool offerShown() const;
    std::string offerText() const;
    std::string monthText() const;
    std::string yearText() const;
    bool claimPlaying() const { return claimBox_ != nullptr; }
    // The box that reveals today's tick while the claim plays, or nullptr.
    const platform::Sprite* claimBox() const { return claimBox_.get(); }
    platform::Button* previousMonthButton() const { return previousButton_.get(); }
    platform::Button* nextMonthButton() const { return nextButton_.get(); }
    platform::Button* buyButton() const { return buyButton_.get(); }
    platform::Button* confirmButton() const { return confirmButton_.get(); }
    platform::Button* helpButton() const { return helpButton_.get(); }
    platform::Button* backButton() const { return backButton_.get(); }
    platform::Sprite* calendarPage() const { return calendarPage_.get(); }
    platform::Sprite* rulePage() const { return rulePage_.get(); }

  protected:
    void initialize() override;
    void closeButtonHandler(platform::Event& e) override;
    void removeFromStageHandler(platform::Event& e) override;

  private:
    struct Cell {
        std::shared_ptr<platform::Sprite> sprite;
        std::shared_ptr<platform::Image> background;
        std::shared_ptr<platform::Label> number;
        std::shared_ptr<platform::Image> tick;
    };
    struct Line {
        std::shared_ptr<platform::Sprite> sprite;
        std::shared_ptr<platform::Image> icon;
        std::shared_ptr<platform::Label> text;
    };

    // [SECTION] building, once at the first layout
    void buildHeader();
    void buildCalendar();
    void buildPanel();
    void buildRulePage();
    std::shared_ptr<platform::Button> addButton(std::shared_ptr<platform::DisplayObject> up,
                                                std::shared_ptr<platform::DisplayObject> down,
                                                void (ActivityDailySignInPopupPage::*handler)());

    // [SECTION] loading
    void loadTodayData();
    void loadByDate(int year, int month);
    void onTodayReply(const framework::HttpReply* reply);
    void onMonthReply(const std::string& key, const framework::HttpReply* reply);
    void post(std::optional<std::pair<int, int>> month,
              std::function<void(ActivityDailySignInPopupPage&, const framework::HttpReply*)> done);
    void showSpinner();
    void clearSpinner();

    // [SECTION] drawing
    void setDisplayData(const framework::Value& record);
    void drawEmpty();
    void fillRewardPanel(const framework::Value& record, bool today);
    void setLine(int line, const std::string& reward);
    void drawCells(const framework::Value& record);
    void playClaim(Cell& cell, std::vector<std::string> rewards);
    void finishClaim();
    void layoutPage();

    // [SECTION] buttons and animation
    void onPrevious();
    void onNext();
    void onHelp();
    void onBack();
    void onConfirm();
    void onBuy();
    void zoomIn();
    void recentre();
    // Keeps the popup centred on the stage at each step of a zoom.
    void recentreEachStep(platform::Tween& tween);
    bool closing() const { return closing_; }

    std::map<std::string, framework::Value> dataCache_;
    std::string todayKey_;
    int todayYear_ = 0;
    int todayMonth_ = 0;
    int displayingYear_ = 0;
    int displayingMonth_ = 0;
    int page_ = 0;
    bool built_ = false;
    bool closing_ = false;

    std::shared_ptr<platform::Label> title_;
    std::shared_ptr<platform::Button> helpButton_;
    std::shared_ptr<platform::Button> backButton_;
    std::shared_ptr<platform::Sprite> calendarPage_;
    std::shared_ptr<platform::Sprite> rulePage_;
    std::array<std::shared_ptr<platform::Label>, 7> weekNames_;
    std::array<Cell, CELLS> cells_;
    std::shared_ptr<platform::Image> todayBackground_;
    std::shared_ptr<platform::Label> monthLabel_;
    std::shared_ptr<platform::Label> yearLabel_;
    std::shared_ptr<platform::Button> previousButton_;
    std::shared_ptr<platform::Button> nextButton_;
    std::array<Line, 5> lines_;
    std::shared_ptr<platform::Label> dayCount_;
    std::shared_ptr<platform::Label> offer_;
    std::shared_ptr<platform::Button> buyButton_;
    std::shared_ptr<platform::Button> confirmButton_;
    std::shared_ptr<platform::Sprite> claimBox_;
    std::vector<std::shared_ptr<platform::Label>> ruleDayNumbers_;
};

}  // namespace game
