#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

namespace engine {

// The system calls through which a DurableFile changes the disk, in one place, so that a test can record their
// order or make one fail as a full disk would. Each has the POSIX call's meaning (errno set on failure).
class FileLayer {
public:
    virtual ~FileLayer() = default;
    virtual int open(const char* path, int flags, unsigned mode);
    virtual long write(int fd, const void* data, std::size_t size);
    virtual int fsync(int fd);
    virtual int close(int fd);
    virtual int rename(const char* from, const char* to);
    virtual int unlink(const char* path);

    // The layer in use: the system's, unless install() put another in place (nullptr puts the system's back).
    // Install only while no save is running; the layer must outlive its use.
    static FileLayer& current();
    static void install(FileLayer* layer);
};

// One file of the app's own state (preferences, leaderboards) that must survive crashes, kills and damage.
//
// replace() writes <file>.tmp in the same folder, fsyncs it, renames it over <file> and fsyncs the folder, so
// a crash leaves either the old file or the new one, never a half-written one.
//
// load() hands the bytes to a parser and sorts out what a crash or damage may have left:
//  - a missing file is nothing to read;
//  - a file that cannot be read (permissions, an I/O error) is left where it is and reported; the first
//    replace() afterwards moves it aside as <file>.unreadable-<UTC time> instead of writing over it;
//  - a file the parser rejects is damaged: it is moved aside as <file>.damaged-<UTC yyyymmdd-hhmmss>[-N]
//    (never over an earlier one) and reported; what the parser recovered from it is used;
//  - a <file>.tmp that the parser accepts is a save interrupted before its rename: it is newer than the
//    file, so it is used and renamed into place (unless the file is both whole and strictly newer); a
//    leftover it rejects is removed.
// Not thread-safe: one thread at a time, and load() never while a replace() runs.
class DurableFile {
public:
    // label names the file in log lines, e.g. "preferences file".
    DurableFile(std::filesystem::path file, std::string label);
    const std::filesystem::path& path() const { return file_; }

    enum class Loaded {
        Nothing,    // no file (or none that could be read): start empty
        File,       // the file, whole
        Temporary,  // the interrupted save's temporary file, now renamed into place
        TemporaryNotInPlace,  // the same, but the rename failed: save again soon
        Recovered,  // what could be recovered from a damaged file; it is not on disk any more
    };
    // parse(bytes, fromTemporary, problem) reads one candidate into the caller's own state (the caller keeps
    // the two apart) and says whether it was whole; when not, problem says why and for the file (not the
    // temporary one) the caller keeps whatever it could recover.
    using Parser = std::function<bool(const std::string& bytes, bool fromTemporary, std::string& problem)>;
    Loaded load(const Parser& parse);

    // Atomic, durable replacement; creates the folder when missing. False with problem set on failure (the
    // old file is then untouched).
    bool replace(const std::string& text, std::string& problem);

private:
    std::filesystem::path file_;
    std::string label_;
    bool unreadable_ = false;  // the file was there at load() but could not be read
};

} // namespace engine
