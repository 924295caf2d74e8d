/*
 * Turns numbers, times and dates into display text, and shortens texts until a label can show
 * them. The number methods start from the shortest decimal text and take unit tokens or the
 * separator from the language. The splice methods lay candidates out in a separate measuring field
 * formatted like the label, let TextFit search for a head that fits, and then set the label's
 * text. Measuring fields and token lists are function statics shared between calls, so a
 * measurement holds only until the next one.
 */
#include "game/util/Formatter.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "framework/core/localization/Localization.h"
#include "framework/util/NumberText.h"
#include "game/util/RichTextFieldTextRenderer.h"
#include "game/util/TextFormatManager.h"
#include "platform/display/BitmapFontTextField.h"
#include "platform/display/TextField.h"
#include "platform/display/TextFit.h"
#include "platform/ui/BitmapFontTextRenderer.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextFieldTextRenderer.h"

namespace game {
namespace {

// Indexed by the same unit that picks the token, so the language's list has to run in this order
// too: thousand, million, billion, trillion.
constexpr double kDivisors[] = {1000.0, 1000000.0, 1000000000.0, 1000000000000.0};

struct Tokens {
    std::optional<std::vector<std::string>> usual, special;
};
Tokens& tokens() {
    static Tokens t;
    return t;
}

// Each list is looked up until the language has it and is kept from then on. A missing special
// list falls back to the usual one; null means there is no list to use, and the number is then
// shown without a unit.
const std::vector<std::string>* tokenList(bool special) {
    Tokens& t = tokens();
    if (!t.usual) {
        t.usual = framework::Localization::getStringArray("COMMON.BIG_NUM_TOKEN");
    }
    if (special && !t.special) {
        t.special = framework::Localization::getStringArray("COMMON.BIG_NUM_TOKEN_SP");
    }
    if (special && t.special) {
        return &*t.special;
    }
    return t.usual ? &*t.usual : nullptr;
}

std::string twoDigits(std::uint32_t v) {
    return v < 10 ? "0" + std::to_string(v) : std::to_string(v);
}

// The search goes on behind the inserted text, so a replacement that contains from is not replaced
// again. from must not be empty: an empty search matches at every position and the loop might not
// end.
void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    std::size_t at = 0;
    while ((at = text.find(from, at)) != std::string::npos) {
        text.replace(at, from.size(), to);
        at += to.size();
    }
}

// What a cut text ends with.
constexpr const char* kCut = "..";
// How often a one-line cut is made again when the label draws it wider than it was measured.
constexpr int kRefits = 3;

}  // namespace

std::string Formatter::formatBigNumber(double value, bool special) {
    if (std::isnan(value) || std::isinf(value)) {
        value = 0;
    }
    const std::string text = framework::shortestDecimal(value);
    const std::size_t length = text.size();
    if (length < 5) {
        return text;
    }
    int unit = 0;
    // For example, 1234567 has 7 characters, so unit 1 divides by a million and gives 1.2 with the
    // second token. Texts of 5 or 6 characters keep unit 0: 12000 becomes 12 with the first token.
    if (length >= 7 && length <= 9) {
        unit = 1;
    } else if (length >= 10 && length <= 12) {
        unit = 2;
    } else if (length >= 13 && length <= 15) {
        unit = 3;
    }
    // Has room for the largest double: %.1f writes out every digit, and that value divided by 1000
    // still has 306 of them before the point.
    char buffer[400];
    std::snprintf(buffer, sizeof(buffer), "%.1f", value / kDivisors[unit]);
    std::string out = buffer;
    if (out.size() >= 2 && out.compare(out.size() - 2, 2, ".0") == 0) {
        out.resize(out.size() - 2);
    }
    // A small negative value can round to a signed zero: -0.25 divided by 1000 prints as -0.0 and
    // loses its .0 above.
    if (out == "-0") {
        out = "0";
    }
    const std::vector<std::string>* list = tokenList(special);
    if (list && static_cast<std::size_t>(unit) < list->size()) {
        out += (*list)[static_cast<std::size_t>(unit)];
    }
    return out;
}

std::string Formatter::formatNumberWithSplit(double value) {
    if (std::isnan(value) || std::isinf(value)) {
        value = 0;
    }
    const std::string text = framework::shortestDecimal(value);
    if (text.size() < 4) {
        return text;
    }
    const std::string quote = framework::Localization::getText("COMMON.NUMBER_SPLIT_QUOTE").value_or("");
    const bool negative = text[0] == '-';
    const std::size_t point = text.find('.');
    // Sign and fraction are set aside so that only the whole digits are grouped: -1234567.5 splits
    // into a minus, 1234567 and .5.
    const std::string digits = text.substr(
        negative ? 1 : 0, (point == std::string::npos ? text.size() : point) - (negative ? 1 : 0));
    const std::string fraction = point == std::string::npos ? std::string() : text.substr(point);
    std::string out = negative ? "-" : "";
    // The first group takes the digits left over, or three when the count divides evenly, so no
    // separator stands at the front: 1234567 starts with 1, and 123456 with 123.
    const std::size_t first = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
    out += digits.substr(0, first);
    for (std::size_t at = first; at < digits.size(); at += 3) {
        out += quote;
        out += digits.substr(at, 3);
    }
    return out + fraction;
}

std::optional<std::string> Formatter::formatDate(std::optional<std::time_t> date,
                                                 const std::optional<std::string>& pattern) {
    if (!date || !pattern) {
        return std::nullopt;
    }
    std::tm local{};
    localtime_r(&*date, &local);
    // The tokens are case-sensitive, which keeps months (MM) apart from minutes (mm). The values
    // written in are numbers, so no later replacement can match inside them.
    std::string out = *pattern;
    replaceAll(out, "yyyy", std::to_string(local.tm_year + 1900));
    replaceAll(out, "MM", twoDigits(static_cast<std::uint32_t>(local.tm_mon + 1)));
    replaceAll(out, "dd", twoDigits(static_cast<std::uint32_t>(local.tm_mday)));
    replaceAll(out, "HH", twoDigits(static_cast<std::uint32_t>(local.tm_hour)));
    replaceAll(out, "mm", twoDigits(static_cast<std::uint32_t>(local.tm_min)));
    replaceAll(out, "ss", twoDigits(static_cast<std::uint32_t>(local.tm_sec)));
    return out;
}

// Minutes are not carried into hours: 125 seconds give 02:05, and 3725 give 62:05.
std::string Formatter::secondTo0M0S(std::uint32_t seconds) {
    return secondTo0M(seconds) + ":" + secondTo0S(seconds);
}

std::string Formatter::secondTo0M(std::uint32_t seconds) {
    return twoDigits(seconds / 60);
}

std::string Formatter::secondTo0S(std::uint32_t seconds) {
    return twoDigits(seconds % 60);
}

// Picks one of two shared fields by the label's renderer factory. Format, wrapping and box are set
// anew on each call, because spliceMultiLine may have left the field narrow and wrapping. The next
// call for a label of the same kind changes the returned field, so finish measuring before asking
// again.
platform::TextField& Formatter::measuringField(platform::Label& label) {
    static std::shared_ptr<platform::TextField> deviceField;
    static std::shared_ptr<platform::TextField> richField;
    const bool rich = label.textRendererFactory() == &RichTextFieldTextRenderFactory;
    auto& field = rich ? richField : deviceField;
    if (!field) {
        field = std::make_shared<platform::TextField>(10000, 10000);
    }
    field->setText("");
    platform::TextFormat format;
    if (const auto* style = label.style("textFormat")) {
        if (const auto* f = std::get_if<platform::TextFormat>(style)) {
            format = *f;
        }
    }
    // The label's format as a text-field format: a bitmap font's name gives way to the font list.
    field->setFontName(format.font == TextFormatManager::BITMAP_FONT_NAME
                           ? TextFormatManager::instance().fontNames
                           : format.font);
    field->setFontSize(format.size);
    field->setBold(format.bold);
    field->setItalic(format.italic);
    field->setLetterSpacing(format.letterSpacing);
    field->setWordWrap(false);
    field->setBoxSize(10000, 10000);
    return *field;
}

namespace {

// The bitmap-font field that measures a label drawn with a registered bitmap font, set to the label's
// format; none for a label drawn with a text field (a bitmap font's glyphs are wider than the text field's,
// so a text cut by the one would run past its room in the other).
platform::BitmapFontTextField* bitmapMeasuringField(platform::Label& label) {
    // An existing renderer shows what the label really draws with; the factory is asked only while
    // there is none.
    const bool bitmap = label.textRenderer()
                            ? dynamic_cast<platform::BitmapFontTextRenderer*>(label.textRenderer()) != nullptr
                            : label.textRendererFactory() == &bitmapFontTextRenderFactory;
    const auto* style = label.style("textFormat");
    const auto* format = style ? std::get_if<platform::TextFormat>(style) : nullptr;
    if (!bitmap || !format || !platform::BitmapFont::named(format->font)) {
        return nullptr;
    }
    static std::shared_ptr<platform::BitmapFontTextField> field;
    if (!field) {
        field = std::make_shared<platform::BitmapFontTextField>(10000, 10000);
    }
    field->setText("");
    field->setFontName(format->font);
    field->setFontSize(format->size);
    field->setLetterSpacing(format->letterSpacing);
    field->setWordWrap(false);
    field->setAutoSize(platform::TextAutoSize::None);
    field->setBoxSize(10000, 10000);
    return field.get();
}

// A text field's lines stand inside margins; a bitmap font's glyphs have none.
double marginsOf(const platform::TextField&) {
    return Formatter::FIELD_MARGINS;
}
double marginsOf(const platform::BitmapFontTextField&) {
    return 0;
}

template <class Field>
double spliceSingleLine(Field& field, const std::string& text, int width, platform::Label& label) {
    // Each measurement overwrites the field's text, so afterwards the field holds the last
    // candidate tried, which need not be the chosen one.
    const auto wide = [&field](std::string_view candidate) {
        field.setText(candidate);
        return field.textWidth() + marginsOf(field);
    };
    const auto fit = [&](double room) {
        // A head narrower than the room takes "..", and then must still fit.
        const auto cut = [&wide, room](std::string_view head) -> std::optional<std::string> {
            std::string candidate(head);
            if (wide(candidate) < room) {
                candidate += kCut;
            }
            // The dots add width, so a head that fitted without them can still be refused here.
            return wide(candidate) <= room ? std::optional(candidate) : std::nullopt;
        };
        const std::size_t most = platform::TextFit::mostInWidth(room);
        return platform::TextFit(text, most + 1)
            .fitted([&](std::string_view whole) { return wide(whole) <= room; }, cut, most,
                    platform::TextFit::guessInWidth(room, field.fontSize()))
            .value_or("");
    };
    // The measuring field stands for the label's own renderer, which may still draw a little wider (its
    // theme, its face): what the label draws decides, and a text it draws too wide is cut again to a room
    // narrowed by as much.
    double room = width;
    std::string shown;
    for (int attempt = 0; attempt < kRefits; ++attempt) {
        shown = fit(room);
        label.setText(shown);
        if (!std::isnan(label.explicitWidth())) {
            break;  // a label of a set width shows what fits it, drawn as it draws
        }
        // Validation lays out the new text before its width is read; dividing by scaleX compares
        // that width in the label's own units.
        label.validate();
        const double drawn = label.scaleX() > 0 ? label.width() / label.scaleX() : 0;
        if (shown.empty() || drawn <= width) {
            break;
        }
        // Narrows the room by the ratio of the overrun and by one more, so it shrinks on each
        // attempt: a width of 100 drawn as 110 gives floor(100 * 100 / 110) - 1 = 89.
        room = std::floor(room * width / drawn) - 1;
    }
    // Puts the chosen text back into the field, so that the returned width belongs to it. Margins
    // are not included.
    field.setText(shown);
    return shown.empty() ? 0 : field.textWidth();
}

template <class Field>
double spliceMultiLine(Field& field, const std::string& text, int width, int lineNum, platform::Label& label,
                       bool wraps) {
    // Wrapping and box width decide how many lines a text takes, so both have to be set before the
    // first count.
    field.setWordWrap(wraps);
    field.setBoxSize(width, 10000);
    const auto lines = [&field](std::string_view candidate) {
        field.setText(candidate);
        return field.numLines();
    };
    // A head that fills the lines takes "..", and then must still fit; a shorter one shows as it is.
    const auto cut = [&lines, lineNum](std::string_view head) -> std::optional<std::string> {
        const int n = lines(head);
        if (n < lineNum) {
            return std::string(head);
        }
        // The dots can open a new line themselves: with lineNum 2, a head that fills two lines is
        // refused when head and dots together take three.
        std::string candidate = std::string(head) + kCut;
        if (n == lineNum && lines(candidate) <= lineNum) {
            return candidate;
        }
        return std::nullopt;
    };
    // At least one row, so that a lineNum of 0 does not bring the search bounds to zero and a
    // negative one does not turn into a huge unsigned number.
    const auto rows = static_cast<std::size_t>(std::max(1, lineNum));
    const std::size_t most = platform::TextFit::mostInWidth(width) * rows;
    const std::size_t guess = platform::TextFit::guessInWidth(width, field.fontSize()) * rows;
    const std::string shown =
        platform::TextFit(text, most + 1)
            .fitted([&](std::string_view whole) { return lines(whole) <= lineNum; }, cut, most, guess)
            .value_or("");
    field.setText(shown);
    label.setText(shown);
    return shown.empty() ? 0 : field.textWidth();
}

}  // namespace

double Formatter::spliceSingleLineLongString(const std::string& text, int width, platform::Label& label,
                                             const std::string&) {
    if (platform::BitmapFontTextField* bitmap = bitmapMeasuringField(label)) {
        return spliceSingleLine(*bitmap, text, width, label);
    }
    // Here the field's margins count against the room: of a width of 100, the text itself can use
    // 96.
    return spliceSingleLine(measuringField(label), text, width, label);
}

double Formatter::spliceMultiLineLongString(const std::string& text, int width, int lineNum,
                                            platform::Label& label, const std::string&) {
    // Without wrapping, only line breaks in the text start new lines, so the count has to follow
    // the label's setting. A wordWrap style on the label overrides what its current renderer has;
    // with neither, the text is measured unwrapped.
    bool wraps = false;
    if (const auto* r = dynamic_cast<platform::TextFieldTextRenderer*>(label.textRenderer())) {
        wraps = r->textField() && r->textField()->wordWrap();
    }
    if (const auto* style = label.style("wordWrap")) {
        if (const bool* w = std::get_if<bool>(style)) {
            wraps = *w;
        }
    }
    if (platform::BitmapFontTextField* bitmap = bitmapMeasuringField(label)) {
        return spliceMultiLine(*bitmap, text, width, lineNum, label, wraps);
    }
    return spliceMultiLine(measuringField(label), text, width, lineNum, label, wraps);
}

}  // namespace game
