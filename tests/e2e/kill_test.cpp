// The real binary killed (SIGKILL, as a phone's system ends an app) at varied moments of a scripted writing
// practice: after every kill the preference file must parse, and it must hold every writing that was finished
// more than a second before the kill. Each chain of kills goes on from the data the previous kill left.

#include "engine/Log.h"
#include "engine/PreferenceStore.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kChains = 6;
constexpr int kKillsPerChain = 5;
constexpr int kWritingsPerRun = 12;  // more than a run lasts before its kill, even on a fast machine
constexpr double kDurable = 1.0;  // a writing finished this long before the kill must be on disk
const char* const kDone = "script: writing done";
const std::string kCount = "KanjiId_4001_Renshu";

// The practice script: the committed end-to-end script's wait for the screen to come in, then its first
// writing of 4001 again and again, each followed by an echo that tells the watcher it is finished.
std::string practiceScript() {
    std::ifstream in(KILL_WRITE_SCRIPT);
    std::string script;
    std::vector<std::string> writing;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("# writing 2", 0) == 0) break;
        if (line.rfind("drag ", 0) == 0)
            writing.push_back(line);
        else if (line.rfind("wait ", 0) == 0 && writing.empty())
            script += line + "\n";
    }
    EXPECT_FALSE(writing.empty()) << KILL_WRITE_SCRIPT;
    for (int n = 0; n < kWritingsPerRun; ++n) {
        for (const auto& drag : writing) script += drag + "\n";
        script += std::string("echo ") + (kDone + 8) + "\nwait 0.2\n";
    }
    return script + "quit\n";
}

// Starts the app on a data folder with a script; its output goes to the returned pipe.
pid_t startApp(const fs::path& data, const fs::path& script, int& output) {
    int pipeFds[2];
    EXPECT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(pipeFds[1], STDERR_FILENO);
        ::dup2(pipeFds[1], STDOUT_FILENO);
        ::close(pipeFds[0]);
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ::execl(KILL_APP, KILL_APP, "--data-dir", data.c_str(), "--resources", KILL_RESOURCES, "--scene",
                "WritePractice", "--script", script.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    output = pipeFds[0];
    return child;
}

struct KilledRun {
    std::vector<double> finished;  // seconds after the start, one per writing
    bool exitedByItself = false;
};

// Starts the app, kills it killAfter seconds later, and notes when each writing was reported finished.
KilledRun runAndKill(const fs::path& data, const fs::path& script, double killAfter) {
    const Clock::time_point start = Clock::now();
    int output = -1;
    const pid_t child = startApp(data, script, output);
    KilledRun run;
    std::string pending;
    const auto seconds = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
    bool open = true;
    while (open && seconds() < killAfter) {
        pollfd fd{output, POLLIN, 0};
        const int waitMs = static_cast<int>((killAfter - seconds()) * 1000.0) + 1;
        if (::poll(&fd, 1, waitMs) <= 0) continue;
        char buffer[4096];
        const ssize_t count = ::read(output, buffer, sizeof buffer);
        if (count <= 0) {
            open = false;
            break;
        }
        const double at = seconds();
        pending.append(buffer, static_cast<std::size_t>(count));
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1))
            if (pending.compare(0, end, std::string("[info] ") + kDone) == 0) run.finished.push_back(at);
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    run.exitedByItself = WIFEXITED(status);
    ::close(output);
    return run;
}

class KillTest : public ::testing::TestWithParam<int> {};

TEST_P(KillTest, EveryWritingFinishedASecondBeforeAKillIsOnDisk) {
    engine::Log::setEchoToStderr(false);
    const int chain = GetParam();
    const fs::path work = fs::path(KILL_WORK) / ("chain" + std::to_string(chain));
    fs::remove_all(work);
    fs::create_directories(work);
    const fs::path script = work / "practice.script";
    std::ofstream(script) << practiceScript();
    const fs::path data = work / "data";
    const fs::path file = data / "preferences.xml";

    int saved = 0;     // the count the next run starts from
    int reported = 0;  // writings the chain's runs reported finished: none means nothing was tested
    for (int kill = 0; kill < kKillsPerChain; ++kill) {
        // Moments spread over start-up, the scene load, strokes, the unlock's save and the waits.
        const int n = chain * kKillsPerChain + kill;
        const double killAfter = 0.4 + std::fmod(n * 0.618034, 1.0) * 7.0;
        SCOPED_TRACE("kill " + std::to_string(n) + " after " + std::to_string(killAfter) + " s");
        const KilledRun run = runAndKill(data, script, killAfter);
        reported += static_cast<int>(run.finished.size());

        int required = 0;
        for (double at : run.finished)
            if (at < killAfter - kDurable || run.exitedByItself) ++required;
        if (!fs::exists(file)) {
            EXPECT_EQ(saved + required, 0) << "writings finished but no preference file";
            continue;
        }
        std::ifstream in(file, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        pugi::xml_document document;
        ASSERT_TRUE(document.load_buffer(bytes.data(), bytes.size()) && document.child("preferences"))
            << "a torn preference file:\n" << bytes;

        engine::PreferenceStore store(file);
        store.load();
        const int count = store.getInt(kCount);
        EXPECT_GE(count, saved + required);
        EXPECT_LE(count, saved + static_cast<int>(run.finished.size()) + 1)
            << "at most the writing in progress is counted beyond those reported";
        EXPECT_EQ(store.getInt("KanjiId_4001"), count >= 3 ? 1 : 0);
        saved = count;
    }
    EXPECT_GT(reported, 0) << "no run of the chain got as far as a finished writing";
}

INSTANTIATE_TEST_SUITE_P(Chains, KillTest, ::testing::Range(0, kChains));


// How often the text occurs in what was read.
int occurrences(const std::string& read, const std::string& text) {
    int count = 0;
    for (std::size_t at = read.find(text); at != std::string::npos; at = read.find(text, at + text.size())) ++count;
    return count;
}

// Reads the app's output until the text has occurred `times` times in all that was read (true) or the output
// ends (false); everything read is kept.
bool readUntil(int output, const std::string& text, std::string& read, int times = 1) {
    char buffer[4096];
    while (occurrences(read, text) < times) {
        const ssize_t count = ::read(output, buffer, sizeof buffer);
        if (count <= 0) return false;
        read.append(buffer, static_cast<std::size_t>(count));
    }
    return true;
}

// Reads the app's output until it ends (the app has closed its end of the pipe); everything read is kept.
void readToEnd(int output, std::string& read) {
    char buffer[4096];
    for (ssize_t count; (count = ::read(output, buffer, sizeof buffer)) > 0;)
        read.append(buffer, static_cast<std::size_t>(count));
}

TEST(SecondInstanceTest, ASecondInstanceOnTheSameDataFolderStopsAndAKilledOneBlocksNothing) {
    engine::Log::setEchoToStderr(false);
    const fs::path work = fs::path(KILL_WORK) / "second-instance";
    fs::remove_all(work);
    fs::create_directories(work);
    const fs::path script = work / "practice.script";
    std::ofstream(script) << practiceScript();
    const fs::path data = work / "data";

    // The first instance writes; the second, started while it runs, stops without touching the folder.
    int firstOutput = -1;
    const pid_t first = startApp(data, script, firstOutput);
    std::string firstLog;
    ASSERT_TRUE(readUntil(firstOutput, kDone, firstLog)) << firstLog;
    int secondOutput = -1;
    const pid_t second = startApp(data, script, secondOutput);
    std::string secondLog;
    readToEnd(secondOutput, secondLog);
    int status = 0;
    ::waitpid(second, &status, 0);
    ::close(secondOutput);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << secondLog;
    EXPECT_NE(secondLog.find("Another copy of the app is already running with the data folder"), std::string::npos)
        << secondLog;
    EXPECT_EQ(secondLog.find(kDone), std::string::npos) << "the second instance wrote nothing";

    // The first is killed once two of its writings are done and have had time to reach the disk; its lock goes
    // with it, and the next start writes on from its progress.
    ASSERT_TRUE(readUntil(firstOutput, kDone, firstLog, 2)) << firstLog;
    std::this_thread::sleep_for(std::chrono::duration<double>(kDurable + 0.2));
    ::kill(first, SIGKILL);
    ::waitpid(first, &status, 0);
    ::close(firstOutput);
    engine::PreferenceStore before(data / "preferences.xml");
    before.load();
    const int kept = before.getInt(kCount);
    EXPECT_GE(kept, 1);

    const pid_t third = startApp(data, script, secondOutput);
    std::string thirdLog;
    readToEnd(secondOutput, thirdLog);
    ::waitpid(third, &status, 0);
    ::close(secondOutput);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << thirdLog;
    engine::PreferenceStore after(data / "preferences.xml");
    after.load();
    EXPECT_EQ(after.getInt(kCount), kept + kWritingsPerRun) << "both runs' writings are kept";
}

} // namespace
