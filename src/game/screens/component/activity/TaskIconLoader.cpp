/*
 * Fetches the bytes of one picture from the application folder or over HTTP, decodes them and
 * makes a texture. Both load methods first wrap their callback with guard() and then report every
 * outcome through it, with null for a failure. The token in `pending_` decides whether an answer
 * still counts.
 */
#include "game/screens/component/activity/TaskIconLoader.h"

#include <optional>

#include "framework/core/service/ServiceLocator.h"
#include "framework/core/service/impl/PhotoDownload.h"
#include "framework/core/service/impl/PlatformServices.h"
#include "framework/entry/GpuDisplay.h"
#include "framework/util/Layout.h"
#include "platform/app/Application.h"
#include "platform/media/ImageDecoder.h"
#include "platform/net/HttpClient.h"
#include "platform/storage/FileSystem.h"

namespace game {

// The loader holds the only lasting strong reference to the token, and the returned function a
// weak one. A new load, clear() or the loader's destruction therefore expires it, and the older
// answer is dropped without touching the loader.
std::function<void(platform::TexturePtr)> TaskIconLoader::guard(Done done) {
    auto token = std::make_shared<bool>(true);
    pending_ = token;
    std::weak_ptr<bool> weak = token;
    return [weak, done = std::move(done)](platform::TexturePtr texture) {
        if (!weak.expired()) {
            done(std::move(texture));
        }
    };
}

platform::TexturePtr TaskIconLoader::textureOf(const std::vector<std::uint8_t>& bytes) {
    platform::Application* app = platform::Application::current();
    if (!app) {
        return nullptr;
    }
    const std::optional<platform::PixelBuffer> pixels = platform::ImageDecoder::decodeBytes(bytes);
    // The limit applies to each side of the decoded picture: 1024 by 1024 passes, while 1025 by 10
    // gives no texture.
    if (!pixels || pixels->isEmpty() || pixels->width > MAX_PICTURE_SIDE ||
        pixels->height > MAX_PICTURE_SIDE) {
        return nullptr;
    }
    // Task pictures show at their pixel size divided by the layout scale.
    return platform::Texture::fromPixels(app->backend().renderDevice(), *pixels, framework::layoutScale(1),
                                         framework::GpuDisplay::handleLostContext);
}

void TaskIconLoader::loadFile(const std::string& path, Done done) {
    auto answer = guard(std::move(done));
    framework::PlatformServices* services = framework::ServiceLocator::platformServices();
    if (!services) {
        // This answer arrives before loadFile() returns, so the caller must have its own records
        // ready before calling.
        answer(nullptr);
        return;
    }
    services->files().readFileAsync(platform::FileSystem::Root::Application, path,
                                    [answer](const platform::FileResult& result) {
                                        answer(result.ok ? textureOf(result.bytes) : nullptr);
                                    });
}

void TaskIconLoader::loadAddress(const std::string& url, Done done) {
    auto answer = guard(std::move(done));
    framework::PlatformServices* services = framework::ServiceLocator::platformServices();
    if (!services || !framework::PhotoDownload::isPhotoAddress(url)) {
        answer(nullptr);
        return;
    }
    platform::HttpRequest request = platform::HttpRequest::get(url);
    // Twenty seconds without activity, and at most 2 * 1024 * 1024 = 2,097,152 bytes of body. A
    // response that is not ok() ends as null.
    request.idleTimeoutMs = DOWNLOAD_IDLE_MS;
    request.maxBodyBytes = MAX_PICTURE_BYTES;
    services->http().send(std::move(request), [answer](const platform::HttpResponse& response) {
        answer(response.ok() ? textureOf(response.body) : nullptr);
    });
}

void TaskIconLoader::clear() {
    pending_.reset();
    task.reset();
    container.reset();
    request = 0;
}

}  // namespace game
