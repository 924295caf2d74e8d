/*
 * Serves task pictures from memory when it can, and otherwise borrows a pooled loader for one
 * request. addIcon() numbers the request, then adds a cached image at once or parks a loader in
 * `busy_` and starts its load. onLoaded() takes that loader out again, stores the texture, shows
 * it if the container has made no newer request, and hands the loader back to the pool. The
 * request number shared by `asked_` and the loader is what ties a late picture to the right
 * moment.
 */
#include "game/screens/component/activity/TaskIconCache.h"

#include <algorithm>

#include "framework/core/pattern/Singleton.h"
#include "framework/core/service/ServiceLocator.h"
#include "framework/core/service/impl/PlatformServices.h"
#include "framework/util/pool/SimpleClassFactory.h"
#include "game/screens/component/activity/TaskIconLoader.h"
#include "platform/display/Image.h"
#include "platform/storage/FileSystem.h"

namespace game {
namespace {

// Without platform services this is false, so a task with an address still goes to loadAddress(),
// which then answers with no picture.
bool isPackaged(int id) {
    framework::PlatformServices* services = framework::ServiceLocator::platformServices();
    return services &&
           services->files().isFile(platform::FileSystem::Root::Application, TaskIconCache::packagedPath(id));
}

}  // namespace

TaskIconCache::TaskIconCache()
    : pool_(std::make_unique<framework::pool::ObjectPool<TaskIconLoader>>(
          std::make_unique<framework::pool::SimpleClassFactory<TaskIconLoader>>(), 0, MAX_IDLE_LOADERS)) {}

TaskIconCache::~TaskIconCache() = default;

TaskIconCache& TaskIconCache::instance() {
    return framework::Singleton::getInstance<TaskIconCache>();
}

platform::TexturePtr TaskIconCache::texture(int id) const {
    const auto it = textures_.find(keyOf(id));
    return it == textures_.end() ? nullptr : it->second;
}

std::size_t TaskIconCache::idleLoaders() const {
    return pool_->heldCount();
}

std::uint64_t TaskIconCache::remember(platform::DisplayObjectContainer& container) {
    // Dead entries go first because the search below compares addresses: a new container created
    // where a dead one stood would take over its expired reference, and isLatest() would then
    // refuse its pictures.
    std::erase_if(asked_, [](const Asked& a) { return a.container.expired(); });
    const std::uint64_t request = ++nextRequest_;
    for (Asked& a : asked_) {
        if (a.raw == &container) {
            a.request = request;
            return request;
        }
    }
    // A container not owned by a shared_ptr gives null here, so a picture loaded later could not
    // be shown in it.
    auto shared =
        std::dynamic_pointer_cast<platform::DisplayObjectContainer>(container.weak_from_this().lock());
    asked_.push_back({shared, &container, request});
    return request;
}

bool TaskIconCache::isLatest(const ContainerRef& container, std::uint64_t request) const {
    const auto target = container.lock();
    if (!target) {
        return false;
    }
    return std::any_of(asked_.begin(), asked_.end(), [&](const Asked& a) {
        return a.raw == target.get() && a.request == request && !a.container.expired();
    });
}

void TaskIconCache::addIcon(const TaskVOPtr& task, platform::DisplayObjectContainer& container) {
    if (!task) {
        return;
    }
    // Numbered before the lookup, so that a picture served from memory also outdates a running
    // load. If task 5 loads as request 1 and task 7 is then served as request 2, the arrival of 5
    // fails isLatest() and is only cached.
    const std::uint64_t request = remember(container);
    if (const platform::TexturePtr cached = texture(task->id)) {
        container.addChild(std::make_shared<platform::Image>(cached));
        return;
    }
    const bool packaged = isPackaged(task->id);
    if (!packaged && task->imageUrl.empty()) {
        return;  // no picture for this task
    }
    std::shared_ptr<TaskIconLoader> loader = pool_->retrive();
    // Must precede the load: a loader can answer before its load call returns, and onLoaded()
    // ignores a loader it does not find in `busy_`.
    busy_.push_back(loader);
    loader->task = task;
    loader->container =
        std::dynamic_pointer_cast<platform::DisplayObjectContainer>(container.weak_from_this().lock());
    loader->request = request;
    // The loader's answer comes only while it serves this request, and it lives in `busy_` until then.
    TaskIconLoader* raw = loader.get();
    auto done = [this, raw](platform::TexturePtr texture) { onLoaded(*raw, std::move(texture)); };
    if (packaged) {
        loader->loadFile(packagedPath(task->id), std::move(done));
    } else {
        loader->loadAddress(task->imageUrl, std::move(done));
    }
}

void TaskIconCache::onLoaded(TaskIconLoader& loader, platform::TexturePtr texture) {
    const auto it =
        std::find_if(busy_.begin(), busy_.end(), [&](const auto& l) { return l.get() == &loader; });
    if (it == busy_.end()) {
        return;
    }
    // Keeps the loader alive once erase() drops the reference in `busy_`, as `loader` is still
    // used below.
    std::shared_ptr<TaskIconLoader> owned = *it;
    busy_.erase(it);
    if (texture && loader.task) {
        // Stored even when the container is gone or has moved on. A failed load stores nothing, so
        // the next request for that id tries again.
        textures_[keyOf(loader.task->id)] = texture;
        if (isLatest(loader.container, loader.request)) {
            if (auto target = loader.container.lock()) {
                target->addChild(std::make_shared<platform::Image>(texture));
            }
        }
    }
    loader.clear();
    pool_->recycle(std::move(owned));
}

}  // namespace game
