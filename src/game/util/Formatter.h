#pragma once

#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

namespace platform {
class Label;
class TextField;
}  // namespace platform

namespace game {

// How the client writes numbers, times and dates for the player, and fits long texts into labels. Unit
// tokens and the thousands separator come from the language.
class Formatter {
  public:
    // The value shortened with a unit token chosen by the length of its text (never the exponent form);
    // `special` uses "COMMON.BIG_NUM_TOKEN_SP" when the language has it.
    static std::string formatBigNumber(double value, bool special = false);
    // Digits grouped in threes, joined by "COMMON.NUMBER_SPLIT_QUOTE".
    static std::string formatNumberWithSplit(double value);
    // The date in local time by a pattern of yyyy, MM, dd, HH, mm and ss; none for a missing date or pattern.
    static std::optional<std::string> formatDate(std::optional<std::time_t> date,
                                                 const std::optional<std::string>& pattern = "yyyy-MM-dd");
    // Sets the label's text to `text` cut with ".." to fit `width` on one line; returns the text's width.
    static double spliceSingleLineLongString(const std::string& text, int width, platform::Label& label,
                                             const std::string& autoSize = "center");
    // As above, fitting into `lineNum` lines of `width`.
    static double spliceMultiLineLongString(const std::string& text, int width, int lineNum,
                                            platform::Label& label, const std::string& autoSize = "center");
    static std::string secondTo0M0S(std::uint32_t seconds);
    static std::string secondTo0M(std::uint32_t seconds);
    static std::string secondTo0S(std::uint32_t seconds);

    // The margins a measuring field adds around its text.
    static constexpr double FIELD_MARGINS = 4;

  private:
    static platform::TextField& measuringField(platform::Label& label);
};

}  // namespace game
