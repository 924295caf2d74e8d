// Frames of a full table of nine at 1280 × 720 with everything a hand puts on it, at rest and while a pot is
// paid out: on the headless backend (update and the walk of the display list into a device that draws
// nothing) and on SDL's software renderer (update and real drawing, offscreen, of the region that changed).
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BenchStartup.h"
#include "framework/core/localization/Localization.h"
#include "framework/core/model/Model.h"
#include "framework/core/pattern/Singleton.h"
#include "game/data/room/GameOverData.h"
#include "game/data/room/LoginSuccData.h"
#include "game/screens/GameRoomScreen.h"
#include "game/screens/component/common/GameBackground.h"
#include "game/screens/component/room/AnimationManager.h"
#include "game/screens/component/room/BetInZone.h"
#include "game/screens/component/room/ChipManager.h"
#include "game/screens/component/room/DealCardManager.h"
#include "game/screens/component/room/HandCard.h"
#include "game/screens/component/room/LabelLoading.h"
#include "game/screens/component/room/OperationManager.h"
#include "game/screens/component/room/PublicCardManager.h"
#include "game/screens/component/room/SeatManager.h"
#include "game/screens/component/room/UserChip.h"
#include "game/screens/component/room/UserSeat.h"
#include "game/util/DealerUtil.h"
#include "game/util/MainAtlas.h"
#include "platform/app/Application.h"
#include "platform/app/Backend.h"
#include "platform/app/HeadlessRenderDevice.h"
#include "platform/app/ManualClock.h"
#include "platform/app/SdlRenderDevice.h"
#include "platform/display/Texture.h"
#include "platform/media/ImageDecoder.h"

namespace {

using game::ChipManager;
using game::SeatManager;

// At 52 frames a second one frame is about 19.23 ms of the manual clock.
constexpr int kWidth = 1280, kHeight = 720, kFps = 52;
constexpr int kOwnUid = 1000;
const std::string kAssets = POKER_BENCH_ASSETS_DIR;

// A device that counts what one frame draws onto the screen: the draw calls, the runs of one texture in
// draw order (a call whose texture is the previous call's is a run split in two) and the pixels covered.
class CountingDevice : public platform::RenderDevice {
  public:
    explicit CountingDevice(std::unique_ptr<platform::RenderDevice> inner) : inner_(std::move(inner)) {}

    // These answer for the last presented frame. The frame being drawn is counted apart and
    // becomes visible here at present().
    int frameDraws() const { return frameDraws_; }
    long presents() const { return presents_; }
    int frameRuns() const { return frameRuns_; }
    double framePixels() const { return framePixels_; }

    platform::TextureHandle createTexture(int width, int height, const platform::PixelBuffer* pixels,
                                          bool renderTarget) override {
        return inner_->createTexture(width, height, pixels, renderTarget);
    }
    void updateTexture(platform::TextureHandle texture, const platform::PixelBuffer& pixels) override {
        inner_->updateTexture(texture, pixels);
    }
    void destroyTexture(platform::TextureHandle texture) override { inner_->destroyTexture(texture); }
    void setRenderTarget(platform::TextureHandle target) override { inner_->setRenderTarget(target); }
    platform::TextureHandle renderTarget() const override { return inner_->renderTarget(); }
    void clear(std::uint32_t argb) override { inner_->clear(argb); }
    void setClipRect(const std::optional<platform::Rectangle>& clip) override { inner_->setClipRect(clip); }
    const std::optional<platform::Rectangle>& clipRect() const override { return inner_->clipRect(); }
    void drawTriangles(platform::TextureHandle texture, platform::BlendMode blend, bool smoothing,
                       const platform::Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount) override {
        // Target 0 is the screen. Draws into a texture are passed on without being counted, so
        // building a cached picture does not blur the screen's figures.
        if (inner_->renderTarget() == 0) {
            double area = 0;
            for (int t = 0; t + 2 < indexCount; t += 3) {
                const platform::Vertex& a = vertices[indices[t]];
                const platform::Vertex& b = vertices[indices[t + 1]];
                const platform::Vertex& c = vertices[indices[t + 2]];
                // Half the cross product of two sides is the triangle's area, and abs makes the
                // winding irrelevant: (0,0), (10,0), (0,10) gives 50, so a 10 × 10 quad adds 100.
                // Clipping is not taken off and overlapping triangles count again, so a frame can
                // exceed the screen's size.
                area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
            }
            pixels_ += area;
            // Textures A, A, B, A make four draws and three runs. The test for the first draw is
            // needed because lastTexture_ still holds the previous frame's texture. It must come
            // before ++draws_.
            runs_ += draws_ == 0 || texture != lastTexture_ ? 1 : 0;
            ++draws_;
            lastTexture_ = texture;
        }
        inner_->drawTriangles(texture, blend, smoothing, vertices, vertexCount, indices, indexCount);
    }
    bool readPixels(platform::PixelBuffer& out) override { return inner_->readPixels(out); }
    // The finished frame's counts move to the fields the getters read and the running ones start
    // again from zero, so a frame that is not presented adds its draws to the next one that is.
    void present() override {
        ++presents_;
        framePixels_ = pixels_;
        pixels_ = 0;
        frameDraws_ = draws_;
        frameRuns_ = runs_;
        draws_ = runs_ = 0;
        inner_->present();
    }
    int targetWidth() const override { return inner_->targetWidth(); }
    int targetHeight() const override { return inner_->targetHeight(); }
    // This and the next two answers depend on the real device and its textures, so they are passed
    // on; a made-up answer could change how the frames are drawn and so what is measured.
    bool keepsScreenBetweenFrames() const override { return inner_->keepsScreenBetweenFrames(); }
    bool cutsExactly(platform::TextureHandle texture, const platform::Vertex* quad) const override {
        return inner_->cutsExactly(texture, quad);
    }
    std::uint64_t textureVersion(platform::TextureHandle texture) const override {
        return inner_->textureVersion(texture);
    }

  private:
    std::unique_ptr<platform::RenderDevice> inner_;
    long presents_ = 0;
    int draws_ = 0, runs_ = 0;
    int frameDraws_ = 0, frameRuns_ = 0;
    double pixels_ = 0, framePixels_ = 0;
    platform::TextureHandle lastTexture_ = 0;
};

// No window, a manual clock, and the counting device over the headless device or SDL's software renderer.
class BenchBackend : public platform::Backend {
  public:
    explicit BenchBackend(std::unique_ptr<platform::RenderDevice> device) : device_(std::move(device)) {}

    platform::Clock& clock() override { return clock_; }
    platform::ManualClock& manualClock() { return clock_; }
    // Hands out the counting wrapper, so what the application draws passes through the counts.
    platform::RenderDevice& renderDevice() override { return device_; }
    CountingDevice& counting() { return device_; }
    int screenWidth() const override { return kWidth; }
    int screenHeight() const override { return kHeight; }
    platform::DeviceInfo deviceInfo() const override { return {}; }
    void pollInput(platform::Application&) override {}
    // Returns at once: frames run back to back, and time moves just when FullTable advances the
    // manual clock.
    void waitUntil(double) override {}
    bool runsItself() const override { return false; }
    void setKeepAwake(bool) override {}
    void startTextInput() override {}
    void stopTextInput() override {}
    bool openUrl(const std::string&) override { return false; }

  private:
    platform::ManualClock clock_;
    CountingDevice device_;
};

// A new object on each call, so the nine seats share no state; each player is marked ready.
std::shared_ptr<game::TableUserData> player(int seatId, int uid, const std::string& name, double chips,
                                            const std::string& photo, const std::string& gender) {
    auto p = std::make_shared<game::TableUserData>();
    p->seatId = seatId;
    p->uid = uid;
    p->name = name;
    p->seatChips = chips;
    p->operationStatus = game::TableUserData::SEAT_READY;
    p->photoUrl = photo;
    p->gender = gender;
    return p;
}

// The table screen with a hand on it: nine players (the player's own seat turned to the front with its
// pair), both backs in front of every place, the five community cards, a bet on every seat's plate, three
// pots, the turn border running on the acting seat and the spotlight on it.
class FullTable {
  public:
    explicit FullTable(std::unique_ptr<platform::RenderDevice> device) {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        auto backend = std::make_unique<BenchBackend>(std::move(device));
        // The application takes ownership of the backend on the next line. This plain pointer
        // keeps the manual clock and the counts within reach and is valid as long as app_ lives.
        backend_ = backend.get();
        app_ = std::make_unique<platform::Application>(std::move(backend), kFps);
        bench::startGameViews(*app_, kWidth, kHeight);
        // Needs the application's render device, so it comes after app_ is made and before the
        // screen that uses the wiring.
        loadTablePictures();
        // The user's own uid goes into the model before the screen is built and the login handled;
        // the same uid sits at seat 6 in the list below.
        framework::Model::instance().setData(
            "USER_DATA",
            framework::Value::record({{"uid", static_cast<double>(kOwnUid)}, {"money", 20000.0}}));
        game::HandCard::init();

        screen_ = std::make_shared<game::GameRoomScreen>();
        app_->stage().addChild(screen_);
        frames(3);
        // The loading label would otherwise be drawn over the table in the measured frames.
        if (auto* loading = screen_->labelLoading()) {
            loading->removeFromParent();
        }
        if (wallpaper_) {
            // The room's wallpaper tile is a picture of its own, outside the main atlas.
            auto* background = dynamic_cast<game::GameBackground*>(screen_->gameBackground());
            // The tile is exchanged between unflatten() and flatten(), so the flattened background
            // is made anew with the new texture.
            background->unflatten();
            background->backdrop()->setTexture(wallpaper_);
            // As many repeats as fill the screen: a tile 128 wide goes 1280 / 128 = 10 times
            // across.
            background->backdrop()->setTileCount(kWidth / wallpaper_->width(),
                                                 kHeight / wallpaper_->height());
            background->flatten();
        }
        // Fixed answers in place of a running game's, set before any chips are placed.
        ChipManager::setHandQuestions({[] { return true; }, [] { return false; }, [] {}});

        game::LoginSuccData login;
        login.roomType = game::LoginSuccData::ROOM_TYPE_NORMAL;
        login.maxSeatCount = 9;
        login.minBuyIn = 100;
        login.maxBuyIn = 20000;
        login.betInExpire = 15;
        login.dealerSeatId = 3;
        const char* names[9] = {"Marguerite", "Tomasz", "Li Wei", "Rosalind", "Kofi",
                                "Ines",       "me",     "Sven",   "Amara"};
        login.playerList = std::make_shared<std::vector<std::shared_ptr<game::TableUserData>>>();
        for (int id = 0; id < 9; ++id) {
            // Seat 6 gets the own uid 1000, chips 5000 + 4386 = 9386, photo "8" and gender "f";
            // the others have uid 10 + id, so no two are alike.
            login.playerList->push_back(player(id, id == 6 ? kOwnUid : 10 + id, names[id], 5000 + 731.0 * id,
                                               std::to_string(2 + id), id % 2 == 0 ? "f" : "m"));
        }
        login.playerCount = 9;
        SeatManager::handleLoginSucc(login);
        // 90 frames are about 1.7 s of the manual clock. The cards and bets below depend on where
        // the seats end up, so they come after the turn.
        frames(90);  // the ring turns the own seat to the front
        SeatManager::selfInGame = true;

        auto& own = *SeatManager::getUserSeat(6);
        // A card is one number made of two bytes: 4 * 256 + 14 = 1038. The board below uses the
        // same form.
        own.handCard()->setHandCard(4 * 256 + 14, 4 * 256 + 5);
        own.handCard()->visibleHandCard();
        // Goes by place on the table, not by seat id; the deal is declared complete after all nine
        // places have their backs.
        for (int place = 0; place < 9; ++place) {
            game::DealCardManager::showDealCard(place);
        }
        game::DealCardManager::dealAllCardComplete();
        const int board[5] = {4 * 256 + 13, 3 * 256 + 13, 4 * 256 + 7, 4 * 256 + 2, 1 * 256 + 9};
        for (int i = 0; i < 5; ++i) {
            game::PublicCardManager::showPublicCard(i, static_cast<std::uint16_t>(board[i]));
        }
        placeChips();
        // About 0.6 s for the cards and chips just placed to come to rest, so that the timed
        // frames start from a settled table.
        frames(30);
    }

    // The managers keep static state that outlives this object, and another FullTable may follow
    // in the same process, so what the constructor set is undone here. The screen leaves the stage
    // first, the managers let go while the application still exists, then the screen and the
    // application go, and the singletons last.
    ~FullTable() {
        screen_->removeFromParent();
        SeatManager::reset();
        game::PublicCardManager::reset();
        game::DealCardManager::reset();
        ChipManager::reset();
        game::AnimationManager::reset();
        game::OperationManager::reset();
        game::DealerUtil::setWiring({});
        SeatManager::selfInGame = false;
        framework::Model::instance().clearData("USER_DATA");
        screen_.reset();
        app_.reset();
        framework::Singleton::destroyAll();
    }

    // A bet on every seat's plate, three pots, the acting seat's border and the spotlight.
    void placeChips() {
        for (int id = 0; id < 9; ++id) {
            const double amount = 1250 + 975.0 * id;
            // The bet is recorded by seat id but shown by position. The two differ once the ring
            // has turned, so the position is asked of the seat, which must already be filled by
            // the login.
            ChipManager::refreshBet(id, amount);
            ChipManager::modifyBet(SeatManager::getUserSeat(id)->positionId(), amount);
        }
        placePots();
        // Here the call also makes seat 1 the acting one if it is not yet.
        keepTurn();
        game::AnimationManager::showTableLight(1, 0);
    }
    // Called for the first hand and again before each payout, so every payout starts from the same
    // amounts.
    void placePots() {
        const double pots[3] = {48750, 12900, 3150};
        for (int i = 0; i < 3; ++i) {
            ChipManager::refreshPot(i, pots[i]);
            ChipManager::modifyPot(i, pots[i]);
        }
    }
    // The acting seat's border runs for the table's turn time (15 s); it starts again before it runs out.
    void keepTurn() {
        // Call it once a frame, since it counts calls as time: 10 * 52 = 520 calls are 10 s, well
        // inside the 15 s. If another seat is acting, the count is skipped and the timer starts at
        // once.
        if (SeatManager::actingSeatId() != 1 || ++turnFrames_ >= 10 * kFps) {
            SeatManager::startSeatTimer(1);
            turnFrames_ = 0;
        }
    }

    // The main pot split between three winners, each share flying as 21 chips, with their win frames and the
    // category banner.
    void startPayout() {
        // What the last payout left is cleared before the pots are put back; in the other order
        // the new pots would be cleared too.
        ChipManager::refresh();
        placePots();
        auto record = std::make_shared<game::GameOverData>();
        record->chipsPotsInfo = std::make_shared<std::vector<game::GameOverData::Pot>>();
        game::GameOverData::Pot main;
        main.perMoney = 9999999;
        // Must match the number of winners added in the loop below.
        main.winNumbers = 3;
        for (int id : {0, 4, 6}) {
            game::GameOverData::Winner w;
            w.seatId = id;
            w.cardType = game::GameOverData::TYPE_FLUSH;
            main.winner.push_back(w);
        }
        record->chipsPotsInfo->push_back(main);
        record->chipsPotsCount = 1;
        // The winning seats get their category before the split starts, so it is already there
        // when the payout shows them.
        for (int id : {0, 4, 6}) {
            SeatManager::getUserSeat(id)->setCardType(game::GameOverData::TYPE_FLUSH);
        }
        ChipManager::splitPrizePool(record);
    }
    // duringPayout asks this before each timed frame and starts another payout once it turns
    // false.
    bool paying() const { return ChipManager::userChip(0)->paying(); }

    void frame() {
        ++frame_;
        // Time is worked out from the frame's number rather than added up, so rounding does not
        // build up: frame 52 is at exactly 1000 ms. The clock must move before runFrame, or the
        // frame would run at the old time.
        backend_->manualClock().advanceTo(frame_ * 1000.0 / kFps);
        app_->runFrame();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            frame();
        }
    }
    const CountingDevice& device() const { return backend_->counting(); }
    platform::Application& app() { return *app_; }

  private:
    // The room's wallpaper tile and the dealers' names and pictures.
    void loadTablePictures() {
        // A picture that cannot be decoded leaves wallpaper_ empty, and the constructor then keeps
        // the background as it is.
        if (auto pixels = platform::ImageDecoder::decodeFile(kAssets + "/texture/common-background.png")) {
            wallpaper_ = platform::Texture::fromPixels(app_->backend().renderDevice(), *pixels);
        }
        // Dealer names come from the localized texts and pictures from the main atlas; the
        // destructor takes this wiring away again.
        game::DealerUtil::setWiring(
            {[](const std::string& key) { return framework::Localization::getText(key); },
             [](const std::string& name) { return game::MainAtlas::texture(name); }});
    }

    BenchBackend* backend_ = nullptr;
    std::unique_ptr<platform::Application> app_;
    std::shared_ptr<game::GameRoomScreen> screen_;
    platform::TexturePtr wallpaper_;
    long frame_ = 0;
    int turnFrames_ = 0;
};

// The software renderer can be missing, in which case the result is null and the callers skip
// their benchmark; the headless device is simply constructed.
std::unique_ptr<platform::RenderDevice> deviceFor(bool software) {
    if (software) {
        return platform::SdlRenderDevice::createSoftware(kWidth, kHeight);
    }
    return std::make_unique<platform::HeadlessRenderDevice>(kWidth, kHeight);
}

// The figures are those of the last presented frame, not means. One full cover of the screen is
// 0.9216 megapixels, so anything above that was drawn more than once.
void report(benchmark::State& state, const FullTable& table) {
    state.counters["drawCalls"] = table.device().frameDraws();
    state.counters["textureRuns"] = table.device().frameRuns();
    state.counters["megapixels"] = table.device().framePixels() / 1e6;
}

void atRest(benchmark::State& state, bool software) {
    auto device = deviceFor(software);
    if (!device) {
        state.SkipWithError("no software renderer");
        return;
    }
    // The whole table is set up outside the loop, so just its frames are timed.
    FullTable table(std::move(device));
    for (auto _ : state) {
        // Keeps the turn border running however many iterations the benchmark asks for.
        table.keepTurn();
        table.frame();
    }
    report(state, table);
}

void duringPayout(benchmark::State& state, bool software) {
    auto device = deviceFor(software);
    if (!device) {
        state.SkipWithError("no software renderer");
        return;
    }
    FullTable table(std::move(device));
    table.startPayout();
    // The payout's first frame is run untimed, here and at each restart below, so the measurement
    // holds frames of a payout already under way.
    table.frame();
    // Starts far above any real count, so the first timed frame replaces it.
    int fewestDraws = 1 << 30, mostDraws = 0;
    std::int64_t frames = 0, splitFrames = 0, wholeFrames = 0;
    double redrawn = 0, regions = 0;
    for (auto _ : state) {
        // Iterations may outlast one payout. The next one is set up with the timer paused, so its
        // preparation does not count as frame time.
        if (!table.paying()) {
            state.PauseTiming();
            table.startPayout();
            table.frame();
            state.ResumeTiming();
        }
        table.frame();
        const int draws = table.device().frameDraws();
        fewestDraws = std::min(fewestDraws, draws);
        mostDraws = std::max(mostDraws, draws);
        ++frames;
        // Draws are never fewer than runs, so a difference means that at least one run was split.
        splitFrames += draws != table.device().frameRuns() ? 1 : 0;
        const platform::FrameDamage& damage = table.app().frameDamage();
        wholeFrames += damage.lastRegion() ? 0 : 1;
        regions += static_cast<double>(damage.lastRegions().size());
        // A frame without a region was drawn whole and counts as 1, otherwise its rectangles add
        // their shares: 128 × 72 adds 9,216 / 921,600 = 0.01.
        redrawn += damage.lastRegion() ? 0 : 1;
        for (const platform::Rectangle& r : damage.lastRegions()) {
            redrawn += r.width * r.height / (kWidth * kHeight);
        }
    }
    report(state, table);
    state.counters["drawCallsMin"] = fewestDraws;
    state.counters["drawCallsMax"] = mostDraws;
    // The share of frames with more calls than runs of one texture (the category banner's clip while it
    // opens).
    state.counters["splitFrames%"] = frames > 0 ? 100.0 * static_cast<double>(splitFrames) / frames : 0;
    // How much the frames redrew (software renderer): frames drawn whole, rectangles a frame, share of the
    // screen.
    if (software && frames > 0) {
        // Both are percentages of the timed frames: 25 whole frames out of 200 give 12.5.
        state.counters["wholeFrames%"] = 100.0 * static_cast<double>(wholeFrames) / frames;
        state.counters["regions"] = regions / static_cast<double>(frames);
        state.counters["redrawn%"] = 100.0 * redrawn / static_cast<double>(frames);
    }
}

// The table as the client's loop runs it, drawing only frames in which something changed: with the turn
// border stopped nothing does (no frame is drawn or presented); with only the border running, each frame
// redraws for it.
void quietTable(benchmark::State& state, bool timerRunning) {
    auto device = deviceFor(true);
    if (!device) {
        state.SkipWithError("no software renderer");
        return;
    }
    FullTable table(std::move(device));
    // The spotlight is put out in both cases, so that the turn border is the one thing left that
    // can differ between them.
    game::AnimationManager::hideTableLight();
    if (!timerRunning) {
        // keepTurn must then stay out of the loop too, as it would start the timer again.
        SeatManager::stopSeatTimer();
    }
    // Switched on before the settling frames, so the loop starts with the application already
    // passing over unchanged frames.
    table.app().setSkipsUnchangedFrames(true);
    table.frames(120);  // the light fades out, the stopped border's last drawing
    // Taken after settling; the setup's and the fade's frames would otherwise be counted as the
    // loop's.
    const long rendered = table.app().framesRendered(), presents = table.device().presents();
    std::int64_t frames = 0;
    for (auto _ : state) {
        if (timerRunning) {
            table.keepTurn();
        }
        table.frame();
        ++frames;
    }
    // Reading the three together shows the saving: renders and presents far below frames mean that
    // most frames ran without drawing.
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["renders"] = static_cast<double>(table.app().framesRendered() - rendered);
    state.counters["presents"] = static_cast<double>(table.device().presents() - presents);
}

void BM_FullTableNothingChangesSoftware(benchmark::State& state) {
    quietTable(state, false);
}
void BM_FullTableOnlyTurnTimerSoftware(benchmark::State& state) {
    quietTable(state, true);
}

void BM_FullTableAtRestHeadless(benchmark::State& state) {
    atRest(state, false);
}
void BM_FullTablePayoutHeadless(benchmark::State& state) {
    duringPayout(state, false);
}
void BM_FullTableAtRestSoftware(benchmark::State& state) {
    atRest(state, true);
}
void BM_FullTablePayoutSoftware(benchmark::State& state) {
    duringPayout(state, true);
}

}  // namespace

// The headless runs give the cost of the update and the display list walk alone; set against the
// software runs of the same scene, they show what the drawing adds.
BENCHMARK(BM_FullTableAtRestHeadless)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullTablePayoutHeadless)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullTableAtRestSoftware)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullTablePayoutSoftware)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullTableNothingChangesSoftware)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullTableOnlyTurnTimerSoftware)->Unit(benchmark::kMillisecond);
