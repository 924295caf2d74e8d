#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/DisplayText.h"

namespace platform {

// How much of a text fits a room: the one search behind every place that shortens a text to a width or a
// number of lines (labels cut with "..", chat bubbles, word wrap breaking a long word). Its cost follows
// what can show, never the length of the text: a text from a server may be megabytes long, and a search
// that measured it once per character would hold the frame loop for minutes.
//
// The text is taken as a text field keeps it (DisplayText: valid UTF-8, at most MAX_CHARS characters; two
// fewer when it had more, so that a cut form with ".." still fits a field), so a cut never falls inside a
// character. The search asks whether the first `count` characters fit (with whatever the caller adds to a
// cut) for no more characters than the room can hold: from a guess, by steps that double, up while they
// fit or down while they do not, then halving the step between the last count that fitted and the first
// that did not. That is about twice the logarithm of the guess's distance from what shows in
// measurements, each of no more than what the room holds. It takes more characters never to fit better
// than fewer, as a text's width and its lines grow with its characters.
class TextFit {
  public:
    // Whether the first `count` characters fit.
    using Fits = std::function<bool(std::size_t count)>;
    // Whether a text fits the room as it stands.
    using Accepts = std::function<bool(std::string_view text)>;
    // The form a cut head takes when it fits the room (the head with "..", say), or none when it does not.
    using CutForm = std::function<std::optional<std::string>(std::string_view head)>;

    // The first characters tried when the caller has no better guess.
    static constexpr std::size_t DEFAULT_GUESS = 16;
    // The most characters kept: what a field keeps.
    static constexpr std::size_t MAX_KEPT = DisplayText::MAX_CHARS;

    // Keeps at most `keep` characters: no search needs more than the room holds, and one more tells
    // whether the whole text could fit.
    explicit TextFit(std::string_view utf8, std::size_t keep = MAX_KEPT);

    // The characters kept, and whether they are the whole text.
    std::size_t length() const { return ends_.size() - 1; }
    bool whole() const { return whole_; }
    const std::string& text() const { return text_; }
    // The first `count` characters (at most length()) as UTF-8.
    std::string_view head(std::size_t count) const;

    // What to show in the room: the whole text when it is kept whole, holds no more than `most` characters
    // and `fitsWhole` accepts it; else the form `cut` gives to the longest head of at most `most`
    // characters it accepts (the empty head is never offered); none when no head fits. `most` + 1 is as
    // much as the text need keep for this.
    std::optional<std::string> fitted(const Accepts& fitsWhole, const CutForm& cut, std::size_t most,
                                      std::size_t guess = DEFAULT_GUESS) const;

    // The cut form most places use: the head followed by `ending`, when `fits` accepts that.
    static CutForm endedWith(std::string ending, Accepts fits);

    // The most characters, from 0 to min(count, most), for which `fits` holds; `fits(0)` is taken to hold
    // and never asked. `guess` is the first count tried.
    static std::size_t longest(std::size_t count, const Fits& fits, std::size_t most,
                               std::size_t guess = DEFAULT_GUESS);

    // The most characters a line `width` units wide can show: every character that shows is at least a
    // unit wide (and a wrapped line holds one however narrow).
    static std::size_t mostInWidth(double width);
    // A first guess of the characters a line `width` wide holds at `fontSize`, from an average character
    // of half the size.
    static std::size_t guessInWidth(double width, double fontSize);

  private:
    std::string text_;
    std::vector<std::size_t> ends_;  // ends_[k]: the byte where character k starts; ends_.back() the end
    bool whole_ = true;
};

}  // namespace platform
