/*
 * Prepares the global state that game views rely on, taking it from the built assets folder. The
 * steps of startGameViews run in a fixed order: layout and task queue, texts, device fonts, then
 * the main atlas and last the bitmap fonts, whose glyph pictures are looked up in that atlas. Text
 * files go through readAsset, which turns a failed read into an empty string, and the language
 * environment in turn reports an empty string as a missing file.
 */
#include "BenchStartup.h"

#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <vector>

#include "framework/core/RuntimeInfo.h"
#include "framework/core/localization/Localization.h"
#include "framework/core/task/TaskExecutor.h"
#include "game/util/MainAtlas.h"
#include "game/util/TextFormatManager.h"
#include "platform/app/Application.h"
#include "platform/display/BitmapFont.h"
#include "platform/display/FontRegistry.h"
#include "platform/display/Texture.h"
#include "platform/display/TextureAtlas.h"
#include "platform/media/ImageDecoder.h"
#include "platform/ui/TextFieldTextRenderer.h"

namespace bench {
namespace {

const std::string kAssets = POKER_BENCH_ASSETS_DIR;

// The shipped English texts, read from the assets folder with no cache.
class AssetLanguage : public framework::LocalizationEnvironment {
  public:
    std::vector<std::string> preferredLanguages() override { return {"en"}; }
    std::optional<std::string> installedVersion() override { return "1"; }
    std::string configuredVersion() override { return "1"; }
    bool deleteStorageEntry(const std::string&, std::string&) override { return true; }
    std::optional<std::string> readFile(const std::string& path) override {
        std::string text = readAsset(path);
        // An empty file and an unreadable one look the same here, so both are reported as missing.
        return text.empty() ? std::nullopt : std::optional(text);
    }
    std::shared_ptr<framework::LocalizationResource> readCache(const std::string&) override {
        return nullptr;
    }
    void writeCache(const std::string&, std::shared_ptr<const framework::LocalizationResource>) override {}
};

void registerBitmapFont(const std::string& name, const std::string& glyphs, const std::string& file) {
    // The glyph picture comes from the main atlas, so the atlas has to be set before this runs.
    // When the description gives no font, the name stays unregistered and no error is raised.
    auto parsed = platform::BitmapFont::fromXmlText(game::MainAtlas::texture(glyphs), readAsset(file));
    if (parsed.font) {
        platform::BitmapFont::registerFont(name, parsed.font);
    }
}

}  // namespace

std::string readAsset(const std::string& relativePath) {
    std::ifstream in(kAssets + "/" + relativePath, std::ios::binary);
    std::ostringstream text;
    // When the file did not open, the insertion adds no characters and only marks the stream as
    // failed, so str() still returns an empty string.
    text << in.rdbuf();
    return text.str();
}

void startGameViews(platform::Application& app, int width, int height) {
    auto key = framework::InternalTestAccess::key();
    framework::RuntimeInfo::setLayoutStatics(1, width, height, key);
    framework::TaskExecutor::instance().initialize(app, key);
    framework::Localization::setEnvironment(std::make_unique<AssetLanguage>());
    framework::Localization::initalize({"en_EN"}, "en_EN");
    platform::FontRegistry::setFolder(kAssets + "/fonts");
    platform::TextRenderer::setDefaultFactory(&platform::TextFieldTextRenderer::create);
    // When the picture cannot be decoded the atlas is left as it was, and the two registrations
    // below still run.
    if (auto pixels = platform::ImageDecoder::decodeFile(kAssets + "/texture/main-texture.png")) {
        auto texture = platform::Texture::fromPixels(app.backend().renderDevice(), *pixels);
        game::MainAtlas::set(
            platform::TextureAtlas::parse(texture, readAsset("texture/main-texture.xml"), "main-texture.xml")
                .atlas);
    }
    registerBitmapFont(game::TextFormatManager::BITMAP_FONT_NAME, "sub_menu_title_font",
                       "font/sub_menu_text_en_EN.fnt");
    registerBitmapFont("NUMBER_FONT", "common-number-font", "font/number-font.fnt");
}

}  // namespace bench
