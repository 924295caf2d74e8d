#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/LobbyTestSupport.h"
#include "platform/storage/EncryptedLocalStore.h"
#include "support/LogCapture.h"
#include "support/LoginCgiServer.h"
#include "support/PeerActivity.h"
#include "support/TempFolder.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Far above what the client needs on a loaded machine.
constexpr auto kBound = std::chrono::seconds(120);

// A stored text as the cookie service writes it: two bytes of length, then the bytes.
std::vector<std::uint8_t> storedText(const std::string& text) {
    std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(text.size() >> 8),
                                    static_cast<std::uint8_t>(text.size() & 0xff)};
    bytes.insert(bytes.end(), text.begin(), text.end());
    return bytes;
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The built client as a child process, offscreen and without sound, its log in a file.
class ClientProcess {
  public:
    ClientProcess(const std::vector<std::string>& args, const std::vector<std::string>& env,
                  const std::filesystem::path& log) {
        std::vector<std::string> all = {POKER_CLIENT_PROGRAM};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : all) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        std::vector<std::string> vars = env;
        for (char** e = environ; *e != nullptr; ++e) {
            vars.emplace_back(*e);  // the given ones come first and win
        }
        std::vector<char*> envp;
        for (std::string& v : vars) {
            envp.push_back(v.data());
        }
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        if (posix_spawn(&pid_, POKER_CLIENT_PROGRAM, &actions, nullptr, argv.data(), envp.data()) != 0) {
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        if (pid_ > 0) {
            // One thread waits for the child's end, so that the test wakes at the end itself.
            waiter_ = std::thread([this] {
                int status = 0;
                const bool ended = ::waitpid(pid_, &status, 0) == pid_;
                std::lock_guard lock(mutex_);
                status_ = ended ? status : -1;
                ended_.notify_all();
            });
        }
    }
    ~ClientProcess() {
        if (waiter_.joinable()) {
            if (!waitForExit(std::chrono::seconds(0))) {
                ::kill(pid_, SIGKILL);
            }
            waiter_.join();
        }
    }
    bool started() const { return pid_ > 0; }
    void signal(int sig) {
        if (pid_ > 0) {  // never kill(-1, …): that would reach every process of the user
            ::kill(pid_, sig);
        }
    }
    // The exit status once the process has ended within `bound`, else none.
    std::optional<int> waitForExit(Clock::duration bound) {
        std::unique_lock lock(mutex_);
        ended_.wait_for(lock, bound, [this] { return status_.has_value(); });
        return status_;
    }

  private:
    pid_t pid_ = -1;
    std::mutex mutex_;
    std::condition_variable ended_;
    std::optional<int> status_;  // the wait status once the child has ended
    std::thread waiter_;
};

// The client logs in by itself (the login type stored by an earlier run) to stand-ins whose login reply is
// as hostile as they come: a title of 4 MB and a nick of 100 KB. SIGTERM comes while it takes the reply in
// and builds the lobby: it ends with the normal code, through the normal quit, and what it stored is there.
TEST(ClientStop, SigtermEndsABusyClientWithItsNormalCodeAndItsSettingsWritten) {
    // The stand-ins and the configuration that names them; the harness's own client stays unstarted.
    testsupport::LobbyHarness standIns;
    testsupport::LoginCgiServer& login = standIns.login;
    login.setFields({{"title", std::string(4000000, 'T')}, {"nick", std::string(100000, 'n')}});
    testsupport::TempFolder folder;
    const std::string config = (standIns.configFolder->path() / "game-config.xml").string();
    const auto storeFolder = folder / "store";
    {
        platform::EncryptedLocalStore store(storeFolder);
        ASSERT_TRUE(store.isSupported());
        ASSERT_TRUE(store.setItem("LOGIN.TYPE", storedText("LOGIN_TYPE_GUEST")));
    }
    const auto log = folder / "client.log";
    ClientProcess client({"--config", config, "--storage", (folder / "storage").string(), "--log", "info"},
                         {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy",
                          "POKER_LOCAL_STORE_DIR=" + storeFolder.string()},
                         log);
    ASSERT_TRUE(client.started());
    const auto until = Clock::now() + kBound;
    for (std::uint64_t seen = testsupport::PeerActivity::count();
         login.loginCount() == 0 && Clock::now() < until;) {
        seen = testsupport::PeerActivity::waitPast(seen, 1000);
    }
    ASSERT_GT(login.loginCount(), 0) << readFile(log);

    client.signal(SIGTERM);
    const auto status = client.waitForExit(kBound);
    ASSERT_TRUE(status.has_value()) << "the client ignored SIGTERM\n" << readFile(log);
    ASSERT_TRUE(WIFEXITED(*status)) << "ended by a signal, not by its own quit";
    EXPECT_EQ(WEXITSTATUS(*status), 0);
    const std::string lines = readFile(log);
    EXPECT_NE(lines.find("signal 15 received: quitting"), std::string::npos) << lines;

    testsupport::LogCapture opening;
    platform::EncryptedLocalStore store(storeFolder);
    EXPECT_EQ(opening.count(platform::LogLevel::Warn), 0) << "the store opens as it was left\n"
                                                          << opening.joined();
    EXPECT_TRUE(store.getItem("LOGIN.TYPE").has_value());
    EXPECT_TRUE(store.getItem("INSTALLED_VERSION").has_value()) << "the start-up's own setting";
}

}  // namespace
