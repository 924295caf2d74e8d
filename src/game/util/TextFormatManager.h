/*
 * Keeps the bank of text formats that labels and buttons share, with the policy fields that decide
 * how they are drawn. A caller takes a format from a public field or through formatByName,
 * getPerfectTextFormat brings it to the kind that textRenderType asks for, and tryUseBitmapFont or
 * tryUseTextField puts formats on a control. The bank hands out shared pointers, so a change made
 * through one reaches every holder; a view that needs a variant goes through cloneTextFormat, or
 * scaleFontSize with `copy` set, first.
 */
#pragma once

#include <optional>
#include <string>

#include "game/util/TextFormats.h"
#include "platform/ui/TextRenderer.h"

namespace platform {
// A forward declaration is enough because this header only takes a Control by reference; code that
// calls into the control has to include its full header.
class Control;
}

namespace game {

// The three text renderers; controls' factories are compared with these by identity.
std::shared_ptr<platform::TextRenderer> textFieldTextRenderFactory();
// Since the comparison is by identity, a control given a lambda that merely calls one of these
// functions would not be recognised as using that renderer.
std::shared_ptr<platform::TextRenderer> bitmapFontTextRenderFactory();
std::shared_ptr<platform::TextRenderer> RichTextFieldTextRenderFactory();

// The one bank of named text formats, with the language's text-render policy: which renderer draws labels
// and buttons, a device font in place of the built-in list, how much some sizes shrink, and the direction.
class TextFormatManager {
  public:
    // The numbers run against the size: 1 is the largest class and 3 the smallest, so a comparison
    // with < selects the larger font.
    static constexpr int LARGE_FONT_SIZE = 1;
    static constexpr int MIDDLE_FONT_SIZE = 2;
    static constexpr int SMALL_FONT_SIZE = 3;
    static constexpr int TEXT_RENDER_TYPE_TEXTFIELD = 0;
    static constexpr int TEXT_RENDER_TYPE_BITMAP = 1;
    static constexpr int TEXT_RENDER_TYPE_RICH = 2;
    // Types 1 and 3 both lead getPerfectTextFormat to a bitmap-font format, while 0 and 2 lead to
    // a text-field format. A test for type 1 alone would therefore miss 3.
    static constexpr int TEXT_RENDER_TYPE_BITMAP_AND_RICH = 3;
    // Both directions are C strings. Comparing one with textDirection compares the characters, but
    // == between two plain const char* values compares addresses only.
    static constexpr const char* TEXT_DIRECTION_RTL = "rtl";
    static constexpr const char* TEXT_DIRECTION_LTR = "ltr";
    // Colours are packed as 0xRRGGBB with no alpha part, the same form as the `color` fields of
    // both format kinds. For example 0xFF9900 below is red 255, green 153, blue 0.
    static constexpr std::uint32_t LIGHT_TEXT_COLOR = 0xF5F5F5;
    static constexpr std::uint32_t DARK_TEXT_COLOR = 0x1A1A1A;
    static constexpr std::uint32_t SELECTED_TEXT_COLOR = 0xFF9900;
    static constexpr std::uint32_t DISABLED_TEXT_COLOR = 0x999999;
    static constexpr const char* BUILT_IN_FONTS = "Helvetica Neue, Helvetica, Roboto, Arial, _sans";
    // The registered name of the bitmap font the bank converts formats to.
    static constexpr const char* BITMAP_FONT_NAME = "SUB_MENU_TITLE_FMT";

    // Made on first call, after the language and the screen metrics are known.
    static TextFormatManager& instance();
    // The constructor is public and the class can be copied, so take instance() by reference. A
    // copy would share the format objects with the bank but have its own textRenderType, fontNames
    // and other policy fields, and later changes to those would not pass between the two.
    TextFormatManager();

    // Bitmap-font conversion for render types 1 and 3, else text-field conversion.
    TextFormatPtr getPerfectTextFormat(const TextFormatPtr& format) const;
    // The two trailing formats may be left out, in which case they arrive as nullptr. The method
    // is const for the bank only: the control is taken by plain reference and is what gets
    // changed.
    void tryUseBitmapFont(platform::Control& control, const TextFormatPtr& format,
                          const TextFormatPtr& downFormat = nullptr,
                          const TextFormatPtr& disabledFormat = nullptr) const;
    void tryUseTextField(platform::Control& control, const TextFormatPtr& format,
                         const TextFormatPtr& downFormat = nullptr,
                         const TextFormatPtr& disabledFormat = nullptr) const;
    // Shrinks by the scale level; with `copy` works on a copy. nullptr stays nullptr.
    TextFormatPtr scaleFontSize(const TextFormatPtr& format, bool copy = false) const;
    // A BitmapFontTextFormat has room for font, size, colour, alignment, letter spacing and
    // kerning only. Bold, italic, underline, margins, leading and the other text-field settings
    // have no place in the result, so converting there and back cannot restore them.
    TextFormatPtr toBitmapFont(const TextFormatPtr& format) const;
    // Whatever stays unset in a text-field format is filled in later by toPlatformFormat, for
    // instance size 12 and colour black.
    TextFormatPtr toTextFormat(const TextFormatPtr& format) const;
    // Copying the TextFormatPtr itself is not a clone, as both pointers would still lead to the
    // same object.
    TextFormatPtr cloneTextFormat(const TextFormatPtr& format) const;

    // A size in design units shrunk by a scale level (before the minimum of 16).
    static double shrink(double designSize, int level);
    // The render type of a language text: its whole number, 0 when empty or not a number.
    static int wholeNumber(const std::optional<std::string>& text);
    // A named format by its field name; nullptr for an unknown name.
    TextFormatPtr formatByName(const std::string& name) const;
    // C++ cannot find a member by its name at run time, so a format field added or renamed below
    // also needs its name changed where formatByName matches names; until then that name gives
    // nullptr.
    static int namedFormatCount();

    // The policy fields stand before the formats, and members are initialised in the order of
    // declaration, so these hold their defaults before the first format pointer is set up.
    std::string fontNames = BUILT_IN_FONTS;
    // The default 0 is TEXT_RENDER_TYPE_TEXTFIELD, which is also what wholeNumber gives for an
    // empty or unreadable text, so a language without a usable setting ends up with text fields.
    int textRenderType = 0;
    int fontSizeScaleLevel = 0;
    // While unset this equals neither direction constant, so a test for "not rtl" and a test for
    // "ltr" give different answers.
    std::optional<std::string> textDirection;
    double scale = 1;

    // The type of these fields does not tell which kind of format one holds. Check with
    // isTextFieldFormat or isBitmapFontFormat, which also answer false for nullptr, before using
    // std::get, which throws on the wrong kind. Assigning a new object to a field leaves earlier
    // holders with the old one, whereas changing the object in place reaches them all.
    TextFormatPtr titleTextFormat;
    TextFormatPtr dialogContentTextFormat;
    TextFormatPtr dialogConfirmTextFormat;
    TextFormatPtr dialogCancelTextFormat;
    TextFormatPtr newerTipTextFormat;
    TextFormatPtr discountSmallTextFormat;
    TextFormatPtr discountBigTextFormat;
    TextFormatPtr topTipTextFormat;
    TextFormatPtr topTipMsgTextFormat;
    TextFormatPtr topTipLabaTextFormat;
    TextFormatPtr smallUILightTextFormat;
    TextFormatPtr middleUILightTextFormat;
    TextFormatPtr tinyDarkTextFormat;
    TextFormatPtr tinyLightTextFormat;
    TextFormatPtr smallLightTextFormat;
    TextFormatPtr middleLightTextFormat;
    TextFormatPtr hallNameLabelTextFormat;
    TextFormatPtr storePopupLabelNormalFmt;
    TextFormatPtr storePopupLabelSelectedFmt;
    TextFormatPtr tabTitleFmt;
    TextFormatPtr defaultButtonLabelFmt;
    TextFormatPtr defaultButtonYellowLabelFmt;
    TextFormatPtr defaultButtonGreenLabelFmt;
    TextFormatPtr contentWindowHintFmt;
    TextFormatPtr domesticLoginButtonTextFormat;
    TextFormatPtr homePageNickTF;
    TextFormatPtr homePageTitleTF;
    TextFormatPtr homePageContentTF;
    TextFormatPtr homePageChipsTF;
    TextFormatPtr homePageMessageTF;
    TextFormatPtr homePageActivityFmt;
    TextFormatPtr homePageActivityDownFmt;
    TextFormatPtr homePageActivityTipsFmt;
    TextFormatPtr homePageExpTF;
    TextFormatPtr passWordRecoverFmt;
    TextFormatPtr passWordLabelFmt;
    TextFormatPtr bankgameassetlabelFmt;
    TextFormatPtr banklabelFmt;
    TextFormatPtr bankconfrimbuttonFmt;
    TextFormatPtr bankconfrimbuttondisabledFmt;
    TextFormatPtr chipsbuttonFmt;
    TextFormatPtr hallRoomFlagTextFormat;
    TextFormatPtr hallRoomFlagDescTextFormat;
    TextFormatPtr matchHallUserNameTextFormat;
    TextFormatPtr matchHallUserChipTextFormat;
    TextFormatPtr matchHallCannotFindMatchTextFormat;
    TextFormatPtr knockoutItemTitleTextFormat;
    TextFormatPtr knockoutItemRewardTitleTextFormat;
    TextFormatPtr knockoutItemApplyTextFormat;
    TextFormatPtr knockoutItemApplyChargeTextFormat;
    TextFormatPtr knockoutItemServiceTextFormat;
    TextFormatPtr knockoutItemServiceChargeTextFormat;
    TextFormatPtr knockoutItemPlayerNeedTextFormat;
    TextFormatPtr roomChatListNormalRendererFmt;
    TextFormatPtr roomChatListSelectedRendererFmt;
    TextFormatPtr roomChatTopTabNormalFmt;
    TextFormatPtr roomChatTopTabSelectedFmt;
    TextFormatPtr roomChatSendButtonFmt;
    TextFormatPtr roomUserInfoSmallTf;
    TextFormatPtr roomUserInfoLargeTf;
    TextFormatPtr roomPropInfoSmallTf;
    TextFormatPtr roomUserInfoChipTf;
    // Field endings vary between TextFormat, Format, Fmt, TF and Tf, and this one has none, so a
    // name for formatByName cannot be built from a stem and a fixed ending; pass the field name
    // exactly as spelled here.
    TextFormatPtr roomUserCrashButton;
    TextFormatPtr roomDealerSelectorItemLabelNormalFmt;
    TextFormatPtr roomDealerSelectorItemLabelChoiceFmt;
    TextFormatPtr roomDealerSelectorItemLabelDescribeFmt;
    TextFormatPtr roomDealerSelectorItemLabelTipsFmt;
    TextFormatPtr roomTreasureBoxTF;
    TextFormatPtr lottoTtileLightFmt;
    TextFormatPtr lottoTtileDarkFmt;
    TextFormatPtr lottoTtileDarkDownFmt;
    TextFormatPtr lottoContentFmt;
    TextFormatPtr lottoAutoBuyFmt;
    TextFormatPtr lottoAutoBuySelectedFmt;
    TextFormatPtr lottoPriceFmt;
    TextFormatPtr lottoBuyNextBtnFmt;
    TextFormatPtr lottoBuyNextBtnDisabledFmt;
    TextFormatPtr lottoMoneyFmt;
    TextFormatPtr lottoRuleContentFmt;
    TextFormatPtr lottoRuleRewardFmt;
    TextFormatPtr lottoRuleTipsFmt;
    TextFormatPtr lottoListNameFmt;
    TextFormatPtr lottoListMoneyFmt;
    TextFormatPtr lottoListTimeFmt;
    TextFormatPtr lottoRewardCardTypeFmt;
    TextFormatPtr lottoRewardMoneyLabelFmt;
    TextFormatPtr lottoRewardMoneyFmt;
    TextFormatPtr lottoRewardLoadingFmt;
    TextFormatPtr knockoutResultRankingFmt;
    TextFormatPtr knockoutResultRewardFmt;
    TextFormatPtr userInfoPageInfoDetailLabelFmt;
    TextFormatPtr userInfoPageInfoDetailContentFmt;
    TextFormatPtr userInfoPageUID4ViewFmt;
    TextFormatPtr userInfoPage2ndTitleFmt;
    TextFormatPtr userInfoPage2ndContentFmt;
    TextFormatPtr userInfoPageChipsFmt;
    TextFormatPtr gloryTitleFmt;
    TextFormatPtr gloryTypeFmt;
    TextFormatPtr gloryDescFmt;
    TextFormatPtr gloryRewardFmt;
    TextFormatPtr gloryButtonDefaultFmt;
    TextFormatPtr gloryButtonDisabledHasProgressFmt;
    TextFormatPtr gloryButtonDisabledNoProgressFmt;
    TextFormatPtr gloryButtonDisabledHasClaimedFmt;
    TextFormatPtr subMenuNickFmt;
    TextFormatPtr statTabUpFormat;
    TextFormatPtr statTabDownFormat;
    TextFormatPtr statContentLeftFmt;
    TextFormatPtr statContentCenterFmt;
    TextFormatPtr statContentRightFmt;
    TextFormatPtr settingNickFmt;
    TextFormatPtr settingTitleFmt;
    TextFormatPtr helpTitleFmt;
    TextFormatPtr helpContentFmt;
    TextFormatPtr helpCompareTitleFmt;
    TextFormatPtr helpCompareLabelFmt;
    TextFormatPtr feedbackTitleFmt;
    TextFormatPtr feedbackRowTitleFmt;
    TextFormatPtr feedbackRowViewDetailFmt;
    TextFormatPtr feedbackRowContentFmt;
    TextFormatPtr rankingDescFmt;
    TextFormatPtr rankingChipsFmt;
    TextFormatPtr rankingNumFmt;
    TextFormatPtr rankingNoFmt;
    TextFormatPtr rankingNickNormalFmt;
    TextFormatPtr rankingNickSelectedFmt;
    TextFormatPtr rankingRowContentFmt;
    TextFormatPtr messageContentFmt;
    TextFormatPtr messageDateFmt;
    TextFormatPtr activityTitleTimeFmt;
    TextFormatPtr activityTitleTitleFmt;
    TextFormatPtr activityDescFmt;
    TextFormatPtr activityButtonProgressFmt;
    TextFormatPtr activityWheelRewardTitleFmt;
    TextFormatPtr activityWheelTopDescFmt;
    TextFormatPtr activityWheelRuleTitleFmt;
    TextFormatPtr activityWheelRuleContentFmt;
    TextFormatPtr activityWheelTimesLeftFmt;
    TextFormatPtr activityWheelRewardHistoryFmt;
    TextFormatPtr activityDailySignInIconDayFmt;
    TextFormatPtr activityDailySignInIconMonthFmt;
    TextFormatPtr activityDailySignInTitleFmt;
    TextFormatPtr activityDailySignInWeekTitleFmt;
    TextFormatPtr activityDailySignInWeekContentFmt;
    TextFormatPtr activityDailySignInWeekContentSelectedFmt;
    TextFormatPtr activityDailySignInMonthFmt;
    TextFormatPtr activityDailySignInYearFmt;
    TextFormatPtr activityDailySignInRewardFmt;
    TextFormatPtr activityDailySignInGotRewardButtonLabelFmt;
    TextFormatPtr activityDailySignInBuyButtonLabelFmt;
    TextFormatPtr activityDailySignInBuyMsgFmt;
    TextFormatPtr activityDailySignInRuleDayFmt;
    TextFormatPtr activityDailySignInRuleTitleFmt;
    TextFormatPtr activityDailySignInRuleContenFmt;
    TextFormatPtr activityDailySignInRewardDaysFmt;
    TextFormatPtr activityNewestDateLabelFmt;
    TextFormatPtr activityNewestDateFmt;
    TextFormatPtr activityNewestRuleLabelFmt;
    TextFormatPtr activityNewestRuleFmt;
    TextFormatPtr activityNewestAttendedFmt;
    TextFormatPtr activityNewestRewardFmt;
    TextFormatPtr activityNewestFmt;
    TextFormatPtr taskNameFmt;
    TextFormatPtr taskDescribeFmt;
    TextFormatPtr taskRewardFmt;
    TextFormatPtr taskUnderWayFmt;
    TextFormatPtr taskFinishedFmt;
    TextFormatPtr taskNameSPFmt;
    TextFormatPtr taskDescribeSPFmt;
    TextFormatPtr taskRewardSPFmt;
    TextFormatPtr taskButtonFmt;
    TextFormatPtr taskIconFmt;
    TextFormatPtr loginRewardItemLightDayFmt;
    TextFormatPtr loginRewardItemDayFmt;
    TextFormatPtr loginRewardFinalTipFmt;
    TextFormatPtr loginRewardChipLabelFmt;
    TextFormatPtr loginRewardChipFmt;
    TextFormatPtr loginRewardExtraFmt;
    TextFormatPtr loginRewardFinalLabelFmt;
    TextFormatPtr loginRewardFinalFmt;
    TextFormatPtr loginRewardRuleFmt;
    TextFormatPtr loginRewardRuleExtraFmt;
    TextFormatPtr loginRewardRuleHeaderFmt;
    TextFormatPtr loginRewardActPushBtnFmt;
    TextFormatPtr loginRewardActPushMsgFmt;
    TextFormatPtr storeChipsFmt;
    TextFormatPtr storeChipPriceFmt;
    TextFormatPtr storeChipNumFmt;
    TextFormatPtr storeChipDnumFmt;
    TextFormatPtr storePropsTitleFmt;
    TextFormatPtr storePropsDescFmt;
    TextFormatPtr storePropsViewDetailFmt;
    TextFormatPtr storePropsOwnNumFmt;
    TextFormatPtr storePropsPriceFmt;
    TextFormatPtr storeBuyHistoryRowDateFmt;
    TextFormatPtr storeBuyHistoryRowDetailFmt;
    TextFormatPtr giftPriceOrDescNormalFmt;
    TextFormatPtr giftPriceOrDescSelectedFmt;
    TextFormatPtr giftExpiredDaysNormalFmt;
    TextFormatPtr giftExpiredDaysSelectedFmt;
    TextFormatPtr giftButtonLabelFmt;

  private:
    // Takes the same control and three formats as the two tryUse methods, plus the renderer
    // factory and a flag for the bitmap case.
    void applyRenderer(platform::Control& control, platform::TextRenderer::Factory factory,
                       const TextFormatPtr& format, const TextFormatPtr& downFormat,
                       const TextFormatPtr& disabledFormat, bool bitmap) const;
    // The result is empty when there is no font to offer, so test it before assigning to
    // fontNames; value() on an empty optional throws.
    static std::optional<std::string> findDeviceFont(const std::string& keywords);
};

}  // namespace game
