/*
 * Lets the user pick a picture through zenity, run as a child process that prints the chosen path
 * into a pipe. displayImagePicker starts the child, a poll hook collects its output and notices
 * its exit, and finish loads the file and queues the outcome as a status. The getPicked calls then
 * read the result from picked_, which the next displayImagePicker clears. An optional still bitmap
 * covers the paused display until the pick ends.
 */
#include "platform/extension/ImagePickerDesktop.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include <turbojpeg.h>

#include "platform/app/Application.h"
#include "platform/media/ImageDecoder.h"
#include "platform/util/Log.h"

extern char** environ;

namespace platform {
namespace {

constexpr const char* kTag = "ImagePicker";

// The outer optional says whether a pick is prepared, the inner one what it is: a path, or empty
// for a cancelled pick. The value is shared by every picker in the process.
std::optional<std::optional<std::filesystem::path>>& nextPick() {
    static std::optional<std::optional<std::filesystem::path>> pick;
    return pick;
}

bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (!path) {
        return false;
    }
    std::string folders = path;
    for (std::size_t start = 0; start <= folders.size();) {
        const std::size_t end = std::min(folders.find(':', start), folders.size());
        const std::filesystem::path candidate =
            std::filesystem::path(folders.substr(start, end - start)) / program;
        // Empty entries are skipped. For "/a:/b" the entries are cut at 0 to 2 and 3 to 5; start
        // then becomes 6, past the size of 5, and the loop ends.
        if (end > start && ::access(candidate.c_str(), X_OK) == 0) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

bool isJpeg(const std::vector<std::uint8_t>& bytes) {
    return bytes.size() > 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

// The picture's size from its header, without decoding it; none when the header names none.
std::optional<std::pair<int, int>> headerSize(const std::vector<std::uint8_t>& bytes) {
    static const std::uint8_t png[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // Width and height are big-endian 32-bit numbers at offsets 16 and 20, so 24 bytes are needed.
    // The bytes 00 00 02 80 read as 640.
    if (bytes.size() >= 24 && std::memcmp(bytes.data(), png, 8) == 0) {
        auto be32 = [&](std::size_t at) {
            return (std::uint32_t(bytes[at]) << 24) | (std::uint32_t(bytes[at + 1]) << 16) |
                   (std::uint32_t(bytes[at + 2]) << 8) | std::uint32_t(bytes[at + 3]);
        };
        const std::uint32_t w = be32(16), h = be32(20);
        // Larger values would not fit the int that is returned.
        if (w == 0 || h == 0 || w > 0x7fffffff || h > 0x7fffffff) {
            return std::nullopt;
        }
        return std::pair<int, int>(static_cast<int>(w), static_cast<int>(h));
    }
    if (isJpeg(bytes)) {
        tjhandle handle = tjInitDecompress();
        if (!handle) {
            return std::nullopt;
        }
        int w = 0, h = 0, subsamp = 0, colorspace = 0;
        const int rc = tjDecompressHeader3(handle, bytes.data(), static_cast<unsigned long>(bytes.size()), &w,
                                           &h, &subsamp, &colorspace);
        tjDestroy(handle);
        if (rc != 0 || w <= 0 || h <= 0) {
            return std::nullopt;
        }
        return std::pair<int, int>(w, h);
    }
    return std::nullopt;
}

// Cuts the largest square out of the middle, row by row at four bytes a pixel. A 100 x 60 picture
// gives side 60, left 20 and top 0. The source must not be empty, which open checks first.
PixelBuffer centredSquare(const PixelBuffer& source) {
    const int side = std::min(source.width, source.height);
    PixelBuffer out;
    out.width = side;
    out.height = side;
    out.rgba.resize(static_cast<std::size_t>(side) * static_cast<std::size_t>(side) * 4);
    const int left = (source.width - side) / 2;
    const int top = (source.height - side) / 2;
    for (int y = 0; y < side; ++y) {
        const auto* from = &source.rgba[(static_cast<std::size_t>(y + top) * source.width + left) * 4];
        std::memcpy(&out.rgba[static_cast<std::size_t>(y) * side * 4], from,
                    static_cast<std::size_t>(side) * 4);
    }
    return out;
}

}  // namespace

ImagePickerDesktop::ImagePickerDesktop(Application& app) : ExtensionContext(ID), app_(app) {
    addCall("setLogging", [this](const ExtensionArgs& args) -> ExtensionValue {
        // Anything but a true flag turns logging off.
        logging_ = !args.empty() && std::holds_alternative<bool>(args[0]) && std::get<bool>(args[0]);
        return {};
    });
    addCall("isSupported", [this](const ExtensionArgs&) -> ExtensionValue { return chooserAvailable(); });
    addCall("isImagePickerAvailable",
            [this](const ExtensionArgs&) -> ExtensionValue { return chooserAvailable(); });
    addCall("displayOverlay", [this](const ExtensionArgs& args) -> ExtensionValue {
        // The previous overlay goes first, even when the new one is then refused.
        removeOverlay();
        const int w = static_cast<int>(numberArg(args, 0));
        const int h = static_cast<int>(numberArg(args, 1));
        if (args.size() < 3 || !std::holds_alternative<std::vector<std::uint8_t>>(args[2]) || w <= 0 ||
            h <= 0) {
            return false;
        }
        const auto& bytes = std::get<std::vector<std::uint8_t>>(args[2]);
        // The bytes must match the size exactly, as 2 x 3 pixels need 24.
        if (bytes.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4) {
            return false;
        }
        auto still = std::make_shared<PixelBuffer>();
        still->width = w;
        still->height = h;
        still->rgba = bytes;
        overlay_ = app_.nativeLayer().addBitmap(still, 0, 0);
        app_.setDisplayPaused(true);
        // Remembered so that removeOverlay resumes only a display that was paused here.
        pausedDisplay_ = true;
        return true;
    });
    addCall("displayImagePicker", [this](const ExtensionArgs& args) -> ExtensionValue {
        // Cropping is on unless the first argument is a false flag.
        crop_ = args.empty() || !std::holds_alternative<bool>(args[0]) || std::get<bool>(args[0]);
        // finish tells a pick from a cancel by picked_, so an old picture must not remain.
        picked_.reset();
        if (auto& seam = nextPick()) {
            std::optional<std::filesystem::path> path = *seam;
            // A prepared pick serves one request only and is cleared before it is used.
            seam.reset();
            finish(std::move(path));
            return true;
        }
        startChooser();
        // Also true when an earlier chooser is still open, as startChooser leaves that one
        // running. On a failed start the result is false and a cancel report is queued as well.
        return child_ > 0;
    });
    addCall("getPickedImageWidth", [this](const ExtensionArgs&) -> ExtensionValue {
        return picked_ ? double(picked_->picture.width) : 0.0;
    });
    addCall("getPickedImageHeight", [this](const ExtensionArgs&) -> ExtensionValue {
        return picked_ ? double(picked_->picture.height) : 0.0;
    });
    addCall("getPickedImagePixels", [this](const ExtensionArgs&) -> ExtensionValue {
        if (!picked_) {
            return {};
        }
        return picked_->picture.rgba;
    });
    addCall("getPickedImageJpeg", [this](const ExtensionArgs&) -> ExtensionValue {
        if (!picked_ || picked_->jpeg.empty()) {
            return {};
        }
        return picked_->jpeg;
    });
    pollHook_ = app_.addPollHook([this] { poll(); });
}

ImagePickerDesktop::~ImagePickerDesktop() {
    // The hook captures this and must not run during or after destruction. A chooser still open is
    // then ended and waited for, so that no zombie process stays behind.
    app_.removePollHook(pollHook_);
    if (child_ > 0) {
        ::kill(child_, SIGTERM);
        ::waitpid(child_, nullptr, 0);
    }
    if (outFd_ >= 0) {
        ::close(outFd_);
    }
    // Without this the display would stay paused after the picker is gone.
    removeOverlay();
}

void ImagePickerDesktop::setNextPick(std::optional<std::filesystem::path> path) {
    // An empty path still fills the outer optional, which makes the next pick a cancelled one.
    nextPick() = std::move(path);
}

void ImagePickerDesktop::clearNextPick() {
    nextPick().reset();
}

bool ImagePickerDesktop::chooserAvailable() const {
    if (nextPick()) {
        return true;
    }
    // zenity needs a graphical session, so one of the two display variables must be set.
    const bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    return display && onPath("zenity");
}

void ImagePickerDesktop::startChooser() {
    if (child_ > 0) {
        return;
    }
    int fds[2];
    if (::pipe(fds) != 0) {
        Log::error(kTag, "no pipe for the file chooser");
        finish(std::nullopt);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child, standard output becomes the write end of the pipe; its own copies of both ends
    // are then closed.
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    // posix_spawnp takes pointers to non-const text, hence the local arrays.
    char program[] = "zenity";
    char selection[] = "--file-selection";
    char filter[] = "--file-filter=Pictures | *.png *.jpg *.jpeg *.PNG *.JPG *.JPEG";
    char* argv[] = {program, selection, filter, nullptr};
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    // posix_spawnp returns the error number itself, so rc is used for the message and not errno.
    if (rc != 0) {
        ::close(fds[0]);
        Log::error(kTag, std::string("the file chooser did not start: ") + std::strerror(rc));
        finish(std::nullopt);
        return;
    }
    ::fcntl(fds[0], F_SETFL, ::fcntl(fds[0], F_GETFL) | O_NONBLOCK);
    // Set only after a successful start: a positive child_ is what tells poll that outFd_ is open
    // and there is a process to wait for.
    child_ = pid;
    outFd_ = fds[0];
    output_.clear();
}

// Runs on the application's poll hook and must not block, so the pipe is non-blocking and the wait
// uses WNOHANG.
void ImagePickerDesktop::poll() {
    if (child_ <= 0) {
        return;
    }
    char buffer[4096];
    for (ssize_t n; (n = ::read(outFd_, buffer, sizeof buffer)) > 0;) {
        // Output past the cap is read but dropped, so the child cannot stall on a full pipe. The
        // last append may pass the cap by less than one buffer of 4096 bytes.
        if (output_.size() < 16384) {
            output_.append(buffer, static_cast<std::size_t>(n));
        }
    }
    int status = 0;
    // waitpid gives 0 while the chooser is still open; the next poll then looks again.
    if (::waitpid(child_, &status, WNOHANG) != child_) {
        return;
    }
    // The child may have written between the first read and its exit, so the pipe is emptied once
    // more before it is closed.
    for (ssize_t n; (n = ::read(outFd_, buffer, sizeof buffer)) > 0;) {
        if (output_.size() < 16384) {
            output_.append(buffer, static_cast<std::size_t>(n));
        }
    }
    ::close(outFd_);
    outFd_ = -1;
    child_ = -1;
    // The line end that follows the printed path is not part of the file name.
    while (!output_.empty() && (output_.back() == '\n' || output_.back() == '\r')) {
        output_.pop_back();
    }
    // A chooser that was killed, exited with an error or printed nothing counts as cancelled.
    const bool chosen = WIFEXITED(status) && WEXITSTATUS(status) == 0 && !output_.empty();
    finish(chosen ? std::optional<std::filesystem::path>(output_) : std::nullopt);
}

// Loads a picked file, with the cheap checks first: file size, then the size in the header, then
// the decoding. Any failure is logged and gives none.
std::optional<ImagePickerDesktop::Picked> ImagePickerDesktop::open(const std::filesystem::path& path,
                                                                   bool crop) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || !std::filesystem::is_regular_file(path, ec) || size == 0 || size > MAX_FILE_BYTES) {
        Log::error(kTag, "the picked file is no readable picture of at most 64 MB");
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    const auto dims = headerSize(bytes);
    // A small file can name a huge picture, so the sides are checked before decoding. At 8192
    // pixels a side, four bytes a pixel already take 256 MB.
    if (!dims || dims->first > MAX_SIDE || dims->second > MAX_SIDE) {
        Log::error(kTag, dims ? "the picked picture is larger than 8192 pixels on a side"
                              : "the picked file is no PNG or JPEG picture");
        return std::nullopt;
    }
    auto pixels = ImageDecoder::decodeBytes(bytes);
    if (!pixels || pixels->isEmpty()) {
        Log::error(kTag, "the picked picture does not decode");
        return std::nullopt;
    }
    Picked picked;
    const bool square = pixels->width == pixels->height;
    // The original JPEG bytes are kept only for a square picture, which is never cropped, so they
    // always show the same picture as the pixels. A picture that is not square has none, even with
    // cropping off.
    if (square && isJpeg(bytes)) {
        picked.jpeg = std::move(bytes);
    }
    picked.picture = crop && !square ? centredSquare(*pixels) : std::move(*pixels);
    return picked;
}

// The common end of prepared picks, chooser results and failed starts. A file that open refuses is
// reported as a cancel, just like no path at all.
void ImagePickerDesktop::finish(std::optional<std::filesystem::path> path) {
    removeOverlay();
    if (path) {
        picked_ = open(*path, crop_);
    }
    if (logging_) {
        Log::debug(kTag, picked_ ? "a picture was picked" : "the pick was cancelled");
    }
    postStatus(picked_ ? DID_FINISH_PICKING : DID_CANCEL, "");
}

// May be called at any time: an id of 0 means no overlay is shown, and both marks are cleared, so
// a second call does nothing.
void ImagePickerDesktop::removeOverlay() {
    if (overlay_ != 0) {
        app_.nativeLayer().removeView(overlay_);
        overlay_ = 0;
    }
    if (pausedDisplay_) {
        app_.setDisplayPaused(false);
        pausedDisplay_ = false;
    }
}

}  // namespace platform
