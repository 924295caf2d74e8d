/*
 * Wraps the platform's image picker extension and turns its status events into one callback per
 * pick. The constructor opens the extension and listens to it; pick() stores the callback and
 * opens the picker, and onStatus() later fetches the picture through further calls and delivers
 * it. Exceptions from the extension are logged and become false or an empty result.
 */
#include "game/screens/component/userinfo/PhotoPicker.h"

#include "framework/core/service/ServiceLocator.h"
#include "framework/core/service/impl/PlatformServices.h"
#include "framework/util/Logger.h"
#include "platform/extension/ExtensionRegistry.h"
#include "platform/extension/ImagePickerDesktop.h"

namespace game {
namespace {

framework::ILogger& log() {
    static auto logger = framework::Logger::getLogger<PhotoPicker>();
    return *logger;
}

}  // namespace

PhotoPicker::PhotoPicker() {
    if (framework::PlatformServices* platform = framework::ServiceLocator::platformServices()) {
        context_ = platform->extensions().open(platform::ImagePickerDesktop::ID);
    }
    if (!context_) {
        return;
    }
    // Logging is optional: a refusal is noted and the picker stays usable.
    try {
        context_->call("setLogging", {true});
    } catch (const std::exception& e) {
        log().error("the image picker refused its logging:", e.what());
    }
    // The listener captures a plain this, so it is registered with this as owner and the
    // destructor removes it by that owner.
    context_->addEventListener(
        platform::ExtensionContext::STATUS,
        [this](platform::Event& e) {
            if (const auto* status = e.dataAs<platform::ExtensionStatus>()) {
                onStatus(status->code);
            }
        },
        this);
}

PhotoPicker::~PhotoPicker() {
    if (context_) {
        context_->removeEventListenersOf(this);
    }
}

// Answers true only when the extension returns a bool that is true. No extension, another value
// type or an exception all count as false.
bool PhotoPicker::flag(const char* call) const {
    if (!context_) {
        return false;
    }
    try {
        const platform::ExtensionValue v = context_->call(call);
        return std::holds_alternative<bool>(v) && std::get<bool>(v);
    } catch (const std::exception& e) {
        log().error("the image picker failed:", e.what());
        return false;
    }
}

bool PhotoPicker::isSupported() const {
    return flag("isSupported");
}

bool PhotoPicker::isImagePickerAvailable() const {
    return flag("isImagePickerAvailable");
}

void PhotoPicker::pick(std::shared_ptr<platform::PixelBuffer> still, Done done) {
    // Without an extension nothing opens and the callback is not called; exists() tells a caller
    // this beforehand.
    if (!context_) {
        return;
    }
    // Stored before the extension is called, so a status raised during those calls finds it. A
    // pick begun before the last one was answered replaces its callback.
    done_ = std::move(done);
    try {
        if (still && !still->isEmpty()) {
            context_->call("displayOverlay", {double(still->width), double(still->height), still->rgba});
        }
        still.reset();  // released as soon as the picker holds its copy
        context_->call("displayImagePicker", {true});
    } catch (const std::exception& e) {
        log().error("the image picker did not open:", e.what());
        // A picker that fails to open takes the same path as a cancel, so the caller still gets
        // its answer.
        onStatus(platform::ImagePickerDesktop::DID_CANCEL);
    }
}

void PhotoPicker::onStatus(const std::string& code) {
    // The member is emptied before the callback runs. Repeated statuses therefore find nothing to
    // call, and the callback may itself start another pick.
    Done done = std::move(done_);
    done_ = nullptr;
    if (!done) {
        return;
    }
    if (code != platform::ImagePickerDesktop::DID_FINISH_PICKING) {
        done(nullptr, {});
        return;
    }
    // A value of an unexpected type reads as 0 here, and as no bytes in the helper below.
    auto number = [this](const char* call) {
        const platform::ExtensionValue v = context_->call(call);
        return std::holds_alternative<double>(v) ? static_cast<int>(std::get<double>(v)) : 0;
    };
    auto bytes = [this](const char* call) {
        platform::ExtensionValue v = context_->call(call);
        return std::holds_alternative<std::vector<std::uint8_t>>(v)
                   ? std::get<std::vector<std::uint8_t>>(std::move(v))
                   : std::vector<std::uint8_t>{};
    };
    auto picture = std::make_shared<platform::PixelBuffer>();
    try {
        picture->width = number("getPickedImageWidth");
        picture->height = number("getPickedImageHeight");
        picture->rgba = bytes("getPickedImagePixels");
        std::vector<std::uint8_t> jpeg = bytes("getPickedImageJpeg");
        // The pixels must fill the picture exactly at four bytes each: 100 × 100 needs 40000.
        // Otherwise the callback gets no picture, though the JPEG bytes are still passed. The
        // factors are widened first so that the product is not computed in int.
        const bool whole =
            !picture->isEmpty() && picture->rgba.size() == static_cast<std::size_t>(picture->width) *
                                                               static_cast<std::size_t>(picture->height) * 4;
        done(whole ? picture : nullptr, std::move(jpeg));
    } catch (const std::exception& e) {
        log().error("the picked picture could not be read:", e.what());
        done(nullptr, {});
    }
}

}  // namespace game
