#pragma once

#include <map>
#include <memory>
#include <string>

#include "framework/util/pool/ObjectPool.h"
#include "game/screens/component/common/TabHeaderRenderer.h"
#include "game/screens/component/room/SeatTimer.h"
#include "game/screens/component/room/SmallWinAnimation.h"
#include "platform/display/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/Scale9Image.h"

namespace game {

// The shared pools of small display objects that list rows, seats and containers take and give back many
// times. Each pool is made on its first request, looking its textures up in "main-texture" (and fixing its
// layout-scaled sizes) then, and lives for the rest of the run. Give an object back to the pool it came
// from; a pool keeps at most its maximum and frees what comes back beyond it.
class PoolManager {
  public:
    template <typename T>
    using Pool = framework::pool::ObjectPool<T>;

    static Pool<platform::Scale9Image>& commonRowBackgroundDarkPool();
    static Pool<platform::Scale9Image>& commonRowBackgroundLightPool();
    static Pool<platform::Image>& gloryLockIconPool();
    static Pool<platform::ProgressBar>& progressPool();
    static Pool<TabHeaderRenderer>& tabHeaderPool();
    static Pool<platform::Label>& nameLabelPool();
    static Pool<platform::Image>& rowVSplitPool();
    static Pool<platform::Image>& iconUpPool();
    static Pool<platform::Image>& iconDownPool();
    // The seats' win frames and turn-timer borders (the borders placed 8 units up and left of the seat).
    static Pool<SmallWinAnimation>& winAnimationPool();
    static Pool<SeatTimer>& seatTimerPool();
    // Icons of the room flag `flag` ("room-flag-" and the number), one pool per flag number.
    static Pool<platform::Image>& getRoomFlag(int flag);

    // Made by the shared-instance registry; use the static getters.
    PoolManager();
    ~PoolManager();

  private:
    static PoolManager& instance();
    static std::unique_ptr<Pool<platform::Image>> imagePool(const std::string& textureName, int maximum = 10);
    static std::unique_ptr<Pool<platform::Scale9Image>> rowBackgroundPool(const std::string& textureName);

    std::unique_ptr<Pool<platform::Scale9Image>> rowBackgroundDark_;
    std::unique_ptr<Pool<platform::Scale9Image>> rowBackgroundLight_;
    std::unique_ptr<Pool<platform::Image>> gloryLockIcon_;
    std::unique_ptr<Pool<platform::ProgressBar>> progress_;
    std::unique_ptr<Pool<TabHeaderRenderer>> tabHeader_;
    std::unique_ptr<Pool<platform::Label>> nameLabel_;
    std::unique_ptr<Pool<platform::Image>> rowVSplit_;
    std::unique_ptr<Pool<platform::Image>> iconUp_;
    std::unique_ptr<Pool<platform::Image>> iconDown_;
    std::unique_ptr<Pool<SmallWinAnimation>> winAnimation_;
    std::unique_ptr<Pool<SeatTimer>> seatTimer_;
    std::map<std::string, std::unique_ptr<Pool<platform::Image>>> roomFlagPools_;
    std::map<std::string, platform::TexturePtr> roomFlagTextures_;
};

}  // namespace game
