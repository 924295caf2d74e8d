/*
 * Turns taps and the application's text and key events into edits of one UTF-8 string, shown
 * through a child text renderer. Taking the focus subscribes to the application's events and
 * starts its text input; losing it, to another input or by leaving the stage, undoes both. Edits
 * work on whole code points, invalidate the data and raise the change notice; draw() then picks
 * what to show and sizes the control.
 */
#include "platform/ui/TextInput.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/app/Application.h"
#include "platform/display/TouchEvent.h"
#include "platform/ui/TextFieldTextRenderer.h"

namespace platform {
namespace {

// The input that holds the focus, shared by all inputs and not owned; clearFocus() and the
// destructor reset it.
TextInput* gFocused = nullptr;

// Splits UTF-8 into code points with their bytes; malformed bytes are dropped.
std::vector<std::pair<char32_t, std::string>> decode(const std::string& s) {
    std::vector<std::pair<char32_t, std::string>> out;
    std::size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        // The leading byte's top bits give the length: 0xC3 >> 5 is 6, so two bytes. A
        // continuation byte such as 0xA9 matches no case and gives 0.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > s.size()) {
            ++i;
            continue;
        }
        // Keeps the leading byte's payload bits. For two bytes the mask is 0xff >> 3 = 0x1f, so
        // 0xC3 gives 3, and 0xA9 then makes (3 << 6) | 0x29 = 0xE9.
        char32_t cp = len == 1 ? c : c & (0xff >> (len + 1));
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            auto b = static_cast<unsigned char>(s[i + k]);
            ok = ok && (b & 0xc0) == 0x80;
            cp = (cp << 6) | (b & 0x3f);
        }
        if (ok) {
            out.emplace_back(cp, s.substr(i, len));
            i += len;
        } else {
            // Skips one byte only, so a valid character right after a broken sequence is still
            // found.
            ++i;
        }
    }
    return out;
}

int countChars(const std::string& s) {
    return static_cast<int>(decode(s).size());
}

}  // namespace

TextInput::TextInput() {
    addEventListener(
        Event::TOUCH,
        [this](Event& e) {
            auto* te = dynamic_cast<TouchEvent*>(&e);
            if (te == nullptr || !isEnabled()) {
                return;
            }
            if (auto began = te->getTouch(this, TouchPhase::Began)) {
                // Remembers which finger went down here, so that another finger's release does not
                // count as the tap.
                touchId_ = began->id;
            } else if (auto ended = te->getTouch(this, TouchPhase::Ended); ended && ended->id == touchId_) {
                touchId_ = -1;
                Point local = globalToLocal({ended->globalX, ended->globalY});
                if (isShown() && Rectangle{0, 0, actualWidth(), actualHeight()}.contains(local) &&
                    !touchClaimedAbove(*this, ended->id)) {
                    setFocus();
                }
            }
        },
        this);
    addEventListener(
        Event::REMOVED_FROM_STAGE, [this](Event&) { clearFocus(); }, this);
}

TextInput::~TextInput() {
    if (gFocused == this) {
        gFocused = nullptr;
    }
}

void TextInput::setText(std::string text) {
    if (maxChars_ > 0 && countChars(text) > maxChars_) {
        std::string cut;
        int n = 0;
        for (auto& [cp, bytes] : decode(text)) {
            // n counts the characters already kept: with a maximum of 3, "abcd" stops at "d"
            // before its bytes are added.
            if (n++ == maxChars_) {
                break;
            }
            cut += bytes;
        }
        text = std::move(cut);
    }
    // Setting the same text raises nothing, so a listener may write the text back without looping.
    if (text_ != text) {
        text_ = std::move(text);
        invalidate(INVALIDATION_FLAG_DATA);
        dispatchEventWith(Event::CHANGE);
    }
}

void TextInput::setPrompt(std::string prompt) {
    prompt_ = std::move(prompt);
    invalidate(INVALIDATION_FLAG_DATA);
}

void TextInput::setDisplayAsPassword(bool password) {
    password_ = password;
    invalidate(INVALIDATION_FLAG_DATA);
}

void TextInput::setTextFormat(const TextFormat& format) {
    format_ = format;
    invalidate(INVALIDATION_FLAG_STYLES);
}

void TextInput::setPromptFormat(const TextFormat& format) {
    promptFormat_ = format;
    // Until this is set, the prompt is drawn in the text's own format.
    hasPromptFormat_ = true;
    invalidate(INVALIDATION_FLAG_STYLES);
}

void TextInput::setTextRendererFactory(TextRenderer::Factory factory) {
    factory_ = factory;
    if (renderer_) {
        renderer_->removeFromParent(true);
        renderer_ = nullptr;
        // draw() does nothing without a renderer, so an initialized control builds the new one
        // here.
        if (isInitialized()) {
            initialize();
        }
    }
}

void TextInput::setBackgroundSkin(DisplayObjectPtr skin) {
    replaceBackSkin(background_, std::move(skin));
}

void TextInput::setPadding(double padding) {
    padding_ = padding;
    invalidate(INVALIDATION_FLAG_LAYOUT);
}

void TextInput::setFocus() {
    if (focused_ || !isEnabled()) {
        return;
    }
    // The old holder must let go first: its clearFocus() stops the platform's text input, which
    // would otherwise end the one started below.
    if (gFocused != nullptr && gFocused != this) {
        gFocused->clearFocus();
    }
    Application* app = Application::current();
    if (app == nullptr) {
        return;
    }
    focused_ = true;
    gFocused = this;
    app->addEventListener(
        Event::TEXT_INPUT,
        [this](Event& e) {
            if (const auto* s = e.dataAs<std::string>()) {
                type(*s);
            }
        },
        this);
    app->addEventListener(
        Event::KEY_DOWN,
        [this](Event& e) {
            const auto* key = e.dataAs<KeyEventData>();
            if (key == nullptr) {
                return;
            }
            if (key->key == KeyCode::Enter) {
                dispatchEventWith(ENTER);
            } else if (key->key == KeyCode::Backspace) {
                backspace();
            }
        },
        this);
    app->startTextInput();
    dispatchEventWith(FOCUS_IN);
}

void TextInput::clearFocus() {
    if (!focused_) {
        return;
    }
    // Cleared before the notice goes out, so a listener that calls clearFocus() again finds
    // nothing to do.
    focused_ = false;
    if (gFocused == this) {
        gFocused = nullptr;
    }
    if (Application* app = Application::current()) {
        app->removeEventListenersOf(this);
        app->stopTextInput();
    }
    dispatchEventWith(FOCUS_OUT);
}

bool TextInput::allows(const std::string& restrict, char32_t codePoint) {
    if (restrict.empty()) {
        return true;
    }
    // Ranges after a "^" exclude; before any "^" they include. A restriction that starts with "^" allows
    // everything not excluded.
    auto chars = decode(restrict);
    // With "a-z^aeiou", "b" passes and "e" does not, as an exclusion wins over an inclusion. A
    // second "^" switches back to including.
    bool including = true;
    bool anyInclude = false;
    bool allowed = false;
    bool excluded = false;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        char32_t c = chars[i].first;
        if (c == U'^') {
            including = !including;
            continue;
        }
        // A backslash makes the next character literal; as the last character it stands for
        // itself.
        if (c == U'\\' && i + 1 < chars.size()) {
            c = chars[++i].first;
        }
        char32_t lo = c, hi = c;
        // A range needs a character on both sides of the dash, so the dash in "ab-" matches
        // itself.
        if (i + 2 < chars.size() && chars[i + 1].first == U'-') {
            hi = chars[i + 2].first;
            if (hi == U'\\' && i + 3 < chars.size()) {
                hi = chars[i + 3].first;
                ++i;
            }
            // Moves to the range's end, which the loop then steps past: for "0-9", i goes from 0
            // to 2.
            i += 2;
        }
        // A range written backwards, such as "9-0", matches nothing.
        bool in = codePoint >= lo && codePoint <= hi;
        if (including) {
            anyInclude = true;
            allowed = allowed || in;
        } else {
            excluded = excluded || in;
        }
    }
    return (anyInclude ? allowed : true) && !excluded;
}

void TextInput::type(const std::string& utf8) {
    std::string next = text_;
    int count = countChars(text_);
    for (auto& [cp, bytes] : decode(utf8)) {
        if (cp < 0x20 || cp == 0x7f) {
            continue;  // a single line takes no control characters
        }
        if (maxChars_ > 0 && count >= maxChars_) {
            break;
        }
        // A refused character does not use up the maximum: with "0-9" and a maximum of 2, typing
        // "a1b2" into an empty input gives "12".
        if (!allows(restrict_, cp)) {
            continue;
        }
        next += bytes;
        ++count;
    }
    // One notice covers the whole typed string, and none is raised if every character was refused.
    if (next != text_) {
        text_ = std::move(next);
        invalidate(INVALIDATION_FLAG_DATA);
        dispatchEventWith(Event::CHANGE);
    }
}

void TextInput::backspace() {
    auto chars = decode(text_);
    if (chars.empty()) {
        return;
    }
    // Cuts as many bytes as the last character has: "né" loses two bytes, not one.
    text_.resize(text_.size() - chars.back().second.size());
    invalidate(INVALIDATION_FLAG_DATA);
    dispatchEventWith(Event::CHANGE);
}

std::string TextInput::displayText() const {
    if (text_.empty()) {
        return prompt_;
    }
    if (!password_) {
        return text_;
    }
    std::string bullets;
    // One bullet for each character, not each byte.
    for (int i = countChars(text_); i > 0; --i) {
        bullets += "\u2022";
    }
    return bullets;
}

void TextInput::initialize() {
    if (!renderer_) {
        // Typed text may hold any character, so it is drawn in a device font unless the owner chose
        // otherwise (the labels' default renderer may be a bitmap font with a few glyphs).
        TextRenderer::Factory f = factory_ != nullptr ? factory_ : &TextFieldTextRenderer::create;
        renderer_ = f();
        addChild(renderer_);
    }
}

void TextInput::draw() {
    if (!renderer_) {
        return;
    }
    renderer_->setText(displayText());
    const TextFormat& shown = text_.empty() && hasPromptFormat_ ? promptFormat_ : format_;
    renderer_->setStyle("textFormat", shown);
    renderer_->validate();
    Point size = renderer_->measureText();
    // Without a given width the input is at least 160 wide: text of 100 with a padding of 8 needs
    // 116 and gets 160, while text of 200 gets 216.
    double w = needsWidth() ? std::max(160.0, size.x + 2 * padding_) : explicitWidth();
    // At least 1.2 times the font size is kept for the line, so an empty input does not collapse:
    // at size 20 that is 24 plus the padding above and below.
    double h = needsHeight() ? std::max(size.y, format_.size * 1.2) + 2 * padding_ : explicitHeight();
    if (background_) {
        w = needsWidth() ? std::max(w, background_->width()) : w;
        h = needsHeight() ? std::max(h, background_->height()) : h;
    }
    setSizeInternal(w, h, false);
    if (background_) {
        background_->setWidth(actualWidth());
        background_->setHeight(actualHeight());
    }
    // The text sits inside the padding as its format aligns it (the renderer is as wide as its text).
    const double room = std::max(0.0, actualWidth() - 2 * padding_);
    renderer_->setMaxWidth(room);
    // With a width of 200, a padding of 10 and text 120 wide, room is 180 and spare 60: centred
    // text starts at 40, right-aligned text at 70. Text wider than the room starts at the padding.
    const double spare = std::max(0.0, room - size.x);
    const double offset = shown.align == TextAlign::Center  ? std::round(spare / 2)
                          : shown.align == TextAlign::Right ? spare
                                                            : 0;
    renderer_->setPosition(padding_ + offset, (actualHeight() - size.y) / 2);
}

}  // namespace platform
