#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/util/pool/ObjectPool.h"
#include "game/model/TaskVO.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Texture.h"

namespace game {

class TaskIconLoader;

// Puts task pictures into the icon holders of the task rows. A picture packaged with the application
// ("taskicon/task-icon-" + id + ".png") comes first, else the task's picture address (http or https);
// each picture made into a texture is kept for the run under "task-icon-" + id, so later requests are
// served at once. Loads are not shared: each request loads for its own container. A container keeps only
// what it asked for last: a picture that arrives after its container asked for another task (or was
// served from memory since) is cached but not shown there. Containers are held weakly.
class TaskIconCache {
  public:
    static constexpr int MAX_IDLE_LOADERS = 10;

    TaskIconCache();
    ~TaskIconCache();
    TaskIconCache(const TaskIconCache&) = delete;
    TaskIconCache& operator=(const TaskIconCache&) = delete;

    static TaskIconCache& instance();

    // Adds the task's picture to the container (emptied by the caller), at once when it is in memory, else
    // when its load ends. A task with neither a packaged picture nor an address gets none.
    void addIcon(const TaskVOPtr& task, platform::DisplayObjectContainer& container);

    static std::string keyOf(int id) { return "task-icon-" + std::to_string(id); }
    // The packaged picture's path in the application folder.
    static std::string packagedPath(int id) { return "taskicon/" + keyOf(id) + ".png"; }

    bool hasTexture(int id) const { return textures_.count(keyOf(id)) != 0; }
    platform::TexturePtr texture(int id) const;
    int loadsInFlight() const { return static_cast<int>(busy_.size()); }
    std::size_t idleLoaders() const;

  private:
    friend class TaskIconLoader;
    using ContainerRef = std::weak_ptr<platform::DisplayObjectContainer>;

    // Notes the container's newest request and returns its number.
    std::uint64_t remember(platform::DisplayObjectContainer& container);
    bool isLatest(const ContainerRef& container, std::uint64_t request) const;
    void onLoaded(TaskIconLoader& loader, platform::TexturePtr texture);

    std::map<std::string, platform::TexturePtr> textures_;
    std::unique_ptr<framework::pool::ObjectPool<TaskIconLoader>> pool_;
    struct Asked {
        ContainerRef container;
        const platform::DisplayObjectContainer* raw = nullptr;
        std::uint64_t request = 0;
    };
    std::vector<Asked> asked_;  // one entry per live container that asked
    std::uint64_t nextRequest_ = 0;
    std::vector<std::shared_ptr<TaskIconLoader>> busy_;  // loads under way
};

}  // namespace game
