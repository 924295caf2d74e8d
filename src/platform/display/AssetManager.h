#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Texture.h"
#include "platform/display/TextureAtlas.h"

namespace pugi {
class xml_document;
}

namespace platform {

class Application;

// Loads folders of pictures and XML over several frames, a few files a frame on the application's frame
// event (which goes on while the display is paused), and reports progress.
//
// Pictures (.png, .jpg, .jpeg) become textures at the manager's scale factor (1 / layout scale), named by
// their file's base name. XML files whose root is <TextureAtlas> become atlases named by the XML file's base
// name ("main-texture"); the picture they name is then no longer a loose texture. Other XML files (.xml,
// .fnt) are kept as documents. Files that are missing or cannot be read are logged and skipped; progress
// still reaches 1.
class AssetManager {
  public:
    using ProgressFn = std::function<void(double ratio)>;
    using CompleteFn = std::function<void()>;

    explicit AssetManager(Application& app, double scaleFactor = 1);
    ~AssetManager();
    AssetManager(const AssetManager&) = delete;
    AssetManager& operator=(const AssetManager&) = delete;

    double scaleFactor() const { return scaleFactor_; }
    // Applies to pictures loaded afterwards; 0 or less is refused.
    void setScaleFactor(double scale);
    int filesPerFrame() const { return filesPerFrame_; }
    void setFilesPerFrame(int files) { filesPerFrame_ = files > 0 ? files : 1; }

    // Queues every file of `folder` and its subfolders, in name order. A missing folder is logged.
    void enqueue(const std::string& folder);
    void enqueueFile(const std::string& path);
    int numQueued() const { return static_cast<int>(queue_.size() - next_); }

    // Loads what is queued, starting at the next frame. `onProgress` hears each frame's ratio (0..1, the
    // last call with 1); `onComplete` follows the last progress report. Both run inside a guard.
    void loadQueue(ProgressFn onProgress, CompleteFn onComplete = {});
    bool isLoading() const { return loading_; }
    double progress() const { return progress_; }

    // A loose texture of that name, else the first atlas region of that name; nullptr when none.
    TexturePtr getTexture(const std::string& name) const;
    // Loose textures and atlas regions whose names begin with `prefix`, sorted by name.
    std::vector<TexturePtr> getTextures(const std::string& prefix = {}) const;
    std::vector<std::string> getTextureNames(const std::string& prefix = {}) const;
    TextureAtlasPtr getAtlas(const std::string& name) const;
    std::vector<std::string> getAtlasNames() const;
    // A kept XML document (such as a bitmap font's description), or nullptr.
    std::shared_ptr<const pugi::xml_document> getXml(const std::string& name) const;

    void addTexture(const std::string& name, TexturePtr texture);
    void addAtlas(const std::string& name, TextureAtlasPtr atlas);
    // Drops everything loaded and queued.
    void purge();

  private:
    struct PendingAtlas {
        std::string name;
        std::string xmlPath;
        std::shared_ptr<pugi::xml_document> document;
    };

    void onFrame();
    void loadFile(const std::string& path);
    void buildAtlases();
    void finish();

    Application& app_;
    double scaleFactor_;
    int filesPerFrame_ = 2;
    std::vector<std::string> queue_;
    std::size_t next_ = 0;
    std::size_t total_ = 0;
    std::size_t done_ = 0;
    bool loading_ = false;
    double progress_ = 0;
    ProgressFn onProgress_;
    CompleteFn onComplete_;

    std::map<std::string, TexturePtr> textures_;
    std::map<std::string, std::string> texturePaths_;  // loaded picture path → texture name
    std::map<std::string, TextureAtlasPtr> atlases_;
    std::map<std::string, std::shared_ptr<pugi::xml_document>> xml_;
    std::vector<PendingAtlas> pendingAtlases_;
};

}  // namespace platform
