/*
 * Parses a reply body on first demand and keeps the result, so each accessor of parsed data goes
 * through read and only the first call does the work. The first significant character picks the
 * parser, and the results of the other form stay empty.
 */
#include "framework/core/service/HttpReply.h"

#include "framework/util/JsonValue.h"

namespace framework {
namespace {

bool looksLikeXml(const std::string& text) {
    std::size_t at = 0;
    if (text.compare(0, 3, "\xef\xbb\xbf") == 0) {
        at = 3;
    }
    // For a byte-order mark, a space, a line feed and "<a/>", the search starts at 3 and stops at
    // 5, on "<".
    at = text.find_first_not_of(" \t\r\n", at);
    return at != std::string::npos && text[at] == '<';
}

}  // namespace

HttpReply::HttpReply(std::string text) : text_(std::move(text)) {}

void HttpReply::read() const {
    if (read_) {
        return;
    }
    // Set before parsing, so a body that fails to parse is not tried again.
    read_ = true;
    if (looksLikeXml(text_)) {
        auto doc = std::make_shared<pugi::xml_document>();
        if (doc->load_buffer(text_.data(), text_.size(), pugi::parse_default | pugi::parse_fragment)) {
            xml_ = std::move(doc);
        }
        return;
    }
    JsonValue::Reading reading = JsonValue::read(text_);
    json_ = std::move(reading.value);
    exact_ = std::move(reading.exact);
    memberOrder_ = std::move(reading.memberOrder);
}

const std::optional<Value>& HttpReply::json() const {
    read();
    return json_;
}

const std::optional<Value>& HttpReply::jsonWithExactIntegers() const {
    read();
    return exact_ ? exact_ : json_;
}

const std::vector<std::string>& HttpReply::memberOrder() const {
    read();
    return memberOrder_;
}

const std::shared_ptr<pugi::xml_document>& HttpReply::xml() const {
    read();
    return xml_;
}

}  // namespace framework
