/*
 * Turns a picked photo into a small JPEG on disk, uploads it, then registers the returned address
 * with the game's web service. execute() runs one step per call and step_ names the next one;
 * after the upload starts, network and timer callbacks carry the work on. step_ reaching STEP_DONE
 * only tells the executor to stop calling, while ended_ marks the real end. Success and failure
 * both pass through end(), which releases what the steps acquired, and the running() list owns the
 * task in between.
 */
#include "game/screens/component/userinfo/ImageUploadTask.h"
#include "game/screens/component/userinfo/ProfileParts.h"

#include <algorithm>
#include <fstream>

#include "framework/core/FrameworkContext.h"
#include "framework/core/FrameworkGlobal.h"
#include "framework/core/localization/Localization.h"
#include "framework/core/model/Model.h"
#include "framework/core/service/IHttpService.h"
#include "framework/core/service/ServiceLocator.h"
#include "framework/core/service/impl/PlatformServices.h"
#include "framework/util/JsonValue.h"
#include "framework/util/Logger.h"
#include "framework/util/PhotoCache.h"
#include "game/events/UIEventNames.h"
#include "game/model/ModelKeys.h"
#include "game/screens/component/common/Juhua.h"
#include "game/util/MainAtlas.h"
#include "game/util/UserDataUtil.h"
#include "platform/app/Application.h"
#include "platform/display/Quad.h"
#include "platform/display/Stage.h"
#include "platform/media/ImageScaler.h"
#include "platform/media/JpegEncoder.h"
#include "platform/net/HttpClient.h"
#include "platform/net/SessionAddress.h"
#include "platform/storage/FileSystem.h"

namespace game {
namespace {

using framework::Value;

framework::ILogger& log() {
    static auto logger = framework::Logger::getLogger<ImageUploadTask>();
    return *logger;
}

// Filled by the first step and emptied by end(). The callbacks hold weak pointers only, so this
// list is what keeps a task alive once the executor has dropped it.
std::vector<std::shared_ptr<ImageUploadTask>>& running() {
    static std::vector<std::shared_ptr<ImageUploadTask>> tasks;
    return tasks;
}

// The picture stretched to size × size over opaque white.
platform::PixelBuffer stretchOntoWhite(const platform::PixelBuffer& source, int size) {
    platform::PixelBuffer out = platform::ImageScaler::scale(source, size, size);
    // Blends each colour with white by its alpha; the added 127 rounds to the nearest value. A
    // colour of 100 with alpha 128 gives (12800 + 32385 + 127) / 255 = 177; alpha 0 gives 255 and
    // alpha 255 leaves the colour as it was. The loop condition skips an incomplete last pixel.
    for (std::size_t i = 0; i + 3 < out.rgba.size(); i += 4) {
        const unsigned a = out.rgba[i + 3];
        for (std::size_t c = 0; c < 3; ++c) {
            out.rgba[i + c] =
                static_cast<std::uint8_t>((out.rgba[i + c] * a + 255u * (255u - a) + 127u) / 255u);
        }
        out.rgba[i + 3] = 255;
    }
    return out;
}

}  // namespace

ImageUploadTask::ImageUploadTask(std::shared_ptr<platform::PixelBuffer> sourceBitmapData,
                                 std::vector<std::uint8_t> sourceJPEGData)
    : picture_(std::move(sourceBitmapData)), jpeg_(std::move(sourceJPEGData)) {}

ImageUploadTask::~ImageUploadTask() {
    // Only a task that never ran its first step goes without ending; nothing of it is left to release.
    if (tempFile_) {
        std::error_code ec;
        // The error_code overload reports failure without throwing, which a destructor must not
        // do.
        std::filesystem::remove(*tempFile_, ec);
    }
}

std::filesystem::path& lastTemp() {
    static std::filesystem::path path;
    return path;
}

const std::filesystem::path& ImageUploadTask::lastTempFile() {
    return lastTemp();
}

const std::vector<std::shared_ptr<ImageUploadTask>>& ImageUploadTask::runningTasks() {
    return running();
}

// Each step sets step_ to its successor when it succeeds. An exception from a step becomes an
// ordinary failure, so the overlay and the temporary file are released then too.
void ImageUploadTask::execute() {
    if (step_ == STEP_DONE) {
        return;
    }
    try {
        switch (step_) {
            case 0:
                stepShowAndScale();
                break;
            case 1:
                stepEncode();
                break;
            case 2:
                stepWriteFile();
                break;
            case 3:
                stepUpload();
                break;
            default:
                fail("an unknown step");
                break;
        }
    } catch (const std::exception& e) {
        fail(std::string("a step failed: ") + e.what());
    }
}

void ImageUploadTask::stepShowAndScale() {
    // shared_from_this() requires that the task is already owned by a shared_ptr.
    running().push_back(shared_from_this());
    if (auto* app = platform::Application::current()) {
        platform::Stage& stage = app->stage();
        overlay_ = std::make_shared<platform::Sprite>();
        overlay_->setName("uploadOverlay");
        auto dim = std::make_shared<platform::Quad>(stage.stageWidth(), stage.stageHeight(), 0x000000);
        dim->setAlpha(0.1);
        overlay_->addChild(dim);
        if (auto texture = MainAtlas::texture("loading-skin")) {
            auto juhua = std::make_shared<Juhua>(texture);
            juhua->setPosition(stage.stageWidth() / 2, stage.stageHeight() / 2);
            overlay_->addChild(juhua);
        }
        stage.addChild(overlay_);
    }
    // Set before the picture is checked; fail() then replaces it with STEP_DONE.
    step_ = 1;
    if (!picture_ || picture_->isEmpty()) {
        fail("no picture came with the pick");
        return;
    }
    // Width and height are scaled separately, so a 640 × 480 picture becomes 100 × 100 without
    // keeping its proportions. The supplied JPEG bytes then no longer match the pixels, and
    // clearing them makes stepEncode() produce new ones.
    if (picture_->width != PHOTO_SIZE || picture_->height != PHOTO_SIZE) {
        auto stretched = std::make_shared<platform::PixelBuffer>(stretchOntoWhite(*picture_, PHOTO_SIZE));
        picture_ = std::move(stretched);
        jpeg_.clear();
    }
}

void ImageUploadTask::stepEncode() {
    // Bytes still present here belong to a picture that already had the right size and are sent
    // unchanged.
    if (jpeg_.empty()) {
        auto encoded = platform::JpegEncoder::encode(*picture_, JPEG_QUALITY);
        if (!encoded) {
            fail("the photo could not be encoded");
            return;
        }
        jpeg_ = std::move(*encoded);
    }
    picture_.reset();
    step_ = 2;
}

void ImageUploadTask::stepWriteFile() {
    std::string error;
    tempFile_ = platform::FileSystem::createTempFile("photo", &error);
    if (!tempFile_) {
        fail("no temporary file: " + error);
        return;
    }
    lastTemp() = *tempFile_;
    // tempFile_ is set by now, so a failed write still has its partial file deleted by end().
    std::ofstream out(*tempFile_, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(jpeg_.data()), static_cast<std::streamsize>(jpeg_.size()));
    // Closing flushes the buffered bytes, so the stream is tested only afterwards; an earlier test
    // could miss a failure at the flush.
    out.close();
    jpeg_.clear();
    jpeg_.shrink_to_fit();
    if (!out) {
        fail("the temporary file could not be written");
        return;
    }
    step_ = 3;
}

void ImageUploadTask::stepUpload() {
    const Value user = framework::Model::instance().getData(ModelKeys::USER_DATA);
    const std::string address = UserDataUtil::text(user["UPLOAD_PIC"]);
    if (address.empty()) {
        fail("no upload address");
        return;
    }
    // The session keys travel in the address: only to https, or to http on this machine.
    if (!platform::SessionAddress::carriesKeys(address)) {
        fail("the upload address may not carry the session keys");
        return;
    }
    framework::PlatformServices* platform = framework::ServiceLocator::platformServices();
    if (!platform) {
        fail("no network");
        return;
    }
    const std::string query = platform::HttpClient::encodeForm({{"mtkey", UserDataUtil::text(user["mtkey"])},
                                                                {"skey", UserDataUtil::text(user["skey"])},
                                                                {"uid", UserDataUtil::text(user["uid"])}});
    // The form fields extend whatever query the address already has: "/up" continues with
    // "?mtkey=" and "/up?a=1" with "&mtkey=".
    platform::HttpRequest request =
        platform::HttpRequest::post(address + (address.find('?') == std::string::npos ? "?" : "&") + query);
    request.maxBodyBytes = MAX_REPLY_BYTES;
    platform::HttpUpload upload;
    upload.fieldName = "upload";
    upload.fileName = "upload.jpg";
    upload.contentType = "image/jpeg";
    upload.file = *tempFile_;
    request.upload = std::move(upload);
    // Weak, so that neither the request nor the timer prolongs the task's life; a callback
    // arriving after its destruction does nothing.
    std::weak_ptr<ImageUploadTask> self = weak_from_this();
    request_ = platform->http().send(std::move(request), [self](const platform::HttpResponse& response) {
        if (auto task = self.lock()) {
            // The request has completed, so its number is cleared before end() could try to cancel
            // it.
            task->request_ = 0;
            task->onUploadDone(response.status, response.ok(), response.text());
        }
    });
    // Only end() cancels this timer, so the 20000 ms span both the upload and the registration
    // that follows it.
    timeout_.setTimeout(platform->app().timers(), UPLOAD_TIMEOUT_MS, [self] {
        if (auto task = self.lock()) {
            task->fail("the upload gave no reply in time");
        }
    });
    log().info("uploading the photo to", platform::HttpClient::addressForLog(address));
    // Lets the executor go on to other work while the upload runs: isFinished() is true from here,
    // ended() not yet.
    step_ = STEP_DONE;
}

// Handles the first of two replies. It must be a JSON record with a non-empty url; the url and key
// are then posted for registration, and only that second reply can lead to succeed().
void ImageUploadTask::onUploadDone(int status, bool ok, const std::string& reply) {
    if (ended_) {
        return;
    }
    if (!ok) {
        fail("the upload failed with status " + std::to_string(status));
        return;
    }
    const auto parsed = framework::JsonValue::parse(reply);
    const std::string url = parsed ? UserDataUtil::text((*parsed)["url"]) : std::string();
    if (!parsed || !parsed->isRecord() || url.empty()) {
        fail(reply.empty() ? "the upload ended without a reply" : "the upload's reply names no photo");
        return;
    }
    framework::IHttpService* http = framework::ServiceLocator::httpService();
    if (!http) {
        fail("no web CGI");
        return;
    }
    std::weak_ptr<ImageUploadTask> self = weak_from_this();
    // Shared by both of POST's failure callbacks, one of which takes a value and the other
    // nothing.
    auto failed = [self] {
        if (auto task = self.lock()) {
            task->fail("the photo's registration failed");
        }
    };
    http->POST(
        Value::record({{"mod", "user"}, {"act", "uploadpic"}, {"url", url}, {"key", (*parsed)["key"]}}),
        [self, url](const std::string& text) {
            if (auto task = self.lock()) {
                // The comparison is exact: any other text, even "1" followed by a line break,
                // counts as a refusal.
                if (text == "1") {
                    task->succeed(url);
                } else {
                    task->fail("the photo's registration was refused");
                }
            }
        },
        [failed](const Value&) { failed(); }, failed);
}

void ImageUploadTask::succeed(const std::string& url) {
    if (ended_) {
        return;
    }
    const Value user = framework::Model::instance().getData(ModelKeys::USER_DATA);
    user.set("b_picture", url);
    user.set("m_picture", url);
    user.set("s_picture", url);
    ProfileParts::notice("LOGIN.HEAD_IMG_UPLOAD_SUCCESS");
    // The cached photo is filed under the user's id rather than its address, so new addresses
    // alone would not displace the old picture.
    framework::PhotoCache::instance().removeFromCache(UserDataUtil::text(user["uid"]));
    end();
}

// The first ending wins: a timeout after a success, or a second error, returns here without
// another notice. The reason goes to the log only; the player sees one general text.
void ImageUploadTask::fail(const std::string& why) {
    if (ended_) {
        return;
    }
    step_ = STEP_DONE;
    log().error("photo upload failed:", why);
    ProfileParts::notice("LOGIN.HEAD_IMG_UPLOAD_FAILED");
    end();
}

void ImageUploadTask::end() {
    // Set before anything is released, so a callback set off by the cancelling below meets the
    // ended_ checks and cannot end the task twice.
    ended_ = true;
    step_ = STEP_DONE;
    if (overlay_) {
        overlay_->removeFromParent(true);
        overlay_.reset();
    }
    picture_.reset();
    jpeg_.clear();
    if (framework::PlatformServices* platform = framework::ServiceLocator::platformServices()) {
        if (request_ != 0) {
            platform->http().cancel(request_);
        }
    }
    timeout_.cancel();
    request_ = 0;
    if (tempFile_) {
        std::error_code ec;
        std::filesystem::remove(*tempFile_, ec);
        tempFile_.reset();
    }
    // Last: the list may hold the last reference.
    auto& tasks = running();
    // This local reference keeps the object alive until the function returns, even when erasing
    // the list entry drops the last other one.
    const auto keep = shared_from_this();
    tasks.erase(std::remove(tasks.begin(), tasks.end(), keep), tasks.end());
}

}  // namespace game
