/*
 * Builds the summary of the last table visit and hands the player's answer to the caller. The
 * constructor unpacks the callback and picture, initialize() fills the labels from the record held
 * in the model, and draw() places whatever depends on measured text. That draw() stands in for the
 * base layout instead of extending it, so background, title and button are positioned here too.
 * report() prefers the two-argument callback and falls back to the base dialog when there is none.
 */
#include "game/screens/component/common/MatchCountDialog.h"

#include <algorithm>
#include <random>

#include "framework/core/RuntimeInfo.h"
#include "framework/core/localization/Localization.h"
#include "framework/core/model/Model.h"
#include "framework/util/Layout.h"
#include "game/data/room/UserPlayGameData.h"
#include "game/model/ModelKeys.h"
#include "game/screens/component/common/DialogCallback.h"
#include "game/util/MainAtlas.h"
#include "game/util/TextFormatManager.h"
#include "platform/ui/Scale9Image.h"

namespace game {
namespace {
using framework::layoutScale;

// A missing text becomes an empty string, so the dialog still builds.
std::string text(const std::string& id) {
    return framework::Localization::getText(id).value_or("");
}

// Goes through an integer because std::to_string of a double prints decimals: 1500.0 gives "1500",
// not "1500.000000". Fractions are cut toward zero.
std::string plain(double n) {
    return std::to_string(static_cast<long long>(n));
}

// Gives an empty function when the value does not hold the one-argument type; the constructor
// looks for the two-argument form separately.
DialogCallbackFn oneArgument(const framework::Value& callback) {
    if (auto fn = callback.as<DialogCallbackFn>()) {
        return *fn;
    }
    return nullptr;
}
}  // namespace

MatchCountDialog::MatchCountDialog(const framework::Value& data)
    : Dialog("", data["title"].asText(), data["confirmText"].asText(), "", oneArgument(data["callback"])) {
    if (auto fn = data["callback"].as<MatchCountCallbackFn>()) {
        matchCallback_ = *fn;
    }
    if (auto texture = data["myTexture"].as<platform::Texture>()) {
        myTexture_ = texture;
    }
    sDialogWidth_ = layoutScale(MATCH_DIALOG_WIDTH);
    confirmUp_ = "common-blue-btn-up";
    confirmDown_ = "common-blue-btn-down";
}

// Maps r to one of three comments per outcome: 0 to 2 for a gain, 3 to 5 for a loss, and 6 when
// nothing changed. With r = 0.5 a gain gives 1 and a loss gives 4. r must stay below 1, or a gain
// would reach 3, the first loss comment.
int MatchCountDialog::commentIndex(double change, double r) {
    if (change > 0) {
        return static_cast<int>(r * 3);
    }
    if (change < 0) {
        return 3 + static_cast<int>(r * 3);
    }
    return 6;
}

void MatchCountDialog::initialize() {
    Dialog::initialize();
    TextFormatManager& formats = TextFormatManager::instance();
    // Keeps its default values when the model holds no record of this type.
    UserPlayGameData visit;
    if (auto stored = framework::Model::instance()
                          .getData(ModelKeys::ROOM_USER_PLAY_GAME_DATA)
                          .as<UserPlayGameData>()) {
        visit = *stored;
    }
    pictureColumn_ = addPictureColumn(myTexture_, HEADER_HEIGHT + 60);

    const double columnX = pictureColumn_->x() + pictureColumn_->width() + layoutScale(EDGE_DISTANCE);
    // What is left of the dialog's width beside the picture, less one edge distance on either side
    // of the column.
    const double columnWidth = sDialogWidth_ - columnX - layoutScale(EDGE_DISTANCE);
    countBox_ = std::make_shared<platform::Scale9Image>(
        MainAtlas::texture("match-count-countlabel-background"),
        platform::Rectangle{layoutScale(8), layoutScale(50), layoutScale(4), layoutScale(16)});
    countBox_->setPosition(columnX, layoutScale(HEADER_HEIGHT + INNER_MARGIN));
    // Added before countsLabel_, so the text is drawn over the box.
    addChild(countBox_);

    const std::string currency = text("COMMON.CURRENCY_LABEL");
    countsLabel_ = std::make_shared<platform::Label>();
    formats.tryUseTextField(*countsLabel_, formats.dialogContentTextFormat);
    countsLabel_->setMaxWidth(columnWidth - layoutScale(8));
    countsLabel_->setText(text("COMMON.PLAY_GAME_COUNTS") + ":  " + plain(visit.userPlayGameCounts) + "\n" +
                          text("COMMON.PLAY_GAME_WIN_COUNTS") + ":  " + plain(visit.userPlayGameWinCounts) +
                          "\n" + text("COMMON.USER_BEFORE_MONEY") + ":  " + currency +
                          plain(visit.userBeforeOwnMoney) + "\n" + text("COMMON.USER_CURRENT_MONEY") + ":  " +
                          currency + plain(visit.userCurrentOwnMoney));
    addChild(countsLabel_);

    // The sign picks both the result line and the comment group. With 5000 before and 3800 after,
    // change is -1200 and the loss line shows 1200, since the wording already says it is a loss.
    const double change = visit.userCurrentOwnMoney - visit.userBeforeOwnMoney;
    std::string result = change > 0   ? text("COMMON.USER_WIN_DESC") + ": " + currency + plain(change)
                         : change < 0 ? text("COMMON.USER_LOSE_DESC") + ": " + currency + plain(-change)
                                      : text("COMMON.USER_NO_LOSE_NO_WIN_DESC");
    // Static, so the generator is seeded once and later dialogs continue its sequence.
    static std::mt19937 random{std::random_device{}()};
    const int comment = commentIndex(change, std::uniform_real_distribution<double>(0, 1)(random));
    std::string commentText;
    // The size check covers a translation with fewer comments: with six entries, index 6 for an
    // unchanged balance leaves the comment empty.
    if (auto comments = framework::Localization::getArray("COMMON.MATCH_COUNTS_DIALOG_DESC");
        comments && comment < static_cast<int>(comments->size())) {
        commentText = (*comments)[comment].text.value_or("");
    }
    resultLabel_ = std::make_shared<platform::Label>();
    formats.tryUseTextField(*resultLabel_, formats.titleTextFormat);
    resultLabel_->setText(result);
    addChild(resultLabel_);
    commentLabel_ = std::make_shared<platform::Label>();
    formats.tryUseTextField(*commentLabel_, formats.dialogContentTextFormat);
    commentLabel_->setWordWrap(true);
    commentLabel_->setMaxWidth(columnWidth);
    commentLabel_->setText(commentText);
    addChild(commentLabel_);

    check_ = std::make_shared<platform::Check>();
    check_->setDefaultIcon(std::make_shared<platform::Image>(MainAtlas::texture("common-check-unselected")));
    check_->setIcon(std::nullopt, true,
                    std::make_shared<platform::Image>(MainAtlas::texture("common-check-selected-icon")));
    formats.tryUseTextField(*check_, formats.dialogContentTextFormat);
    check_->setLabel(text("COMMON.UPDATE_NOT_PROMPT"));
    addChild(check_);
    layoutButtons(columnX, columnWidth);
    // Centres the button in the text column, not in the whole dialog: column x 200, column width
    // 360 and button width 160 give x 300. Its y waits for draw(), where the height becomes known.
    confirmButton_->setX(columnX + (columnWidth - confirmButton_->explicitWidth()) / 2);
}

// Works from top to bottom, because each part's y rests on the height of the part above. Every
// label is validated before its size is read, since its text may not have been measured yet.
void MatchCountDialog::draw() {
    const double margin = layoutScale(INNER_MARGIN);
    countsLabel_->validate();
    countBox_->setWidth(sDialogWidth_ - countBox_->x() - layoutScale(EDGE_DISTANCE));
    countBox_->setHeight(countsLabel_->height() + layoutScale(16));
    countsLabel_->setPosition(countBox_->x() + layoutScale(10), countBox_->y() + layoutScale(8));
    resultLabel_->validate();
    resultLabel_->setPosition(countBox_->x(), countBox_->y() + countBox_->height() + layoutScale(4));
    commentLabel_->validate();
    commentLabel_->setPosition(countBox_->x(), resultLabel_->y() + resultLabel_->height() + layoutScale(4));
    confirmButton_->validate();
    // Room kept below the content: the button, the 32 units under it and a margin above it. The
    // button's y further down uses the same 32 units, so the two must change together.
    const double buttonRow = confirmButton_->height() + layoutScale(32) + margin;
    // The tallest need wins. With a button row of 100, a picture ending at 300, a comment ending
    // at 340 and a stage 640 high, the candidates are 400, 320 and 440, so the height is 440.
    sDialogHeight_ = std::max({pictureColumn_->y() + pictureColumn_->height() + buttonRow,
                               framework::RuntimeInfo::currentStageHeight() / 2,
                               commentLabel_->y() + commentLabel_->height() + buttonRow});
    resizeBackground(sDialogHeight_);
    setY(static_cast<int>((framework::RuntimeInfo::currentStageHeight() - sDialogHeight_) / 2));
    titleLabel_->validate();
    titleLabel_->setX(static_cast<int>((sDialogWidth_ - titleLabel_->width()) / 2));
    titleLabel_->setY(static_cast<int>((layoutScale(HEADER_HEIGHT) - titleLabel_->height()) / 2));
    confirmButton_->setY(sDialogHeight_ - layoutScale(32) - confirmButton_->height());
    check_->validate();
    // Shares the button's row and is centred on it: a button at y 360 with height 60 puts a check
    // box of height 30 at y 375.
    check_->setPosition(layoutScale(EDGE_DISTANCE + 8),
                        confirmButton_->y() + (confirmButton_->height() - check_->height()) / 2);
    // The constructor passes an empty message; this dialog's own labels carry the content instead.
    messageLabel_->setVisible(false);
    setSize(sDialogWidth_, sDialogHeight_);
}

void MatchCountDialog::report(const char* result) {
    // The callback may drop the last outside reference to the dialog, so this one keeps it alive
    // until the method returns. The dialog must therefore be owned by a shared_ptr.
    auto keep = shared_from_this();
    // Moved out and cleared before the call, so a repeated or nested report cannot run the
    // callback twice.
    MatchCountCallbackFn matchCallback = std::move(matchCallback_);
    matchCallback_ = nullptr;
    if (matchCallback) {
        callback_ = nullptr;
        // The tick counts only together with a confirm; with any other result the callback gets
        // false even if the box is ticked.
        const bool confirm = std::string(result) == DialogCallback::CONFIRM;
        matchCallback(result, confirm && check_ && check_->isSelected());
        finishWith(result);
        return;
    }
    Dialog::report(result);
}

}  // namespace game
