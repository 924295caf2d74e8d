// The client in a real window on the X display that DISPLAY names, as a player runs it
// (scripts/window-figures starts a virtual display and runs these): the launch to the login buttons at
// three window sizes, the idle lobby and table, and the resident size over a hundred visits of the web
// window, the photo upload and the activity page.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

// The lobby's stand-ins and their configuration, as the tests make them.
#ifndef POKER_TEST_ASSETS_DIR
#define POKER_TEST_ASSETS_DIR POKER_BENCH_ASSETS_DIR
#endif
#include "game/LobbyTestSupport.h"

#include "framework/core/FrameworkContext.h"
#include "framework/core/FrameworkEventTypes.h"
#include "framework/core/FrameworkGlobal.h"
#include "framework/core/RuntimeInfo.h"
#include "framework/core/localization/Localization.h"
#include "framework/core/model/Model.h"
#include "framework/core/pattern/Singleton.h"
#include "game/model/ActivityVO.h"
#include "game/screens/MainPageScreen.h"
#include "game/screens/component/WebWindow.h"
#include "game/screens/component/userinfo/UserInfoPage.h"
#include "game/util/CommonFunction.h"
#include "platform/app/SdlBackend.h"
#include "platform/extension/ImagePickerDesktop.h"
#include "platform/media/ImageDecoder.h"
#include "platform/ui/ScreenNavigator.h"
#include "support/ActivityRoutes.h"
#include "support/TableServer.h"
#include "support/TempFolder.h"

#include "PacedClient.h"

namespace {

using Clock = std::chrono::steady_clock;
using bench::PacedClient;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

bool hasDisplay(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        state.SkipWithError("needs an X display in DISPLAY (scripts/window-figures starts one)");
        return false;
    }
    return true;
}

// The stand-ins a player's local run talks to (login and web CGI with the server activities, broadcast,
// slot), the configuration that names them and, with `table`, one quiet table of nine with four opponents
// that deals no hand: the table left alone.
struct LocalWorld {
    explicit LocalWorld(bool table = false) : login(web) {
        login.setBroadcast("127.0.0.1", broadcast.port());
        login.setTiger("127.0.0.1", slot.port());
        broadcast.setAccounts(web.accounts());
        login.setFields({{"ACT_ROOT", activities.actRootUrl()}});
        if (table) {
            auto config = testsupport::TableServer::nineSeatTable("");
            config.dealOnSitDown = false;
            tableServer = std::make_unique<testsupport::TableServer>(config);
            web.addQuickInTable(1, "127.0.0.1", tableServer->port());
        }
        framework::RuntimeInfo::setConfigurationFile(
            testsupport::writeLobbyConfig(folder.path(), login.loginUrl()));
    }
    ~LocalWorld() { framework::RuntimeInfo::setConfigurationFile({}); }

    testsupport::StartupScope scope;
    testsupport::WebCgiServer web;
    testsupport::LoginCgiServer login;
    testsupport::BroadcastServer broadcast;
    testsupport::SlotServer slot;
    testsupport::ActivityRoutes activities{web};
    std::unique_ptr<testsupport::TableServer> tableServer;
    testsupport::TempFolder folder;
};

// The stand-ins of scripts/play (poker_lobby_server) in a process of their own, with the configuration that
// names them: what they keep of every call and upload is then not counted in this process's size.
class LobbyServerProcess {
  public:
    LobbyServerProcess() {
        int out[2];
        if (pipe(out) != 0) {
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        char program[] = POKER_LOBBY_SERVER;
        char* argv[] = {program, nullptr};
        const bool spawned = posix_spawn(&pid_, program, &actions, nullptr, argv, environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        output_ = out[0];
        if (!spawned) {
            pid_ = -1;
            return;
        }
        // Its first line is the login address, printed once every stand-in listens.
        std::string line;
        pollfd ready{output_, POLLIN, 0};
        char c = 0;
        while (poll(&ready, 1, 30000) > 0 && read(output_, &c, 1) == 1 && c != '\n') {
            line += c;
        }
        if (line.rfind("http", 0) == 0) {
            loginUrl_ = line;
            framework::RuntimeInfo::setConfigurationFile(testsupport::writeLobbyConfig(folder_.path(), line));
        }
    }
    ~LobbyServerProcess() {
        framework::RuntimeInfo::setConfigurationFile({});
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (output_ >= 0) {
            close(output_);
        }
    }
    LobbyServerProcess(const LobbyServerProcess&) = delete;
    LobbyServerProcess& operator=(const LobbyServerProcess&) = delete;

    bool running() const { return !loginUrl_.empty(); }

  private:
    testsupport::TempFolder folder_;
    pid_t pid_ = -1;
    int output_ = -1;
    std::string loginUrl_;
};

// Ends a client's run as the client's own exit does.
void endClient(PacedClient& client) {
    client.entry.reset();
    framework::Singleton::destroyAll();
}

// From the window's creation to the login buttons at rest in their places, in a window of range(0) ×
// range(1): the whole time, the frames the start-up picture drew, what a frame of it cost the main thread
// and the share of the screen a drawn frame of it presented (which the machine's load does not change).
void BM_WindowLaunchToLoginButtons(benchmark::State& state) {
    if (!hasDisplay(state)) {
        return;
    }
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    double total = 0, longest = 0, pictureFrames = 0, frameCpu = 0, presented = 0;
    for (auto _ : state) {
        testsupport::StartupScope scope;
        const auto start = Clock::now();
        PacedClient client(width, height, PacedClient::Screen::Window);
        if (!client.ready()) {
            state.SkipWithError("no window");
            return;
        }
        const double cpu0 = bench::threadCpuMs();
        const long rendered0 = client.app->framesRendered(), run0 = client.app->framesRun();
        const std::int64_t presented0 = client.presentedPixels();
        if (!client.launchToLoginScreen(state)) {
            return;
        }
        // The start-up picture's part: up to its end.
        const double pictureCpu = bench::threadCpuMs() - cpu0;
        const long frames = client.app->framesRun() - run0;
        const long drawn = client.app->framesRendered() - rendered0;
        const std::int64_t pixels = client.presentedPixels() - presented0;
        if (!client.runUntil([&] { return PacedClient::loginButtonsAtRest(*client.app); }, 30000)) {
            state.SkipWithError("the login buttons did not come to rest");
            return;
        }
        const double ms = msSince(start);
        total += ms;
        longest = std::max(longest, ms);
        pictureFrames += static_cast<double>(drawn);
        frameCpu += pictureCpu / static_cast<double>(std::max(1L, frames));
        presented += 100.0 * static_cast<double>(pixels) / (static_cast<double>(width) * height) /
                     static_cast<double>(std::max(1L, drawn));
        state.SetIterationTime(ms / 1000.0);
        endClient(client);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["launch_to_buttons_ms"] = total / n;
    state.counters["launch_to_buttons_max_ms"] = longest;
    state.counters["picture_renders"] = pictureFrames / n;
    state.counters["picture_frame_cpu_ms"] = frameCpu / n;
    state.counters["picture_mean_presented_%"] = presented / n;
}
BENCHMARK(BM_WindowLaunchToLoginButtons)
    ->Args({1280, 720})
    ->Args({960, 640})
    ->Args({1920, 1080})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The home page after a guest login in a window of range(0) × range(1), left alone for 10 s.
void BM_WindowIdleHomePage(benchmark::State& state) {
    if (!hasDisplay(state)) {
        return;
    }
    for (auto _ : state) {
        LocalWorld world;
        PacedClient client(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                           PacedClient::Screen::Window);
        if (!client.launchToLoginScreen(state) || !client.logInAsGuest(state)) {
            return;
        }
        client.idle(state, 10000);
        endClient(client);
    }
}
BENCHMARK(BM_WindowIdleHomePage)
    ->Args({1280, 720})
    ->Args({1920, 1080})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

// Play-now from the home page to a table of nine with four opponents where no hand is dealt, in a window of
// range(0) × range(1), left alone for 10 s once the table has settled.
void BM_WindowIdleTable(benchmark::State& state) {
    if (!hasDisplay(state)) {
        return;
    }
    for (auto _ : state) {
        LocalWorld world(true);
        PacedClient client(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                           PacedClient::Screen::Window);
        if (!client.launchToLoginScreen(state) || !client.logInAsGuest(state)) {
            return;
        }
        game::CommonFunction::playNow(1);
        auto& model = framework::Model::instance();
        if (!client.runUntil(
                [&] {
                    return bench::activeScreen() == "gameRoom" && model.getData("USER_LOGINED_ROOM").asFlag();
                },
                60000)) {
            state.SkipWithError("play-now did not reach the table");
            return;
        }
        client.runFor(5000);  // the slide, the seats, the sit-down
        client.idle(state, 10000);
        endClient(client);
    }
}
BENCHMARK(BM_WindowIdleTable)->Args({1280, 720})->Args({1920, 1080})->Unit(benchmark::kSecond)->Iterations(1);

// The process's resident size, in megabytes.
double residentMb() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// What the allocator holds in use, in megabytes.
double heapMb() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

// One player's round of the pages that grew the client: the activity page with its pictures, an activity's
// page in the web window (loaded, then closed), and the profile with a photo uploaded through the picker,
// then back to the home page.
class PageRound {
  public:
    PageRound(PacedClient& client, const std::string& photo) : client_(client), photo_(photo) {
        framework::FrameworkGlobal::context()->addEventListener(
            "SHOW_TOP_TIP", framework::FrameworkContext::Listener(this, [this](const framework::BusEvent& e) {
                tips_.push_back(e.data.isText() ? e.data.asText() : e.data["message"].asText());
            }));
    }
    ~PageRound() {
        if (auto* bus = framework::FrameworkGlobal::context()) {
            bus->removeEventListenersOf(this);
        }
    }

    // The reason when a step did not come, else empty.
    std::string run() {
        if (!activityPage()) {
            return "the activity list did not come";
        }
        if (!webWindow()) {
            return "the activity's page did not load or the window did not close";
        }
        if (!photoUpload()) {
            return "the photo upload did not end";
        }
        enter(0);
        client_.runFor(600);
        return {};
    }

  private:
    static void enter(int page) {
        framework::FrameworkGlobal::context()->dispatchEventWith("ENTER_SUB_PAGE", false, page);
    }
    static framework::Model& model() { return framework::Model::instance(); }

    bool activityPage() {
        enter(4);
        if (!client_.runUntil([] { return model().getData("ACT_LIST_DISPLAYING").isList(); }, 30000)) {
            return false;
        }
        client_.runFor(800);  // the rows' pictures
        return true;
    }

    bool webWindow() {
        game::ActivityVOPtr page;
        if (const auto list = model().getData("ACT_LIST").asList()) {
            for (const framework::Value& item : *list) {
                if (const auto vo = item.as<game::ActivityVO>(); vo && vo->id == "12") {
                    page = vo;
                }
            }
        }
        if (!page) {
            return false;
        }
        framework::FrameworkGlobal::context()->dispatchEventWith("OPEN_ACTIVITY_POP_UP", false,
                                                                 framework::Value(page));
        game::WebWindow& window = game::WebWindow::instance();
        // The form page posts the player's fields to the activity's page, which the view then shows.
        if (!client_.runUntil(
                [&] {
                    return window.stageWebView() != nullptr &&
                           window.stageWebView()->location().find("/act/page") != std::string::npos;
                },
                30000)) {
            return false;
        }
        client_.runFor(800);  // the page shows
        window.close();
        return client_.runUntil([&] { return !window.isOpen() && window.stageWebView() == nullptr; }, 10000);
    }

    bool photoUpload() {
        enter(6);
        if (!client_.runUntil([&] { return profile() != nullptr; }, 30000)) {
            return false;
        }
        client_.runFor(600);
        game::UserInfoPage* page = profile();
        page->setEditing(true);
        client_.runFor(100);
        platform::ImagePickerDesktop::setNextPick(photo_);
        const std::size_t tips = tips_.size();
        page->onUploadTriggered();
        const bool ended = client_.runUntil(
            [&] {
                for (std::size_t i = tips; i < tips_.size(); ++i) {
                    if (tips_[i] == text("LOGIN.HEAD_IMG_UPLOAD_SUCCESS") ||
                        tips_[i] == text("LOGIN.HEAD_IMG_UPLOAD_FAILED")) {
                        return true;
                    }
                }
                return false;
            },
            30000);
        client_.runFor(400);  // the new photo loads
        return ended;
    }

    static game::UserInfoPage* profile() {
        const auto& navigator = framework::FrameworkGlobal::screenNavigator();
        auto* main = navigator ? dynamic_cast<game::MainPageScreen*>(navigator->activeScreen()) : nullptr;
        if (main == nullptr || main->page()->numChildren() == 0) {
            return nullptr;
        }
        return dynamic_cast<game::UserInfoPage*>(main->page()->getChildAt(0));
    }
    static std::string text(const std::string& key) {
        return framework::Localization::getText(key).value_or(key);
    }

    PacedClient& client_;
    std::string photo_;
    std::vector<std::string> tips_;
};

// A hundred rounds of the growing pages (see PageRound) in a 1280 × 720 window after a guest login against
// the stand-ins in their own process: the resident size and the allocator's share of it in the fresh lobby
// and after each ten rounds, printed as they come and kept as counters.
void BM_WindowPageVisitsMemory(benchmark::State& state) {
    if (!hasDisplay(state)) {
        return;
    }
    const int rounds = static_cast<int>(state.range(0));
    for (auto _ : state) {
        testsupport::StartupScope scope;
        LobbyServerProcess world;
        if (!world.running()) {
            state.SkipWithError("the stand-ins did not start");
            return;
        }
        testsupport::TempFolder pictures;
        const std::string photo = (pictures.path() / "photo.png").string();
        platform::PixelBuffer picture(640, 480);
        for (std::size_t i = 0; i < picture.rgba.size(); ++i) {
            picture.rgba[i] = static_cast<std::uint8_t>(i % 4 == 3 ? 255 : (i * 7) % 251);
        }
        platform::ImageDecoder::writePng(picture, photo);
        PacedClient client(1280, 720, PacedClient::Screen::Window);
        if (!client.launchToLoginScreen(state) || !client.logInAsGuest(state)) {
            return;
        }
        PageRound round(client, photo);
        auto report = [&](int done) {
            const double rss = residentMb(), heap = heapMb();
            std::fprintf(stderr, "after %3d rounds: resident %.1f MB, heap in use %.1f MB\n", done, rss,
                         heap);
            state.counters["rss_MB_" + std::to_string(done)] = rss;
            state.counters["heap_MB_" + std::to_string(done)] = heap;
        };
        report(0);
        for (int done = 1; done <= rounds; ++done) {
            if (const std::string failed = round.run(); !failed.empty()) {
                state.SkipWithError(("round " + std::to_string(done) + ": " + failed).c_str());
                return;
            }
            if (done % 10 == 0) {
                report(done);
            }
        }
        platform::ImagePickerDesktop::clearNextPick();
        endClient(client);
    }
}
BENCHMARK(BM_WindowPageVisitsMemory)->Arg(100)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
