/*
 * Checks how the render type, size level and direction in a language bundle decide the kind, size,
 * alignment and renderer of the text formats. The tests that use the shared manager open a
 * FrameworkScope, load a language and then fetch the instance, in that order. A format is a
 * pointer to a variant of two types, and std::get throws when asked for the type it does not hold.
 * The shrink arithmetic is static and is tested without a language.
 */
#include <gtest/gtest.h>

#include "GameTestSupport.h"
#include "game/util/TextFormatManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

using game::BitmapFontTextFormat;
using game::TextFieldFormat;
using game::TextFormatManager;

namespace {

// Reads the size from either kind of format. The pointer is dereferenced unchecked, so it must not
// be null.
double sizeOf(const game::TextFormatPtr& f) {
    return std::visit(
        [](const auto& v) {
            // A text-field format may leave its size unset, which reads as 0 here, while a bitmap
            // format holds a plain number.
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, TextFieldFormat>) {
                return v.size.value_or(0);
            } else {
                return v.size;
            }
        },
        *f);
}

// An empty direction leaves the TEXT_DIRECTION entry out altogether, so the manager's
// textDirection can be tested for having no value. Both arguments are pasted in unescaped and must
// hold no XML special characters.
std::string languageWith(const std::string& renderType, const std::string& direction) {
    return R"(<root><bundle name="COMMON"><text name="TEXT_RENDER_TYPE" value=")" + renderType +
           R"("/><text name="FONT_SIZE_SCALE_LEVEL" value="2"/>)" +
           (direction.empty() ? "" : R"(<text name="TEXT_DIRECTION" value=")" + direction + R"("/>)") +
           "</bundle></root>";
}

}  // namespace

TEST(TextFormatManager, ShippedEnglishMakesEveryFormatABitmapFormat) {
    testsupport::FrameworkScope scope;
    testsupport::loadLanguage();
    const TextFormatManager& m = TextFormatManager::instance();
    EXPECT_EQ(m.textRenderType, 1);
    EXPECT_EQ(m.fontSizeScaleLevel, 3);
    EXPECT_EQ(m.textDirection, std::string("ltr"));
    EXPECT_EQ(TextFormatManager::namedFormatCount(), 201);
    for (const char* name :
         {"titleTextFormat", "discountBigTextFormat", "giftButtonLabelFmt", "taskIconFmt"}) {
        auto f = m.formatByName(name);
        ASSERT_TRUE(game::isBitmapFontFormat(f)) << name;
        EXPECT_EQ(std::get<BitmapFontTextFormat>(*f).font, "SUB_MENU_TITLE_FMT");
    }
    // These three match what ShrinkTable expects at level 3 for 28, 24 and 40.
    EXPECT_EQ(sizeOf(m.dialogContentTextFormat), 24);
    EXPECT_EQ(sizeOf(m.lottoBuyNextBtnFmt), 21);
    EXPECT_EQ(sizeOf(m.activityDailySignInMonthFmt), 34);
    EXPECT_EQ(sizeOf(m.titleTextFormat), 32);  // not in the shrunk twelve
    EXPECT_EQ(std::get<BitmapFontTextFormat>(*m.dialogContentTextFormat).align, "center");
    EXPECT_EQ(std::get<BitmapFontTextFormat>(*m.topTipMsgTextFormat).color, 0xFFBA00u);

    // A converted format goes back to a text-field format of the font list, without bold.
    auto back = m.toTextFormat(m.discountBigTextFormat);
    ASSERT_TRUE(game::isTextFieldFormat(back));
    EXPECT_EQ(std::get<TextFieldFormat>(*back).font, m.fontNames);
    EXPECT_FALSE(std::get<TextFieldFormat>(*back).bold.has_value());

    // Labels asking for a text field get the TTF renderer; bitmap labels the bitmap renderer.
    platform::Label label;
    // Both calls get the same format, so the renderer depends on the method called and not on the
    // format's kind.
    m.tryUseTextField(label, m.tinyDarkTextFormat);
    EXPECT_EQ(label.textRendererFactory(), &game::textFieldTextRenderFactory);
    m.tryUseBitmapFont(label, m.tinyDarkTextFormat);
    EXPECT_EQ(label.textRendererFactory(), &game::bitmapFontTextRenderFactory);
}

TEST(TextFormatManager, ShrinkTable) {
    struct Case {
        int level;
        double design, expected;
    };
    const std::vector<Case> cases = {
        {3, 22, 20}, {3, 24, 21}, {3, 26, 23}, {3, 28, 24}, {3, 30, 26}, {3, 32, 27},
        {3, 40, 34}, {3, 18, 16}, {2, 22, 21}, {2, 26, 24}, {2, 28, 26}, {2, 30, 27},
        {2, 32, 29}, {2, 40, 36}, {1, 40, 40}, {0, 10, 16},
    };
    for (const Case& c : cases) {
        // The floor of 16 is applied here, so the row for size 10 at level 0 passes with any
        // shrink result up to 16.
        EXPECT_EQ(std::max(16.0, TextFormatManager::shrink(c.design, c.level)), c.expected)
            << "level " << c.level << " size " << c.design;
    }
}

TEST(TextFormatManager, RenderTypesDirectionAndCopies) {
    struct Case {
        std::string type, direction;
        bool bitmap;
    };
    for (const Case& c : std::vector<Case>{{"-1", "rtl", false}, {"0", "", false}, {"3", "rtl", true}}) {
        testsupport::FrameworkScope scope;
        testsupport::loadLanguage(languageWith(c.type, c.direction));
        const TextFormatManager& m = TextFormatManager::instance();
        EXPECT_EQ(game::isBitmapFontFormat(m.helpTitleFmt), c.bitmap) << c.type;
        std::string align;
        if (game::isBitmapFontFormat(m.helpTitleFmt)) {
            align = std::get<BitmapFontTextFormat>(*m.helpTitleFmt).align;
            // A bitmap format names "left" outright where a text-field format leaves align unset.
            // Both become an empty string, so one comparison serves both kinds.
            align = align == "left" ? "" : align;
        } else {
            align = std::get<TextFieldFormat>(*m.helpTitleFmt).align.value_or("");
        }
        EXPECT_EQ(align, c.direction == "rtl" ? "right" : "") << c.type;
        if (c.direction.empty()) {
            EXPECT_FALSE(m.textDirection.has_value());
            // Render type 0 alone gives the wheel rules their leading.
            EXPECT_EQ(std::get<TextFieldFormat>(*m.activityWheelRuleContentFmt).leading, 8);
        }
        // The size is read before and after scaling, because the result must be a copy: the named
        // format is shared by its other users.
        const double before = sizeOf(m.titleTextFormat);
        auto shrunk = m.scaleFontSize(m.titleTextFormat, true);
        EXPECT_EQ(sizeOf(m.titleTextFormat), before);
        EXPECT_EQ(sizeOf(shrunk), 29);  // level 2, 32 design units
        EXPECT_EQ(m.scaleFontSize(nullptr, true), nullptr);
    }
}
