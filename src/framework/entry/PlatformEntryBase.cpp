/*
 * Takes the application from launch to a running game. Starting sets up the context, services,
 * start-up picture and modules; a zero-delay timer then creates the display, whose root object
 * sets off the asset loading. At full progress the modules are initialized, and the start-up ends
 * once the picture, if there is one, has also reached its end. After that a single listener slot
 * alternates between deactivation and activation. Teardown runs the other way, with users going
 * before what they use.
 */
#include "framework/entry/PlatformEntryBase.h"

#include "framework/core/FrameworkContext.h"
#include "framework/core/FrameworkEventTypes.h"
#include "framework/core/FrameworkGlobal.h"
#include "framework/core/GameBase.h"
#include "framework/core/RuntimeInfo.h"
#include "framework/core/module/ModuleManager.h"
#include "framework/core/pattern/Singleton.h"
#include "framework/core/service/ICommonNativeService.h"
#include "framework/core/service/ServiceLocator.h"
#include "framework/entry/EntrySeams.h"
#include "framework/entry/GpuDisplay.h"
#include "framework/entry/StartupImage.h"
#include "framework/util/Logger.h"
#include "platform/app/Application.h"
#include "platform/display/AssetManager.h"
#include "platform/util/Guard.h"

namespace framework {
namespace {
constexpr std::uint32_t kStageColor = 0xff1c426a;
}

PlatformEntryBase::PlatformEntryBase(platform::Application& app, GameClass gameClass,
                                     StartupImageClass startupImageClass)
    : app_(app),
      gameClass_(std::move(gameClass)),
      startupImageClass_(std::move(startupImageClass)),
      assets_(std::make_unique<platform::AssetManager>(app)),
      logger_(Logger::getLogger<PlatformEntryBase>()) {}

PlatformEntryBase::~PlatformEntryBase() {
    // The listeners and the timer call back through this entry's address, so they are ended before
    // anything is taken apart.
    app_.removeEventListenersOf(this);
    loadedTimer_.cancel();
    if (startupImage_) {
        startupImage_->removeEventListenersOf(this);
        startupImage_->removeFromNativeDisplay();
        startupImage_.reset();
    }
    disposeGame({});
    // The app's shared objects go with the entry, while the application they use still exists: the bus,
    // the services (they hold singletons' listeners), then the singletons. Left to static destruction, they
    // would outlive the application and call into it.
    context_.reset();
    // An entry that was never started leaves the shared services and singletons as they are.
    if (started_) {
        ServiceLocator::reset({});
        Singleton::destroyAll();
    }
}

void PlatformEntryBase::disposeGame(OrvelaInternal) {
    // This takes the root object off the stage before the modules are disposed of.
    display_.reset();
    // The globals are cleared only while they still name this entry, so the end of an older entry
    // does not wipe a newer one's.
    if (FrameworkGlobal::entry() == this) {
        FrameworkGlobal::setEntry(nullptr, {});
        FrameworkGlobal::setScreenNavigator(nullptr, {});
    }
    // The modules and their views go before the services they use (a photo download under way cancels its
    // request on the way out).
    if (context_) {
        context_->disposeModules({});
    }
}

void PlatformEntryBase::start() {
    if (started_) {
        return;
    }
    started_ = true;
    logger_ = Logger::getLogger(this);
    FrameworkGlobal::setEntry(this, {});
    app_.setKeepAwake(true);

    context_ = std::make_unique<FrameworkContext>();
    context_->initialize(app_, {});
    // Services are registered before the modules, and before callSilentSwitch below, which looks
    // one of them up. A failure here does not stop the start.
    platform::guarded("PlatformEntryBase.onRegisterServiceProvider", [this] { onRegisterServiceProvider(); });

    // The stage: no scaling, top-left (the runtime's stage never scales), the colour and the frame rate.
    app_.stage().setColor(kStageColor);
    const int frameRate = RuntimeInfo::instance().frameRate();
    if (frameRate > 0) {
        app_.setFrameRate(frameRate);
    } else {
        logger_->error("no frame rate in the configuration; keeping", app_.frameRate());
    }

    startupImage_ = getStartUpImage();
    if (startupImage_) {
        startupImage_->addToNativeDisplay(app_);
    }
    onRegisterModules(*context_->moduleManager());
    // Runs before the timer below can create the display, early enough for switches such as
    // GpuDisplay::handleLostContext.
    onBeforeDisplayCreate();
    // The application's own file counts as loaded when its first frame begins.
    loadedTimer_.setTimeout(app_.timers(), 0, [this] { onApplicationLoaded(); });
    callSilentSwitch();
}

void PlatformEntryBase::setPluginCallback(const std::string& name, PluginCallback func) {
    pluginCallbacks_[name] = std::move(func);
}

void PlatformEntryBase::removePluginCallback(const std::string& name) {
    pluginCallbacks_.erase(name);
}

// An unknown name gives an empty callback, which the caller must test before calling. A known one
// is returned as a copy, so it outlives its removal from the map.
PlatformEntryBase::PluginCallback PlatformEntryBase::getPluginCallback(const std::string& name) const {
    auto it = pluginCallbacks_.find(name);
    return it == pluginCallbacks_.end() ? PluginCallback{} : it->second;
}

void PlatformEntryBase::onScreenNavigatorReady(platform::ScreenNavigator&) {}

// Called between the display's creation and its start, so the configured size replaces the stage's
// own before the root object is made. An override that calls this first can then change the
// switches.
void PlatformEntryBase::onDisplayCreated() {
    display_->enableErrorChecking = false;
    display_->simulateMultitouch = false;
    display_->showStats = false;
    const RuntimeInfo& info = RuntimeInfo::instance();
    display_->setStageSize(info.stageWidth(), info.stageHeight());
    display_->setViewPort(platform::Rectangle{0, 0, info.stageWidth(), info.stageHeight()});
}

void PlatformEntryBase::onBeforeDisplayCreate() {}

void PlatformEntryBase::onRegisterModules(ModuleManager&) {}

std::shared_ptr<StartupImage> PlatformEntryBase::getStartUpImage() {
    // Made on the first call and kept. The member is emptied when the start-up ends, so a call
    // after that would make a new picture.
    if (!startupImage_ && startupImageClass_) {
        startupImage_ = startupImageClass_();
    }
    return startupImage_;
}

void PlatformEntryBase::onRegisterServiceProvider() {}

void PlatformEntryBase::onApplicationLoaded() {
    // Without a game class no display is made and the asset loading is not begun from here; the
    // lifecycle listener is still set.
    if (gameClass_) {
        display_ = std::make_unique<GpuDisplay>(
            app_, [this]() -> platform::DisplayObjectPtr { return gameClass_(); });
        display_->multitouchEnabled = false;
        onDisplayCreated();
        display_->start([this](const platform::DisplayObjectPtr&) { onRootCreated(); });
    }
    lifecycleListener_ = app_.addEventListener(
        platform::Event::DEACTIVATE, [this](platform::Event&) { onDeactivate(); }, this);
}

void PlatformEntryBase::onRootCreated() {
    const double layoutScale = RuntimeInfo::instance().layoutScale();
    // A layout scale of 2 gives a texture scale of 0.5; zero or less cannot be inverted usefully
    // and gives 1.
    assets_->setScaleFactor(layoutScale > 0 ? 1.0 / layoutScale : 1.0);
    const auto folder = RuntimeInfo::instance().applicationDirectory();
    assets_->enqueue((folder / ("locale_texture_" + EntrySeams::currentLocaleId())).string());
    assets_->enqueue((folder / "texture").string());
    assets_->loadQueue([this](double ratio) { onProgress(ratio); });
}

void PlatformEntryBase::onProgress(double ratio) {
    if (startupImage_) {
        startupImage_->tweenProgress(ratio);
    }
    if (ratio < 1) {
        return;
    }
    // The modules come first, so listeners of ASSETS_COMPLETE find them initialized.
    context_->moduleManager()->initialize({});
    context_->dispatchEventWith(FrameworkEventTypes::ASSETS_COMPLETE);
    if (!startupImage_) {
        logger_->error("no start-up picture: the start-up ends without it");
        progressCompleteHandler();
        return;
    }
    // A picture already at full progress may have raised COMPLETE before anyone listened, and
    // waiting for it could then last forever. Otherwise the event ends the start-up.
    if (startupImage_->progress() == 1.0) {
        progressCompleteHandler();
        return;
    }
    pictureListener_ = startupImage_->addEventListener(
        platform::Event::COMPLETE, [this](platform::Event&) { onPictureComplete(); }, this);
}

void PlatformEntryBase::onPictureComplete() {
    progressCompleteHandler();
}

void PlatformEntryBase::progressCompleteHandler() {
    if (startupImage_) {
        startupImage_->removeEventListenersOf(this);
        startupImage_->removeFromNativeDisplay();
        // The picture may be raising the notice that brought us here: it is let go once that is over.
        app_.timers().setTimeout(0, [picture = std::move(startupImage_)] {});
        startupImage_.reset();
    }
    pictureListener_ = 0;
    // Raised last, when the picture has left the screen and its listeners are gone.
    context_->dispatchEventWith(FrameworkEventTypes::INITIALIZE_COMPLETE);
}

void PlatformEntryBase::onDeactivate() {
    // The slot holds one listener id: each handler removes its own listener and installs the
    // opposite one, so a repeated DEACTIVATE without an ACTIVATE between them is not handled
    // twice.
    app_.removeEventListener(lifecycleListener_);
    lifecycleListener_ = app_.addEventListener(
        platform::Event::ACTIVATE, [this](platform::Event&) { onActivate(); }, this);
}

void PlatformEntryBase::onActivate() {
    app_.removeEventListener(lifecycleListener_);
    lifecycleListener_ = app_.addEventListener(
        platform::Event::DEACTIVATE, [this](platform::Event&) { onDeactivate(); }, this);
    callSilentSwitch();
}

void PlatformEntryBase::callSilentSwitch() {
    // A provider that fails while it is asked is logged; the start-up goes on without the service.
    const bool ran = platform::guarded("PlatformEntryBase.silentSwitch", [this] {
        auto service = ServiceLocator::firstService<ICommonNativeService>();
        if (!service) {
            logger_->error("no native-device service for this platform");
            return;
        }
        EntrySeams::silentSwitch(*service);
    });
    // A missing service returns normally from the guarded block, so it logs just its own message;
    // this one reports a call that threw.
    if (!ran) {
        logger_->error("the native-device service failed at silentSwitch");
    }
}

}  // namespace framework
