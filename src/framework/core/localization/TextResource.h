#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "framework/core/Value.h"
#include "framework/util/amf/IExternalizable.h"

namespace framework {

// One text of the language file: the raw value as written (placeholders and escapes untouched) with the font
// size and line height given for it.
class TextResource : public IExternalizable {
  public:
    TextResource() = default;
    TextResource(std::optional<std::string> text, std::int32_t size, std::int32_t lineHeight)
        : text(std::move(text)), size(size), lineHeight(lineHeight) {}

    // The text with {0}, {1}… filled by the arguments in order and the escapes \n and \r turned into line
    // breaks; "" for an absent or empty text. A single list argument stands for the argument list itself.
    std::string getText(const List& args = {}) const;
    std::string getText(std::initializer_list<Value> args) const { return getText(List(args)); }

    // The cache body: has-text byte, uint16 length, UTF-8 bytes, int32 size, int32 line height. Writing a
    // text over 65535 bytes raises std::length_error with nothing written; reading throws
    // platform::ByteArrayEndError on a short body.
    void writeExternal(platform::ByteArray& output) const override;
    void readExternal(platform::ByteArray& input) override;

    // The text form of one argument: texts as they are, numbers in their shortest decimal form, none "".
    static std::string argumentText(const Value& argument);

    std::optional<std::string> text;
    std::int32_t size = 0;
    std::int32_t lineHeight = 0;
};

}  // namespace framework
