/*
 * Fills the placeholders of a language text and carries the text through the binary cache. getText
 * works on a copy, so the raw text can be used again with other arguments. writeExternal and
 * readExternal must keep the same field order, as the stream holds no names.
 */
#include "framework/core/localization/TextResource.h"

#include <stdexcept>

#include "framework/util/NumberText.h"
#include "platform/net/ByteArray.h"

namespace framework {
namespace {

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    std::size_t at = 0;
    while ((at = text.find(from, at)) != std::string::npos) {
        text.replace(at, from.size(), to);
        // Steps over the inserted text, so replacing "a" by "aa" ends. An empty `from` would match
        // at every position and must not be passed.
        at += to.size();
    }
}

}  // namespace

std::string TextResource::argumentText(const Value& argument) {
    switch (argument.kind()) {
        case Value::Kind::None:
            return "";
        case Value::Kind::Text:
            return argument.asText();
        case Value::Kind::Number:
            return shortestDecimal(argument.asNumber());
        case Value::Kind::Flag:
            return argument.asFlag() ? "true" : "false";
        default:
            return argument.toString();
    }
}

std::string TextResource::getText(const List& args) const {
    if (!text || text->empty()) {
        return "";
    }
    const List* values = &args;
    std::shared_ptr<List> inner;
    if (args.size() == 1 && args.front().isList()) {
        // Keeps the list alive while `values` points at it.
        inner = args.front().asList();
        values = inner.get();
    }
    std::string result = *text;
    for (std::size_t i = 0; i < values->size(); ++i) {
        // A placeholder without an argument stays as written: "{0} of {2}" with "3" and "9" gives
        // "3 of {2}".
        replaceAll(result, "{" + std::to_string(i) + "}", argumentText((*values)[i]));
    }
    // Comes after the arguments, so escapes inside an argument are turned into line breaks too.
    replaceAll(result, "\\n", "\n");
    replaceAll(result, "\\r", "\r");
    return result;
}

void TextResource::writeExternal(platform::ByteArray& output) const {
    // An empty text is stored as absent and comes back as nullopt; getText treats both alike.
    const bool hasText = text && !text->empty();
    if (hasText && text->size() > 0xFFFF) {
        throw std::length_error("a text over 65535 bytes does not fit the language cache");
    }
    output.writeBoolean(hasText);
    if (hasText) {
        output.writeUInt16(static_cast<std::uint16_t>(text->size()));
        output.writeUtfBytes(*text);
    }
    output.writeInt32(size);
    output.writeInt32(lineHeight);
}

void TextResource::readExternal(platform::ByteArray& input) {
    text.reset();
    if (input.readBoolean()) {
        const std::uint16_t length = input.readUInt16();
        text = input.readUtfBytes(length);
    }
    size = input.readInt32();
    lineHeight = input.readInt32();
}

}  // namespace framework
