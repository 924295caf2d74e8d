#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "framework/core/OrvelaInternal.h"
#include "framework/util/ILogger.h"

namespace platform {
class Application;
}

namespace framework {

// The facts about the device and the build: landscape stage size, layout scale, platform, device word,
// storage folder and game-config.xml. Initialized once by the context; fixed afterwards.
class RuntimeInfo {
  public:
    RuntimeInfo();
    ~RuntimeInfo();

    static RuntimeInfo& instance();

    double stageWidth() const { return stageWidth_; }
    double stageHeight() const { return stageHeight_; }
    double layoutScale() const { return layoutScale_; }
    bool isAndroid() const { return isAndroid_; }
    bool isIOS() const { return isIOS_; }
    bool isDesktop() const { return !isAndroid_ && !isIOS_; }
    // "android", "ipad", "iphone", or "" on a desktop.
    const std::string& device() const { return device_; }
    const std::filesystem::path& applicationStoragePath() const { return storagePath_; }
    const std::filesystem::path& applicationDirectory() const { return applicationDirectory_; }
    int frameRate() const { return frameRate_; }
    bool hasConfiguration() const { return configLoaded_; }

    // The texts of the configuration's child elements called `name`, joined; "" without any.
    std::string getConfigText(std::string_view name) const;
    // The configuration's child elements called `elementName`; none without a configuration.
    std::vector<pugi::xml_node> getConfigXML(std::string_view elementName) const;

    // Reads the stage, the device and game-config.xml of the application folder.
    void initialize(platform::Application& app, OrvelaInternal);

    // The app's read-only folder (holding game-config.xml) and the writable storage folder. The entry sets
    // them before the context starts; by default they come from POKER_ASSETS_DIR and POKER_STORAGE_DIR, else
    // "assets" in the working folder and the user's data folder.
    static void setFolders(std::filesystem::path applicationDirectory,
                           std::filesystem::path storageDirectory);

    // Reads the configuration from this file instead of the application folder's game-config.xml (an empty
    // path restores that one).
    static void setConfigurationFile(std::filesystem::path file);

    // The layout scale for a stage height in pixels.
    static double scaleForHeight(double stageHeight);
    struct Platform {
        bool android;
        bool ios;
        std::string device;
    };
    // Classifies the runtime's operating-system text.
    static Platform classify(std::string_view operatingSystem);
    // A configuration number as a whole number: the text's number cut towards zero, 0 when it is none.
    static int wholeNumber(const std::string& text);

    // The metrics the layout functions read without the instance.
    static double currentLayoutScale() { return sLayoutScale; }
    static double currentStageWidth() { return sStageWidth; }
    static double currentStageHeight() { return sStageHeight; }
    static void setLayoutStatics(double scale, double width, double height, OrvelaInternal);

  private:
    void loadConfiguration();

    double stageWidth_ = 0;
    double stageHeight_ = 0;
    double layoutScale_ = 0;
    bool isAndroid_ = false;
    bool isIOS_ = false;
    std::string device_;
    std::filesystem::path applicationDirectory_;
    std::filesystem::path storagePath_;
    pugi::xml_document config_;
    bool configLoaded_ = false;
    int frameRate_ = 0;
    std::unique_ptr<ILogger> logger_;

    static inline double sLayoutScale = 0;
    static inline double sStageWidth = 0;
    static inline double sStageHeight = 0;
};

}  // namespace framework
