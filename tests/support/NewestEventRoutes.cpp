#include "support/NewestEventRoutes.h"

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <fstream>
#include <mutex>

#include "platform/media/ImageDecoder.h"
#include "support/TempFolder.h"

namespace testsupport {

using nlohmann::json;

struct NewestEventRoutes::State {
    std::mutex mutex;
    std::condition_variable released;
    bool hold = false;
    bool closing = false;
    json events;
    std::deque<std::string> scripted;
    std::vector<std::map<std::string, std::string>> actions;
    int refused = 0;
};

namespace {

// The PNG file of a picture, as the file server hands it out.
std::string pngBytes(const platform::PixelBuffer& pixels) {
    TempFolder folder;
    const auto path = folder / "picture.png";
    if (!platform::ImageDecoder::writePng(pixels, path.string())) {
        return {};
    }
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A small picture of the events: a vertical wash of `top` into `bottom` with a ringed disc of `accent` in
// its middle, so that each event reads at a glance.
std::string picture(int width, int height, std::uint32_t top, std::uint32_t bottom, std::uint32_t accent) {
    platform::PixelBuffer pixels;
    pixels.width = width;
    pixels.height = height;
    pixels.rgba.resize(static_cast<std::size_t>(width * height * 4));
    const double cx = width / 2.0, cy = height / 2.0, r = std::min(width, height) * 0.34;
    const auto channel = [](std::uint32_t rgb, int shift) {
        return static_cast<double>((rgb >> shift) & 0xff);
    };
    for (int y = 0; y < height; ++y) {
        const double t = height > 1 ? static_cast<double>(y) / (height - 1) : 0;
        for (int x = 0; x < width; ++x) {
            double rgb[3];
            for (int c = 0; c < 3; ++c) {
                const int shift = 16 - 8 * c;
                rgb[c] = channel(top, shift) * (1 - t) + channel(bottom, shift) * t;
            }
            const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            if (d < r) {
                const bool ring = d > r * 0.78 || (d < r * 0.5 && d > r * 0.4);
                const double shade = ring ? 1.0 : 0.8;
                for (int c = 0; c < 3; ++c) {
                    rgb[c] = channel(accent, 16 - 8 * c) * shade;
                }
            }
            std::uint8_t* px = &pixels.rgba[static_cast<std::size_t>((y * width + x) * 4)];
            for (int c = 0; c < 3; ++c) {
                px[c] = static_cast<std::uint8_t>(std::clamp(rgb[c], 0.0, 255.0));
            }
            px[3] = 0xff;
        }
    }
    return pngBytes(pixels);
}

// A downward arrow head for the selected tab.
std::string arrowPicture() {
    platform::PixelBuffer pixels;
    pixels.width = 44;
    pixels.height = 24;
    pixels.rgba.assign(static_cast<std::size_t>(44 * 24 * 4), 0);
    for (int y = 0; y < 24; ++y) {
        const int half = 22 - y;
        for (int x = 22 - half; x < 22 + half; ++x) {
            std::uint8_t* px = &pixels.rgba[static_cast<std::size_t>((y * 44 + x) * 4)];
            px[0] = 0xf2;
            px[1] = 0xb2;
            px[2] = 0x33;
            px[3] = 0xff;
        }
    }
    return pngBytes(pixels);
}

const std::uint32_t kAccents[] = {0xF2B233, 0x2FA84F, 0xD64541, 0x8E6AC8, 0x3C8DBC};

}  // namespace

json NewestEventRoutes::event(int actId, int code, const std::string& buttonUrl, const std::string& label,
                              bool attended) {
    return json{{"actid", actId},
                {"img1", ""},
                {"img2", ""},
                {"img3", ""},
                {"time", "Dec 20 2026 - Jan 10 2027"},
                {"cont", "Play hands during the event to earn rewards."},
                {"button_url", buttonUrl},
                {"button_cont", label},
                {"button", 1},
                {"button_code", code},
                {"attend", attended ? 1 : 0}};
}

json NewestEventRoutes::defaultEvents() const {
    struct Sample {
        int code;
        const char* label;
        const char* time;
        const char* rules;
        bool attended;
    };
    const Sample samples[] = {
        {0, "Claim reward", "Dec 20 2026 - Jan 10 2027",
         "Log in every day of the holidays and claim a chip bonus. Bonuses grow with each day in a row; a "
         "missed day starts the count again.",
         false},
        {2, "Buy chips", "Dec 24 2026 - Dec 31 2026",
         "Every chip pack bought this week comes with 20% extra chips.", true},
        {4, "Play now", "Every weekend", "Sit at the weekend tables and win a share of the weekend pot.",
         false},
        {1, "Play now", "All year", "Play ten hands to unlock the daily bonus.", false},
        {3, "Spin", "All year", "One free spin of the lucky wheel every day.", false},
    };
    json events = json::array();
    int n = 1;
    for (const Sample& s : samples) {
        json e = event(100 + n, s.code, s.code == 0 ? actionUrl() : "", s.label, s.attended);
        e["time"] = s.time;
        e["cont"] = s.rules;
        e["img1"] = pictureUrl("img1-" + std::to_string(n));
        e["img2"] = pictureUrl("img2-" + std::to_string(n));
        e["img3"] = pictureUrl("img3-" + std::to_string(n));
        events.push_back(std::move(e));
        ++n;
    }
    return events;
}

NewestEventRoutes::NewestEventRoutes(WebCgiServer& web) : web_(web), state_(std::make_shared<State>()) {
    state_->events = defaultEvents();
    for (int n = 1; n <= 5; ++n) {
        const std::uint32_t accent = kAccents[n - 1];
        web_.setFile("act/img1-" + std::to_string(n) + ".png", picture(264, 264, 0x1F4E79, 0x0B1E33, accent));
        web_.setFile("act/img2-" + std::to_string(n) + ".png", picture(268, 100, 0x2E6DA4, 0x173A5E, accent));
        web_.setFile("act/img3-" + std::to_string(n) + ".png", arrowPicture());
    }
    std::shared_ptr<State> state = state_;
    web_.setRoute("act", "list", [state](const WebCgiServer::Call&) {
        std::lock_guard lock(state->mutex);
        return WebCgiServer::body(state->events.dump());
    });
    WebCgiServer* server = &web_;
    const std::string self = actionUrl();
    web_.server().Post("/act/action", [state, server, self](const httplib::Request& req,
                                                            httplib::Response& res) {
        std::map<std::string, std::string> form;
        for (const auto& [name, value] : req.params) {
            form[name] = value;
        }
        int uid = 0;
        try {
            uid = std::stoi(form["uid"]);
        } catch (const std::exception&) {
            uid = 0;
        }
        const WebCgiServer::Session session = server->session(uid);
        std::unique_lock lock(state->mutex);
        state->actions.push_back(form);
        if (session.uid == 0 || session.mtkey != form["mtkey"] || session.skey != form["skey"]) {
            ++state->refused;
            res.status = 403;
            res.set_content("no session", "text/plain");
            return;
        }
        state->released.wait_for(lock, std::chrono::seconds(120),
                                 [&] { return !state->hold || state->closing; });
        std::string body;
        if (!state->scripted.empty()) {
            body = state->scripted.front();
            state->scripted.pop_front();
        } else if (form["type"] == "again") {
            body =
                json{{"message", "Come back tomorrow for another reward."}, {"title", "See you soon"}}.dump();
        } else {
            body = json{{"message", "You have claimed 5,000 chips! Play a hand now to use them?"},
                        {"title", "Holiday bonus"},
                        {"confirm", "Play now"},
                        {"cancel", "Later"},
                        {"confirmCode", 1},
                        {"cancelCode", 7},
                        {"cancelUrl", self},
                        {"cancelType", "again"}}
                       .dump();
        }
        res.set_content(body, "text/plain");
    });
}

NewestEventRoutes::~NewestEventRoutes() {
    {
        std::lock_guard lock(state_->mutex);
        state_->closing = true;
    }
    state_->released.notify_all();
    web_.setRoute("act", "list", nullptr);
}

void NewestEventRoutes::setEvents(json events) {
    std::lock_guard lock(state_->mutex);
    state_->events = std::move(events);
}

void NewestEventRoutes::scriptAction(std::string body) {
    std::lock_guard lock(state_->mutex);
    state_->scripted.push_back(std::move(body));
}

void NewestEventRoutes::holdActions(bool hold) {
    {
        std::lock_guard lock(state_->mutex);
        state_->hold = hold;
    }
    state_->released.notify_all();
}

std::vector<std::map<std::string, std::string>> NewestEventRoutes::actions() const {
    std::lock_guard lock(state_->mutex);
    return state_->actions;
}

int NewestEventRoutes::refusedActions() const {
    std::lock_guard lock(state_->mutex);
    return state_->refused;
}

}  // namespace testsupport
