/*
 * Builds the game's shared text styles, fitted to the screen scale, the platform and the loaded
 * language, and puts them on buttons and labels together with a matching text renderer. A static
 * table gives the design values; the constructor turns each row into a format object held by a
 * member, then converts, shrinks or right-aligns some of them as the language texts ask. The
 * render type, the scale and the font level stay in the object and steer later conversions.
 * Callers pass a format to one of the two tryUse methods, which pick a renderer and leave
 * converting and applying to a common helper. Formats travel as shared pointers, so a change made
 * through one pointer is seen by every holder.
 */
#include "game/util/TextFormatManager.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "framework/core/RuntimeInfo.h"
#include "framework/core/localization/Localization.h"
#include "framework/core/pattern/Singleton.h"
#include "game/util/RichTextFieldTextRenderer.h"
#include "platform/ui/BitmapFontTextRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextFieldTextRenderer.h"

namespace game {
namespace {

// One row of the style table. The pointer to member lets a single loop fill, convert or look up a
// format without naming it in code. A new style therefore needs both a declared member and a row
// here; the constructor's loops do not reach a member that has no row.
struct NamedFormat {
    // Compared exactly, case included, by formatByName. kShrunk and kRightToLeft refer to rows by
    // this text, so renaming a row means changing those lists too.
    const char* name;
    TextFormatPtr TextFormatManager::*member;
    // Design size before the layout scale is applied: 24 becomes 36 at a scale of 1.5.
    double size;
    std::uint32_t color;
    bool bold;
    // An empty text leaves the alignment unset, which toBitmapFont later reads as "left". It must
    // not be null, because the constructor looks at its first character.
    const char* align;
};

// Order matters at the top: the constructor rounds the first kRoundedFormats rows by position, so
// a row inserted among them would push topTipLabaTextFormat out of the rounded group. Further down
// the order is free while names stay unique, since formatByName returns the first match.
const NamedFormat kFormats[] = {
    {"titleTextFormat", &TextFormatManager::titleTextFormat, 32, 0xFFFFFF, false, ""},
    {"dialogContentTextFormat", &TextFormatManager::dialogContentTextFormat, 28, 0xFFFFFF, false, "center"},
    {"dialogConfirmTextFormat", &TextFormatManager::dialogConfirmTextFormat, 32, 0xFFFFFF, false, ""},
    {"dialogCancelTextFormat", &TextFormatManager::dialogCancelTextFormat, 32, 0xFFFFFF, false, ""},
    {"newerTipTextFormat", &TextFormatManager::newerTipTextFormat, 20, 0x000000, false, ""},
    {"discountSmallTextFormat", &TextFormatManager::discountSmallTextFormat, 16, 0x3A1802, false, ""},
    {"discountBigTextFormat", &TextFormatManager::discountBigTextFormat, 22, 0x3A1802, true, ""},
    {"topTipTextFormat", &TextFormatManager::topTipTextFormat, 24, 0xF5F5F5, false, "center"},
    {"topTipMsgTextFormat", &TextFormatManager::topTipMsgTextFormat, 24, 0xFFBA00, false, ""},
    {"topTipLabaTextFormat", &TextFormatManager::topTipLabaTextFormat, 24, 0x7BC8FA, false, ""},
    {"smallUILightTextFormat", &TextFormatManager::smallUILightTextFormat, 24, 0xF5F5F5, true, ""},
    {"middleUILightTextFormat", &TextFormatManager::middleUILightTextFormat, 28, 0xF5F5F5, true, ""},
    {"tinyDarkTextFormat", &TextFormatManager::tinyDarkTextFormat, 20, 0x1A1A1A, false, ""},
    {"tinyLightTextFormat", &TextFormatManager::tinyLightTextFormat, 20, 0xF5F5F5, false, ""},
    {"smallLightTextFormat", &TextFormatManager::smallLightTextFormat, 24, 0xF5F5F5, false, "center"},
    {"middleLightTextFormat", &TextFormatManager::middleLightTextFormat, 28, 0xF5F5F5, false, ""},
    {"hallNameLabelTextFormat", &TextFormatManager::hallNameLabelTextFormat, 20, 0xFFFFFF, false, "center"},
    {"storePopupLabelNormalFmt", &TextFormatManager::storePopupLabelNormalFmt, 24, 0xFFFFFF, false, ""},
    {"storePopupLabelSelectedFmt", &TextFormatManager::storePopupLabelSelectedFmt, 24, 0xFF9900, false, ""},
    {"tabTitleFmt", &TextFormatManager::tabTitleFmt, 22, 0xFFFFFF, false, ""},
    {"defaultButtonLabelFmt", &TextFormatManager::defaultButtonLabelFmt, 24, 0xFFFFFF, false, ""},
    {"defaultButtonYellowLabelFmt", &TextFormatManager::defaultButtonYellowLabelFmt, 24, 0xFFBA00, false, ""},
    {"defaultButtonGreenLabelFmt", &TextFormatManager::defaultButtonGreenLabelFmt, 24, 0x9CFF6B, false, ""},
    {"contentWindowHintFmt", &TextFormatManager::contentWindowHintFmt, 24, 0xFFFFFF, false, ""},
    {"domesticLoginButtonTextFormat", &TextFormatManager::domesticLoginButtonTextFormat, 20, 0xFFFFFF, true,
     ""},
    {"homePageNickTF", &TextFormatManager::homePageNickTF, 32, 0xFFFFFF, false, ""},
    {"homePageTitleTF", &TextFormatManager::homePageTitleTF, 24, 0xFFFFFF, false, ""},
    {"homePageContentTF", &TextFormatManager::homePageContentTF, 24, 0xFFFFFF, false, ""},
    {"homePageChipsTF", &TextFormatManager::homePageChipsTF, 28, 0xFFFFFF, false, ""},
    {"homePageMessageTF", &TextFormatManager::homePageMessageTF, 24, 0xFFFFFF, false, ""},
    {"homePageActivityFmt", &TextFormatManager::homePageActivityFmt, 24, 0xFFFFFF, false, "center"},
    {"homePageActivityDownFmt", &TextFormatManager::homePageActivityDownFmt, 24, 0xFFFFFF, false, "center"},
    {"homePageActivityTipsFmt", &TextFormatManager::homePageActivityTipsFmt, 28, 0xFFFFFF, false, ""},
    {"homePageExpTF", &TextFormatManager::homePageExpTF, 18, 0xFFFFFF, false, ""},
    {"passWordRecoverFmt", &TextFormatManager::passWordRecoverFmt, 20, 0xFFFFFF, true, ""},
    {"passWordLabelFmt", &TextFormatManager::passWordLabelFmt, 32, 0xFFFFFF, false, ""},
    {"bankgameassetlabelFmt", &TextFormatManager::bankgameassetlabelFmt, 20, 0xFFFFFF, false, ""},
    {"banklabelFmt", &TextFormatManager::banklabelFmt, 32, 0xFFFFFF, false, ""},
    {"bankconfrimbuttonFmt", &TextFormatManager::bankconfrimbuttonFmt, 32, 0xFFFFFF, false, ""},
    {"bankconfrimbuttondisabledFmt", &TextFormatManager::bankconfrimbuttondisabledFmt, 32, 0x999999, false,
     ""},
    {"chipsbuttonFmt", &TextFormatManager::chipsbuttonFmt, 20, 0xFFFFFF, false, ""},
    {"hallRoomFlagTextFormat", &TextFormatManager::hallRoomFlagTextFormat, 24, 0xFFFFFF, false, ""},
    {"hallRoomFlagDescTextFormat", &TextFormatManager::hallRoomFlagDescTextFormat, 18, 0xFFFFFF, false, ""},
    {"matchHallUserNameTextFormat", &TextFormatManager::matchHallUserNameTextFormat, 24, 0xFFFFFF, false, ""},
    {"matchHallUserChipTextFormat", &TextFormatManager::matchHallUserChipTextFormat, 24, 0xFFFFFF, false, ""},
    {"matchHallCannotFindMatchTextFormat", &TextFormatManager::matchHallCannotFindMatchTextFormat, 28,
     0xFFFFFF, false, ""},
    {"knockoutItemTitleTextFormat", &TextFormatManager::knockoutItemTitleTextFormat, 32, 0xFFFFFF, true, ""},
    {"knockoutItemRewardTitleTextFormat", &TextFormatManager::knockoutItemRewardTitleTextFormat, 20, 0xFFFFFF,
     false, ""},
    {"knockoutItemApplyTextFormat", &TextFormatManager::knockoutItemApplyTextFormat, 24, 0xFFFFFF, false, ""},
    {"knockoutItemApplyChargeTextFormat", &TextFormatManager::knockoutItemApplyChargeTextFormat, 36, 0xFFFFFF,
     true, ""},
    {"knockoutItemServiceTextFormat", &TextFormatManager::knockoutItemServiceTextFormat, 24, 0xFFFFFF, false,
     ""},
    {"knockoutItemServiceChargeTextFormat", &TextFormatManager::knockoutItemServiceChargeTextFormat, 24,
     0xFFFFFF, false, ""},
    {"knockoutItemPlayerNeedTextFormat", &TextFormatManager::knockoutItemPlayerNeedTextFormat, 24, 0xFFFFFF,
     false, ""},
    {"roomChatListNormalRendererFmt", &TextFormatManager::roomChatListNormalRendererFmt, 24, 0xFFFFFF, false,
     ""},
    {"roomChatListSelectedRendererFmt", &TextFormatManager::roomChatListSelectedRendererFmt, 24, 0xFF9900,
     false, ""},
    {"roomChatTopTabNormalFmt", &TextFormatManager::roomChatTopTabNormalFmt, 24, 0xFFFFFF, false, ""},
    {"roomChatTopTabSelectedFmt", &TextFormatManager::roomChatTopTabSelectedFmt, 24, 0xFF9900, false, ""},
    {"roomChatSendButtonFmt", &TextFormatManager::roomChatSendButtonFmt, 24, 0xFFFFFF, false, ""},
    {"roomUserInfoSmallTf", &TextFormatManager::roomUserInfoSmallTf, 24, 0xFFFFFF, false, ""},
    {"roomUserInfoLargeTf", &TextFormatManager::roomUserInfoLargeTf, 28, 0xFFFFFF, false, ""},
    {"roomPropInfoSmallTf", &TextFormatManager::roomPropInfoSmallTf, 22, 0x23405E, false, ""},
    {"roomUserInfoChipTf", &TextFormatManager::roomUserInfoChipTf, 28, 0xFFFFFF, false, ""},
    {"roomUserCrashButton", &TextFormatManager::roomUserCrashButton, 28, 0xFFFFFF, false, ""},
    {"roomDealerSelectorItemLabelNormalFmt", &TextFormatManager::roomDealerSelectorItemLabelNormalFmt, 24,
     0xFFFFFF, false, ""},
    {"roomDealerSelectorItemLabelChoiceFmt", &TextFormatManager::roomDealerSelectorItemLabelChoiceFmt, 24,
     0xFF9900, false, ""},
    {"roomDealerSelectorItemLabelDescribeFmt", &TextFormatManager::roomDealerSelectorItemLabelDescribeFmt, 22,
     0xFFFFFF, false, "center"},
    {"roomDealerSelectorItemLabelTipsFmt", &TextFormatManager::roomDealerSelectorItemLabelTipsFmt, 20,
     0xFFFFFF, false, "center"},
    {"roomTreasureBoxTF", &TextFormatManager::roomTreasureBoxTF, 20, 0xFFFFFF, false, ""},
    {"lottoTtileLightFmt", &TextFormatManager::lottoTtileLightFmt, 18, 0xF5F5F5, false, ""},
    {"lottoTtileDarkFmt", &TextFormatManager::lottoTtileDarkFmt, 18, 0x1A1A1A, false, ""},
    {"lottoTtileDarkDownFmt", &TextFormatManager::lottoTtileDarkDownFmt, 18, 0x1A1A1A, false, ""},
    {"lottoContentFmt", &TextFormatManager::lottoContentFmt, 18, 0xFFFFFF, false, ""},
    {"lottoAutoBuyFmt", &TextFormatManager::lottoAutoBuyFmt, 24, 0xFFFFFF, false, "center"},
    {"lottoAutoBuySelectedFmt", &TextFormatManager::lottoAutoBuySelectedFmt, 24, 0xFF9900, false, "center"},
    {"lottoPriceFmt", &TextFormatManager::lottoPriceFmt, 24, 0xFFFFFF, false, "center"},
    {"lottoBuyNextBtnFmt", &TextFormatManager::lottoBuyNextBtnFmt, 24, 0xFFFFFF, false, "center"},
    {"lottoBuyNextBtnDisabledFmt", &TextFormatManager::lottoBuyNextBtnDisabledFmt, 24, 0x999999, false, ""},
    {"lottoMoneyFmt", &TextFormatManager::lottoMoneyFmt, 20, 0xFFFFFF, false, "center"},
    {"lottoRuleContentFmt", &TextFormatManager::lottoRuleContentFmt, 20, 0xFFFFFF, false, ""},
    {"lottoRuleRewardFmt", &TextFormatManager::lottoRuleRewardFmt, 24, 0xFFFFFF, false, ""},
    {"lottoRuleTipsFmt", &TextFormatManager::lottoRuleTipsFmt, 20, 0xFFFFFF, false, ""},
    {"lottoListNameFmt", &TextFormatManager::lottoListNameFmt, 24, 0xFFFFFF, false, ""},
    {"lottoListMoneyFmt", &TextFormatManager::lottoListMoneyFmt, 20, 0xFFFFFF, false, ""},
    {"lottoListTimeFmt", &TextFormatManager::lottoListTimeFmt, 20, 0xFFFFFF, false, "center"},
    {"lottoRewardCardTypeFmt", &TextFormatManager::lottoRewardCardTypeFmt, 28, 0xFFFFFF, false, ""},
    {"lottoRewardMoneyLabelFmt", &TextFormatManager::lottoRewardMoneyLabelFmt, 24, 0xFFFFFF, false, ""},
    {"lottoRewardMoneyFmt", &TextFormatManager::lottoRewardMoneyFmt, 40, 0xFFFFFF, false, ""},
    {"lottoRewardLoadingFmt", &TextFormatManager::lottoRewardLoadingFmt, 24, 0xFFFFFF, false, "center"},
    {"knockoutResultRankingFmt", &TextFormatManager::knockoutResultRankingFmt, 32, 0xFFFFFF, false, ""},
    {"knockoutResultRewardFmt", &TextFormatManager::knockoutResultRewardFmt, 32, 0xFFFFFF, false, ""},
    {"userInfoPageInfoDetailLabelFmt", &TextFormatManager::userInfoPageInfoDetailLabelFmt, 24, 0xFFFFFF,
     false, "left"},
    {"userInfoPageInfoDetailContentFmt", &TextFormatManager::userInfoPageInfoDetailContentFmt, 24, 0xFFFFFF,
     false, "right"},
    {"userInfoPageUID4ViewFmt", &TextFormatManager::userInfoPageUID4ViewFmt, 22, 0xFFFFFF, false, ""},
    {"userInfoPage2ndTitleFmt", &TextFormatManager::userInfoPage2ndTitleFmt, 24, 0xFFFFFF, false, ""},
    {"userInfoPage2ndContentFmt", &TextFormatManager::userInfoPage2ndContentFmt, 22, 0xFFFFFF, false, ""},
    {"userInfoPageChipsFmt", &TextFormatManager::userInfoPageChipsFmt, 24, 0xFFFFFF, false, ""},
    {"gloryTitleFmt", &TextFormatManager::gloryTitleFmt, 24, 0xFFFFFF, false, ""},
    {"gloryTypeFmt", &TextFormatManager::gloryTypeFmt, 20, 0xFFFFFF, false, ""},
    {"gloryDescFmt", &TextFormatManager::gloryDescFmt, 20, 0xFFFFFF, false, ""},
    {"gloryRewardFmt", &TextFormatManager::gloryRewardFmt, 20, 0xFFFFFF, false, ""},
    {"gloryButtonDefaultFmt", &TextFormatManager::gloryButtonDefaultFmt, 20, 0xFFFFFF, false, ""},
    {"gloryButtonDisabledHasProgressFmt", &TextFormatManager::gloryButtonDisabledHasProgressFmt, 20, 0x999999,
     false, ""},
    {"gloryButtonDisabledNoProgressFmt", &TextFormatManager::gloryButtonDisabledNoProgressFmt, 20, 0x999999,
     false, ""},
    {"gloryButtonDisabledHasClaimedFmt", &TextFormatManager::gloryButtonDisabledHasClaimedFmt, 20, 0x999999,
     false, ""},
    {"subMenuNickFmt", &TextFormatManager::subMenuNickFmt, 24, 0xFFFFFF, false, ""},
    {"statTabUpFormat", &TextFormatManager::statTabUpFormat, 22, 0xFFFFFF, false, ""},
    {"statTabDownFormat", &TextFormatManager::statTabDownFormat, 22, 0xFFFFFF, false, ""},
    {"statContentLeftFmt", &TextFormatManager::statContentLeftFmt, 22, 0xFFFFFF, false, ""},
    {"statContentCenterFmt", &TextFormatManager::statContentCenterFmt, 22, 0xFFFFFF, false, "center"},
    {"statContentRightFmt", &TextFormatManager::statContentRightFmt, 22, 0xFFFFFF, false, "right"},
    {"settingNickFmt", &TextFormatManager::settingNickFmt, 24, 0xFFFFFF, false, ""},
    {"settingTitleFmt", &TextFormatManager::settingTitleFmt, 24, 0xFFFFFF, false, ""},
    {"helpTitleFmt", &TextFormatManager::helpTitleFmt, 24, 0xFFFFFF, false, ""},
    {"helpContentFmt", &TextFormatManager::helpContentFmt, 22, 0xFFFFFF, false, ""},
    {"helpCompareTitleFmt", &TextFormatManager::helpCompareTitleFmt, 22, 0xFFFFFF, false, "center"},
    {"helpCompareLabelFmt", &TextFormatManager::helpCompareLabelFmt, 18, 0xFFFFFF, false, ""},
    {"feedbackTitleFmt", &TextFormatManager::feedbackTitleFmt, 24, 0xFFFFFF, false, ""},
    {"feedbackRowTitleFmt", &TextFormatManager::feedbackRowTitleFmt, 24, 0xFFFFFF, false, ""},
    {"feedbackRowViewDetailFmt", &TextFormatManager::feedbackRowViewDetailFmt, 24, 0xFFFFFF, false, ""},
    {"feedbackRowContentFmt", &TextFormatManager::feedbackRowContentFmt, 22, 0xFFFFFF, false, ""},
    {"rankingDescFmt", &TextFormatManager::rankingDescFmt, 22, 0xFFFFFF, false, ""},
    {"rankingChipsFmt", &TextFormatManager::rankingChipsFmt, 24, 0xFFFFFF, false, ""},
    {"rankingNumFmt", &TextFormatManager::rankingNumFmt, 22, 0xFFFFFF, false, ""},
    {"rankingNoFmt", &TextFormatManager::rankingNoFmt, 28, 0xFFFFFF, false, ""},
    {"rankingNickNormalFmt", &TextFormatManager::rankingNickNormalFmt, 24, 0xFFFFFF, false, ""},
    {"rankingNickSelectedFmt", &TextFormatManager::rankingNickSelectedFmt, 24, 0xFF9900, false, ""},
    {"rankingRowContentFmt", &TextFormatManager::rankingRowContentFmt, 20, 0xFFFFFF, false, ""},
    {"messageContentFmt", &TextFormatManager::messageContentFmt, 24, 0xFFFFFF, false, ""},
    {"messageDateFmt", &TextFormatManager::messageDateFmt, 22, 0xFFFFFF, false, ""},
    {"activityTitleTimeFmt", &TextFormatManager::activityTitleTimeFmt, 22, 0xFFFFFF, false, ""},
    {"activityTitleTitleFmt", &TextFormatManager::activityTitleTitleFmt, 24, 0xFFFFFF, false, ""},
    {"activityDescFmt", &TextFormatManager::activityDescFmt, 22, 0xFFFFFF, false, ""},
    {"activityButtonProgressFmt", &TextFormatManager::activityButtonProgressFmt, 24, 0xFFFFFF, false, ""},
    {"activityWheelRewardTitleFmt", &TextFormatManager::activityWheelRewardTitleFmt, 20, 0xFFFFFF, false,
     "center"},
    {"activityWheelTopDescFmt", &TextFormatManager::activityWheelTopDescFmt, 22, 0xFFFFFF, false, "center"},
    {"activityWheelRuleTitleFmt", &TextFormatManager::activityWheelRuleTitleFmt, 24, 0xFFFFFF, false,
     "center"},
    {"activityWheelRuleContentFmt", &TextFormatManager::activityWheelRuleContentFmt, 18, 0x353434, false, ""},
    {"activityWheelTimesLeftFmt", &TextFormatManager::activityWheelTimesLeftFmt, 40, 0xFFFFFF, false, ""},
    {"activityWheelRewardHistoryFmt", &TextFormatManager::activityWheelRewardHistoryFmt, 20, 0xFFFFFF, false,
     ""},
    {"activityDailySignInIconDayFmt", &TextFormatManager::activityDailySignInIconDayFmt, 32, 0xFFFFFF, false,
     ""},
    {"activityDailySignInIconMonthFmt", &TextFormatManager::activityDailySignInIconMonthFmt, 18, 0xFFFFFF,
     false, ""},
    {"activityDailySignInTitleFmt", &TextFormatManager::activityDailySignInTitleFmt, 32, 0xFFFFFF, false, ""},
    {"activityDailySignInWeekTitleFmt", &TextFormatManager::activityDailySignInWeekTitleFmt, 26, 0xFFFFFF,
     false, ""},
    {"activityDailySignInWeekContentFmt", &TextFormatManager::activityDailySignInWeekContentFmt, 36, 0xFFFFFF,
     false, "center"},
    {"activityDailySignInWeekContentSelectedFmt",
     &TextFormatManager::activityDailySignInWeekContentSelectedFmt, 36, 0xFF9900, false, "center"},
    {"activityDailySignInMonthFmt", &TextFormatManager::activityDailySignInMonthFmt, 40, 0xFFFFFF, false,
     "center"},
    {"activityDailySignInYearFmt", &TextFormatManager::activityDailySignInYearFmt, 28, 0xFFFFFF, false,
     "center"},
    {"activityDailySignInRewardFmt", &TextFormatManager::activityDailySignInRewardFmt, 20, 0xFFFFFF, false,
     ""},
    {"activityDailySignInGotRewardButtonLabelFmt",
     &TextFormatManager::activityDailySignInGotRewardButtonLabelFmt, 36, 0xFFFFFF, false, ""},
    {"activityDailySignInBuyButtonLabelFmt", &TextFormatManager::activityDailySignInBuyButtonLabelFmt, 24,
     0xFFFFFF, false, ""},
    {"activityDailySignInBuyMsgFmt", &TextFormatManager::activityDailySignInBuyMsgFmt, 22, 0xFFFFFF, false,
     ""},
    {"activityDailySignInRuleDayFmt", &TextFormatManager::activityDailySignInRuleDayFmt, 28, 0xFFFFFF, false,
     "center"},
    {"activityDailySignInRuleTitleFmt", &TextFormatManager::activityDailySignInRuleTitleFmt, 22, 0xFFFFFF,
     false, "center"},
    {"activityDailySignInRuleContenFmt", &TextFormatManager::activityDailySignInRuleContenFmt, 20, 0xFFFFFF,
     false, "center"},
    {"activityDailySignInRewardDaysFmt", &TextFormatManager::activityDailySignInRewardDaysFmt, 20, 0xFFFFFF,
     false, "center"},
    {"activityNewestDateLabelFmt", &TextFormatManager::activityNewestDateLabelFmt, 20, 0xFFFFFF, false, ""},
    {"activityNewestDateFmt", &TextFormatManager::activityNewestDateFmt, 18, 0xFFFFFF, false, ""},
    {"activityNewestRuleLabelFmt", &TextFormatManager::activityNewestRuleLabelFmt, 26, 0xFFFFFF, false, ""},
    {"activityNewestRuleFmt", &TextFormatManager::activityNewestRuleFmt, 24, 0xFFFFFF, false, ""},
    {"activityNewestAttendedFmt", &TextFormatManager::activityNewestAttendedFmt, 24, 0xFFFFFF, false, ""},
    {"activityNewestRewardFmt", &TextFormatManager::activityNewestRewardFmt, 32, 0xFFFFFF, false, ""},
    {"activityNewestFmt", &TextFormatManager::activityNewestFmt, 28, 0xFFFFFF, false, "center"},
    {"taskNameFmt", &TextFormatManager::taskNameFmt, 28, 0xFFFFFF, false, ""},
    {"taskDescribeFmt", &TextFormatManager::taskDescribeFmt, 20, 0xFFFFFF, false, ""},
    {"taskRewardFmt", &TextFormatManager::taskRewardFmt, 28, 0xFFFFFF, false, "center"},
    {"taskUnderWayFmt", &TextFormatManager::taskUnderWayFmt, 28, 0xFFFFFF, false, "center"},
    {"taskFinishedFmt", &TextFormatManager::taskFinishedFmt, 28, 0xFFFFFF, false, "center"},
    {"taskNameSPFmt", &TextFormatManager::taskNameSPFmt, 28, 0xFFFFFF, false, ""},
    {"taskDescribeSPFmt", &TextFormatManager::taskDescribeSPFmt, 20, 0xFFFFFF, false, ""},
    {"taskRewardSPFmt", &TextFormatManager::taskRewardSPFmt, 28, 0xFFFFFF, false, "center"},
    {"taskButtonFmt", &TextFormatManager::taskButtonFmt, 26, 0xFFFFFF, false, "center"},
    {"taskIconFmt", &TextFormatManager::taskIconFmt, 36, 0xFFFFFF, false, ""},
    {"loginRewardItemLightDayFmt", &TextFormatManager::loginRewardItemLightDayFmt, 20, 0xF5F5F5, false,
     "center"},
    {"loginRewardItemDayFmt", &TextFormatManager::loginRewardItemDayFmt, 20, 0xFFFFFF, false, "center"},
    {"loginRewardFinalTipFmt", &TextFormatManager::loginRewardFinalTipFmt, 20, 0xFFFFFF, false, "center"},
    {"loginRewardChipLabelFmt", &TextFormatManager::loginRewardChipLabelFmt, 24, 0xFFFFFF, false, "center"},
    {"loginRewardChipFmt", &TextFormatManager::loginRewardChipFmt, 36, 0xFFFFFF, false, ""},
    {"loginRewardExtraFmt", &TextFormatManager::loginRewardExtraFmt, 24, 0xFFFFFF, false, ""},
    {"loginRewardFinalLabelFmt", &TextFormatManager::loginRewardFinalLabelFmt, 24, 0xFFFFFF, false, "center"},
    {"loginRewardFinalFmt", &TextFormatManager::loginRewardFinalFmt, 36, 0xFFFFFF, false, "center"},
    {"loginRewardRuleFmt", &TextFormatManager::loginRewardRuleFmt, 22, 0xFFFFFF, false, "center"},
    {"loginRewardRuleExtraFmt", &TextFormatManager::loginRewardRuleExtraFmt, 22, 0xFFFFFF, false, ""},
    {"loginRewardRuleHeaderFmt", &TextFormatManager::loginRewardRuleHeaderFmt, 26, 0xFFFFFF, false, "center"},
    {"loginRewardActPushBtnFmt", &TextFormatManager::loginRewardActPushBtnFmt, 24, 0xFFFFFF, false, ""},
    {"loginRewardActPushMsgFmt", &TextFormatManager::loginRewardActPushMsgFmt, 24, 0xFFFFFF, false, ""},
    {"storeChipsFmt", &TextFormatManager::storeChipsFmt, 22, 0xFFFFFF, false, ""},
    {"storeChipPriceFmt", &TextFormatManager::storeChipPriceFmt, 28, 0xFFFFFF, false, ""},
    {"storeChipNumFmt", &TextFormatManager::storeChipNumFmt, 28, 0xFFFFFF, false, ""},
    {"storeChipDnumFmt", &TextFormatManager::storeChipDnumFmt, 24, 0xFFFFFF, false, ""},
    {"storePropsTitleFmt", &TextFormatManager::storePropsTitleFmt, 28, 0xFFFFFF, false, ""},
    {"storePropsDescFmt", &TextFormatManager::storePropsDescFmt, 22, 0xFFFFFF, false, ""},
    {"storePropsViewDetailFmt", &TextFormatManager::storePropsViewDetailFmt, 22, 0xFFFFFF, false, ""},
    {"storePropsOwnNumFmt", &TextFormatManager::storePropsOwnNumFmt, 24, 0xFFFFFF, false, ""},
    {"storePropsPriceFmt", &TextFormatManager::storePropsPriceFmt, 28, 0xFFFFFF, false, ""},
    {"storeBuyHistoryRowDateFmt", &TextFormatManager::storeBuyHistoryRowDateFmt, 22, 0xFFFFFF, false,
     "center"},
    {"storeBuyHistoryRowDetailFmt", &TextFormatManager::storeBuyHistoryRowDetailFmt, 22, 0xFFFFFF, false,
     "center"},
    {"giftPriceOrDescNormalFmt", &TextFormatManager::giftPriceOrDescNormalFmt, 24, 0xFFFFFF, false, "center"},
    {"giftPriceOrDescSelectedFmt", &TextFormatManager::giftPriceOrDescSelectedFmt, 24, 0xFF9900, false,
     "center"},
    {"giftExpiredDaysNormalFmt", &TextFormatManager::giftExpiredDaysNormalFmt, 16, 0xFFFFFF, false, ""},
    {"giftExpiredDaysSelectedFmt", &TextFormatManager::giftExpiredDaysSelectedFmt, 16, 0xFF9900, false, ""},
    {"giftButtonLabelFmt", &TextFormatManager::giftButtonLabelFmt, 24, 0xFFFFFF, false, ""},
};

// The first ten formats have their sizes rounded to whole pixels.
constexpr int kRoundedFormats = 10;

// Styles whose size follows the language's font level. The constructor looks them up by name and
// passes them to scaleFontSize, which ignores null, so a name without a row in kFormats would be
// skipped silently.
const char* const kShrunk[] = {
    "dialogContentTextFormat",  "dialogConfirmTextFormat", "dialogCancelTextFormat",
    "roomUserCrashButton",      "storeChipNumFmt",         "activityDailySignInMonthFmt",
    "knockoutResultRankingFmt", "knockoutResultRewardFmt", "activityDailySignInWeekTitleFmt",
    "lottoBuyNextBtnFmt",       "statTabUpFormat",         "statTabDownFormat",
};

// Styles that switch to right alignment for a right-to-left language. Each name must have a row in
// kFormats, because the constructor dereferences the lookup result without a null test. The switch
// also replaces an alignment set in the table: helpCompareTitleFmt goes from "center" to "right".
const char* const kRightToLeft[] = {
    "helpTitleFmt",           "helpContentFmt",
    "helpCompareTitleFmt",    "helpCompareLabelFmt",
    "activityTitleTimeFmt",   "activityTitleTitleFmt",
    "activityDescFmt",        "activityWheelRewardHistoryFmt",
    "homePageMessageTF",      "roomUserInfoSmallTf",
    "messageContentFmt",      "activityWheelRuleContentFmt",
    "lottoRewardCardTypeFmt", "lottoRewardMoneyLabelFmt",
    "lottoRewardMoneyFmt",    "bankgameassetlabelFmt",
    "taskDescribeFmt",        "taskDescribeSPFmt",
};

// Halves go towards positive infinity, so 2.5 gives 3 and -2.5 gives -2, where std::round would
// give -3.
double roundHalfUp(double v) {
    return std::floor(v + 0.5);
}

}  // namespace

// The three factories have the same signature and return the base renderer type. That lets
// applyRenderer accept any of them and lets tryUseTextField choose between two in one conditional
// expression.
std::shared_ptr<platform::TextRenderer> textFieldTextRenderFactory() {
    return platform::TextFieldTextRenderer::create();
}

std::shared_ptr<platform::TextRenderer> bitmapFontTextRenderFactory() {
    return platform::BitmapFontTextRenderer::create();
}

// Each call makes a separate renderer, owned through the returned pointer.
std::shared_ptr<platform::TextRenderer> RichTextFieldTextRenderFactory() {
    return std::make_shared<RichTextFieldTextRenderer>();
}

// The constructor reads the layout scale, the platform and the language texts, and the methods
// here do not read them again. Those sources must hold their final values before the object is
// built, or the formats keep the earlier ones.
TextFormatManager& TextFormatManager::instance() {
    return framework::Singleton::getInstance<TextFormatManager>();
}

// Counts table rows, so it follows kFormats without a number to maintain.
int TextFormatManager::namedFormatCount() {
    return static_cast<int>(std::size(kFormats));
}

// Walks the table and returns the member's own pointer, not a copy, so changing the result changes
// the style for all its users. What comes back reflects the constructor's work so far: a bitmap
// format if the conversion loop has already replaced it. An unknown name gives null.
TextFormatPtr TextFormatManager::formatByName(const std::string& name) const {
    for (const NamedFormat& f : kFormats) {
        if (name == f.name) {
            return this->*f.member;
        }
    }
    return nullptr;
}

// Parses a language text strictly and falls back to 0 for a missing, empty, malformed or
// out-of-range value. "12.7" gives 12 and "-3.9" gives -3, while "12px" gives 0 rather than 12. A
// result of 0 therefore does not tell a real zero from bad input.
int TextFormatManager::wholeNumber(const std::optional<std::string>& text) {
    if (!text || text->empty()) {
        return 0;
    }
    // strtod sets this to the first character it did not use, which is how both "no number" and
    // "trailing text" are recognised below.
    char* end = nullptr;
    const double v = std::strtod(text->c_str(), &end);
    // An unmoved end means no number was found, and a character left at the end means trailing
    // text. Infinity and NaN are refused, including the infinity strtod returns for "1e400". The
    // bound of 1e9 keeps the cast to int within range, as converting a double that does not fit is
    // undefined.
    if (end == text->c_str() || *end != '\0' || !std::isfinite(v) || std::abs(v) > 1e9) {
        return 0;
    }
    return static_cast<int>(std::trunc(v));
}

// Works in stages that build on each other: fill the members from the table, settle the font and
// render type, convert to bitmap formats if needed, then shrink sizes and set alignment. The last
// two stages run on whichever kind of format the conversion left behind.
TextFormatManager::TextFormatManager() {
    const double layout = framework::RuntimeInfo::currentLayoutScale();
    // A zero, negative or NaN scale is replaced by 1. Sizes are multiplied by this value, and
    // scaleFontSize divides by it, so it must never be zero.
    scale = layout > 0 ? layout : 1;
    int index = 0;
    for (const NamedFormat& f : kFormats) {
        TextFieldFormat format;
        format.font = BUILT_IN_FONTS;
        // At a scale of 1.33 a rounded row of size 32 becomes 42.56 and then 43, while an
        // unrounded row of size 24 stays at 31.92.
        format.size = index < kRoundedFormats ? roundHalfUp(f.size * scale) : f.size * scale;
        format.color = f.color;
        // Set only when wanted, so that other rows keep the format's default instead of an
        // explicit false.
        if (f.bold) {
            format.bold = true;
        }
        // Tests for an empty text by its first character and leaves the optional field unset in
        // that case.
        if (*f.align) {
            format.align = f.align;
        }
        // Each member gets an object of its own, so styles with identical table values can still
        // be changed separately.
        this->*f.member = std::make_shared<AnyTextFormat>(format);
        ++index;
    }

    // Stays empty off Android, when the keyword text is missing or empty, and when no font
    // matches. findDeviceFont matches nothing here, so the device font branches below are not
    // taken and the built-in fonts remain.
    std::optional<std::string> deviceFont;
    if (framework::RuntimeInfo::instance().isAndroid()) {
        if (auto keys = framework::Localization::getText("COMMON.TEXT_FONT_NAME_KEYS");
            keys && !keys->empty()) {
            deviceFont = findDeviceFont(*keys);
        }
    }
    // Kept for toTextFormat, which uses fontNames when it turns a bitmap format back into a text
    // field format.
    if (deviceFont) {
        fontNames = *deviceFont;
    }

    // The general key wins over the platform key by merely existing. If its text is empty or not a
    // number, the type becomes 0 and the platform key is not consulted.
    if (framework::Localization::hasText("COMMON.TEXT_RENDER_TYPE")) {
        textRenderType = wholeNumber(framework::Localization::getText("COMMON.TEXT_RENDER_TYPE"));
    } else {
        textRenderType = wholeNumber(framework::Localization::getText(
            framework::RuntimeInfo::instance().isAndroid() ? "COMMON.TEXT_RENDER_TYPE_ANDROID"
                                                           : "COMMON.TEXT_RENDER_TYPE_IOS"));
    }
    // The two types under which the members themselves are stored as bitmap formats;
    // getPerfectTextFormat makes the same test, so both places must change together.
    const bool bitmap =
        textRenderType == TEXT_RENDER_TYPE_BITMAP || textRenderType == TEXT_RENDER_TYPE_BITMAP_AND_RICH;
    if (deviceFont || bitmap) {
        for (const NamedFormat& f : kFormats) {
            // A reference to the member, so the assignment below replaces the stored pointer and
            // not just a local copy.
            TextFormatPtr& format = this->*f.member;
            if (deviceFont) {
                // Must come before the conversion: std::get throws once the variant holds a bitmap
                // format. In bitmap mode toBitmapFont then puts the bitmap font name in its place,
                // and the device font lives on in fontNames alone.
                std::get<TextFieldFormat>(*format).font = *deviceFont;
            }
            if (bitmap) {
                format = toBitmapFont(format);
            }
        }
    }

    // Has to be set before the loop below, because scaleFontSize reads the level from the member
    // and not from an argument. A missing or unreadable text gives 0.
    fontSizeScaleLevel = wholeNumber(framework::Localization::getText("COMMON.FONT_SIZE_SCALE_LEVEL"));
    // The returned pointer is dropped, so this loop relies on scaleFontSize changing the member's
    // own object rather than a clone.
    for (const char* name : kShrunk) {
        scaleFontSize(formatByName(name));
    }

    textDirection = framework::Localization::getText("COMMON.TEXT_DIRECTION");
    // A missing text leaves the optional empty, which compares unequal to any string, so the
    // alignments from the table stand.
    if (textDirection == std::string(TEXT_DIRECTION_RTL)) {
        for (const char* name : kRightToLeft) {
            // The generic lambda serves both kinds of format, since each has an align field; after
            // a bitmap conversion it is the bitmap format that gets changed.
            std::visit([](auto& f) { f.align = "right"; }, *formatByName(name));
        }
    }
    // std::get is valid here because this render type skips the bitmap conversion, so the member
    // still holds a text field format. The bitmap format built by toBitmapFont takes over no
    // leading. The spacing is multiplied by the scale to grow with the text: 8 becomes 12 at 1.5.
    if (textRenderType == TEXT_RENDER_TYPE_TEXTFIELD) {
        std::get<TextFieldFormat>(*activityWheelRuleContentFmt).leading = 8 * scale;
    }
}

std::optional<std::string> TextFormatManager::findDeviceFont(const std::string& keywords) {
    // The desktop runtime lists no device fonts, so only the bundled faces can be named; they are not
    // device fonts, and no keyword can match.
    (void)keywords;
    return std::nullopt;
}

// Maps an unscaled design size to a smaller one for the language's font level. Sizes up to 32 lose
// a fixed amount per band, and larger ones shrink in proportion. At the middle level 22 gives 21,
// 28 gives 26 and 32 gives 29. Any other level returns the size unchanged.
double TextFormatManager::shrink(double d, int level) {
    if (level == MIDDLE_FONT_SIZE) {
        if (d <= 22)
            return d - 1;
        if (d <= 28)
            return d - 2;
        if (d <= 32)
            return d - 3;
        // The ratio continues the last band, where 32 becomes 29. A size of 40 gives 36.25 and is
        // rounded to 36.
        return roundHalfUp(d * 29 / 32);
    }
    // Takes more off than the middle level and splits the bands differently: 24 gives 21, 28 gives
    // 24 and 32 gives 27.
    if (level == SMALL_FONT_SIZE) {
        if (d <= 22)
            return d - 2;
        if (d <= 26)
            return d - 3;
        if (d <= 30)
            return d - 4;
        if (d <= 32)
            return d - 5;
        // Continues from 32 becoming 27: 40 gives 33.75, rounded to 34.
        return roundHalfUp(d * 27 / 32);
    }
    return d;
}

// Shrinks a format by the current font level, either in place or, with copy set, on a clone that
// leaves the shared style alone. Null gives null. It is not idempotent: at the middle level a
// second call on the same object takes 28 to 26 and then to 24.
TextFormatPtr TextFormatManager::scaleFontSize(const TextFormatPtr& format, bool copy) const {
    if (!format) {
        return copy ? nullptr : format;
    }
    // Without copy this is the caller's own object, so every holder of the pointer sees the new
    // size.
    TextFormatPtr target = copy ? cloneTextFormat(format) : format;
    std::visit(
        [&](auto& f) {
            double size = 0;
            // The size is optional in a text field format and a plain number in a bitmap format,
            // so the two need different code, and if constexpr compiles only the branch that fits.
            // An unset size counts as 0 and is lifted to the minimum below.
            if constexpr (std::is_same_v<std::decay_t<decltype(f)>, TextFieldFormat>) {
                size = f.size.value_or(0);
            } else {
                size = f.size;
            }
            // The bands in shrink are in design units, so the scale is divided out first and
            // multiplied back afterwards. With scale 1.5 at the middle level, 42 becomes 28, then
            // 26, and is stored as 39. The minimum of 16 holds at every level, so a design size of
            // 12 is raised to 16 even when nothing is shrunk.
            const double d = std::max(16.0, shrink(size / scale, fontSizeScaleLevel));
            f.size = d * scale;
        },
        *target);
    return target;
}

// Gives the bitmap form of a format. Null gives null, and a format that is already a bitmap one
// comes back as the same object, so callers must not assume they own a fresh copy. Otherwise a new
// object is made and the input stays unchanged.
TextFormatPtr TextFormatManager::toBitmapFont(const TextFormatPtr& format) const {
    if (!format) {
        return nullptr;
    }
    if (isBitmapFontFormat(format)) {
        return format;
    }
    const auto& field = std::get<TextFieldFormat>(*format);
    BitmapFontTextFormat out;
    out.font = BITMAP_FONT_NAME;
    // Unset optional fields need concrete values here: left alignment, colour 0, no extra letter
    // spacing and size 0. Bold and leading are not carried over, so converting back with
    // toTextFormat does not restore them.
    out.align = field.align.value_or("left");
    out.color = field.color.value_or(0);
    out.letterSpacing = field.letterSpacing.value_or(0);
    out.size = field.size.value_or(0);
    return std::make_shared<AnyTextFormat>(out);
}

// The reverse of toBitmapFont, with the same handling of null and of a format that already has the
// right kind, which is returned uncopied.
TextFormatPtr TextFormatManager::toTextFormat(const TextFormatPtr& format) const {
    if (!format) {
        return nullptr;
    }
    if (isTextFieldFormat(format)) {
        return format;
    }
    const auto& bitmap = std::get<BitmapFontTextFormat>(*format);
    TextFieldFormat out;
    // The bitmap font name would mean nothing to a text field, so the current list of text fonts
    // takes its place.
    out.font = fontNames;
    out.align = bitmap.align;
    out.color = bitmap.color;
    out.letterSpacing = bitmap.letterSpacing;
    out.size = bitmap.size;
    return std::make_shared<AnyTextFormat>(out);
}

// Copies the whole variant, so the clone keeps its kind and all its fields, and later changes to
// either object do not reach the other.
TextFormatPtr TextFormatManager::cloneTextFormat(const TextFormatPtr& format) const {
    return format ? std::make_shared<AnyTextFormat>(*format) : nullptr;
}

// Returns the format in the kind the render type calls for: bitmap for the two bitmap types and
// text field for any other value, the rich type included. The result may be the input object
// itself, so clone it before changing it for one control.
TextFormatPtr TextFormatManager::getPerfectTextFormat(const TextFormatPtr& format) const {
    const bool bitmap =
        textRenderType == TEXT_RENDER_TYPE_BITMAP || textRenderType == TEXT_RENDER_TYPE_BITMAP_AND_RICH;
    return bitmap ? toBitmapFont(format) : toTextFormat(format);
}

// Prefers bitmap text and gives way only to the pure rich type. With the combined bitmap and rich
// type this method uses bitmap text, while tryUseTextField uses rich text.
void TextFormatManager::tryUseBitmapFont(platform::Control& control, const TextFormatPtr& format,
                                         const TextFormatPtr& downFormat,
                                         const TextFormatPtr& disabledFormat) const {
    // The rich renderer is given text field formats, hence the false at the end, which selects
    // toTextFormat.
    if (textRenderType == TEXT_RENDER_TYPE_RICH) {
        applyRenderer(control, &RichTextFieldTextRenderFactory, format, downFormat, disabledFormat, false);
    } else {
        applyRenderer(control, &bitmapFontTextRenderFactory, format, downFormat, disabledFormat, true);
    }
}

// For text that should not be drawn with a bitmap font. Formats the constructor stored as bitmap
// ones are turned back into text field formats on the way, so callers can pass the shared styles
// under every render type.
void TextFormatManager::tryUseTextField(platform::Control& control, const TextFormatPtr& format,
                                        const TextFormatPtr& downFormat,
                                        const TextFormatPtr& disabledFormat) const {
    // The combined type counts as rich here; the pure bitmap type falls through to the plain text
    // field renderer.
    const bool rich =
        textRenderType == TEXT_RENDER_TYPE_RICH || textRenderType == TEXT_RENDER_TYPE_BITMAP_AND_RICH;
    applyRenderer(control, rich ? &RichTextFieldTextRenderFactory : &textFieldTextRenderFactory, format,
                  downFormat, disabledFormat, false);
}

// Common end of both tryUse methods: sets the renderer factory, then the formats converted to suit
// it. The bitmap flag must agree with the factory, since it alone decides which kind of format is
// handed over. A control that is neither a Button nor a Label is left untouched.
void TextFormatManager::applyRenderer(platform::Control& control, platform::TextRenderer::Factory factory,
                                      const TextFormatPtr& format, const TextFormatPtr& downFormat,
                                      const TextFormatPtr& disabledFormat, bool bitmap) const {
    // Passes null through, which is what the tests below rely on to skip a format the caller did
    // not give.
    auto convert = [&](const TextFormatPtr& f) { return bitmap ? toBitmapFont(f) : toTextFormat(f); };
    // Tested before Label, so a control that matched both types would be treated as a button.
    if (auto* button = dynamic_cast<platform::Button*>(&control)) {
        button->setLabelFactory(factory);
        if (auto f = convert(format)) {
            button->setDefaultLabelFormat(toPlatformFormat(*f));
        }
        // A null down or disabled format makes no call, leaving whatever the button already has
        // for that state.
        if (auto f = convert(downFormat)) {
            button->setLabelFormat(platform::ButtonState::Down, false, toPlatformFormat(*f));
        }
        if (auto f = convert(disabledFormat)) {
            button->setLabelFormat(platform::ButtonState::Disabled, false, toPlatformFormat(*f));
        }
    } else if (auto* label = dynamic_cast<platform::Label*>(&control)) {
        // A label takes only the main format; the down and disabled formats are ignored.
        label->setTextRendererFactory(factory);
        if (auto f = convert(format)) {
            label->setTextFormat(toPlatformFormat(*f));
        }
    }
}

}  // namespace game
