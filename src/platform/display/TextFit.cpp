#include "platform/display/TextFit.h"

#include <algorithm>
#include <cmath>

#include "platform/display/DisplayText.h"
#include "platform/util/Utf8.h"

namespace platform {
namespace {

// Room left for the ".." of a cut form when the text was longer than a field keeps.
constexpr std::size_t kCutRoom = 2;

}  // namespace

TextFit::TextFit(std::string_view utf8, std::size_t keep) {
    keep = std::clamp<std::size_t>(keep, 1, MAX_KEPT);
    // As DisplayText::fit: four bytes a character hold every character kept; the rest is never decoded.
    std::u32string chars = Utf8::decode(utf8.substr(0, 4 * keep));
    whole_ = utf8.size() <= 4 * keep && chars.size() <= keep;
    if (!whole_) {
        chars.resize(std::min(chars.size(), std::min(keep, MAX_KEPT - kCutRoom)));
    }
    ends_.reserve(chars.size() + 1);
    ends_.push_back(0);
    for (char32_t c : chars) {
        Utf8::append(text_, c);
        ends_.push_back(text_.size());
    }
}

std::string_view TextFit::head(std::size_t count) const {
    return std::string_view(text_).substr(0, ends_[std::min(count, length())]);
}

std::optional<std::string> TextFit::fitted(const Accepts& fitsWhole, const CutForm& cut, std::size_t most,
                                           std::size_t guess) const {
    const std::size_t n = length();
    if (n == 0) {
        return std::string();
    }
    std::size_t cutMost = std::min(n, most);
    if (whole_ && n <= most) {
        if (fitsWhole(text_)) {
            return text_;
        }
        cutMost = n - 1;  // a cut is shorter than the whole
    }
    // The form of the longest head accepted is the one asked last with success: a count that fits only
    // ever raises the lower end of the search.
    std::optional<std::string> shown;
    const std::size_t count = longest(
        cutMost,
        [&](std::size_t k) {
            std::optional<std::string> form = cut(head(k));
            if (!form) {
                return false;
            }
            shown = std::move(form);
            return true;
        },
        cutMost, guess);
    if (count == 0) {
        return std::nullopt;
    }
    return shown;
}

TextFit::CutForm TextFit::endedWith(std::string ending, Accepts fits) {
    return [ending = std::move(ending),
            fits = std::move(fits)](std::string_view head) -> std::optional<std::string> {
        std::string cut = std::string(head) + ending;
        return fits(cut) ? std::optional(std::move(cut)) : std::nullopt;
    };
}

std::size_t TextFit::longest(std::size_t count, const Fits& fits, std::size_t most, std::size_t guess) {
    const std::size_t top = std::min(count, most);
    if (top == 0) {
        return 0;
    }
    // Away from the guess by steps that double, up while the counts fit, down while they do not, until the
    // answer lies between `fitting` (fits) and `tooMany` (does not); then halving. A good guess (the last
    // line of a long word, say) ends in two measurements.
    std::size_t fitting = 0;
    std::size_t tooMany = top + 1;
    const std::size_t first = std::clamp<std::size_t>(guess, 1, top);
    if (fits(first)) {
        fitting = first;
        for (std::size_t step = 1; fitting < top; step *= 2) {
            const std::size_t probe = std::min(top, fitting + step);
            if (!fits(probe)) {
                tooMany = probe;
                break;
            }
            fitting = probe;
        }
        if (fitting == top) {
            return top;
        }
    } else {
        tooMany = first;
        for (std::size_t step = 1; tooMany > 1; step *= 2) {
            const std::size_t probe = tooMany > step ? tooMany - step : 0;
            if (probe == 0) {
                break;
            }
            if (fits(probe)) {
                fitting = probe;
                break;
            }
            tooMany = probe;
        }
    }
    while (tooMany - fitting > 1) {
        const std::size_t middle = fitting + (tooMany - fitting) / 2;
        if (fits(middle)) {
            fitting = middle;
        } else {
            tooMany = middle;
        }
    }
    return fitting;
}

std::size_t TextFit::mostInWidth(double width) {
    if (!(width > 0)) {
        return 1;  // a wrapped line holds a character even then
    }
    return static_cast<std::size_t>(std::min(std::floor(width), double(DisplayText::MAX_CHARS))) + 1;
}

std::size_t TextFit::guessInWidth(double width, double fontSize) {
    if (!(width > 0) || !(fontSize > 0)) {
        return DEFAULT_GUESS;
    }
    const double chars = std::ceil(width / (fontSize / 2));
    return static_cast<std::size_t>(std::clamp(chars, 1.0, double(DisplayText::MAX_CHARS)));
}

}  // namespace platform
