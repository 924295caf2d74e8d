/*
 * Turns a loaded language into a generic value for the object file and back. toValue wraps every
 * pool in an anonymous record and puts the four into one typed record. fromValue walks the same
 * shape in reverse and gives up with nullptr at the first part of another kind, so a caller gets a
 * whole language or none. Field names and nesting must change in both directions together.
 */
#include "framework/core/localization/LocalizationCache.h"

#include "framework/util/amf/ClassAliasRegistry.h"

namespace framework {
namespace {

Value textValue(const TextResource& text) {
    return Value(std::make_shared<TextResource>(text));
}

// A text of the file; false when the value is no text record.
bool readText(const Value& value, TextResource& out) {
    auto text = value.as<TextResource>();
    if (!text) {
        return false;
    }
    out = *text;
    return true;
}

}  // namespace

void LocalizationCache::registerClassAliases() {
    ClassAliasRegistry& registry = ClassAliasRegistry::instance();
    // fromValue accepts the language, its texts and its fragments only as these three C++ types,
    // so each alias has to stay bound to its type.
    registry.registerClassAlias<ResourceRecord>(RESOURCE_ALIAS);
    registry.registerClassAlias<TextResource>(TEXT_ALIAS);
    registry.registerClassAlias<XmlResource>(XML_ALIAS);
}

Value LocalizationCache::toValue(const LocalizationResource& resource) {
    auto arrays = std::make_shared<Record>();
    // List and map pointers must not be null here; only fragments have a fallback.
    for (const auto& [key, list] : resource.arrayPool) {
        List items;
        items.reserve(list->size());
        for (const TextResource& text : *list) {
            items.push_back(textValue(text));
        }
        arrays->set(key, Value(std::move(items)));
    }
    auto maps = std::make_shared<Record>();
    for (const auto& [key, map] : resource.mapPool) {
        auto entries = std::make_shared<Record>();
        for (const auto& [entry, text] : *map) {
            entries->set(entry, textValue(text));
        }
        maps->set(key, Value(entries));
    }
    auto texts = std::make_shared<Record>();
    for (const auto& [key, text] : resource.textPool) {
        texts->set(key, textValue(text));
    }
    auto xmls = std::make_shared<Record>();
    for (const auto& [key, xml] : resource.xmlPool) {
        // A null fragment becomes an empty XmlResource, because fromValue rejects the whole
        // language when one entry is no fragment.
        xmls->set(key, Value(xml ? xml : std::make_shared<XmlResource>()));
    }
    auto record = std::make_shared<ResourceRecord>();
    record->set("arrayPool", Value(arrays));
    record->set("mapPool", Value(maps));
    record->set("textPool", Value(texts));
    record->set("xmlPool", Value(xmls));
    return Value(record);
}

std::shared_ptr<LocalizationResource> LocalizationCache::fromValue(const Value& value) {
    // A plain record fails this cast too, so having the four field names is not enough.
    auto record = std::dynamic_pointer_cast<ResourceRecord>(value.asRecord());
    if (!record) {
        return nullptr;
    }
    const Value& arrays = record->get("arrayPool");
    const Value& maps = record->get("mapPool");
    const Value& texts = record->get("textPool");
    const Value& xmls = record->get("xmlPool");
    // Empty pools pass: a language without maps still has to carry an empty mapPool record.
    if (!arrays.isRecord() || !maps.isRecord() || !texts.isRecord() || !xmls.isRecord()) {
        return nullptr;
    }
    auto resource = std::make_shared<LocalizationResource>();
    for (const auto& [key, items] : arrays.asRecord()->fields()) {
        if (!items.isList()) {
            return nullptr;
        }
        auto list = std::make_shared<TextResourceList>();
        for (const Value& item : *items.asList()) {
            // The text is read into an element already added to the list; a failed read leaves a
            // blank one behind, but the unfinished resource is dropped with it.
            if (!readText(item, list->emplace_back())) {
                return nullptr;
            }
        }
        resource->arrayPool[key] = list;
    }
    for (const auto& [key, entries] : maps.asRecord()->fields()) {
        if (!entries.isRecord()) {
            return nullptr;
        }
        auto map = std::make_shared<TextResourceMap>();
        for (const auto& [entry, text] : entries.asRecord()->fields()) {
            if (!readText(text, (*map)[entry])) {
                return nullptr;
            }
        }
        resource->mapPool[key] = map;
    }
    for (const auto& [key, text] : texts.asRecord()->fields()) {
        if (!readText(text, resource->textPool[key])) {
            return nullptr;
        }
    }
    for (const auto& [key, xml] : xmls.asRecord()->fields()) {
        auto fragment = xml.as<XmlResource>();
        if (!fragment) {
            return nullptr;
        }
        resource->xmlPool[key] = fragment;
    }
    return resource;
}

}  // namespace framework
