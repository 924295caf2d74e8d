/*
 * Builds its pools on demand: a getter finds its slot in the one shared PoolManager, fills it if
 * it is still null and returns a reference to the pool inside. imagePool and rowBackgroundPool
 * make the pools of plain and nine-part pictures; the other getters pair a pool with a factory of
 * their own. What a factory sets up is done once for the object it makes, not each time that
 * object is taken again. The null checks take no lock, so the getters belong on one thread.
 */
#include "game/screens/component/common/PoolManager.h"

#include "framework/core/pattern/Singleton.h"
#include "framework/util/Layout.h"
#include "framework/util/pool/SimpleClassFactory.h"
#include "framework/util/pool/SimpleFunctionFactory.h"
#include "game/util/MainAtlas.h"
#include "game/util/TextFormatManager.h"
#include "platform/ui/Scale3Image.h"

namespace game {

using framework::layoutScale;
using framework::pool::SimpleClassFactory;
using framework::pool::SimpleFunctionFactory;

PoolManager::PoolManager() = default;
PoolManager::~PoolManager() = default;

PoolManager& PoolManager::instance() {
    return framework::Singleton::getInstance<PoolManager>();
}

std::unique_ptr<PoolManager::Pool<platform::Image>> PoolManager::imagePool(const std::string& textureName,
                                                                           int maximum) {
    // The texture is looked up once here and captured by value, so the images of this pool share
    // it and a later change of atlas does not reach the pool.
    platform::TexturePtr texture = MainAtlas::texture(textureName);
    return std::make_unique<Pool<platform::Image>>(
        std::make_unique<SimpleFunctionFactory<platform::Image>>(
            [texture, textureName] { return std::make_shared<platform::Image>(texture, textureName); }),
        0, maximum);
}

std::unique_ptr<PoolManager::Pool<platform::Scale9Image>> PoolManager::rowBackgroundPool(
    const std::string& textureName) {
    platform::TexturePtr texture = MainAtlas::texture(textureName);
    // The part that stretches is a 4 × 4 unit cell starting 4 units in and 20 down, so the strip
    // to its left keeps its width and the band above it keeps its height at any row size. The
    // units are scaled now, so the layout scale must be settled before the first request.
    const platform::Rectangle centre{layoutScale(4), layoutScale(20), layoutScale(4), layoutScale(4)};
    return std::make_unique<Pool<platform::Scale9Image>>(
        std::make_unique<SimpleFunctionFactory<platform::Scale9Image>>(
            [texture, centre] { return std::make_shared<platform::Scale9Image>(texture, centre); }),
        0, 10);
}

PoolManager::Pool<platform::Scale9Image>& PoolManager::commonRowBackgroundDarkPool() {
    auto& slot = instance().rowBackgroundDark_;
    if (!slot) {
        slot = rowBackgroundPool("row_background_dark");
    }
    return *slot;
}

PoolManager::Pool<platform::Scale9Image>& PoolManager::commonRowBackgroundLightPool() {
    auto& slot = instance().rowBackgroundLight_;
    if (!slot) {
        slot = rowBackgroundPool("row_background_light");
    }
    return *slot;
}

PoolManager::Pool<platform::Image>& PoolManager::gloryLockIconPool() {
    auto& slot = instance().gloryLockIcon_;
    if (!slot) {
        // Takes imagePool's default maximum of 10, as the split-line, arrow and room-flag pools
        // do.
        slot = imagePool("icon_glory_locked");
    }
    return *slot;
}

PoolManager::Pool<platform::ProgressBar>& PoolManager::progressPool() {
    auto& slot = instance().progress_;
    if (!slot) {
        platform::TexturePtr background = MainAtlas::texture("exp_progress_background");
        platform::TexturePtr fill = MainAtlas::texture("exp_progress_fill");
        // The middle is what remains between two end caps of 8 units: at a layout scale of 1, a
        // background 40 wide leaves 24. A missing texture gives 0 instead of being dereferenced.
        const double backgroundMiddle = background ? background->width() - layoutScale(16) : 0;
        slot = std::make_unique<Pool<platform::ProgressBar>>(
            std::make_unique<SimpleFunctionFactory<platform::ProgressBar>>([=] {
                auto bar = std::make_shared<platform::ProgressBar>();
                bar->setTouchable(false);
                bar->setBackgroundSkin(
                    std::make_shared<platform::Scale3Image>(background, layoutScale(8), backgroundMiddle));
                bar->setFillSkin(
                    std::make_shared<platform::Scale3Image>(fill, layoutScale(4), layoutScale(4)));
                bar->setPadding(layoutScale(1), layoutScale(2), layoutScale(1), layoutScale(2));
                return bar;
            }),
            0, 10);
    }
    return *slot;
}

PoolManager::Pool<TabHeaderRenderer>& PoolManager::tabHeaderPool() {
    auto& slot = instance().tabHeader_;
    if (!slot) {
        // SimpleClassFactory is handed only the type and no function, so TabHeaderRenderer must
        // stay constructible without arguments; the same goes for SmallWinAnimation below.
        slot = std::make_unique<Pool<TabHeaderRenderer>>(
            std::make_unique<SimpleClassFactory<TabHeaderRenderer>>(), 0, 10);
    }
    return *slot;
}

PoolManager::Pool<platform::Label>& PoolManager::nameLabelPool() {
    auto& slot = instance().nameLabel_;
    if (!slot) {
        slot = std::make_unique<Pool<platform::Label>>(
            std::make_unique<SimpleFunctionFactory<platform::Label>>([] {
                auto label = std::make_shared<platform::Label>();
                // The format is read when a label is made, not when the pool is, so a label made
                // later takes whatever hallNameLabelTextFormat holds by then.
                TextFormatManager& formats = TextFormatManager::instance();
                formats.tryUseTextField(*label, formats.hallNameLabelTextFormat);
                return label;
            }),
            9, 9);
    }
    return *slot;
}

PoolManager::Pool<platform::Image>& PoolManager::rowVSplitPool() {
    auto& slot = instance().rowVSplit_;
    if (!slot) {
        slot = imagePool("panel_row_v_split_line");
    }
    return *slot;
}

PoolManager::Pool<platform::Image>& PoolManager::iconUpPool() {
    auto& slot = instance().iconUp_;
    if (!slot) {
        slot = imagePool("icon_up");
    }
    return *slot;
}

PoolManager::Pool<platform::Image>& PoolManager::iconDownPool() {
    auto& slot = instance().iconDown_;
    if (!slot) {
        slot = imagePool("icon_down");
    }
    return *slot;
}

PoolManager::Pool<SmallWinAnimation>& PoolManager::winAnimationPool() {
    auto& slot = instance().winAnimation_;
    if (!slot) {
        slot = std::make_unique<Pool<SmallWinAnimation>>(
            std::make_unique<SimpleClassFactory<SmallWinAnimation>>(), 1, 4);
    }
    return *slot;
}

PoolManager::Pool<SeatTimer>& PoolManager::seatTimerPool() {
    auto& slot = instance().seatTimer_;
    if (!slot) {
        // The place is set once; recycling leaves positions alone.
        slot = std::make_unique<Pool<SeatTimer>>(std::make_unique<SimpleFunctionFactory<SeatTimer>>([] {
                                                     auto timer = std::make_shared<SeatTimer>();
                                                     timer->setPosition(layoutScale(-8), layoutScale(-8));
                                                     return timer;
                                                 }),
                                                 2, 4);
    }
    return *slot;
}

PoolManager::Pool<platform::Image>& PoolManager::getRoomFlag(int flag) {
    PoolManager& self = instance();
    const std::string key = "roomFlag" + std::to_string(flag);
    // Indexing adds a null slot for a flag asked for the first time, so the one check below covers
    // both cases. References into a std::map survive later insertions, so this slot stays valid as
    // other flags are added.
    auto& slot = self.roomFlagPools_[key];
    if (!slot) {
        // Flag 3 is stored under "roomFlag3" and drawn with the texture "room-flag-3"; the same
        // key serves the map of pools and the map of textures.
        const std::string name = "room-flag-" + std::to_string(flag);
        slot = imagePool(name);
        self.roomFlagTextures_[key] = MainAtlas::texture(name);
    }
    return *slot;
}

}  // namespace game
