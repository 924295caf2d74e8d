/*
 * Runs the localization layer with an in-memory environment instead of a disk and a device.
 * start() hands a MemoryEnvironment to Localization, lets the test alter it, and calls initalize,
 * which picks a locale, then takes its resources from the cache or parses the language file and
 * writes the cache. The lookups by "BUNDLE.NAME" are then compared with the entries of kEnglish.
 * The environment has to be in place before initalize, and a second start inside one test comes
 * after Singleton::destroyAll. The choice of a locale, the filling of placeholders, the parser and
 * the size limit of the cache are checked by direct calls, without a start.
 */
#include <gtest/gtest.h>

#include <map>

#include "FrameworkTestSupport.h"
#include "framework/core/localization/LanguageFileParser.h"
#include "framework/core/localization/Localization.h"
#include "platform/net/ByteArray.h"

using framework::Localization;
using framework::LocalizationResource;
using framework::TextResource;
using framework::Value;

namespace {

// Language file for the tests, where an entry stands for a rule checked below: a repeated
// placeholder, an empty value, unusable numbers, a repeated map key. It is a raw string, so \n in
// LINES is a backslash and a letter, not a line break. Changing a value here means changing the
// expectations that quote it.
const char* kEnglish = R"(<?xml version="1.0" encoding="utf-8"?>
<root defaultFontSize="20">
  <bundle name="COMMON" defaultLineHeight="7">
    <text name="CONFIRM" value="Confirm" desc="a note"/>
    <text name="TWICE" value="{0} and {0}"/>
    <text name="TWO" value="{0} of {1}"/>
    <text name="LINES" value="one\ntwo\rthree"/>
    <text name="EMPTY" value=""/>
    <text name="SIZED" value="x" fontSize="31.9" lineHeight="abc"/>
    <array name="ONLY_ARRAY"><element value="a"/><element>b</element><element value="">c</element></array>
    <map name="M"><entry key="k" value="1"/><entry key="k" value="2"/></map>
    <xml name="FRAG"><screen id="mainPage"><tip id="playNow">Play</tip></screen></xml>
  </bundle>
  <bundle name="COMMON"><text name="CONFIRM" value="OK"/></bundle>
</root>)";

// Keeps files, the setting and the cache in memory; the cache holds the externalisable bodies.
class MemoryEnvironment : public framework::LocalizationEnvironment {
  public:
    std::vector<std::string> languages{"en"};
    std::optional<std::string> installed;
    std::string version = "1.0.3";
    std::map<std::string, std::string> files;
    std::map<std::string, std::vector<std::uint8_t>> cache;
    std::vector<std::string> deleted;
    // Tells a parse from a cache read: a start that parsed the file leaves 1 here, a start served
    // by the cache leaves 0.
    int cacheWrites = 0;

    std::vector<std::string> preferredLanguages() override { return languages; }
    std::optional<std::string> installedVersion() override { return installed; }
    std::string configuredVersion() override { return version; }
    bool deleteStorageEntry(const std::string& path, std::string&) override {
        deleted.push_back(path);
        // Behaves like removing a folder: rfind at position 0 is a prefix test, so "lang" drops
        // "lang/en_EN.xmlcache", while the added slash would spare "language/x".
        std::erase_if(cache, [&](const auto& e) { return e.first.rfind(path + "/", 0) == 0; });
        return true;
    }
    std::optional<std::string> readFile(const std::string& path) override {
        auto it = files.find(path);
        return it == files.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    // Reads back the layout of writeCache in the same order: a 32-bit count of texts, then for a
    // text its 16-bit key length, key and body, and after them the fragments in the same form. A
    // change to one of the two methods needs the same change in the other. A missing entry and an
    // unreadable one both come back as null, which makes Localization parse the language file
    // again.
    std::shared_ptr<LocalizationResource> readCache(const std::string& path) override {
        auto it = cache.find(path);
        if (it == cache.end()) {
            return nullptr;
        }
        try {
            platform::ByteArray in(it->second);
            auto r = std::make_shared<LocalizationResource>();
            // The count is read once, in the loop's first part, and n counts down from it, so a
            // count of 0 goes straight on to the next section.
            for (std::uint32_t n = in.readUInt32(); n > 0; --n) {
                std::string key = in.readUtfBytes(in.readUInt16());
                r->textPool[key].readExternal(in);
            }
            for (std::uint32_t n = in.readUInt32(); n > 0; --n) {
                std::string key = in.readUtfBytes(in.readUInt16());
                auto xml = std::make_shared<framework::XmlResource>();
                xml->readExternal(in);
                r->xmlPool[key] = xml;
            }
            return r;
        } catch (const std::exception&) {
            return nullptr;
        }
    }
    void writeCache(const std::string& path, std::shared_ptr<const LocalizationResource> r) override {
        // Counted before anything is serialised, so the call shows up even if a body throws.
        ++cacheWrites;
        platform::ByteArray out;
        out.writeUInt32(static_cast<std::uint32_t>(r->textPool.size()));
        for (const auto& [key, text] : r->textPool) {
            out.writeUInt16(static_cast<std::uint16_t>(key.size()));
            out.writeUtfBytes(key);
            text.writeExternal(out);
        }
        out.writeUInt32(static_cast<std::uint32_t>(r->xmlPool.size()));
        for (const auto& [key, xml] : r->xmlPool) {
            out.writeUInt16(static_cast<std::uint16_t>(key.size()));
            out.writeUtfBytes(key);
            xml->writeExternal(out);
        }
        cache[path] = out.bytes();
    }
};

struct LocalizationTest : ::testing::Test {
    testsupport::FrameworkScope scope;
    // Points to the environment that setEnvironment takes over, so the fixture does not own it. A
    // later start() makes a new one and redirects the pointer; what a test needs from the old one
    // has to be copied first.
    MemoryEnvironment* env = nullptr;

    void start(std::vector<std::string> supported = {"en_EN"}, std::string fallback = "en_EN") {
        auto e = std::make_unique<MemoryEnvironment>();
        e->files["lang/en_EN.xml"] = kEnglish;
        env = e.get();
        Localization::setEnvironment(std::move(e));
        // Runs after the default file is in place and before initalize reads anything. This is the
        // one moment at which a test can plant a cache, set the installed version or remove the
        // files.
        configure();
        Localization::initalize(supported, fallback);
    }
    std::function<void()> configure = [] {};
};

}  // namespace

// Expects the device language to be compared without regard to case or to "-" against "_", and the
// entry to come back as spelled in the list: "en_GB" finds "EN-gb". A bare language takes the
// first entry that fits, so "en" gives "en_EN" before "en_GB". Chinese regions map to a script, TW
// and HK to Hant, CN to Hans. Without a match, or with an empty device language, the fallback is
// returned.
TEST(LocaleChoice, FollowsTheDeviceLanguage) {
    struct Case {
        std::vector<std::string> supported;
        std::string device, expected;
    };
    const std::vector<Case> cases = {
        {{"en_EN"}, "en", "en_EN"},
        {{"en_EN"}, "en-US", "dflt"},  // en_us matches nothing
        {{"zh_Hans", "zh_Hant"}, "zh-TW", "zh_Hant"},
        {{"zh_Hans", "zh_Hant"}, "zh-CN", "zh_Hans"},
        {{"zh_Hans", "zh_Hant"}, "zh-HK", "zh_Hant"},
        {{"de_DE", " en_EN"}, "en", "dflt"},  // a blank after the comma never matches
        {{"de_DE", "en_EN", "en_GB"}, "en", "en_EN"},
        {{"EN-gb"}, "en_GB", "EN-gb"},
        {{"en_EN"}, "", "dflt"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Localization::chooseLocale(c.supported, "dflt", c.device), c.expected) << c.device;
    }
}

// Placeholders are filled by index, one after the other, on the text as it stands by then. A
// placeholder without an argument stays as it is, so "{0} of {1}" with 3 gives "3 of {1}", while a
// null argument leaves nothing behind. In this source "\\n" is a backslash and a letter; such an
// escape becomes a line break in the text and also when an argument brings it in.
TEST(TextResourceFill, PlaceholdersAndEscapes) {
    struct Case {
        std::string text;
        framework::List args;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"{0} and {0}", {Value("x")}, "x and x"},
        {"{0} of {1}", {Value(3)}, "3 of {1}"},
        {"{0} of {1}", {Value(1.5), Value("ten")}, "1.5 of ten"},
        {"{0}", {Value("{1}"), Value("late")}, "late"},  // an argument holding a later placeholder is filled
        {"{0}!", {Value()}, "!"},
        {"a\\nb\\rc", {}, "a\nb\rc"},
        {"{0}", {Value("\\n")}, "\n"},
        {"big {0}", {Value(1e15)}, "big 1000000000000000"},
        {"{0}-{1}", {Value::list({"p", "q"})}, "p-q"},  // one list stands for the arguments
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextResource(c.text, 0, 0).getText(c.args), c.expected) << c.text;
    }
    // A resource without text gives an empty string, whether or not arguments are passed.
    EXPECT_EQ(TextResource().getText({Value(1)}), "");
    EXPECT_EQ(TextResource(std::string(), 0, 0).getText(), "");
}

TEST_F(LocalizationTest, LooksUpTextsArraysMapsAndFragments) {
    start();
    ASSERT_TRUE(Localization::ready());
    EXPECT_EQ(Localization::currentLocaleId(), "en_EN");
    EXPECT_EQ(Localization::getText("COMMON.CONFIRM"), "OK");  // the later bundle replaces
    EXPECT_EQ(Localization::getText("COMMON.TWICE", {"a"}), "a and a");
    EXPECT_EQ(Localization::getText("COMMON.LINES"), "one\ntwo\rthree");
    EXPECT_EQ(Localization::getText("COMMON.EMPTY"), "");
    EXPECT_TRUE(Localization::hasText("COMMON.EMPTY"));
    // The name exists, but as an array. A text lookup answers with no value, unlike EMPTY above,
    // which is a text that happens to have no characters.
    EXPECT_EQ(Localization::getText("COMMON.ONLY_ARRAY"), std::nullopt);
    EXPECT_FALSE(Localization::hasText("COMMON.ONLY_ARRAY"));
    // Covers three ways to write an element: "a" comes from the value attribute, "b" from the
    // body, and "c" from the body because the value attribute is there but empty.
    EXPECT_EQ(Localization::getStringArray("COMMON.ONLY_ARRAY"), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(Localization::getArray("COMMON.ONLY_ARRAY")->at(0).size, 20);       // the root's default
    EXPECT_EQ(Localization::getArray("COMMON.ONLY_ARRAY")->at(0).lineHeight, 7);  // the bundle's
    const auto& sized = Localization::getArray("COMMON.ONLY_ARRAY");
    EXPECT_EQ(sized, Localization::getArray("COMMON.ONLY_ARRAY"));  // the list itself
    // Key "k" stands twice in the map, with 1 and then 2; the later entry wins.
    EXPECT_EQ(Localization::getMap("COMMON.M")->at("k").text, "2");
    ASSERT_TRUE(Localization::getXml("COMMON.FRAG"));
    EXPECT_STREQ(Localization::getXml("COMMON.FRAG")->xml().child("screen").attribute("id").value(),
                 "mainPage");
    EXPECT_EQ(Localization::getText("COMMON.NOPE"), std::nullopt);
}

TEST(LanguageFile, FontSizeFallsBackAndEscapesStayRaw) {
    auto r = framework::LanguageFileParser::parse(kEnglish);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->textPool["COMMON.SIZED"].size, 31);       // a fraction is cut
    EXPECT_EQ(r->textPool["COMMON.SIZED"].lineHeight, 7);  // not a number: the bundle's default
    // The parser keeps the backslash and the letter; turning them into control characters is left
    // to getText, as the lookup of COMMON.LINES shows.
    EXPECT_EQ(r->textPool["COMMON.LINES"].text, "one\\ntwo\\rthree");
    // Markup that breaks off gives a null result and no exception.
    EXPECT_FALSE(framework::LanguageFileParser::parse("<root><bundle"));
}

TEST_F(LocalizationTest, CacheIsWrittenThenReadAndWipedOnANewVersion) {
    start();
    EXPECT_EQ(env->deleted, std::vector<std::string>{"lang"});  // no installed version: wiped first
    ASSERT_EQ(env->cacheWrites, 1);
    // A copy, because the next start() brings a new environment with an empty cache.
    auto cache = env->cache;

    // Second start of the same version: the cache is read, the file is not needed.
    framework::Singleton::destroyAll();
    configure = [&] {
        env->cache = cache;
        env->installed = "1.0.3";
        // With no language file left, the texts below can come from nowhere but the cache.
        env->files.clear();
    };
    start();
    EXPECT_TRUE(env->deleted.empty());
    EXPECT_EQ(env->cacheWrites, 0);
    EXPECT_EQ(Localization::getText("COMMON.TWO", {1, 2}), "1 of 2");
    EXPECT_EQ(Localization::getText("COMMON.EMPTY"), "");  // written as no text, read back as absent
    EXPECT_TRUE(Localization::hasText("COMMON.EMPTY"));
    EXPECT_EQ(Localization::getXml("COMMON.FRAG")->xml().child("screen").child("tip").child_value(),
              std::string("Play"));

    // A new version: "lang" goes first, so the language is parsed and cached again.
    framework::Singleton::destroyAll();
    configure = [&] {
        env->cache = cache;
        // Differs from the configured 1.0.3, so the planted cache is wiped although it is
        // readable. The language file stays in place this time, since it has to be parsed again.
        env->installed = "1.0.2";
    };
    start();
    EXPECT_EQ(env->deleted, std::vector<std::string>{"lang"});
    EXPECT_EQ(env->cacheWrites, 1);
}

TEST_F(LocalizationTest, DamagedCacheIsReplacedAndMissingLanguagesLeaveItNotReady) {
    configure = [&] {
        // Three bytes cannot fill the 32-bit count at the start of a cache entry, so readCache
        // ends in its null branch. The installed version matches, which rules out a wipe as the
        // cause of the rewrite.
        env->cache["lang/en_EN.xmlcache"] = {1, 2, 3};
        env->installed = "1.0.3";
    };
    start();
    EXPECT_TRUE(Localization::ready());
    EXPECT_EQ(env->cacheWrites, 1);

    framework::Singleton::destroyAll();
    configure = [&] { env->files.clear(); };
    // The device language "en" does not fit "de_DE", so "fr_FR" is chosen. No file or cache exists
    // for it: the locale id is still set, but ready() is false and the lookups find nothing.
    start({"de_DE"}, "fr_FR");
    EXPECT_FALSE(Localization::ready());
    EXPECT_EQ(Localization::currentLocaleId(), "fr_FR");
    EXPECT_EQ(Localization::getText("COMMON.CONFIRM"), std::nullopt);
    EXPECT_FALSE(Localization::hasText("COMMON.CONFIRM"));
    EXPECT_FALSE(Localization::getXml("COMMON.FRAG"));
}

// 65535 is the largest length that 16 bits can hold. A text of exactly that size still fits, and
// 70000 bytes do not. writeExternal checks before it writes, so the array stays empty after the
// exception.
TEST(LanguageCache, TextsOver65535BytesAreNotCached) {
    LocalizationResource r;
    r.textPool["A.B"] = TextResource(std::string(70000, 'x'), 0, 0);
    EXPECT_FALSE(Localization::fitsCache(r));
    platform::ByteArray out;
    EXPECT_THROW(r.textPool["A.B"].writeExternal(out), std::length_error);
    EXPECT_EQ(out.length(), 0u);
    r.textPool["A.B"] = TextResource(std::string(65535, 'x'), 0, 0);
    EXPECT_TRUE(Localization::fitsCache(r));
}
