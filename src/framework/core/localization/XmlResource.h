#pragma once

#include <memory>
#include <string>

#include <pugixml.hpp>

#include "framework/util/amf/IExternalizable.h"

namespace framework {

// One XML fragment of the language file: the `xml` element itself, kept whole with its attributes and
// children (a copy in a document of its own).
class XmlResource : public IExternalizable {
  public:
    XmlResource() = default;
    // Copies the element; an empty node gives a resource without xml.
    explicit XmlResource(pugi::xml_node element);

    // The element, or an empty node when there is none.
    pugi::xml_node xml() const;
    bool hasXml() const { return static_cast<bool>(xml()); }

    // The element written out as XML text (no declaration, no indentation); "" without one.
    std::string xmlText() const;

    // The cache body: has-xml byte, uint16 length, the XML text in UTF-8. Writing a fragment over 65535
    // bytes raises std::length_error with nothing written; reading throws platform::ByteArrayEndError on a
    // short body and gives no xml when the text does not parse.
    void writeExternal(platform::ByteArray& output) const override;
    void readExternal(platform::ByteArray& input) override;

  private:
    std::shared_ptr<pugi::xml_document> document_;
};

}  // namespace framework
