/*
 * Turns queued file paths into textures, atlases and XML documents, a few per frame. Files wait in
 * one list with a read index; loadQueue registers a frame listener that works through it, and
 * finish builds the atlases, resets the state and reports the end. Atlases come last because each
 * needs its picture, which may load after its XML. Paths are normalised when queued, so the atlas
 * step can match an atlas to its picture by path.
 */
#include "platform/display/AssetManager.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <pugixml.hpp>
#include <system_error>

#include "platform/app/Application.h"
#include "platform/media/ImageDecoder.h"
#include "platform/util/Guard.h"
#include "platform/util/Log.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

constexpr const char* kTag = "AssetManager";

std::string lowerExtension(const fs::path& path) {
    std::string ext = path.extension().string();
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which
    // plain char can hold for non-ASCII bytes.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext;
}

bool isPicture(const std::string& ext) {
    return ext == ".png" || ext == ".jpg" || ext == ".jpeg";
}

bool isXml(const std::string& ext) {
    return ext == ".xml" || ext == ".fnt";
}

std::string normalPath(const fs::path& path) {
    return path.lexically_normal().generic_string();
}

bool startsWith(const std::string& s, const std::string& prefix) {
    // A string shorter than the prefix is compared with its own length only, so it does not match.
    return s.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

AssetManager::AssetManager(Application& app, double scaleFactor)
    : app_(app), scaleFactor_(scaleFactor > 0 ? scaleFactor : 1) {}

AssetManager::~AssetManager() {
    app_.removeEventListenersOf(this);
}

void AssetManager::setScaleFactor(double scale) {
    if (scale > 0) {
        scaleFactor_ = scale;
    }
}

void AssetManager::enqueue(const std::string& folder) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        Log::warn(kTag, "no folder '" + folder + "' to load");
        return;
    }
    std::vector<std::string> files;
    // The error code overloads report trouble without throwing. A listing that breaks off is
    // logged, and the files found up to then are still queued.
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec)) {
            files.push_back(normalPath(it->path()));
        }
    }
    if (ec) {
        Log::warn(kTag, "could not list all of '" + folder + "': " + ec.message());
    }
    // Directory iteration has no fixed order. Sorting by path makes the load order repeatable, and
    // with it which of two files with the same base name wins.
    std::sort(files.begin(), files.end());
    for (auto& f : files) {
        enqueueFile(f);
    }
}

void AssetManager::enqueueFile(const std::string& path) {
    queue_.push_back(normalPath(path));
    // A file added during a load joins it, so the total must grow too or the ratio would be
    // measured against too few files.
    if (loading_) {
        ++total_;
    }
}

void AssetManager::loadQueue(ProgressFn onProgress, CompleteFn onComplete) {
    // The callbacks of this second call are not kept; the running load goes on reporting to the
    // first ones.
    if (loading_) {
        Log::warn(kTag, "already loading; the new request joins the queue that is running");
        return;
    }
    onProgress_ = std::move(onProgress);
    onComplete_ = std::move(onComplete);
    loading_ = true;
    progress_ = 0;
    total_ = queue_.size() - next_;
    done_ = 0;
    // Registered with this object as owner, which is how finish, purge and the destructor remove
    // it. An empty queue also completes on the next frame, through finish.
    app_.addEventListener(
        Event::ENTER_FRAME, [this](Event&) { onFrame(); }, this);
}

void AssetManager::onFrame() {
    for (int i = 0; i < filesPerFrame_ && next_ < queue_.size(); ++i) {
        // The index moves on before the load, so a file that fails is counted and not tried again.
        std::string path = queue_[next_++];
        guarded("AssetManager.load", [&] { loadFile(path); });
        ++done_;
    }
    if (next_ >= queue_.size()) {
        finish();
        return;
    }
    // Five files at two per frame report 0.4 and 0.8 here; the frame that loads the fifth goes to
    // finish, which reports 1.
    progress_ = total_ > 0 ? std::min(1.0, double(done_) / double(total_)) : 1.0;
    if (onProgress_) {
        guarded("AssetManager.progress", [&] { onProgress_(progress_); });
    }
}

// Clears the state and drops the listener before calling out, and moves both callbacks into
// locals. A callback can therefore queue more files and call loadQueue again without this function
// wiping the new load afterwards.
void AssetManager::finish() {
    guarded("AssetManager.atlases", [&] { buildAtlases(); });
    queue_.clear();
    next_ = 0;
    loading_ = false;
    progress_ = 1;
    app_.removeEventListenersOf(this);
    ProgressFn progress = std::move(onProgress_);
    CompleteFn complete = std::move(onComplete_);
    if (progress) {
        guarded("AssetManager.progress", [&] { progress(1.0); });
    }
    if (complete) {
        guarded("AssetManager.complete", complete);
    }
}

void AssetManager::loadFile(const std::string& path) {
    const fs::path p(path);
    const std::string ext = lowerExtension(p);
    // Only the base name is the key, without folder or extension, so "a/icon.png" and "b/icon.jpg"
    // both become "icon" and the later one replaces the earlier.
    const std::string name = p.stem().string();
    if (isPicture(ext)) {
        auto pixels = ImageDecoder::decodeFile(path);
        if (!pixels) {
            Log::warn(kTag, "skipped picture '" + path + "': it could not be read");
            return;
        }
        if (textures_.count(name) != 0) {
            Log::warn(kTag, "a second texture named '" + name + "' replaces the first (" + path + ")");
        }
        textures_[name] = Texture::fromPixels(app_.backend().renderDevice(), *pixels, scaleFactor_);
        texturePaths_[path] = name;
        return;
    }
    if (!isXml(ext)) {
        Log::debug(kTag, "ignored '" + path + "'");
        return;
    }
    auto doc = std::make_shared<pugi::xml_document>();
    pugi::xml_parse_result parsed = doc->load_file(path.c_str());
    if (!parsed) {
        Log::warn(kTag, "skipped XML '" + path + "': " + parsed.description() + " at offset " +
                            std::to_string(parsed.offset));
        return;
    }
    // An atlas document is set aside until finish, when all pictures have been tried; other XML is
    // available at once and silently replaces a document of the same name.
    if (TextureAtlas::isAtlasRoot(doc->document_element())) {
        pendingAtlases_.push_back({name, path, std::move(doc)});
    } else {
        xml_[name] = std::move(doc);
    }
}

// Finds the picture of each waiting atlas by its path relative to the XML file, or by the atlas's
// own name when the XML gives no picture. An atlas that cannot be built is dropped, not kept for a
// later load.
void AssetManager::buildAtlases() {
    std::vector<PendingAtlas> pending = std::move(pendingAtlases_);
    pendingAtlases_.clear();
    for (const PendingAtlas& a : pending) {
        pugi::xml_node root = a.document->document_element();
        std::string imagePath = TextureAtlas::imagePathOf(root);
        fs::path folder = fs::path(a.xmlPath).parent_path();
        std::string picturePath;
        if (!imagePath.empty()) {
            // "ui/main.xml" naming "../img/a.png" gives "img/a.png", the same form in which
            // loadFile recorded the picture.
            picturePath = normalPath(folder / imagePath);
        }
        std::string textureName;
        if (auto it = texturePaths_.find(picturePath); it != texturePaths_.end()) {
            textureName = it->second;
        } else if (imagePath.empty() && textures_.count(a.name) != 0) {
            textureName = a.name;  // no picture named: the one with the atlas's own name
        }
        auto texture = textureName.empty() ? nullptr : textures_[textureName];
        if (!texture) {
            Log::warn(kTag,
                      "atlas '" + a.xmlPath + "' names a picture that was not loaded ('" + imagePath + "')");
            continue;
        }
        TextureAtlas::Result result = TextureAtlas::fromNode(texture, root, a.xmlPath);
        if (!result.atlas) {
            continue;
        }
        atlases_[a.name] = result.atlas;
        // Reached only once the atlas exists; when fromNode returns none, the picture stays
        // available as a loose texture.
        textures_.erase(textureName);
    }
}

TexturePtr AssetManager::getTexture(const std::string& name) const {
    if (auto it = textures_.find(name); it != textures_.end()) {
        return it->second;
    }
    // The map is ordered by name, so when several atlases hold the region, the atlas with the
    // lowest name supplies it.
    for (const auto& [atlasName, atlas] : atlases_) {
        if (auto t = atlas->getTexture(name)) {
            return t;
        }
    }
    return nullptr;
}

std::vector<std::string> AssetManager::getTextureNames(const std::string& prefix) const {
    std::vector<std::string> names;
    // Names with a common prefix lie side by side in the sorted map. For "run" among "idle",
    // "run1", "run2" and "walk", the scan starts at "run1" and stops at "walk".
    for (auto it = textures_.lower_bound(prefix); it != textures_.end() && startsWith(it->first, prefix);
         ++it) {
        names.push_back(it->first);
    }
    for (const auto& [atlasName, atlas] : atlases_) {
        auto more = atlas->getNames(prefix);
        names.insert(names.end(), more.begin(), more.end());
    }
    std::sort(names.begin(), names.end());
    // A name can occur both loose and in several atlases. It is listed once, and getTextures then
    // resolves it through getTexture, where the loose texture wins.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

std::vector<TexturePtr> AssetManager::getTextures(const std::string& prefix) const {
    std::vector<TexturePtr> out;
    for (const auto& name : getTextureNames(prefix)) {
        out.push_back(getTexture(name));
    }
    return out;
}

TextureAtlasPtr AssetManager::getAtlas(const std::string& name) const {
    auto it = atlases_.find(name);
    return it == atlases_.end() ? nullptr : it->second;
}

std::vector<std::string> AssetManager::getAtlasNames() const {
    std::vector<std::string> names;
    for (const auto& entry : atlases_) {
        names.push_back(entry.first);
    }
    return names;
}

std::shared_ptr<const pugi::xml_document> AssetManager::getXml(const std::string& name) const {
    auto it = xml_.find(name);
    return it == xml_.end() ? nullptr : it->second;
}

void AssetManager::addTexture(const std::string& name, TexturePtr texture) {
    // A null texture is ignored and leaves an existing entry in place, so this cannot be used to
    // remove one.
    if (texture) {
        textures_[name] = std::move(texture);
    }
}

void AssetManager::addAtlas(const std::string& name, TextureAtlasPtr atlas) {
    if (atlas) {
        atlases_[name] = std::move(atlas);
    }
}

// Also abandons a load under way: the listener goes and both callbacks are dropped without being
// called. The scale factor and files per frame are kept.
void AssetManager::purge() {
    app_.removeEventListenersOf(this);
    loading_ = false;
    queue_.clear();
    next_ = 0;
    pendingAtlases_.clear();
    textures_.clear();
    texturePaths_.clear();
    atlases_.clear();
    xml_.clear();
    onProgress_ = {};
    onComplete_ = {};
}

}  // namespace platform
