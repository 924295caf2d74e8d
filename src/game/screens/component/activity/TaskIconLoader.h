#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/model/TaskVO.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Texture.h"

namespace game {

// One load of a task picture for the task icon cache, from a packaged file or an address, with the task
// and the container of the request it serves. Kept in the cache's pool between loads. `clear()` forgets
// the request: an answer still on its way then finds nothing to report to. A download is never cancelled
// here, as the HTTP client may already have gone at the end of the run.
class TaskIconLoader {
  public:
    // The picture made into a texture, or none when it could not be had.
    using Done = std::function<void(platform::TexturePtr texture)>;
    static constexpr std::size_t MAX_PICTURE_BYTES = 2 * 1024 * 1024;
    static constexpr int MAX_PICTURE_SIDE = 1024;
    static constexpr double DOWNLOAD_IDLE_MS = 20000;

    TaskIconLoader() = default;
    TaskIconLoader(const TaskIconLoader&) = delete;
    TaskIconLoader& operator=(const TaskIconLoader&) = delete;

    // A PNG of the application folder.
    void loadFile(const std::string& path, Done done);
    // An http or https address; any other is refused at once.
    void loadAddress(const std::string& url, Done done);
    void clear();

    TaskVOPtr task;
    std::weak_ptr<platform::DisplayObjectContainer> container;
    std::uint64_t request = 0;

  private:
    // Starts a load: the answer reaches `done` only while this load is still the loader's own.
    std::function<void(platform::TexturePtr)> guard(Done done);
    static platform::TexturePtr textureOf(const std::vector<std::uint8_t>& bytes);

    std::shared_ptr<bool> pending_;  // replaced at each load and cleared by clear()
};

}  // namespace game
