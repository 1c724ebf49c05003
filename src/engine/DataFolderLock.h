#pragma once

#include <filesystem>
#include <string>

namespace engine {

// One running instance per data folder. Two instances on one folder would each save their own progress over
// the other's, so the app holds an advisory lock (flock) on <folder>/instance.lock for as long as it runs. The
// system drops the lock when the process ends in any way, a kill included, so a dead instance never keeps the
// next one out; the lock file itself stays and is never removed.
class DataFolderLock {
public:
    enum class State {
        Held,       // this instance holds the folder
        HeldByOther,  // another running instance holds it: this one must not touch the folder
        Unlockable,   // the lock could not be taken for another reason (no lock file, no locks on this file system)
    };

    explicit DataFolderLock(const std::filesystem::path& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    State state() const { return state_; }
    // Why the lock is not held: the other instance's process number when it wrote one, or the system's reason.
    const std::string& problem() const { return problem_; }

    static constexpr const char* kFileName = "instance.lock";

private:
    int fd_ = -1;
    State state_ = State::Unlockable;
    std::string problem_;
};

} // namespace engine
