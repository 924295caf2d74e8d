#include "platform/display/TextWrap.h"

namespace platform {

void TextWrap::wrap(const std::u32string& paragraph, double maxWidth, const Measure& measure,
                    std::vector<std::u32string>& lines) {
    std::u32string line;
    std::size_t start = 0;
    bool firstWord = true;
    while (start <= paragraph.size()) {
        std::size_t space = paragraph.find(U' ', start);
        std::u32string word =
            paragraph.substr(start, space == std::u32string::npos ? std::u32string::npos : space - start);
        while (true) {
            std::u32string candidate = firstWord ? word : line + U" " + word;
            if (measure(candidate) <= maxWidth) {
                line = std::move(candidate);
                firstWord = false;
                break;
            }
            if (!firstWord) {
                // The word starts the next line.
                lines.push_back(std::move(line));
                line.clear();
                firstWord = true;
                continue;
            }
            // The longest start of the word that fits.
            std::size_t lo = 1, hi = word.size();
            while (lo < hi) {
                std::size_t mid = (lo + hi + 1) / 2;
                if (measure(word.substr(0, mid)) <= maxWidth) {
                    lo = mid;
                } else {
                    hi = mid - 1;
                }
            }
            if (lo >= word.size()) {
                line = word;
                firstWord = false;
                break;
            }
            lines.push_back(word.substr(0, lo));
            word.erase(0, lo);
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
