#pragma once

#include <string>

#include "platform/ui/TextRenderer.h"

namespace platform {

enum class SoftKeyboardType { Default, Number, Email, Url };

// A single-line text entry. A tap gives it the focus (one input holds it at a time): the platform's text
// input starts and typed UTF-8 text and keys arrive from the application. Typed text is filtered by the
// restriction ("0-9", "a-zA-Z_", "^ " for all but space; "\-", "\^" and "\\" stand for themselves) and cut at
// the maximum number of characters. Raises "change", "enter" (the return key), "focusIn" and "focusOut".
class TextInput : public Control {
  public:
    static constexpr const char* ENTER = "enter";
    static constexpr const char* FOCUS_IN = "focusIn";
    static constexpr const char* FOCUS_OUT = "focusOut";

    TextInput();
    ~TextInput() override;

    const std::string& text() const { return text_; }
    // Programmatic text is taken as given (not filtered), cut at the maximum.
    void setText(std::string text);
    void setPrompt(std::string prompt);
    const std::string& prompt() const { return prompt_; }
    // 0: no limit. Counted in characters, not bytes.
    void setMaxChars(int maxChars) { maxChars_ = maxChars; }
    void setRestrict(std::string restrict) { restrict_ = std::move(restrict); }
    void setDisplayAsPassword(bool password);
    void setSoftKeyboardType(SoftKeyboardType type) { keyboard_ = type; }
    SoftKeyboardType softKeyboardType() const { return keyboard_; }
    void setReturnKeyLabel(std::string label) { returnKeyLabel_ = std::move(label); }
    const std::string& returnKeyLabel() const { return returnKeyLabel_; }
    void setTextFormat(const TextFormat& format);
    void setPromptFormat(const TextFormat& format);
    // The renderer of the text; a device-font text field unless set.
    void setTextRendererFactory(TextRenderer::Factory factory);
    void setBackgroundSkin(DisplayObjectPtr skin);
    void setPadding(double padding);

    bool hasFocus() const { return focused_; }
    void setFocus();
    // Drops the focus (stops the platform's text input).
    void clearFocus();
    // What the renderer shows: the text, bullets for a password, or the prompt while empty.
    std::string displayText() const;
    TextRenderer* textRenderer() const { return renderer_.get(); }

    // Whether `codePoint` passes `restrict` (empty: everything passes).
    static bool allows(const std::string& restrict, char32_t codePoint);

  protected:
    void initialize() override;
    void draw() override;

  private:
    void type(const std::string& utf8);
    void backspace();

    std::string text_, prompt_, restrict_, returnKeyLabel_;
    int maxChars_ = 0;
    bool password_ = false;
    SoftKeyboardType keyboard_ = SoftKeyboardType::Default;
    TextFormat format_, promptFormat_;
    bool hasPromptFormat_ = false;
    TextRenderer::Factory factory_ = nullptr;
    TextRendererPtr renderer_;
    DisplayObjectPtr background_;
    double padding_ = 0;
    bool focused_ = false;
    int touchId_ = -1;
};

using TextInputPtr = std::shared_ptr<TextInput>;

}  // namespace platform
