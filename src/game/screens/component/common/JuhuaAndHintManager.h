#pragma once

#include <map>
#include <memory>
#include <string>

#include "framework/util/pool/ObjectPool.h"
#include "game/screens/component/common/Juhua.h"
#include "platform/display/Sprite.h"
#include "platform/ui/Label.h"

namespace game {

// Lays a busy spinner or a short hint over any display object (the target) without the target's page having
// to make room: the overlay goes on top of the target's parent, centred on the target, and follows the
// target on and off the stage. The last call for a target wins. Targets are held weakly.
class JuhuaAndHintManager {
  public:
    static constexpr int STATUS_NONE = 0;
    static constexpr int STATUS_JUHUA = 1;
    static constexpr int STATUS_HINT = 2;
    static constexpr int MAX_IDLE_JUHUA = 10;

    static void showJuhua(platform::DisplayObject* target);
    static void showHint(platform::DisplayObject* target, const std::string& message);
    static void clear(platform::DisplayObject* target);

    // What the target shows now (STATUS_…), and the overlay laid over it, for views that inspect it.
    static int status(const platform::DisplayObject* target);
    static platform::Sprite* overlayOf(const platform::DisplayObject* target);
    static std::size_t idleJuhuaCount();

  private:
    struct Entry {
        std::weak_ptr<platform::DisplayObject> target;
        JuhuaPtr juhua;
        std::shared_ptr<platform::Label> hint;
        std::shared_ptr<platform::Sprite> overlay;
        int status = STATUS_NONE;
        bool listening = false;
        bool attached = false;  // the overlay was put into the target's parent once
    };

    JuhuaAndHintManager();
    static JuhuaAndHintManager& instance();
    Entry* entryOf(const platform::DisplayObject* target);
    Entry& ensureEntry(platform::DisplayObject* target);
    void doClear(platform::DisplayObject* target);
    void update(platform::DisplayObject* target, Entry& entry);
    void attach(platform::DisplayObject* target, Entry& entry);
    void position(platform::DisplayObject* target, Entry& entry);
    void forgetExpired();

    framework::pool::ObjectPool<Juhua> pool_;
    std::map<const platform::DisplayObject*, Entry> entries_;
};

}  // namespace game
