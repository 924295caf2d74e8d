/*
 * Picks a locale at start-up, loads its texts from the cache or the language file, and answers
 * lookups by key from then on. initalize drives the work: it clears the cache if the version
 * changed, chooses the locale, loads it and falls back to the default language. All static calls
 * share one instance, and lookups report nothing until a load has succeeded. The environment does
 * the reading and writing, so it has to be set before initalize.
 */
#include "framework/core/localization/Localization.h"

#include <algorithm>
#include <cctype>

#include "framework/core/localization/FolderLocalizationEnvironment.h"
#include "framework/core/localization/LanguageFileParser.h"
#include "framework/core/localization/LocalizationCache.h"
#include "framework/core/pattern/Singleton.h"
#include "framework/util/Logger.h"

namespace framework {

Localization::Localization() : logger_(Logger::getLogger<Localization>()) {}

Localization::~Localization() = default;

Localization& Localization::instance() {
    return Singleton::getInstance<Localization>();
}

// Created on first use, so an environment set beforehand is taken as it is. Setting a null one
// brings the folder-based default back at the next call.
LocalizationEnvironment& Localization::environment() {
    if (!environment_) {
        environment_ = std::make_unique<FolderLocalizationEnvironment>();
    }
    return *environment_;
}

void Localization::setEnvironment(std::unique_ptr<LocalizationEnvironment> environment) {
    instance().environment_ = std::move(environment);
}

// Further dashes stay: "a-B-C" becomes "a_b-c". The cast to unsigned char is needed because
// tolower is undefined for negative char values other than EOF.
std::string Localization::normalise(const std::string& id) {
    std::string out = id;
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const std::size_t dash = out.find('-');
    if (dash != std::string::npos) {
        out[dash] = '_';
    }
    return out;
}

// Chinese regions are first mapped to scripts, so "zh-TW" becomes "zh_hant" and matches a
// supported "zh_Hant". The first match in the list wins, so the order of supportedLang matters.
// The result keeps the spelling of the list, because file paths are built from it.
std::string Localization::chooseLocale(const std::vector<std::string>& supportedLang,
                                       const std::string& defaultLang, const std::string& deviceLanguage) {
    std::string device = normalise(deviceLanguage);
    if (device == "zh_cn") {
        device = "zh_hans";
    } else if (device == "zh_tw" || device == "zh_hk") {
        device = "zh_hant";
    }
    // A device language without a region is compared with the language part alone: "en" matches
    // "en_US". One with a region, such as "en_us", must match the whole id.
    const bool cut = device.find('_') == std::string::npos;
    for (const std::string& supported : supportedLang) {
        std::string id = normalise(supported);
        if (cut) {
            id = id.substr(0, id.find('_'));
        }
        if (id == device) {
            return supported;
        }
    }
    return defaultLang;
}

// Sizes are in bytes, not characters: 65535 bytes fit and 65536 do not. Lists and maps are
// dereferenced unchecked, so their pools must not hold null pointers; the parser stores none.
bool Localization::fitsCache(const LocalizationResource& resource) {
    auto fits = [](const TextResource& text) { return !text.text || text.text->size() <= 0xFFFF; };
    for (const auto& [key, text] : resource.textPool) {
        if (!fits(text)) {
            return false;
        }
    }
    for (const auto& [key, list] : resource.arrayPool) {
        if (!std::all_of(list->begin(), list->end(), fits)) {
            return false;
        }
    }
    for (const auto& [key, map] : resource.mapPool) {
        for (const auto& [entry, text] : *map) {
            if (entry.empty() || !fits(text)) {  // an object file has no member without a name
                return false;
            }
        }
    }
    for (const auto& [key, xml] : resource.xmlPool) {
        if (xml && xml->xmlText().size() > 0xFFFF) {
            return false;
        }
    }
    return true;
}

void Localization::initalize(const std::vector<std::string>& supportedLang, const std::string& defaultLang) {
    Localization& self = instance();
    LocalizationEnvironment& env = self.environment();
    // Has to precede load, which is where cache objects are first read and written.
    LocalizationCache::registerClassAliases();
    const std::optional<std::string> installed = env.installedVersion();
    // An absent version counts as a change, so the cache is dropped then too. This must happen
    // before load, or a cache from another version could be picked up. A failed delete is logged
    // and start-up goes on.
    if (!installed || *installed != env.configuredVersion()) {
        std::string error;
        if (!env.deleteStorageEntry("lang", error)) {
            self.logger_->error("could not delete the language cache:", error);
        }
    }
    const std::vector<std::string> languages = env.preferredLanguages();
    const std::string chosen =
        chooseLocale(supportedLang, defaultLang, languages.empty() ? std::string() : languages.front());
    self.logger_->info("locale", chosen);
    self._currentLocaleId = chosen;
    self.resource_ = self.load(chosen);
    // The id is switched before the second load, so currentLocaleId names the default language
    // even if that load fails as well.
    if (!self.resource_) {
        self._currentLocaleId = defaultLang;
        self.resource_ = self.load(defaultLang);
    }
    // Tying the flag to the pointer lets the lookups below test _ready alone before they
    // dereference resource_.
    self._ready = self.resource_ != nullptr;
    if (!self._ready) {
        self.logger_->error("no language could be loaded:", chosen, defaultLang);
    }
}

// A usable cache ends the search, so the language file is not opened and edits to it go unnoticed
// until the cache is removed. Otherwise the file is parsed and a cache is written for later
// starts. Null means the file was missing or malformed, and initalize then tries the default
// language.
std::shared_ptr<LocalizationResource> Localization::load(const std::string& localeId) {
    LocalizationEnvironment& env = environment();
    if (auto cached = env.readCache(cachePath(localeId))) {
        return cached;
    }
    const std::optional<std::string> text = env.readFile(languageFilePath(localeId));
    if (!text) {
        logger_->error("language file missing:", languageFilePath(localeId));
        return nullptr;
    }
    auto parsed = LanguageFileParser::parse(*text);
    if (!parsed) {
        logger_->error("language file not well-formed:", languageFilePath(localeId));
        return nullptr;
    }
    // A resource that does not fit is still returned and used; without a cache it is parsed again
    // at the next start.
    if (fitsCache(*parsed)) {
        env.writeCache(cachePath(localeId), parsed);
    } else {
        logger_->error("a text is too long for the language cache; it is not written");
    }
    return parsed;
}

// Empty until initalize has chosen a locale.
const std::string& Localization::currentLocaleId() {
    return instance()._currentLocaleId;
}

bool Localization::ready() {
    return instance()._ready;
}

std::optional<std::string> Localization::getText(const std::string& id, const List& args) {
    Localization& self = instance();
    if (!self._ready) {
        return std::nullopt;
    }
    auto it = self.resource_->textPool.find(id);
    if (it == self.resource_->textPool.end()) {
        return std::nullopt;
    }
    return it->second.getText(args);
}

bool Localization::hasText(const std::string& id) {
    Localization& self = instance();
    return self._ready && self.resource_->textPool.count(id) != 0;
}

// Callers share the stored list, so a change made through the pointer shows up in later lookups,
// including getStringArray.
std::shared_ptr<TextResourceList> Localization::getArray(const std::string& id) {
    Localization& self = instance();
    if (!self._ready) {
        return nullptr;
    }
    auto it = self.resource_->arrayPool.find(id);
    return it == self.resource_->arrayPool.end() ? nullptr : it->second;
}

// Builds a fresh vector that the caller may change freely. A list without elements gives an empty
// vector, which is distinct from none.
std::optional<std::vector<std::string>> Localization::getStringArray(const std::string& id) {
    const auto list = getArray(id);
    if (!list) {
        return std::nullopt;
    }
    std::vector<std::string> out;
    out.reserve(list->size());
    for (const TextResource& item : *list) {
        out.push_back(item.getText());
    }
    return out;
}

// Shares the stored map in the same way as getArray, so treat the result as read-only.
std::shared_ptr<TextResourceMap> Localization::getMap(const std::string& id) {
    Localization& self = instance();
    if (!self._ready) {
        return nullptr;
    }
    auto it = self.resource_->mapPool.find(id);
    return it == self.resource_->mapPool.end() ? nullptr : it->second;
}

std::shared_ptr<XmlResource> Localization::getXml(const std::string& id) {
    Localization& self = instance();
    if (!self._ready) {
        return nullptr;
    }
    auto it = self.resource_->xmlPool.find(id);
    return it == self.resource_->xmlPool.end() ? nullptr : it->second;
}

}  // namespace framework
