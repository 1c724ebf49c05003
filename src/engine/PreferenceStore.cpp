#include "engine/PreferenceStore.h"

#include "engine/Log.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <exception>
#include <pugixml.hpp>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;
using Value = std::variant<int, float, std::string>;
using Values = std::map<std::string, Value>;

constexpr const char* kRoot = "preferences";
// Bounds the work spent recovering a damaged file; each attempt parses a prefix once.
constexpr int kMaxRecoveryAttempts = 64;
// Bounds the search for a free name for a kept-aside file.
constexpr int kMaxKeptAsideNames = 1000;

std::string quoted(const fs::path& path) { return "\"" + path.string() + "\""; }
std::string errnoText() { return std::strerror(errno); }

fs::path tempPathFor(const fs::path& file) {
    fs::path temp = file;
    temp += ".tmp";
    return temp;
}

// Makes a rename or a new file in the folder durable; best effort, since not every file system allows it.
void syncFolder(const fs::path& file) {
    const fs::path folder = file.parent_path();
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    if (::fsync(fd) != 0) {
        // Nothing to do: the rename itself has happened; only its durability is not confirmed.
    }
    ::close(fd);
}

bool sameValue(const Value& a, const Value& b) {
    if (a.index() != b.index()) return false;
    // Floats compare by bits, so -0.0 replaces 0.0 and a NaN equals the same NaN.
    if (const float* fa = std::get_if<float>(&a))
        return std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    return a == b;
}

// --- Reading -------------------------------------------------------------------------------------------

enum class FileState { Missing, Unreadable, Valid, Damaged };

struct Reading {
    FileState state = FileState::Missing;
    Values values;       // every entry (Valid) or the entries before the damage (Damaged)
    std::string problem; // why the file is damaged or unreadable
};

// Reads a whole file with POSIX calls, so a failure has an errno to report. False with problem and
// missing set on failure.
bool readBytes(const fs::path& path, std::string& out, std::string& problem, bool& missing) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        missing = errno == ENOENT;
        problem = errnoText();
        return false;
    }
    out.clear();
    char buffer[1 << 16];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR) continue;
            problem = errnoText();
            ::close(fd);
            return false;
        }
        if (count == 0) break;
        out.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(fd);
    return true;
}

template <typename Number>
std::errc parseNumber(const char* text, Number& value) {
    const char* end = text + std::strlen(text);
    const auto [stop, error] = std::from_chars(text, end, value);
    if (error != std::errc()) return error;
    return stop == end ? std::errc() : std::errc::invalid_argument;
}

template <typename Number>
bool readNumber(const char* text, Number& value, std::string& why) {
    const std::errc error = parseNumber(text, value);
    if (error == std::errc()) return true;
    why = std::string(error == std::errc::result_out_of_range ? "out-of-range" : "non-numeric") + " value \"" +
          text + "\"";
    return false;
}

void readEntries(pugi::xml_node root, const fs::path& path, Values& values) {
    for (pugi::xml_node node : root.children()) {
        if (node.type() != pugi::node_element) continue;
        const std::string type = node.name();
        const pugi::xml_attribute keyAttribute = node.attribute("key");
        const pugi::xml_attribute valueAttribute = node.attribute("value");
        std::string why;
        if (type != "int" && type != "float" && type != "string") {
            why = "unknown element";
        } else if (!keyAttribute) {
            why = "no key";
        } else if (!valueAttribute) {
            why = "no value";
        } else {
            const std::string key = keyAttribute.value();
            const char* text = valueAttribute.value();
            if (type == "string") {
                values[key] = std::string(text);
                continue;
            }
            if (type == "int") {
                int number = 0;
                if (readNumber(text, number, why)) {
                    values[key] = number;
                    continue;
                }
            } else {
                float number = 0.0f;
                if (readNumber(text, number, why)) {
                    values[key] = number;
                    continue;
                }
            }
        }
        Log::warning("preferences " + quoted(path) + ": skipped <" + type + ">" +
                     (keyAttribute ? " \"" + std::string(keyAttribute.value()) + "\"" : std::string()) + ": " + why);
    }
}

bool parseWhole(const std::string& bytes, pugi::xml_document& document, pugi::xml_parse_result& result) {
    // UTF-8 is fixed so that offsets in the result are byte offsets into bytes.
    result = document.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_utf8);
    return result && std::strcmp(document.document_element().name(), kRoot) == 0;
}

// Recovers the complete entries written before the damage: tries prefixes of the file that end at a '>'
// before the error point, longest first, each with the root closed after it; the first that parses holds
// exactly the entries that were whole.
void recoverPrefix(const std::string& bytes, std::ptrdiff_t errorOffset, const fs::path& path, Values& values) {
    std::size_t end = std::min(bytes.size(), static_cast<std::size_t>(std::max<std::ptrdiff_t>(errorOffset, 0)));
    std::string candidate;
    for (int attempt = 0; attempt < kMaxRecoveryAttempts && end > 0; ++attempt) {
        const std::size_t close = bytes.rfind('>', end - 1);
        if (close == std::string::npos) return;
        candidate.assign(bytes, 0, close + 1);
        candidate += "</preferences>";
        pugi::xml_document document;
        pugi::xml_parse_result result;
        if (parseWhole(candidate, document, result)) {
            readEntries(document.document_element(), path, values);
            return;
        }
        end = close;
    }
}

Reading readFile(const fs::path& path, bool recover) {
    Reading reading;
    std::string bytes;
    bool missing = false;
    if (!readBytes(path, bytes, reading.problem, missing)) {
        reading.state = missing ? FileState::Missing : FileState::Unreadable;
        return reading;
    }
    pugi::xml_document document;
    pugi::xml_parse_result result;
    if (parseWhole(bytes, document, result)) {
        reading.state = FileState::Valid;
        readEntries(document.document_element(), path, reading.values);
        return reading;
    }
    reading.state = FileState::Damaged;
    if (!result) {
        reading.problem = std::string(result.description()) + " at byte " + std::to_string(result.offset);
        if (recover) recoverPrefix(bytes, result.offset, path, reading.values);
    } else {
        reading.problem = std::string("the root element is <") + document.document_element().name() + ">, not <" +
                          kRoot + ">";
    }
    return reading;
}

// True when a was written strictly after b; false when either time is unknown.
bool newerThan(const fs::path& a, const fs::path& b) {
    std::error_code errorA;
    std::error_code errorB;
    const auto timeA = fs::last_write_time(a, errorA);
    const auto timeB = fs::last_write_time(b, errorB);
    return !errorA && !errorB && timeA > timeB;
}

// Moves a damaged file to <file>.damaged-<UTC time>[-N], never over an existing file. Returns the new
// name, or an empty path (with problem set) when it could not be moved.
fs::path keepAside(const fs::path& file, std::string& problem) {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    char stamp[32] = "unknown-time";
    if (::gmtime_r(&now, &utc) != nullptr) std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    const std::string base = file.string() + ".damaged-" + stamp;
    for (int n = 1; n <= kMaxKeptAsideNames; ++n) {
        const fs::path target = n == 1 ? fs::path(base) : fs::path(base + "-" + std::to_string(n));
        std::error_code error;
        const fs::file_status status = fs::symlink_status(target, error);
        if (status.type() != fs::file_type::not_found) continue; // taken, or cannot tell: try another name
        if (::rename(file.c_str(), target.c_str()) != 0) {
            problem = errnoText();
            return {};
        }
        syncFolder(file);
        return target;
    }
    problem = "no free name";
    return {};
}

// --- Writing -------------------------------------------------------------------------------------------

class StringWriter : public pugi::xml_writer {
public:
    void write(const void* data, std::size_t size) override { text.append(static_cast<const char*>(data), size); }
    std::string text;
};

std::string floatText(float value) {
    // Shortest text that reads back to the same float; "C"-locale form regardless of the process locale.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string serialize(const Values& values) {
    pugi::xml_document document;
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    pugi::xml_node root = document.append_child(kRoot);
    for (const auto& [key, value] : values) {
        pugi::xml_node entry;
        std::string text;
        if (const int* number = std::get_if<int>(&value)) {
            entry = root.append_child("int");
            text = std::to_string(*number);
        } else if (const float* real = std::get_if<float>(&value)) {
            entry = root.append_child("float");
            text = floatText(*real);
        } else {
            entry = root.append_child("string");
            text = std::get<std::string>(value);
        }
        entry.append_attribute("key") = key.c_str();
        entry.append_attribute("value") = text.c_str();
    }
    StringWriter writer;
    document.save(writer, "  ", pugi::format_default, pugi::encoding_utf8);
    return std::move(writer.text);
}

// Writes, fsyncs and closes a new file. False with problem set on any failure.
bool writeDurably(const fs::path& path, const std::string& text, std::string& problem) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        problem = "cannot create " + quoted(path) + ": " + errnoText();
        return false;
    }
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t count = ::write(fd, text.data() + written, text.size() - written);
        if (count < 0) {
            if (errno == EINTR) continue;
            problem = "cannot write " + quoted(path) + ": " + errnoText();
            ::close(fd);
            return false;
        }
        written += static_cast<std::size_t>(count);
    }
    if (::fsync(fd) != 0) {
        problem = "cannot flush " + quoted(path) + ": " + errnoText();
        ::close(fd);
        return false;
    }
    if (::close(fd) != 0) {
        problem = "cannot close " + quoted(path) + ": " + errnoText();
        return false;
    }
    return true;
}

} // namespace

PreferenceStore::PreferenceStore(std::filesystem::path file) : file_(std::move(file)) {}

void PreferenceStore::load() {
    values_.clear();
    dirty_ = false;
    try {
        loadFiles();
    } catch (const std::exception& exception) {
        Log::error("preferences: cannot load " + quoted(file_) + ": " + exception.what());
        values_.clear();
    } catch (...) {
        Log::error("preferences: cannot load " + quoted(file_));
        values_.clear();
    }
}

void PreferenceStore::loadFiles() {
    const fs::path temp = tempPathFor(file_);
    Reading saved = readFile(file_, true);
    Reading pending = readFile(temp, false);

    // A complete temporary file is a save that was interrupted between its flush and its rename, so it is
    // newer than the file; only a file with a strictly later time (a clock change, a copy) wins over it.
    const bool usePending =
        pending.state == FileState::Valid && !(saved.state == FileState::Valid && newerThan(file_, temp));

    if (saved.state == FileState::Unreadable) {
        Log::error("preferences file " + quoted(file_) + " cannot be read (" + saved.problem + "); starting without it");
    } else if (saved.state == FileState::Damaged) {
        std::string problem;
        const fs::path keptAs = keepAside(file_, problem);
        Log::error("preferences file " + quoted(file_) + " is damaged (" + saved.problem + "); " +
                   (keptAs.empty() ? "it could not be kept aside (" + problem + ")" : "kept aside as " + quoted(keptAs)) +
                   (usePending ? "" : "; recovered " + std::to_string(saved.values.size()) + " entries"));
    }

    if (usePending) {
        Log::warning("preferences: using " + quoted(temp) + ", a complete save that was interrupted before its rename");
        values_ = std::move(pending.values);
        if (::rename(temp.c_str(), file_.c_str()) == 0) {
            syncFolder(file_);
        } else {
            Log::error("preferences: cannot rename " + quoted(temp) + " to " + quoted(file_) + ": " + errnoText());
            dirty_ = true;
        }
        return;
    }

    if (pending.state != FileState::Missing) {
        const std::string why = pending.state == FileState::Valid ? "older than the file" : "incomplete";
        Log::warning("preferences: removing the leftover " + quoted(temp) + " (" + why + ")");
        if (::unlink(temp.c_str()) != 0)
            Log::warning("preferences: cannot remove " + quoted(temp) + ": " + errnoText());
    }

    if (saved.state == FileState::Valid || saved.state == FileState::Damaged) values_ = std::move(saved.values);
    // What memory holds is not on disk: let the next save write it.
    if (saved.state == FileState::Damaged) dirty_ = true;
}

bool PreferenceStore::save() {
    try {
        std::error_code error;
        const fs::path folder = file_.parent_path();
        if (!folder.empty()) {
            fs::create_directories(folder, error);
            if (error) {
                Log::error("preferences: cannot save " + quoted(file_) + ": cannot create the folder " + quoted(folder) +
                           ": " + error.message());
                return false;
            }
        }
        const fs::path temp = tempPathFor(file_);
        std::string problem;
        if (!writeDurably(temp, serialize(values_), problem)) {
            ::unlink(temp.c_str());
            Log::error("preferences: cannot save " + quoted(file_) + ": " + problem);
            return false;
        }
        if (::rename(temp.c_str(), file_.c_str()) != 0) {
            const std::string reason = errnoText();
            ::unlink(temp.c_str());
            Log::error("preferences: cannot save " + quoted(file_) + ": cannot rename " + quoted(temp) + " over it: " +
                       reason);
            return false;
        }
        syncFolder(file_);
        dirty_ = false;
        ++saveCount_;
        return true;
    } catch (const std::exception& exception) {
        Log::error("preferences: cannot save " + quoted(file_) + ": " + exception.what());
        return false;
    } catch (...) {
        Log::error("preferences: cannot save " + quoted(file_));
        return false;
    }
}

int PreferenceStore::getInt(const std::string& key, int fallback) const {
    const auto found = values_.find(key);
    if (found == values_.end()) return fallback;
    const int* value = std::get_if<int>(&found->second);
    return value ? *value : fallback;
}

float PreferenceStore::getFloat(const std::string& key, float fallback) const {
    const auto found = values_.find(key);
    if (found == values_.end()) return fallback;
    const float* value = std::get_if<float>(&found->second);
    return value ? *value : fallback;
}

std::string PreferenceStore::getString(const std::string& key, const std::string& fallback) const {
    const auto found = values_.find(key);
    if (found == values_.end()) return fallback;
    const std::string* value = std::get_if<std::string>(&found->second);
    return value ? *value : fallback;
}

void PreferenceStore::set(const std::string& key, Value value) {
    const auto found = values_.find(key);
    if (found != values_.end()) {
        if (sameValue(found->second, value)) return;
        found->second = std::move(value);
    } else {
        values_.emplace(key, std::move(value));
    }
    dirty_ = true;
}

void PreferenceStore::setInt(const std::string& key, int value) { set(key, Value(std::in_place_type<int>, value)); }
void PreferenceStore::setFloat(const std::string& key, float value) { set(key, Value(std::in_place_type<float>, value)); }
void PreferenceStore::setString(const std::string& key, const std::string& value) {
    set(key, Value(std::in_place_type<std::string>, value));
}

bool PreferenceStore::hasKey(const std::string& key) const { return values_.count(key) != 0; }

void PreferenceStore::deleteKey(const std::string& key) {
    if (values_.erase(key) != 0) dirty_ = true;
}

void PreferenceStore::deleteAll() {
    if (values_.empty()) return;
    values_.clear();
    dirty_ = true;
}

} // namespace engine
