#include "engine/DurableFile.h"

#include "engine/Log.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {
std::atomic<FileLayer*> installedLayer{nullptr};
} // namespace

int FileLayer::open(const char* path, int flags, unsigned mode) { return ::open(path, flags, static_cast<mode_t>(mode)); }
long FileLayer::write(int fd, const void* data, std::size_t size) { return ::write(fd, data, size); }
int FileLayer::fsync(int fd) { return ::fsync(fd); }
int FileLayer::close(int fd) { return ::close(fd); }
int FileLayer::rename(const char* from, const char* to) { return ::rename(from, to); }
int FileLayer::unlink(const char* path) { return ::unlink(path); }

FileLayer& FileLayer::current() {
    static FileLayer system;
    FileLayer* layer = installedLayer.load();
    return layer ? *layer : system;
}

void FileLayer::install(FileLayer* layer) { installedLayer.store(layer); }

namespace {

namespace fs = std::filesystem;

// Bounds the search for a free name for a kept-aside file.
constexpr int kMaxKeptAsideNames = 1000;

std::string quoted(const fs::path& path) { return "\"" + path.string() + "\""; }
std::string errnoText() { return std::strerror(errno); }

fs::path temporaryFor(const fs::path& file) {
    fs::path temp = file;
    temp += ".tmp";
    return temp;
}

// Makes a rename or a new file in the folder durable; best effort, since not every file system allows it.
void syncFolder(const fs::path& file) {
    const fs::path folder = file.parent_path();
    FileLayer& files = FileLayer::current();
    const int fd = files.open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) return;
    if (files.fsync(fd) != 0) {
        // Nothing to do: the rename itself has happened; only its durability is not confirmed.
    }
    files.close(fd);
}

enum class ReadState { Missing, Unreadable, Read };

// Reads a whole file with POSIX calls, so a failure has an errno to report.
ReadState readBytes(const fs::path& path, std::string& out, std::string& problem) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const bool missing = errno == ENOENT;
        problem = errnoText();
        return missing ? ReadState::Missing : ReadState::Unreadable;
    }
    out.clear();
    char buffer[1 << 16];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR) continue;
            problem = errnoText();
            ::close(fd);
            return ReadState::Unreadable;
        }
        if (count == 0) break;
        out.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(fd);
    return ReadState::Read;
}

// True when a was written strictly after b; false when either time is unknown.
bool newerThan(const fs::path& a, const fs::path& b) {
    std::error_code errorA;
    std::error_code errorB;
    const auto timeA = fs::last_write_time(a, errorA);
    const auto timeB = fs::last_write_time(b, errorB);
    return !errorA && !errorB && timeA > timeB;
}

// Moves a file to <file><tag>-<UTC time>[-N], never over an existing file. Returns the new name, or an
// empty path (with problem set) when it could not be moved.
fs::path keepAside(const fs::path& file, const std::string& tag, std::string& problem) {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    char stamp[32] = "unknown-time";
    if (::gmtime_r(&now, &utc) != nullptr) std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    const std::string base = file.string() + tag + "-" + stamp;
    for (int n = 1; n <= kMaxKeptAsideNames; ++n) {
        const fs::path target = n == 1 ? fs::path(base) : fs::path(base + "-" + std::to_string(n));
        std::error_code error;
        const fs::file_status status = fs::symlink_status(target, error);
        if (status.type() != fs::file_type::not_found) continue; // taken, or cannot tell: try another name
        if (FileLayer::current().rename(file.c_str(), target.c_str()) != 0) {
            problem = errnoText();
            return {};
        }
        syncFolder(file);
        return target;
    }
    problem = "no free name";
    return {};
}

// Writes, fsyncs and closes a new file. False with problem set on any failure.
bool writeDurably(const fs::path& path, const std::string& text, std::string& problem) {
    FileLayer& files = FileLayer::current();
    const int fd = files.open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        problem = "cannot create " + quoted(path) + ": " + errnoText();
        return false;
    }
    std::size_t written = 0;
    while (written < text.size()) {
        const long count = files.write(fd, text.data() + written, text.size() - written);
        if (count < 0) {
            if (errno == EINTR) continue;
            problem = "cannot write " + quoted(path) + ": " + errnoText();
            files.close(fd);
            return false;
        }
        written += static_cast<std::size_t>(count);
    }
    if (files.fsync(fd) != 0) {
        problem = "cannot flush " + quoted(path) + ": " + errnoText();
        files.close(fd);
        return false;
    }
    if (files.close(fd) != 0) {
        problem = "cannot close " + quoted(path) + ": " + errnoText();
        return false;
    }
    return true;
}

} // namespace

DurableFile::DurableFile(std::filesystem::path file, std::string label)
    : file_(std::move(file)), label_(std::move(label)) {}

DurableFile::Loaded DurableFile::load(const Parser& parse) {
    unreadable_ = false;
    const fs::path temp = temporaryFor(file_);

    std::string bytes;
    std::string problem;
    const ReadState savedState = readBytes(file_, bytes, problem);
    bool savedWhole = false;
    if (savedState == ReadState::Read) savedWhole = parse(bytes, false, problem);

    std::string tempBytes;
    std::string tempProblem;
    const ReadState tempState = readBytes(temp, tempBytes, tempProblem);
    const bool tempWhole = tempState == ReadState::Read && parse(tempBytes, true, tempProblem);

    // A whole temporary file is a save that was interrupted between its flush and its rename, so it is newer
    // than the file; only a whole file with a strictly later time (a clock change, a copy) wins over it.
    const bool useTemp = tempWhole && !(savedWhole && newerThan(file_, temp));

    if (savedState == ReadState::Unreadable) {
        unreadable_ = true;
        Log::error(label_ + " " + quoted(file_) + " cannot be read (" + problem + "); it is left as it is" +
                   (useTemp ? "" : " and the app starts without it"));
    } else if (savedState == ReadState::Read && !savedWhole) {
        std::string moveProblem;
        const fs::path keptAs = keepAside(file_, ".damaged", moveProblem);
        Log::error(label_ + " " + quoted(file_) + " is damaged (" + problem + "); " +
                   (keptAs.empty() ? "it could not be kept aside (" + moveProblem + ")"
                                   : "kept aside as " + quoted(keptAs)));
    }

    if (useTemp) {
        Log::warning(label_ + ": using " + quoted(temp) + ", a complete save that was interrupted before its rename");
        if (unreadable_) {
            std::string moveProblem;
            if (!keepAside(file_, ".unreadable", moveProblem).empty()) unreadable_ = false;
        }
        if (!unreadable_ && FileLayer::current().rename(temp.c_str(), file_.c_str()) == 0) {
            syncFolder(file_);
            return Loaded::Temporary;
        }
        Log::error(label_ + ": cannot put " + quoted(temp) + " in place of " + quoted(file_));
        return Loaded::TemporaryNotInPlace;
    }

    if (tempState != ReadState::Missing) {
        const std::string why = tempWhole ? "older than the file" : "incomplete";
        Log::warning(label_ + ": removing the leftover " + quoted(temp) + " (" + why + ")");
        if (FileLayer::current().unlink(temp.c_str()) != 0) Log::warning(label_ + ": cannot remove " + quoted(temp) + ": " + errnoText());
    }
    if (savedState != ReadState::Read) return Loaded::Nothing;
    return savedWhole ? Loaded::File : Loaded::Recovered;
}

bool DurableFile::replace(const std::string& text, std::string& problem) {
    std::error_code error;
    const fs::path folder = file_.parent_path();
    if (!folder.empty()) {
        fs::create_directories(folder, error);
        if (error) {
            problem = "cannot create the folder " + quoted(folder) + ": " + error.message();
            return false;
        }
    }
    if (unreadable_) {
        // Never write over what could not be read: it may hold what this run could not load.
        std::string moveProblem;
        const fs::path keptAs = keepAside(file_, ".unreadable", moveProblem);
        if (keptAs.empty() && ::access(file_.c_str(), F_OK) == 0) {
            problem = "the unreadable " + quoted(file_) + " cannot be moved aside (" + moveProblem + ")";
            return false;
        }
        if (!keptAs.empty()) Log::warning(label_ + ": the unreadable " + quoted(file_) + " is kept as " + quoted(keptAs));
        unreadable_ = false;
    }
    const fs::path temp = temporaryFor(file_);
    FileLayer& files = FileLayer::current();
    if (!writeDurably(temp, text, problem)) {
        files.unlink(temp.c_str());
        return false;
    }
    if (files.rename(temp.c_str(), file_.c_str()) != 0) {
        problem = "cannot rename " + quoted(temp) + " over it: " + errnoText();
        files.unlink(temp.c_str());
        return false;
    }
    syncFolder(file_);
    return true;
}

} // namespace engine
