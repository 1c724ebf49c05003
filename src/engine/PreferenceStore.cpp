#include "engine/PreferenceStore.h"

#include "engine/DurableFile.h"
#include "engine/Log.h"
#include "engine/SaveWorker.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstring>
#include <exception>
#include <pugixml.hpp>
#include <utility>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;
using Value = std::variant<int, float, std::string>;
using Values = std::map<std::string, Value>;
using Entries = std::vector<std::pair<std::string, Value>>;  // in file order

constexpr const char* kRoot = "preferences";
constexpr const char* kLabel = "preferences file";

std::string quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

bool sameValue(const Value& a, const Value& b) {
    if (a.index() != b.index()) return false;
    // Floats compare by bits, so -0.0 replaces 0.0 and a NaN equals the same NaN.
    if (const float* fa = std::get_if<float>(&a))
        return std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    return a == b;
}

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// --- Reading -------------------------------------------------------------------------------------------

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

// Reads one entry element into values; anything else is skipped with a warning.
void readEntry(pugi::xml_node node, const fs::path& path, Entries& values) {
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
            values.emplace_back(key, std::string(text));
            return;
        }
        if (type == "int") {
            int number = 0;
            if (readNumber(text, number, why)) {
                values.emplace_back(key, number);
                return;
            }
        } else {
            float number = 0.0f;
            if (readNumber(text, number, why)) {
                values.emplace_back(key, number);
                return;
            }
        }
    }
    Log::warning("preferences " + quoted(path) + ": skipped <" + type + ">" +
                 (keyAttribute ? " \"" + std::string(keyAttribute.value()) + "\"" : std::string()) + ": " + why);
}

// The store writes its keys once each, in increasing order. A key found twice is damage (a changed byte in
// a key can make it another entry's): the occurrence that stands in order between its neighbours is the
// real one. Without one in order, the last occurrence wins, as in any hand-edited file.
Values settle(const Entries& entries, const fs::path& path) {
    const auto inOrder = [&](std::size_t i) {
        return (i == 0 || entries[i - 1].first < entries[i].first) &&
               (i + 1 == entries.size() || entries[i].first < entries[i + 1].first);
    };
    Values values;
    std::map<std::string, std::size_t> chosen;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string& key = entries[i].first;
        const auto [at, first] = chosen.emplace(key, i);
        if (first) continue;
        Log::warning("preferences " + quoted(path) + ": the key \"" + key + "\" is there twice");
        if (inOrder(i) || !inOrder(at->second)) at->second = i;
    }
    for (const auto& [key, index] : chosen) values.emplace(key, entries[index].second);
    return values;
}

void readEntries(pugi::xml_node root, const fs::path& path, Values& values) {
    Entries entries;
    for (pugi::xml_node node : root.children())
        if (node.type() == pugi::node_element) readEntry(node, path, entries);
    values = settle(entries, path);
}

// Text in the root: the store never writes any, so it is what is left of an entry that lost its "<".
bool holdsText(pugi::xml_node root) {
    for (pugi::xml_node node : root.children())
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) return true;
    return false;
}

// True when bytes are a whole preference file; otherwise problem says why.
bool parseWhole(const std::string& bytes, pugi::xml_document& document, std::string& problem) {
    // UTF-8 is fixed so that offsets in the result are byte offsets into bytes.
    const pugi::xml_parse_result result =
        document.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_utf8);
    const pugi::xml_node root = document.document_element();
    if (!result)
        problem = std::string(result.description()) + " at byte " + std::to_string(result.offset);
    else if (std::strcmp(root.name(), kRoot) != 0)
        problem = std::string("the root element is <") + root.name() + ">, not <" + kRoot + ">";
    else if (holdsText(root))
        problem = "text where an entry should be";
    else
        return true;
    return false;
}

// Where the tag that starts at bytes[start] ('<') ends: after the '>' that closes it outside quotes, or at
// the next '<' or the end of the bytes, whichever comes first. A '<' never occurs inside a tag the store
// wrote (values escape it), so damage inside one entry never swallows the next.
std::size_t tagEnd(const std::string& bytes, std::size_t start) {
    char quote = 0;
    for (std::size_t i = start + 1; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '<') return i;
        if (quote != 0) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return i + 1;
        }
    }
    return bytes.size();
}

bool isEntryTag(std::string_view tag) {
    for (std::string_view name : {"<int", "<float", "<string"})
        if (tag.size() > name.size() && tag.substr(0, name.size()) == name &&
            std::strchr(" \t\r\n", tag[name.size()]) != nullptr)
            return true;
    return false;
}

// Recovers every entry of a damaged file that can still be read, wherever the damage is: each entry tag is
// read on its own, closed as an empty element whatever ended it (so a lost "/" or ">" costs nothing), and
// a tag the damage touched beyond that simply does not parse.
void recoverEntries(const std::string& bytes, const fs::path& path, Values& values) {
    Entries entries;
    std::string candidate;
    for (std::size_t at = bytes.find('<'); at != std::string::npos;) {
        const std::size_t end = tagEnd(bytes, at);
        std::string_view tag(bytes.data() + at, end - at);
        if (isEntryTag(tag)) {
            auto trim = [&tag] {
                while (!tag.empty() && std::strchr(" \t\r\n", tag.back()) != nullptr) tag.remove_suffix(1);
            };
            if (tag.back() == '>') tag.remove_suffix(1);
            trim();
            if (!tag.empty() && tag.back() == '/') tag.remove_suffix(1);
            trim();
            candidate.assign(tag);
            candidate += "/>";
            pugi::xml_document document;
            if (document.load_buffer(candidate.data(), candidate.size(), pugi::parse_default, pugi::encoding_utf8))
                readEntry(document.document_element(), path, entries);
        }
        at = bytes.find('<', end);
    }
    values = settle(entries, path);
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

} // namespace

struct PreferenceStore::Writer {
    explicit Writer(const fs::path& file) : durable(file, kLabel) {}
    DurableFile durable;
    // Saves failed in a row; read and written only by the worker's thread, which logs the first failure of a
    // run and the success that ends it, not every try.
    int failedInARow = 0;
    std::unique_ptr<SaveWorker> worker;  // after durable: it writes through it until it ends
};

PreferenceStore::PreferenceStore(std::filesystem::path file)
    : file_(std::move(file)), now_(steadySeconds), writer_(std::make_unique<Writer>(file_)) {}

PreferenceStore::~PreferenceStore() { writer_.reset(); }

void PreferenceStore::setTimeSource(std::function<double()> now) { now_ = now ? std::move(now) : steadySeconds; }

void PreferenceStore::load() {
    // The file is read only while no save is writing it.
    if (writer_->worker) writer_->worker->wait(lastSubmitted_);
    failureSeen_ = lastSubmitted_;
    values_.clear();
    dirty_ = false;
    changedAt_.reset();
    retryAt_.reset();
    failedInARow_ = 0;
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
    Values fromFile;
    Values fromTemporary;
    const auto parse = [&](const std::string& bytes, bool temporary, std::string& problem) {
        Values& into = temporary ? fromTemporary : fromFile;
        pugi::xml_document document;
        if (parseWhole(bytes, document, problem)) {
            readEntries(document.document_element(), file_, into);
            return true;
        }
        if (!temporary) recoverEntries(bytes, file_, into);
        return false;
    };
    switch (writer_->durable.load(parse)) {
    case DurableFile::Loaded::Nothing:
        break;
    case DurableFile::Loaded::File:
        values_ = std::move(fromFile);
        break;
    case DurableFile::Loaded::Temporary:
        values_ = std::move(fromTemporary);
        break;
    case DurableFile::Loaded::TemporaryNotInPlace:
        values_ = std::move(fromTemporary);
        changed();
        break;
    case DurableFile::Loaded::Recovered:
        Log::error("preferences: recovered " + std::to_string(fromFile.size()) + " entries from the damaged " +
                   quoted(file_));
        values_ = std::move(fromFile);
        // What memory holds is not on disk: the next save writes it.
        changed();
        break;
    }
}

void PreferenceStore::changed() {
    dirty_ = true;
    if (!changedAt_) changedAt_ = now_();
}

std::uint64_t PreferenceStore::startSave() {
    Writer& writer = *writer_;
    if (!writer.worker) {
        writer.worker = std::make_unique<SaveWorker>([this, &writer](const std::string& text) {
            std::string problem;
            if (writer.durable.replace(text, problem)) {
                if (writer.failedInARow > 0)
                    Log::info("preferences: saved " + quoted(file_) + " after " + std::to_string(writer.failedInARow) +
                              " failed tries");
                writer.failedInARow = 0;
                return true;
            }
            if (writer.failedInARow++ == 0)
                Log::error("preferences: cannot save " + quoted(file_) + ": " + problem +
                           "; the old file stays as it was and the save is tried again while the app runs");
            return false;
        });
    }
    std::string text = serialize(values_);
    dirty_ = false;
    changedAt_.reset();
    retryAt_.reset();
    lastSubmitted_ = writer.worker->submit(std::move(text));
    return lastSubmitted_;
}

void PreferenceStore::collectFailures() const {
    if (!writer_->worker) return;
    const SaveWorker::Progress progress = writer_->worker->progress();
    if (progress.lastDone == failureSeen_) return;
    failureSeen_ = progress.lastDone;
    if (progress.lastSucceeded) {
        failedInARow_ = 0;
        retryAt_.reset();
        return;
    }
    // A failed snapshot with a newer one still on its way is covered by that one.
    if (progress.lastDone != lastSubmitted_) return;
    dirty_ = true;
    // Tried again on a save tick after a wait that doubles with each failure in a row, up to kRetryMaxDelay.
    double delay = kRetryFirstDelay;
    for (int i = 0; i < failedInARow_ && delay < kRetryMaxDelay; ++i) delay *= 2.0;
    ++failedInARow_;
    retryAt_ = now_() + std::min(delay, kRetryMaxDelay);
}

bool PreferenceStore::save() {
    if (file_.empty()) {
        Log::error("preferences: no file to save to");
        return false;
    }
    try {
        const std::uint64_t ticket = startSave();
        const bool ok = writer_->worker->wait(ticket);
        collectFailures();
        return ok;
    } catch (const std::exception& exception) {
        Log::error("preferences: cannot save " + quoted(file_) + ": " + exception.what());
    } catch (...) {
        Log::error("preferences: cannot save " + quoted(file_));
    }
    dirty_ = true;
    return false;
}

void PreferenceStore::saveIfDue() {
    if (file_.empty()) return;
    collectFailures();
    if (!dirty_) return;
    // After a failure the back-off decides, however many changes come meanwhile.
    const bool due = retryAt_ ? now_() >= *retryAt_ : changedAt_ && now_() - *changedAt_ >= kSaveDelay;
    if (due) saveSoon();
}

void PreferenceStore::saveSoon() {
    if (file_.empty()) return;
    collectFailures();
    if (!dirty_) return;
    try {
        startSave();
    } catch (const std::exception& exception) {
        Log::error("preferences: cannot save " + quoted(file_) + ": " + exception.what());
        dirty_ = true;
    }
}

bool PreferenceStore::flush() {
    if (file_.empty()) return true;
    collectFailures();
    if (dirty_) return save();
    return waitForSaves();
}

bool PreferenceStore::waitForSaves() {
    if (!writer_->worker) return true;
    const bool ok = writer_->worker->wait(lastSubmitted_);
    collectFailures();
    return ok;
}

bool PreferenceStore::dirty() const {
    collectFailures();
    return dirty_;
}

int PreferenceStore::saveCount() const {
    return writer_->worker ? static_cast<int>(writer_->worker->progress().written) : 0;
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
    changed();
}

void PreferenceStore::setInt(const std::string& key, int value) { set(key, Value(std::in_place_type<int>, value)); }
void PreferenceStore::setFloat(const std::string& key, float value) { set(key, Value(std::in_place_type<float>, value)); }
void PreferenceStore::setString(const std::string& key, const std::string& value) {
    set(key, Value(std::in_place_type<std::string>, value));
}

bool PreferenceStore::hasKey(const std::string& key) const { return values_.count(key) != 0; }

void PreferenceStore::deleteKey(const std::string& key) {
    if (values_.erase(key) != 0) changed();
}

void PreferenceStore::deleteAll() {
    if (values_.empty()) return;
    values_.clear();
    changed();
}

} // namespace engine
