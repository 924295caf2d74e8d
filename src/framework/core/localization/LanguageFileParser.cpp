/*
 * Turns the XML text of a language file into pools of texts, lists, maps and XML fragments.
 * Entries are keyed by bundle name, a dot and entry name. One pass over the bundles fills the
 * pools, and each text gets its font size and line height from the nearest level that sets them.
 * Numbers that cannot be read count as 0, which stands for "not set", so a bad attribute falls
 * back instead of failing the file.
 */
#include "framework/core/localization/LanguageFileParser.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include <pugixml.hpp>

namespace framework {
namespace {

struct Defaults {
    int fontSize = 0;
    int lineHeight = 0;
};

// The first value that is not 0 wins. With own 0, bundle 24 and root 20 the result is 24. An entry
// cannot ask for 0 to override its bundle, since 0 reads as not set.
int pick(int own, int bundle, int root) {
    if (own != 0) {
        return own;
    }
    return bundle != 0 ? bundle : root;
}

// An array element's or map entry's text: its value when non-empty, else its own text content.
std::string itemText(const pugi::xml_node& item) {
    // pugixml gives an empty string, not null, for a missing attribute, so the first character can
    // be tested directly.
    const char* value = item.attribute("value").value();
    return *value ? std::string(value) : std::string(item.child_value());
}

TextResource resourceOf(const pugi::xml_node& node, std::string text, const Defaults& bundle,
                        const Defaults& root) {
    const int size = pick(LanguageFileParser::wholeNumber(node.attribute("fontSize").value()),
                          bundle.fontSize, root.fontSize);
    const int lineHeight = pick(LanguageFileParser::wholeNumber(node.attribute("lineHeight").value()),
                                bundle.lineHeight, root.lineHeight);
    return TextResource(std::move(text), size, lineHeight);
}

}  // namespace

// The whole text must be a number, apart from leading white space and trailing spaces or tabs:
// "12.9 " gives 12, while "12px" gives 0 because characters remain after the number.
int LanguageFileParser::wholeNumber(const char* text) {
    if (!text || !*text) {
        return 0;
    }
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    while (end && (*end == ' ' || *end == '\t')) {
        ++end;
    }
    if (!end || *end != '\0' || !std::isfinite(value)) {
        return 0;
    }
    const double cut = std::trunc(value);
    // Checked while still a double, since casting a value that does not fit an int is undefined.
    // The fraction is cut first, so 2147483647.5 still passes as 2147483647.
    if (cut > std::numeric_limits<int>::max() || cut < std::numeric_limits<int>::min()) {
        return 0;
    }
    return static_cast<int>(cut);
}

std::shared_ptr<LocalizationResource> LanguageFileParser::parse(std::string_view xmlText) {
    pugi::xml_document document;
    if (!document.load_buffer(xmlText.data(), xmlText.size(), pugi::parse_default, pugi::encoding_utf8)) {
        return nullptr;
    }
    const pugi::xml_node root = document.document_element();
    if (!root) {
        return nullptr;
    }
    auto resource = std::make_shared<LocalizationResource>();
    const Defaults rootDefaults{wholeNumber(root.attribute("defaultFontSize").value()),
                                wholeNumber(root.attribute("defaultLineHeight").value())};
    for (const pugi::xml_node& bundle : root.children("bundle")) {
        // Bundle COMMON with entry BAD_NETWORK gives the key COMMON.BAD_NETWORK. If a key repeats
        // within a pool, the later entry replaces the earlier one.
        const std::string prefix = std::string(bundle.attribute("name").value()) + ".";
        const Defaults bundleDefaults{wholeNumber(bundle.attribute("defaultFontSize").value()),
                                      wholeNumber(bundle.attribute("defaultLineHeight").value())};
        for (const pugi::xml_node& entry : bundle.children()) {
            // Loose text between the entries is a child node too and has no name or attributes to
            // read.
            if (entry.type() != pugi::node_element) {
                continue;
            }
            const std::string key = prefix + entry.attribute("name").value();
            const char* kind = entry.name();
            if (std::strcmp(kind, "text") == 0) {
                // A plain text comes from its value attribute alone; the fallback to the element's
                // content applies to array elements and map entries.
                resource->textPool[key] =
                    resourceOf(entry, entry.attribute("value").value(), bundleDefaults, rootDefaults);
            } else if (std::strcmp(kind, "array") == 0) {
                auto list = std::make_shared<TextResourceList>();
                for (const pugi::xml_node& element : entry.children("element")) {
                    list->push_back(resourceOf(element, itemText(element), bundleDefaults, rootDefaults));
                }
                resource->arrayPool[key] = std::move(list);
            } else if (std::strcmp(kind, "map") == 0) {
                auto map = std::make_shared<TextResourceMap>();
                // An entry without a key attribute is stored under an empty key.
                // Localization::fitsCache refuses such a resource, so it is used from memory but
                // not cached.
                for (const pugi::xml_node& item : entry.children("entry")) {
                    (*map)[item.attribute("key").value()] =
                        resourceOf(item, itemText(item), bundleDefaults, rootDefaults);
                }
                resource->mapPool[key] = std::move(map);
            } else if (std::strcmp(kind, "xml") == 0) {
                // The node belongs to the local document, which is destroyed when parse returns,
                // so the stored fragment must not depend on it afterwards.
                resource->xmlPool[key] = std::make_shared<XmlResource>(entry);
            }
        }
    }
    return resource;
}

}  // namespace framework
