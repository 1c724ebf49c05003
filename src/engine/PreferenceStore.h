#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace engine {

// The app's key-value preferences: integers, floats and strings by key, held in memory and saved as one
// UTF-8 XML file:
//   <preferences><int key=".." value=".."/><float key=".." value=".."/><string key=".." value=".."/></preferences>
//
// Types: a key holds one value of one type; setting it with another type replaces the old value. A getter
// returns its fallback when the key is missing or holds another type (getFloat of an int key included), so
// a caller never reads a value it did not write.
//
// Saving is atomic and durable (see DurableFile): a crash or a kill leaves either the old file or the new
// one, never a half-written one.
//
// When it saves: a change is saved soon after it is made. The first change since the last save starts a
// short wait (kSaveDelay) that gathers the changes made meanwhile; saveIfDue(), called once a frame, then
// hands a snapshot to a writer thread, so the frame never waits for the disk. save() and flush() write at
// once and wait; saveSoon() starts a background save without the wait. Nothing is written while nothing
// changed. A save that fails leaves the old file whole and the store dirty; it is tried again on a save tick
// kRetryFirstDelay later, the wait doubling with each failure in a row up to kRetryMaxDelay (a scene load or
// quit tries at once). A run of failures is logged once, with the success that ends it.
//
// Loading never throws and accepts any file content (see DurableFile for the leftover temporary file and
// for files that cannot be read):
//  - a missing file is an empty store;
//  - a file that does not parse (or whose root is not <preferences>) is kept aside, reported as an error,
//    and every entry that can still be read is recovered, wherever the damage is: each entry element is
//    read on its own, so damage costs at most the entries it touches;
//  - entries with an unknown element, no key, a non-numeric or out-of-range number are skipped with a
//    warning; a repeated key keeps its last value.
// Strings are C strings in the file: a value is cut at an embedded NUL byte.
class PreferenceStore {
public:
    // How long the first change waits for others before a background save, in seconds.
    static constexpr double kSaveDelay = 0.5;
    // The wait before a failed save is tried again, doubled with each failure in a row up to the most.
    static constexpr double kRetryFirstDelay = 1.0;
    static constexpr double kRetryMaxDelay = 16.0;

    explicit PreferenceStore(std::filesystem::path file); // does not read yet
    // Finishes a background save in progress (it does not save changes not yet handed over).
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;
    const std::filesystem::path& file() const { return file_; }

    // Replaces memory with the file's content (see above). Leaves the store dirty when what it holds differs
    // from what is on disk at file() (recovered from a damaged file), so the next save writes a good file.
    void load();
    // Atomic save now, waiting for it (and for any background save before it); creates the folder when
    // missing. False (and an error log line) on failure; memory is unchanged either way.
    bool save();
    // Once a frame: starts a background save when the first unsaved change is kSaveDelay old.
    void saveIfDue();
    // Starts a background save now when something is unsaved; returns at once.
    void saveSoon();
    // Saves what is unsaved and waits until every save has reached the disk; true when all succeeded.
    bool flush();
    // Waits for the saves already handed over, without starting one; true when they succeeded.
    bool waitForSaves();
    // The clock of the save schedule, in seconds (default: a steady real-time clock).
    void setTimeSource(std::function<double()> now);

    int getInt(const std::string& key, int fallback = 0) const;
    float getFloat(const std::string& key, float fallback = 0.0f) const;
    std::string getString(const std::string& key, const std::string& fallback = "") const;
    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    void setString(const std::string& key, const std::string& value);
    bool hasKey(const std::string& key) const;
    void deleteKey(const std::string& key);
    void deleteAll();

    // Changed since the last load or save (setting a key to the value it holds is no change); a failed
    // save leaves it dirty.
    bool dirty() const;
    // How many saves reached the disk since construction (background saves once they are done).
    int saveCount() const;

private:
    using Value = std::variant<int, float, std::string>;

    void set(const std::string& key, Value value);
    void loadFiles();
    void changed();
    // Hands the current state to the writer thread; the number of the snapshot.
    std::uint64_t startSave();
    // Takes note of background saves that failed, so their changes count as unsaved again.
    void collectFailures() const;

    std::filesystem::path file_;
    std::map<std::string, Value> values_;
    std::function<double()> now_;
    std::optional<double> changedAt_;  // the time of the first change not yet handed to the writer
    mutable std::optional<double> retryAt_;  // after a failed save: when it is tried again
    mutable int failedInARow_ = 0;
    mutable bool dirty_ = false;
    mutable std::uint64_t lastSubmitted_ = 0;
    mutable std::uint64_t failureSeen_ = 0;
    struct Writer;
    std::unique_ptr<Writer> writer_;  // last, so it ends first: its thread may still use the members above
};

} // namespace engine
