#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/Value.h"
#include "framework/core/localization/LocalizationEnvironment.h"
#include "framework/core/localization/LocalizationResource.h"
#include "framework/util/ILogger.h"

namespace framework {

// The single source of the client's texts, text lists, text maps and XML fragments, by keys such as
// "COMMON.BAD_NETWORK". Started once while the context initialises; never reloaded afterwards.
class Localization {
  public:
    Localization();
    ~Localization();

    // Applies the installed-version rule, chooses the locale and loads its cache or language file (then the
    // default language's).
    static void initalize(const std::vector<std::string>& supportedLang,
                          const std::string& defaultLang = "zh_Hant");
    static const std::string& currentLocaleId();
    static bool ready();

    // None when not ready or no text has that key.
    static std::optional<std::string> getText(const std::string& id, const List& args = {});
    static std::optional<std::string> getText(const std::string& id, std::initializer_list<Value> args) {
        return getText(id, List(args));
    }
    static bool hasText(const std::string& id);
    // The stored list itself; nullptr when not ready or absent.
    static std::shared_ptr<TextResourceList> getArray(const std::string& id);
    // Each element's getText without arguments; none when not ready or absent.
    static std::optional<std::vector<std::string>> getStringArray(const std::string& id);
    static std::shared_ptr<TextResourceMap> getMap(const std::string& id);
    static std::shared_ptr<XmlResource> getXml(const std::string& id);

    // The locale to load for the device's first preferred language.
    static std::string chooseLocale(const std::vector<std::string>& supportedLang,
                                    const std::string& defaultLang, const std::string& deviceLanguage);
    // Lower case, the first "-" turned into "_".
    static std::string normalise(const std::string& id);
    // Whether every text and fragment fits the cache's 16-bit lengths (and every map entry has a key the
    // object file can name).
    static bool fitsCache(const LocalizationResource& resource);

    // Where the language reads and writes; the default reads the application and storage folders. Set before
    // initalize.
    static void setEnvironment(std::unique_ptr<LocalizationEnvironment> environment);
    static std::string languageFilePath(const std::string& localeId) { return "lang/" + localeId + ".xml"; }
    static std::string cachePath(const std::string& localeId) { return "lang/" + localeId + ".xmlcache"; }

  private:
    static Localization& instance();
    std::shared_ptr<LocalizationResource> load(const std::string& localeId);
    LocalizationEnvironment& environment();

    std::shared_ptr<LocalizationResource> resource_;
    bool _ready = false;
    std::string _currentLocaleId;
    std::unique_ptr<LocalizationEnvironment> environment_;
    std::unique_ptr<ILogger> logger_;
};

}  // namespace framework
