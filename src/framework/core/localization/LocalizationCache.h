#pragma once

#include <memory>

#include "framework/core/Record.h"
#include "framework/core/Value.h"
#include "framework/core/localization/LocalizationResource.h"

namespace framework {

// The compiled language as the value of an object file: a typed record under its class alias whose four
// fields `arrayPool`, `mapPool`, `textPool` and `xmlPool` are anonymous objects from the full key to the
// entry (a dense array of texts, an anonymous object from entry key to text, a text, a fragment); texts and
// fragments are written as externalisable records by their own bodies.
class LocalizationCache {
  public:
    static constexpr const char* RESOURCE_ALIAS = "framework.LocalizationResource";
    static constexpr const char* TEXT_ALIAS = "framework.TextResource";
    static constexpr const char* XML_ALIAS = "framework.XmlResource";

    // The record kinds of the cache, registered before anything is read.
    static void registerClassAliases();

    static Value toValue(const LocalizationResource& resource);
    // nullptr for anything that is not a compiled language.
    static std::shared_ptr<LocalizationResource> fromValue(const Value& value);

    // The record kind of the whole language in the file.
    class ResourceRecord : public Record {};
};

}  // namespace framework
