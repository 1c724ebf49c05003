#include "engine/sdl/UrlOpener.h"

#include "engine/Log.h"

#include <SDL.h>

#if defined(__unix__) && !defined(__APPLE__)
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;
#endif

namespace engine::sdl {

#if defined(__unix__) && !defined(__APPLE__)
namespace {

// How long to wait for the desktop's opener to say whether it could open the address. It normally hands the
// address to the browser or store and exits within a fraction of a second; one that runs longer is taken as
// having opened it (it is showing the page), and is reaped later.
constexpr auto kAnswerWait = std::chrono::milliseconds(2500);

// Openers that outlived the wait, to be reaped later. Openings run on threads of their own, so the list is
// guarded.
std::mutex stillRunningMutex;
std::vector<pid_t> stillRunning;

void reapFinished() {
    std::lock_guard lock(stillRunningMutex);
    std::erase_if(stillRunning, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
}

void keepRunning(pid_t pid) {
    std::lock_guard lock(stillRunningMutex);
    stillRunning.push_back(pid);
}

} // namespace

// Blocks for up to the answer wait: the platform runs it on a thread of its own, off the frame loop.
// SDL's opener on this system reports success once it has started the desktop's opener, whether or not that
// found anything to open the address with; so the desktop's opener (xdg-open, run without a shell) is started
// here and its exit status read: 0 means the address was handed to a program that opens it. Why an opening failed
// is a warning here; its one error line is the platform's "could not open address".
bool openUrl(const std::string& address) {
    reapFinished();
    std::string program = "xdg-open";
    std::vector<char*> argv{program.data(), const_cast<char*>(address.c_str()), nullptr};
    pid_t pid = 0;
    if (const int error = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
        error != 0) {
        Log::warning("cannot open address " + address + ": xdg-open could not be started (" + std::strerror(error) +
                   ")");
        return false;
    }
    const auto until = std::chrono::steady_clock::now() + kAnswerWait;
    for (;;) {
        int status = 0;
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
            Log::warning("cannot open address " + address + ": xdg-open " +
                       (WIFEXITED(status) ? "ended with status " + std::to_string(WEXITSTATUS(status))
                                          : std::string("was stopped")));
            return false;
        }
        if (done < 0 && errno != EINTR) {
            Log::warning("cannot open address " + address + ": waiting for xdg-open failed (" +
                       std::strerror(errno) + ")");
            return false;
        }
        if (std::chrono::steady_clock::now() >= until) {
            keepRunning(pid);
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}
#else
bool openUrl(const std::string& address) {
    if (SDL_OpenURL(address.c_str()) == 0) return true;
    Log::warning("cannot open address " + address + ": " + SDL_GetError());
    return false;
}
#endif

} // namespace engine::sdl
