/*
 * Runs Xvfb as a child process and learns its display number through a pipe whose write end the
 * child inherits. The constructor reports trouble through the error text instead of throwing, and
 * a display counts as running only once a full number has arrived. The destructor stops the child
 * and waits for it.
 */
#include "support/XvfbDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

extern char** environ;

namespace testsupport {
namespace {

// Far above what Xvfb needs to start, even on a loaded machine.
constexpr auto kStartBound = std::chrono::seconds(60);

std::string findXvfb() {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "/usr/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        const auto candidate = std::filesystem::path(folder) / "Xvfb";
        // Skips empty PATH entries and takes the first folder with an executable Xvfb.
        if (!folder.empty() && ::access(candidate.c_str(), X_OK) == 0) {
            return candidate.string();
        }
    }
    return {};
}

}  // namespace

bool XvfbDisplay::installed() {
    return !findXvfb().empty();
}

XvfbDisplay::XvfbDisplay() {
    const std::string program = findXvfb();
    if (program.empty()) {
        error_ = "Xvfb is not installed";
        return;
    }
    int fds[2];
    if (::pipe(fds) != 0) {
        error_ = "no pipe for Xvfb";
        return;
    }
    ::fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    // The write end keeps its number in the child, so it can be named on the command line. The
    // read end is closed there on exec.
    const std::string displayFd = std::to_string(fds[1]);
    std::vector<std::string> args = {program,        "-displayfd", displayFd, "-screen", "0",
                                     "1280x1024x24", "-nolisten",  "tcp",     "-noreset"};
    // These pointers lead into the strings of args, which must stay unchanged until the spawn. The
    // list has to end with a null pointer.
    std::vector<char*> argv;
    for (auto& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (spawned != 0) {
        // The pid is unspecified after a failed spawn; -1 keeps the destructor from signalling
        // anything.
        pid_ = -1;
        ::close(fds[0]);
        error_ = "Xvfb did not start";
        return;
    }
    // Xvfb writes its display number and a newline once it accepts connections.
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + kStartBound;
    while (std::chrono::steady_clock::now() < deadline) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd wait{fds[0], POLLIN, 0};
        // The extra millisecond rounds up, so that a remainder below one does not turn the wait
        // into a busy loop. A timeout or an interrupting signal goes back to the deadline check.
        if (::poll(&wait, 1, static_cast<int>(left.count()) + 1) <= 0) {
            continue;
        }
        char c = 0;
        // The parent has closed its write end, so the child's exit shows as a read of 0 bytes
        // instead of using up the whole bound.
        if (::read(fds[0], &c, 1) != 1) {
            break;  // Xvfb ended
        }
        // Only the newline completes the number: "99" and a newline give ":99", while digits cut
        // short leave the name empty.
        if (c == '\n') {
            name_ = ":" + number;
            break;
        }
        number += c;
    }
    ::close(fds[0]);
    // A child that is still alive in this case is stopped by the destructor all the same.
    if (name_.empty()) {
        error_ = "Xvfb reported no display";
    }
}

XvfbDisplay::~XvfbDisplay() {
    // A pid of -1 would make kill address every process it may signal. The wait afterwards reaps
    // the child, so the display is gone when the destructor returns.
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
}

}  // namespace testsupport
