#pragma once

#include <memory>
#include <string_view>

#include "framework/core/localization/LocalizationResource.h"

namespace framework {

// Reads a language file: `bundle` children of the root with `text`, `array`, `map` and `xml` entries; font
// sizes and line heights fall back from the entry to its bundle to the root.
class LanguageFileParser {
  public:
    // nullptr when the text is not well-formed XML.
    static std::shared_ptr<LocalizationResource> parse(std::string_view xmlText);

    // An attribute as a whole number (a fraction cut); 0 when absent or not a number.
    static int wholeNumber(const char* text);
};

}  // namespace framework
