#pragma once

#include <filesystem>
#include <map>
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
// Saving writes <file>.tmp in the same folder, fsyncs it, renames it over <file> and fsyncs the folder, so
// a crash leaves either the old file or the new one, never a half-written one.
//
// Loading never throws and accepts any file content:
//  - a missing file is an empty store;
//  - a file that does not parse (or whose root is not <preferences>) is kept aside as
//    <file>.damaged-<UTC yyyymmdd-hhmmss>[-N] (never overwriting an earlier one), reported as an error,
//    and the entries before the damage are recovered;
//  - a complete <file>.tmp left by a save that was interrupted before its rename is newer than <file> and
//    is taken instead (and renamed into place); an incomplete one is removed;
//  - entries with an unknown element, no key, a non-numeric or out-of-range number are skipped with a
//    warning; a repeated key keeps its last value.
// Strings are C strings in the file: a value is cut at an embedded NUL byte.
class PreferenceStore {
public:
    explicit PreferenceStore(std::filesystem::path file); // does not read yet
    const std::filesystem::path& file() const { return file_; }

    // Replaces memory with the file's content (see above). Leaves the store dirty when what it holds differs
    // from what is on disk at file() (recovered from a damaged file), so the next save writes a good file.
    void load();
    // Atomic save; creates the folder when missing. False (and an error log line) on failure; memory is
    // unchanged either way.
    bool save();

    int getInt(const std::string& key, int fallback = 0) const;
    float getFloat(const std::string& key, float fallback = 0.0f) const;
    std::string getString(const std::string& key, const std::string& fallback = "") const;
    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    void setString(const std::string& key, const std::string& value);
    bool hasKey(const std::string& key) const;
    void deleteKey(const std::string& key);
    void deleteAll();

    // Changed since the last load or successful save (setting a key to the value it holds is no change).
    bool dirty() const { return dirty_; }
    // How many saves succeeded since construction.
    int saveCount() const { return saveCount_; }

private:
    using Value = std::variant<int, float, std::string>;

    void set(const std::string& key, Value value);
    void loadFiles();

    std::filesystem::path file_;
    std::map<std::string, Value> values_;
    bool dirty_ = false;
    int saveCount_ = 0;
};

} // namespace engine
