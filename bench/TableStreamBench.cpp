// Frames of the table screen while a recorded stream of 20 hands is fed to it, as the table-server client
// would publish it: the whole client on a manual clock at 52 frames a second, headless (no drawing) and on
// an offscreen SDL window at 1280 × 720 (the software renderer). Each frame's CPU time is measured; the
// counters give the mean and the worst frame and how many frames went over the 19 ms budget. The offscreen
// run is long (minutes): nearly all of its time is SDL's software filling of textured triangles. A third
// benchmark floods the seated table with one burst of chat lines.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <time.h>

#include <cxxabi.h>

#include <algorithm>
#include <asio.hpp>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "framework/core/FrameworkContext.h"
#include "framework/core/FrameworkEventTypes.h"
#include "framework/core/FrameworkGlobal.h"
#include "framework/core/RuntimeInfo.h"
#include "framework/core/model/Model.h"
#include "framework/core/pattern/Singleton.h"
#include "game/entry/RalventAndroidPlayStoreEN.h"
#include "game/module/room/RoomPacketDecoder.h"
#include "game/screens/GameRoomScreen.h"
#include "platform/app/Application.h"
#include "platform/app/HeadlessBackend.h"
#include "platform/app/ManualClock.h"
#include "platform/app/SdlBackend.h"
#include "platform/net/ByteArray.h"
#include "platform/ui/ScreenNavigator.h"
#include "support/TableServer.h"
#include "support/Wire.h"

namespace {

using testsupport::Wire;
using testsupport::WireReader;

constexpr int kWidth = 1280, kHeight = 720, kFps = 52, kHands = 20;
constexpr int kOwnUid = 1000, kOwnSeat = 4;
constexpr double kFrameMs = 1000.0 / kFps;
constexpr double kBudgetMs = 19;

struct Packet {
    double atMs;
    std::string bytes;  // head and body
};

// A blocking link to the stand-in table, reading whole packets.
class Link {
  public:
    explicit Link(int port) {
        socket_.connect({asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)});
        socket_.set_option(asio::ip::tcp::no_delay(true));
    }
    void send(const Wire& w) { asio::write(socket_, asio::buffer(w.packetString())); }
    // The next packet, or none after two seconds of silence.
    std::optional<std::string> next() {
        for (;;) {
            if (inbox_.size() >= 8) {
                const std::size_t length =
                    (static_cast<std::size_t>(static_cast<unsigned char>(inbox_[6])) << 8) |
                    static_cast<unsigned char>(inbox_[7]);
                if (inbox_.size() >= 8 + length) {
                    std::string packet = inbox_.substr(0, 8 + length);
                    inbox_.erase(0, 8 + length);
                    return packet;
                }
            }
            pollfd fd{socket_.native_handle(), POLLIN, 0};
            if (::poll(&fd, 1, 2000) <= 0) {
                return std::nullopt;
            }
            char buffer[4096];
            asio::error_code ec;
            const std::size_t n = socket_.read_some(asio::buffer(buffer), ec);
            if (ec) {
                return std::nullopt;
            }
            inbox_.append(buffer, n);
        }
    }
    static int command(const std::string& packet) {
        return (static_cast<unsigned char>(packet[2]) << 8) | static_cast<unsigned char>(packet[3]);
    }
    static std::string body(const std::string& packet) { return packet.substr(8); }

  private:
    asio::io_context context_;
    asio::ip::tcp::socket socket_{context_};
    std::string inbox_;
};

// Twenty hands at the stand-in table with four opponents, the player on seat 4 calling, raising every fourth
// hand before the flop; a chat line and a thrown prop now and then. Each packet gets the time it is fed at:
// a turn takes 300 ms, a street 300 ms, a hand's end 4500 ms (the next game start cuts what is left short).
std::vector<Packet> recordStream() {
    testsupport::TableServer::Config config;
    config.opponents = 4;
    config.dealOnSitDown = false;
    config.seed = 11;
    testsupport::TableServer server(config);
    Link link(server.port());
    std::vector<Packet> stream;
    double t = 0;
    link.send(Wire(4097).i32(1).i32(kOwnUid).text("key").text("").i32(0));
    while (auto p = link.next()) {
        stream.push_back({t, *p});
        if (Link::command(*p) == 8193) {
            break;
        }
    }
    link.send(Wire(4099).i8(kOwnSeat).i64(10000));
    while (auto p = link.next()) {
        stream.push_back({t, *p});
        if (Link::command(*p) == 8197) {
            break;
        }
    }
    t += 1000;
    for (int hand = 0; hand < kHands; ++hand) {
        if (hand % 5 == 2) {
            server.sayInChat(8, "nice hand");
            server.throwProp(7, kOwnSeat, 1 + hand % 4);
        }
        server.startHand();
        bool over = false;
        while (!over) {
            auto p = link.next();
            if (!p) {
                return {};
            }
            stream.push_back({t, *p});
            const int command = Link::command(*p);
            if (command == 8204) {
                const std::string body = Link::body(*p);
                WireReader in(body);
                if (in.i8() == kOwnSeat) {
                    const std::int64_t call = in.i64();
                    const std::int64_t minRaise = in.i64();
                    const bool raise = hand % 4 == 1 && call > 0;
                    link.send(Wire(4100).i8(3).i64(raise ? minRaise : call));
                }
                t += 300;
            } else if (command >= 8201 && command <= 8203) {
                t += 300;
            } else if (command == 8206) {
                t += 4500;
                over = true;
            }
        }
    }
    return stream;
}

// The process's peak resident memory so far.
double vmHwmMb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stod(line.substr(6)) / 1024.0;
        }
    }
    return 0;
}

double threadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1000.0 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// The offscreen window's backend on a manual clock, so that the stream plays at its own pace however long a
// frame takes to draw.
class SteppedSdlBackend : public platform::Backend {
  public:
    explicit SteppedSdlBackend(std::unique_ptr<platform::SdlBackend> inner) : inner_(std::move(inner)) {}
    platform::Clock& clock() override { return clock_; }
    platform::ManualClock& manualClock() { return clock_; }
    platform::RenderDevice& renderDevice() override { return inner_->renderDevice(); }
    int screenWidth() const override { return inner_->screenWidth(); }
    int screenHeight() const override { return inner_->screenHeight(); }
    platform::DeviceInfo deviceInfo() const override { return inner_->deviceInfo(); }
    void pollInput(platform::Application& app) override { inner_->pollInput(app); }
    void waitUntil(double) override {}
    bool runsItself() const override { return false; }
    bool skipsUnchangedFrames() const override { return inner_->skipsUnchangedFrames(); }
    void setKeepAwake(bool keepAwake) override { inner_->setKeepAwake(keepAwake); }
    void startTextInput() override {}
    void stopTextInput() override {}
    bool openUrl(const std::string&) override { return false; }

  private:
    std::unique_ptr<platform::SdlBackend> inner_;
    platform::ManualClock clock_;
};

const std::vector<Packet>& stream() {
    static const std::vector<Packet> recorded = recordStream();
    return recorded;
}

// A table packet decoded and published as the table-server client does it.
void publish(game::RoomPacketDecoder& decoder, const std::string& bytes) {
    platform::ByteArray packet(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    if (auto message = decoder.decode(packet); message && message->key) {
        framework::Model::instance().setData(message->key, message->value);
    }
}

// Starts the whole client on `app` and shows the table screen in place of the login page, with a user
// record of the player; `frame` moves the manual clock one frame and runs it.
template <typename Frame>
std::unique_ptr<game::RalventAndroidPlayStoreEN> openTableScreen(platform::Application& app, Frame frame) {
    auto entry = framework::PlatformEntryBase::launch<game::RalventAndroidPlayStoreEN>(app);
    bool assets = false;
    framework::FrameworkGlobal::context()->addEventListener(
        framework::FrameworkEventTypes::ASSETS_COMPLETE,
        framework::FrameworkContext::Listener(&assets, [&](const framework::BusEvent&) { assets = true; }));
    for (int i = 0; i < 2000 && !assets; ++i) {
        frame();
    }
    framework::FrameworkGlobal::context()->removeEventListenersOf(&assets);
    framework::Model::instance().setData(
        "USER_DATA", framework::Value::record({{"uid", static_cast<double>(kOwnUid)}, {"money", 100000.0}}));
    for (int i = 0; i < 60; ++i) {
        frame();
    }
    framework::FrameworkGlobal::screenNavigator()->showScreen("gameRoom");
    for (int i = 0; i < 60; ++i) {
        frame();
    }
    return entry;
}

void useBenchFolders() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const auto storage = std::filesystem::temp_directory_path() / "poker-bench-storage";
    framework::RuntimeInfo::setFolders(POKER_BENCH_ASSETS_DIR, storage);
    const auto localStore = std::filesystem::temp_directory_path() / "poker-bench-local-store";
    setenv("POKER_LOCAL_STORE_DIR", localStore.c_str(), 0);
}

// What made the table's static layers be drawn again: the object whose change put their picture out of
// date, named by its path below the screen (class and name of each object), counted over the run and over
// the frames above the budget, and printed after it.
class RebuildCauses {
  public:
    void watch(game::GameRoomScreen& room) {
        if (watched_ == &room) {
            return;
        }
        watched_ = &room;
        room.setStaticLayerWatcher(
            [this, &room](const platform::DisplayObject* cause) { pending_ = describe(cause, room); });
    }
    // After a frame: `rebuilt` when it drew the picture again, `over` when it went over the budget.
    void frameDone(bool rebuilt, bool over) {
        if (!rebuilt) {
            return;
        }
        Count& count = counts_[pending_.empty() ? "(none seen)" : pending_];
        ++count.all;
        count.over += over ? 1 : 0;
        pending_.clear();
    }
    void print() const {
        std::cerr << "static layer rebuilds by cause (all, over the budget):\n";
        for (const auto& [cause, count] : counts_) {
            std::cerr << "  " << count.all << ", " << count.over << "  " << cause << "\n";
        }
    }

  private:
    struct Count {
        int all = 0, over = 0;
    };
    static std::string className(const platform::DisplayObject& o) {
        int status = 0;
        char* readable = abi::__cxa_demangle(typeid(o).name(), nullptr, nullptr, &status);
        std::string name = status == 0 && readable != nullptr ? readable : typeid(o).name();
        std::free(readable);
        return name;
    }
    static std::string describe(const platform::DisplayObject* cause, const platform::DisplayObject& room) {
        if (cause == nullptr) {
            return "(the screen moved, or the target's size, the stage colour or the textures changed)";
        }
        if (cause == &room) {
            return "(the screen itself: its clip or the order of its children)";
        }
        std::string path;
        for (const platform::DisplayObject* o = cause; o != nullptr && o != &room; o = o->parent()) {
            std::string part = className(*o);
            if (!o->name().empty()) {
                part += " \"" + o->name() + "\"";
            }
            path = path.empty() ? part : part + " / " + path;
        }
        return path;
    }

    const platform::DisplayObject* watched_ = nullptr;
    std::string pending_;
    std::map<std::string, Count> counts_;
};

void playStream(benchmark::State& state, bool offscreen) {
    useBenchFolders();
    if (stream().empty()) {
        state.SkipWithError("the stand-in table did not play its hands");
        return;
    }

    double sum = 0, worst = 0;
    std::int64_t frames = 0, over = 0;
    // What the frames over the budget were: drawn whole, with the table's static layers drawn again, or
    // neither (a partial frame).
    std::int64_t overWhole = 0, overRebuild = 0, overPartial = 0;
    int hands = 0;
    double hwmAfterTen = 0;
    RebuildCauses causes;
    for (auto _ : state) {
        std::unique_ptr<platform::Backend> backend;
        platform::ManualClock* clock = nullptr;
        if (offscreen) {
            platform::SdlBackend::Options options;
            options.width = kWidth;
            options.height = kHeight;
            auto sdl = platform::SdlBackend::create(options);
            if (!sdl) {
                state.SkipWithError("no offscreen window");
                return;
            }
            auto stepped = std::make_unique<SteppedSdlBackend>(std::move(sdl));
            clock = &stepped->manualClock();
            backend = std::move(stepped);
        } else {
            auto headless = std::make_unique<platform::HeadlessBackend>(kWidth, kHeight);
            clock = &headless->manualClock();
            backend = std::move(headless);
        }
        platform::Application app(std::move(backend), kFps);
        const auto frame = [&] {
            clock->advance(kFrameMs);
            app.runFrame();
        };
        auto entry = openTableScreen(app, frame);

        game::RoomPacketDecoder decoder;
        const double start = clock->nowMs();
        const double end = start + stream().back().atMs + 5000;
        std::size_t next = 0;
        while (clock->nowMs() < end) {
            auto* room = dynamic_cast<game::GameRoomScreen*>(
                framework::FrameworkGlobal::screenNavigator()->activeScreen());
            if (room != nullptr) {
                causes.watch(*room);
            }
            const int rebuilds = room != nullptr ? room->staticLayerRebuilds() : 0;
            const long rendered = app.framesRendered();
            const double cpu = threadCpuMs();
            while (next < stream().size() && start + stream()[next].atMs <= clock->nowMs()) {
                publish(decoder, stream()[next].bytes);
                ++next;
            }
            frame();
            const double ms = threadCpuMs() - cpu;
            if (hwmAfterTen == 0) {
                if (auto* room = dynamic_cast<game::GameRoomScreen*>(
                        framework::FrameworkGlobal::screenNavigator()->activeScreen());
                    room != nullptr && room->handsPlayed() >= 10) {
                    hwmAfterTen = vmHwmMb();
                }
            }
            sum += ms;
            worst = std::max(worst, ms);
            causes.frameDone(room != nullptr && room->staticLayerRebuilds() != rebuilds, ms > kBudgetMs);
            if (ms > kBudgetMs) {
                ++over;
                const bool drawn = app.framesRendered() != rendered;
                if (room != nullptr && room->staticLayerRebuilds() != rebuilds) {
                    ++overRebuild;
                } else if (drawn && !app.frameDamage().lastRegion()) {
                    ++overWhole;
                } else {
                    ++overPartial;
                }
            }
            ++frames;
        }
        auto* room = dynamic_cast<game::GameRoomScreen*>(
            framework::FrameworkGlobal::screenNavigator()->activeScreen());
        hands = room ? room->handsPlayed() : 0;
        if (room != nullptr) {
            room->setStaticLayerWatcher({});
        }
        entry.reset();
        framework::Singleton::destroyAll();
    }
    if (hands != kHands) {
        state.SkipWithError("the table screen did not play the recorded hands");
        return;
    }
    causes.print();
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["mean_frame_ms"] = frames > 0 ? sum / static_cast<double>(frames) : 0;
    state.counters["worst_frame_ms"] = worst;
    state.counters["frames_over_19ms"] = static_cast<double>(over);
    state.counters["over_19ms_whole"] = static_cast<double>(overWhole);
    state.counters["over_19ms_static_rebuild"] = static_cast<double>(overRebuild);
    state.counters["over_19ms_partial"] = static_cast<double>(overPartial);
    state.counters["hands"] = hands;
    state.counters["VmHWM_MB_after_10_hands"] = hwmAfterTen;
    state.counters["packets"] = static_cast<double>(stream().size());
}

void BM_TwentyHandStreamHeadless(benchmark::State& state) {
    playStream(state, false);
}
void BM_TwentyHandStreamOffscreen(benchmark::State& state) {
    playStream(state, true);
}

// 10 000 chat lines from one seat arriving within one frame at a seated table, headless: the CPU time of
// publishing them (what the table client does as they are read) with that frame, the worst of the next 10
// frames, and the lines the history keeps.
void BM_ChatBurstOfTenThousandLines(benchmark::State& state) {
    useBenchFolders();
    if (stream().empty()) {
        state.SkipWithError("the stand-in table did not play its hands");
        return;
    }
    constexpr int kLines = 10000;
    std::vector<std::string> burst;
    for (int i = 0; i < kLines; ++i) {
        burst.push_back(Wire(8209).i8(8).text("Bot 1").text("nice hand " + std::to_string(i)).packetString());
    }
    double burstMs = 0, worstAfterMs = 0;
    std::size_t kept = 0;
    for (auto _ : state) {
        auto headless = std::make_unique<platform::HeadlessBackend>(kWidth, kHeight);
        platform::ManualClock& clock = headless->manualClock();
        platform::Application app(std::move(headless), kFps);
        const auto frame = [&] {
            clock.advance(kFrameMs);
            app.runFrame();
        };
        auto entry = openTableScreen(app, frame);
        game::RoomPacketDecoder decoder;
        // The login and the sit-down of the recorded stream seat the table.
        for (const Packet& p : stream()) {
            publish(decoder, p.bytes);
            if (Link::command(p.bytes) == 8197) {
                break;
            }
        }
        for (int i = 0; i < 60; ++i) {
            frame();
        }
        const double cpu = threadCpuMs();
        for (const std::string& line : burst) {
            publish(decoder, line);
        }
        frame();
        burstMs = threadCpuMs() - cpu;
        worstAfterMs = 0;
        for (int i = 0; i < 10; ++i) {
            const double before = threadCpuMs();
            frame();
            worstAfterMs = std::max(worstAfterMs, threadCpuMs() - before);
        }
        kept = framework::Model::instance().getData("ROOM_CHAT_HISTORY").size();
        entry.reset();
        framework::Singleton::destroyAll();
    }
    state.counters["burst_and_frame_ms"] = burstMs;
    state.counters["worst_next_frame_ms"] = worstAfterMs;
    state.counters["history_lines"] = static_cast<double>(kept);
}

}  // namespace

BENCHMARK(BM_ChatBurstOfTenThousandLines)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TwentyHandStreamHeadless)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_TwentyHandStreamOffscreen)->Unit(benchmark::kSecond)->Iterations(1);
