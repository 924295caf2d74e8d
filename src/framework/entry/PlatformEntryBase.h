#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "framework/core/OrvelaInternal.h"
#include "framework/core/Value.h"
#include "framework/util/ILogger.h"
#include "platform/app/Timer.h"
#include "platform/display/EventDispatcher.h"

namespace platform {
class Application;
class AssetManager;
class ScreenNavigator;
}  // namespace platform

namespace framework {

class FrameworkContext;
class GameBase;
class GpuDisplay;
class ModuleManager;
class StartupImage;

// The object the runtime starts: it brings the framework up, shows the start-up picture on the native
// display, registers the service providers and the modules, creates the GPU display list with the game root,
// loads the texture folders and announces the end of start-up with "FrameworkEventTypes.ASSETS_COMPLETE" and
// then "FrameworkEventTypes.INITIALIZE_COMPLETE".
//
// Construction only keeps the classes; start() runs the start-up, so that the hooks of the edition's classes
// are the ones called. Use launch<Entry>(app), which does both.
class PlatformEntryBase {
  public:
    using GameClass = std::function<std::shared_ptr<GameBase>()>;
    using StartupImageClass = std::function<std::shared_ptr<StartupImage>()>;
    using PluginCallback = std::function<Value(const List& args)>;

    PlatformEntryBase(platform::Application& app, GameClass gameClass, StartupImageClass startupImageClass);
    virtual ~PlatformEntryBase();
    PlatformEntryBase(const PlatformEntryBase&) = delete;
    PlatformEntryBase& operator=(const PlatformEntryBase&) = delete;

    template <typename Entry>
    static std::unique_ptr<Entry> launch(platform::Application& app) {
        auto entry = std::make_unique<Entry>(app);
        entry->start();
        return entry;
    }

    // Runs the start-up up to the point where it waits for the application's file to finish loading (the
    // first frame).
    void start();

    // Named pieces an edition supplies to shared screens; setting a taken name replaces it.
    void setPluginCallback(const std::string& name, PluginCallback func);
    void removePluginCallback(const std::string& name);
    // The callback of that name, or an empty function.
    PluginCallback getPluginCallback(const std::string& name) const;

    // Framework-only: the first step of the entry's teardown. Drops the display list with the game root and
    // its screens, then the modules, and leaves the bus, the services and the shared objects up, so that a
    // check can see what the game left registered. The entry is not started again afterwards.
    void disposeGame(OrvelaInternal);

    // Called by the game root once the screens exist.
    virtual void onScreenNavigatorReady(platform::ScreenNavigator& navigator);

    platform::Application& application() const { return app_; }
    // The texture folders' queue; its textures and atlases serve every view.
    platform::AssetManager& assets() const { return *assets_; }
    // None until the application's file has loaded.
    GpuDisplay* display() const { return display_.get(); }
    // The start-up picture while it is shown, else none.
    const std::shared_ptr<StartupImage>& startupImage() const { return startupImage_; }

  protected:
    // Right after the GPU display list is created, before it starts.
    virtual void onDisplayCreated();
    // When the start-up picture has reached 100 % after loading finished: ends the start-up.
    virtual void progressCompleteHandler();
    // After the modules are registered.
    virtual void onBeforeDisplayCreate();
    virtual void onRegisterModules(ModuleManager& manager);
    // The picture already held, else a new one of the start-up picture class.
    virtual std::shared_ptr<StartupImage> getStartUpImage();
    // Right after the context is initialized.
    virtual void onRegisterServiceProvider();

    FrameworkContext& context() const { return *context_; }
    ILogger& logger() const { return *logger_; }

  private:
    void onApplicationLoaded();
    void onRootCreated();
    void onProgress(double ratio);
    void onPictureComplete();
    void onDeactivate();
    void onActivate();
    void callSilentSwitch();

    platform::Application& app_;
    GameClass gameClass_;
    StartupImageClass startupImageClass_;
    std::unique_ptr<FrameworkContext> context_;
    std::unique_ptr<GpuDisplay> display_;
    std::unique_ptr<platform::AssetManager> assets_;
    std::shared_ptr<StartupImage> startupImage_;
    platform::Timer loadedTimer_;
    platform::ListenerId pictureListener_ = 0;
    platform::ListenerId lifecycleListener_ = 0;
    bool started_ = false;
    std::map<std::string, PluginCallback> pluginCallbacks_;
    std::unique_ptr<ILogger> logger_;
};

}  // namespace framework
