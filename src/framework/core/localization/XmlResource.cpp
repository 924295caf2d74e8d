/*
 * Keeps one XML element in a document of its own and moves it through the cache as text. Copies of
 * a resource share that document, and a node from xml() is valid only while one of them still
 * holds it. A missing document stands for no xml, which xml() reports as an empty node.
 */
#include "framework/core/localization/XmlResource.h"

#include <sstream>
#include <stdexcept>

#include "platform/net/ByteArray.h"

namespace framework {

XmlResource::XmlResource(pugi::xml_node element) {
    if (element) {
        document_ = std::make_shared<pugi::xml_document>();
        document_->append_copy(element);
    }
}

pugi::xml_node XmlResource::xml() const {
    return document_ ? document_->document_element() : pugi::xml_node();
}

std::string XmlResource::xmlText() const {
    const pugi::xml_node element = xml();
    if (!element) {
        return "";
    }
    std::ostringstream out;
    element.print(out, "", pugi::format_raw);
    return out.str();
}

void XmlResource::writeExternal(platform::ByteArray& output) const {
    const bool has = hasXml();
    const std::string text = has ? xmlText() : std::string();
    if (text.size() > 0xFFFF) {
        throw std::length_error("a fragment over 65535 bytes does not fit the language cache");
    }
    output.writeBoolean(has);
    if (has) {
        output.writeUInt16(static_cast<std::uint16_t>(text.size()));
        output.writeUtfBytes(text);
    }
}

void XmlResource::readExternal(platform::ByteArray& input) {
    document_.reset();
    if (!input.readBoolean()) {
        return;
    }
    // The bytes are taken before parsing, so the input stands behind this record even when the
    // text does not parse.
    const std::string text = input.readUtfBytes(input.readUInt16());
    auto document = std::make_shared<pugi::xml_document>();
    if (document->load_buffer(text.data(), text.size(), pugi::parse_default) &&
        document->document_element()) {
        document_ = std::move(document);
    }
}

}  // namespace framework
