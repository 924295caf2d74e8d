#include "platform/display/TextWrap.h"

#include <algorithm>
#include <string_view>

#include "platform/display/TextFit.h"

namespace platform {

void TextWrap::wrap(const std::u32string& paragraph, double maxWidth, const Measure& measure,
                    std::vector<std::u32string>& lines) {
    // No line holds more characters than the width can show, so a longer run is never measured nor even
    // put together: a word of thousands of characters costs what its lines show, not its length a line.
    const std::size_t most = TextFit::mostInWidth(maxWidth);
    // The lines of one long word are alike: the last break is the first guess of the next.
    std::size_t lastBreak = TextFit::DEFAULT_GUESS;
    std::u32string line;
    std::size_t start = 0;
    bool firstWord = true;
    while (start <= paragraph.size()) {
        const std::size_t space = paragraph.find(U' ', start);
        const std::u32string_view paragraphView(paragraph);
        // The rest of the word still to place.
        std::u32string_view rest =
            paragraphView.substr(start, space == std::u32string::npos ? std::u32string::npos : space - start);
        while (true) {
            const std::size_t size = firstWord ? rest.size() : line.size() + 1 + rest.size();
            if (size <= most) {
                std::u32string candidate =
                    firstWord ? std::u32string(rest) : line + U" " + std::u32string(rest);
                if (measure(candidate) <= maxWidth) {
                    line = std::move(candidate);
                    firstWord = false;
                    break;
                }
            }
            if (!firstWord) {
                // The word starts the next line.
                lines.push_back(std::move(line));
                line.clear();
                firstWord = true;
                continue;
            }
            // The longest start of the word that fits, at least one character.
            const std::size_t cut = std::max<std::size_t>(
                1, TextFit::longest(
                       rest.size(),
                       [&](std::size_t n) { return measure(std::u32string(rest.substr(0, n))) <= maxWidth; },
                       most, lastBreak));
            if (cut >= rest.size()) {
                line = std::u32string(rest);
                firstWord = false;
                break;
            }
            lastBreak = cut;
            lines.emplace_back(rest.substr(0, cut));
            rest.remove_prefix(cut);
        }
        if (space == std::u32string::npos) {
            break;
        }
        start = space + 1;
    }
    lines.push_back(std::move(line));
}

std::vector<std::u32string> TextWrap::paragraphs(const std::u32string& text) {
    std::vector<std::u32string> out;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find_first_of(U"\r\n", start);
        out.push_back(text.substr(start, end == std::u32string::npos ? text.npos : end - start));
        if (end == std::u32string::npos) {
            break;
        }
        start = end + (text[end] == U'\r' && end + 1 < text.size() && text[end + 1] == U'\n' ? 2 : 1);
    }
    return out;
}

}  // namespace platform
