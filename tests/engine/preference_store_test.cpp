#include "engine/PreferenceStore.h"

#include "engine/DurableFile.h"
#include "engine/Log.h"
#include "engine/SaveWorker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cerrno>
#include <condition_variable>
#include <cmath>
#include <map>
#include <mutex>
#include <thread>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::PreferenceStore;

namespace {

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeAll(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::uint32_t bits(float value) { return std::bit_cast<std::uint32_t>(value); }

class PreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        // A memory file system where there is one: the damage tables load hundreds of files, and each load of
        // a damaged one syncs its folder.
        std::error_code error;
        const fs::path base = fs::is_directory("/dev/shm", error) ? fs::path("/dev/shm") : fs::temp_directory_path();
        dir_ = base /
               ("preference_store_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        engine::Log::setEchoToStderr(false);
    }
    void TearDown() override {
        engine::Log::setEchoToStderr(true);
        std::error_code error;
        fs::remove_all(dir_, error);
    }

    // A fresh folder inside the test's folder, for table cases.
    fs::path caseFolder(const std::string& name) {
        const fs::path folder = dir_ / name;
        fs::create_directories(folder);
        return folder;
    }

    // The bytes a store with a single int "level" writes.
    std::string savedLevel(int level) {
        const fs::path scratch = caseFolder("scratch_" + std::to_string(level));
        PreferenceStore store(scratch / "preferences.xml");
        store.setInt("level", level);
        EXPECT_TRUE(store.save());
        return readAll(store.file());
    }

    static std::vector<fs::path> keptAside(const fs::path& folder) {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().filename().string().find(".damaged-") != std::string::npos) found.push_back(entry.path());
        return found;
    }

    fs::path dir_;
};

TEST_F(PreferenceStoreTest, RoundTripKeepsEveryValueExactly) {
    const std::vector<std::pair<std::string, int>> ints = {
        {"zero", 0}, {"negative", -42}, {"large", 2000000123},
        {"min", std::numeric_limits<int>::min()}, {"max", std::numeric_limits<int>::max()}};
    const std::vector<std::pair<std::string, float>> floats = {
        {"tenth", 0.1f},
        {"third", 1.0f / 3.0f},
        {"negative_zero", -0.0f},
        {"largest", std::numeric_limits<float>::max()},
        {"smallest_normal", -std::numeric_limits<float>::min()},
        {"subnormal", std::numeric_limits<float>::denorm_min()},
        {"above_2_24", 16777216.0f},
        {"volume", 0.7f},
        {"infinity", std::numeric_limits<float>::infinity()}};
    const std::vector<std::pair<std::string, std::string>> strings = {
        {"empty", ""},
        {"kanji", "漢字の練習"},
        {"mixed", "Level 3 – 日本語 ✓"},
        {"markup", "<tag attr=\"x\"> & 'quote' </tag>"},
        {"whitespace", "  line\nbreak\ttab\r\n  "},
        {"漢字キー", "key in kanji"}};

    PreferenceStore saved(dir_ / "preferences.xml");
    for (const auto& [key, value] : ints) saved.setInt(key, value);
    for (const auto& [key, value] : floats) saved.setFloat(key, value);
    for (const auto& [key, value] : strings) saved.setString(key, value);
    ASSERT_TRUE(saved.save());
    EXPECT_EQ(saved.saveCount(), 1);
    EXPECT_FALSE(saved.dirty());
    EXPECT_FALSE(fs::exists(dir_ / "preferences.xml.tmp"));

    const std::string text = readAll(saved.file());
    EXPECT_NE(text.find("<preferences>"), std::string::npos);
    EXPECT_NE(text.find("漢字の練習"), std::string::npos) << "strings are stored as UTF-8, not escaped";

    LogCapture log;
    PreferenceStore loaded(dir_ / "preferences.xml");
    loaded.load();
    EXPECT_TRUE(log.lines().empty());
    EXPECT_FALSE(loaded.dirty());
    for (const auto& [key, value] : ints) EXPECT_EQ(loaded.getInt(key, 7), value) << key;
    for (const auto& [key, value] : floats) EXPECT_EQ(bits(loaded.getFloat(key, 7.0f)), bits(value)) << key;
    for (const auto& [key, value] : strings) EXPECT_EQ(loaded.getString(key, "?"), value) << key;
}

TEST_F(PreferenceStoreTest, ReadsAHandWrittenFileAndSkipsBadEntries) {
    writeAll(dir_ / "preferences.xml",
             "<?xml version=\"1.0\"?>\n<preferences>\n"
             "  <int key=\"a\" value=\"-7\"/>\n"
             "  <float key=\"b\" value=\"2.5\"/>\n"
             "  <string key=\"c\" value=\"かな\"/>\n"
             "  <int key=\"d\" value=\"1\"/><int key=\"d\" value=\"2\"/>\n"
             "  <int value=\"3\"/>\n"
             "  <int key=\"word\" value=\"abc\"/>\n"
             "  <int key=\"trailing\" value=\"12abc\"/>\n"
             "  <int key=\"spaced\" value=\" 12\"/>\n"
             "  <int key=\"huge\" value=\"99999999999\"/>\n"
             "  <float key=\"huge_float\" value=\"1e999\"/>\n"
             "  <float key=\"comma\" value=\"1,5\"/>\n"
             "  <float key=\"blank\" value=\"\"/>\n"
             "  <bool key=\"flag\" value=\"1\"/>\n"
             "  <string key=\"novalue\"/>\n"
             "</preferences>\n");
    LogCapture log;
    PreferenceStore store(dir_ / "preferences.xml");
    store.load();

    EXPECT_EQ(store.getInt("a"), -7);
    EXPECT_EQ(store.getFloat("b"), 2.5f);
    EXPECT_EQ(store.getString("c"), "かな");
    EXPECT_EQ(store.getInt("d"), 2) << "a repeated key keeps its last value";
    for (const char* skipped : {"word", "trailing", "spaced", "huge", "huge_float", "comma", "blank", "flag", "novalue"})
        EXPECT_FALSE(store.hasKey(skipped)) << skipped;
    for (const char* reason : {"no key", "non-numeric value \"abc\"", "non-numeric value \"12abc\"",
                               "out-of-range value \"99999999999\"", "out-of-range value \"1e999\"",
                               "non-numeric value \"1,5\"", "unknown element", "no value"})
        EXPECT_TRUE(log.contains(reason)) << reason;
    EXPECT_FALSE(log.contains("damaged"));
    EXPECT_TRUE(keptAside(dir_).empty());
    EXPECT_FALSE(store.dirty());
}

TEST_F(PreferenceStoreTest, AKeyHoldsOneValueOfOneType) {
    PreferenceStore store(dir_ / "preferences.xml");
    store.setInt("k", 5);
    EXPECT_EQ(store.getFloat("k", -1.0f), -1.0f) << "an int is not read as a float";
    EXPECT_EQ(store.getString("k", "none"), "none");

    store.setFloat("k", 1.5f);
    EXPECT_EQ(store.getInt("k", -1), -1);
    EXPECT_EQ(store.getFloat("k"), 1.5f);

    store.setString("k", "text");
    EXPECT_EQ(store.getFloat("k", -1.0f), -1.0f);
    EXPECT_EQ(store.getString("k"), "text");

    ASSERT_TRUE(store.save());
    PreferenceStore loaded(store.file());
    loaded.load();
    EXPECT_EQ(loaded.getString("k"), "text");
    EXPECT_EQ(loaded.getInt("k", -1), -1) << "the replaced int is not saved beside the string";
}

TEST_F(PreferenceStoreTest, HasDeleteAndDirtyTracking) {
    PreferenceStore store(dir_ / "preferences.xml");
    store.load();
    EXPECT_FALSE(store.dirty());
    EXPECT_FALSE(store.hasKey("a"));
    EXPECT_EQ(store.getInt("a", 9), 9);

    store.setInt("a", 1);
    store.setFloat("b", 0.0f);
    EXPECT_TRUE(store.hasKey("a"));
    EXPECT_TRUE(store.dirty());
    ASSERT_TRUE(store.save());
    EXPECT_FALSE(store.dirty());

    store.setInt("a", 1);
    store.setFloat("b", 0.0f);
    store.deleteKey("missing");
    EXPECT_FALSE(store.dirty()) << "writing the value a key already holds is no change";

    store.setFloat("b", -0.0f);
    EXPECT_TRUE(store.dirty()) << "-0 differs from 0";
    EXPECT_TRUE(std::signbit(store.getFloat("b", 1.0f)));

    ASSERT_TRUE(store.save());
    store.deleteKey("a");
    EXPECT_FALSE(store.hasKey("a"));
    EXPECT_TRUE(store.hasKey("b"));
    EXPECT_TRUE(store.dirty());

    store.deleteAll();
    EXPECT_FALSE(store.hasKey("b"));
    ASSERT_TRUE(store.save());
    EXPECT_EQ(store.saveCount(), 3);
    store.deleteAll();
    EXPECT_FALSE(store.dirty());

    PreferenceStore loaded(store.file());
    loaded.load();
    EXPECT_FALSE(loaded.hasKey("a"));
    EXPECT_FALSE(loaded.hasKey("b"));
}

TEST_F(PreferenceStoreTest, MissingFileIsAnEmptyStoreAndSaveCreatesTheFolder) {
    LogCapture log;
    PreferenceStore store(dir_ / "nested" / "data" / "preferences.xml");
    store.load();
    EXPECT_FALSE(store.hasKey("anything"));
    EXPECT_TRUE(log.lines().empty());

    store.setString("name", "学生");
    ASSERT_TRUE(store.save());
    PreferenceStore loaded(store.file());
    loaded.load();
    EXPECT_EQ(loaded.getString("name"), "学生");
}

// The reference file for damage: one entry of each type and a few more, with keys that no single changed byte
// turns into one another.
struct Reference {
    std::string bytes;
    std::vector<std::string> keys;                         // in file order
    std::vector<std::pair<std::size_t, std::size_t>> spans;  // each entry's bytes, from '<' to past "/>"
};

Reference referenceFile(const fs::path& folder) {
    PreferenceStore store(folder / "preferences.xml");
    store.setInt("alpha", 1);
    store.setFloat("bravo", 2.5f);
    store.setString("charlie", "漢字 \"かな\" & <カナ>");
    store.setInt("delta", -2147483647 - 1);
    store.setInt("echo", 2147483647);
    EXPECT_TRUE(store.save());
    Reference reference;
    reference.bytes = readAll(store.file());
    reference.keys = {"alpha", "bravo", "charlie", "delta", "echo"};
    for (const std::string& key : reference.keys) {
        const std::size_t keyAt = reference.bytes.find("key=\"" + key + "\"");
        const std::size_t start = reference.bytes.rfind('<', keyAt);
        reference.spans.emplace_back(start, reference.bytes.find("/>", keyAt) + 2);
    }
    return reference;
}

// Which keys a store holds with exactly the reference's values.
std::string intactKeys(const PreferenceStore& store, const Reference& reference) {
    std::string found;
    auto add = [&](const std::string& key, bool same) { found += same ? key.substr(0, 1) : std::string(); };
    add("alpha", store.getInt("alpha", 0) == 1);
    add("bravo", store.getFloat("bravo", 0.0f) == 2.5f);
    add("charlie", store.getString("charlie") == "漢字 \"かな\" & <カナ>");
    add("delta", store.hasKey("delta") && store.getInt("delta", 0) == -2147483647 - 1);
    add("echo", store.getInt("echo", 0) == 2147483647);
    (void)reference;
    return found;
}

// A damaged file is kept aside, and every entry the damage did not touch comes back, wherever the damage is.
TEST_F(PreferenceStoreTest, DamagedFileIsKeptAsideAndEveryIntactEntryIsRecovered) {
    const Reference ref = referenceFile(caseFolder("reference"));
    const std::string& good = ref.bytes;
    const auto span = [&](std::size_t entry) { return ref.spans[entry]; };
    const auto cut = [&](std::size_t from, std::size_t to) { return good.substr(0, from) + good.substr(to); };
    const auto insert = [&](std::size_t at, const std::string& what) { return good.substr(0, at) + what + good.substr(at); };
    const std::size_t slashOfB = span(1).second - 2;
    const std::size_t valueOfD = good.find("value=", span(3).first) + 7;
    const std::size_t rootEnd = good.find("</preferences>");

    struct Case {
        std::string name;
        std::string bytes;
        std::string recovered;  // first letters of the keys expected back with their values
        bool wellFormed = false;  // still XML: read as it is, the bad entry skipped with a warning
    };
    const std::vector<Case> cases = {
        {"a lost \"/\" keeps the element open", cut(slashOfB, slashOfB + 1), "abcde"},
        {"a lost \"/>\"", cut(slashOfB, slashOfB + 2), "abcde"},
        {"a lost \"<\"", cut(span(1).first, span(1).first + 1), "acde"},
        {"a cut in the middle of an entry", cut(span(2).first + 10, span(2).second - 5), "abde"},
        {"a cut across two entries", cut(span(1).first + 3, span(2).first + 9), "ade"},
        {"a bad value", insert(valueOfD, "x"), "abce", true},
        {"a key changed into an earlier one's", [&] {
             std::string bytes = good;
             return bytes.replace(bytes.find("key=\"delta\""), 11, "key=\"alpha\"");
         }(), "abce", true},
        {"a stray quote", insert(span(1).first + 10, "\""), "acde"},
        {"truncated inside an entry", good.substr(0, span(2).first + 12), "ab"},
        {"truncated inside a kanji value", good.substr(0, good.find("漢字") + 4), "ab"},
        {"truncated before the root closes", good.substr(0, rootEnd), "abcde"},
        {"garbage inside", insert(span(1).second, "<<\xff\xfe"), "abcde"},
        {"garbage after the root", good + "\x01<<not xml", "abcde"},
        {"NUL bytes inside", insert(span(1).second, std::string(8, '\0')), "abcde"},
        {"the root renamed", "<settings>" + good.substr(span(0).first, rootEnd - span(0).first) + "</settings>",
         "abcde"},
        {"garbage bytes", std::string("\x00\xff\xfe\x01<<&&\x7f junk", 15), ""},
        {"empty file", "", ""},
        {"only whitespace", "  \n\t", ""},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = caseFolder("case" + std::to_string(&c - cases.data()));
        writeAll(folder / "preferences.xml", c.bytes);

        LogCapture log;
        PreferenceStore store(folder / "preferences.xml");
        store.load();

        EXPECT_EQ(intactKeys(store, ref), c.recovered);
        const auto kept = keptAside(folder);
        if (c.wellFormed) {
            EXPECT_TRUE(kept.empty());
            EXPECT_TRUE(log.contains("skipped") || log.contains("twice"));
        } else {
            ASSERT_EQ(kept.size(), 1u);
            EXPECT_EQ(readAll(kept[0]), c.bytes) << "the damaged file is kept as it was";
            EXPECT_FALSE(fs::exists(store.file()));
            EXPECT_TRUE(log.contains("damaged"));
            EXPECT_TRUE(log.contains(kept[0].string()));
            EXPECT_TRUE(store.dirty()) << "a save must write the recovered state back";
        }

        store.setInt("after", 5);
        ASSERT_TRUE(store.save());
        log.clear();
        PreferenceStore reloaded(store.file());
        reloaded.load();
        EXPECT_TRUE(log.lines().empty());
        EXPECT_EQ(reloaded.getInt("after"), 5);
        EXPECT_EQ(intactKeys(reloaded, ref), c.recovered);
    }
}

// One changed byte anywhere, with the values that break XML most: every entry that does not hold that byte
// comes back with its value.
TEST_F(PreferenceStoreTest, OneChangedByteAnywhereLosesAtMostTheEntryItHits) {
    const Reference ref = referenceFile(caseFolder("reference"));
    const fs::path folder = caseFolder("flips");
    const fs::path file = folder / "preferences.xml";
    int damaged = 0;
    for (std::size_t at = 0; at < ref.bytes.size(); ++at) {
        for (const char replacement : {'\0', '<', '>', '"', 'x'}) {
            std::string bytes = ref.bytes;
            if (bytes[at] == replacement) continue;
            bytes[at] = replacement;
            SCOPED_TRACE("byte " + std::to_string(at) + " becomes " + std::to_string(int(replacement)));
            fs::remove_all(folder);
            fs::create_directories(folder);
            writeAll(file, bytes);
            PreferenceStore store(file);
            store.load();
            damaged += keptAside(folder).empty() ? 0 : 1;
            std::string expected;
            for (std::size_t entry = 0; entry < ref.keys.size(); ++entry) {
                const auto [start, end] = ref.spans[entry];
                if (at < start || at >= end) expected += ref.keys[entry].substr(0, 1);
            }
            std::string found = intactKeys(store, ref);
            // The entry that was hit may survive too (a changed space, say); only the others are required.
            std::string required;
            for (char key : found)
                if (expected.find(key) != std::string::npos) required += key;
            ASSERT_EQ(required, expected);
        }
    }
    EXPECT_GT(damaged, 0);
}

// Whatever the cut, load never fails, recovers a leading run of the entries with their exact values, and
// never fewer for a longer prefix.
TEST_F(PreferenceStoreTest, EveryTruncationRecoversALeadingRunOfWholeEntries) {
    std::string good;
    const std::vector<std::string> keys = {"a", "b", "c", "d"};
    {
        PreferenceStore store(caseFolder("reference") / "preferences.xml");
        store.setInt("a", -123456);
        store.setFloat("b", 0.1f);
        store.setString("c", "漢字 \"かな\" & <カナ>");
        store.setInt("d", 2147483647);
        ASSERT_TRUE(store.save());
        good = readAll(store.file());
    }
    const fs::path folder = caseFolder("cuts");
    std::size_t previous = 0;
    for (std::size_t length = 0; length <= good.size(); ++length) {
        SCOPED_TRACE("length " + std::to_string(length));
        fs::remove_all(folder);
        fs::create_directories(folder);
        writeAll(folder / "preferences.xml", good.substr(0, length));
        PreferenceStore store(folder / "preferences.xml");
        store.load();

        std::size_t run = 0;
        while (run < keys.size() && store.hasKey(keys[run])) ++run;
        for (std::size_t i = run; i < keys.size(); ++i) EXPECT_FALSE(store.hasKey(keys[i]));
        EXPECT_GE(run, previous);
        previous = run;
        if (run > 0) {
            EXPECT_EQ(store.getInt("a"), -123456);
        }
        if (run > 1) {
            EXPECT_EQ(store.getFloat("b"), 0.1f);
        }
        if (run > 2) {
            EXPECT_EQ(store.getString("c"), "漢字 \"かな\" & <カナ>");
        }
        if (run > 3) {
            EXPECT_EQ(store.getInt("d"), 2147483647);
        }
    }
    EXPECT_EQ(previous, keys.size());
}

TEST_F(PreferenceStoreTest, KeptAsideFilesNeverOverwriteEachOther) {
    PreferenceStore store(dir_ / "preferences.xml");
    for (const char* damage : {"first <<", "second <<", "third <<"}) {
        writeAll(store.file(), damage);
        store.load();
    }
    std::vector<std::string> contents;
    for (const auto& path : keptAside(dir_)) contents.push_back(readAll(path));
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first <<", "second <<", "third <<"}));
}

// A save writes preferences.xml.tmp, then renames it; a crash can leave that file behind, whole or not.
TEST_F(PreferenceStoreTest, LeftoverTemporaryFileNeverLosesTheLastSavedState) {
    const std::string saved = savedLevel(1);
    const std::string newer = savedLevel(2);

    struct Case {
        std::string name;
        std::optional<std::string> file; // preferences.xml, when present
        std::string temp;
        bool tempOlder;     // the temporary file's time is before the file's
        int expectedLevel;  // 0: no "level"
        bool damagedFile;
    };
    const std::vector<Case> cases = {
        {"half-written temporary beside a good file", saved, newer.substr(0, newer.size() / 2), false, 1, false},
        {"empty temporary beside a good file", saved, "", false, 1, false},
        {"complete temporary beside a good file", saved, newer, false, 2, false},
        {"complete temporary, no file", std::nullopt, newer, false, 2, false},
        {"complete temporary beside a damaged file", saved.substr(0, saved.size() - 5), newer, false, 2, true},
        {"complete temporary older than the file", saved, newer, true, 1, false},
        {"half-written temporary, no file", std::nullopt, newer.substr(0, 30), false, 0, false},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = caseFolder("case" + std::to_string(&c - cases.data()));
        const fs::path file = folder / "preferences.xml";
        const fs::path temp = folder / "preferences.xml.tmp";
        writeAll(temp, c.temp);
        if (c.file) {
            writeAll(file, *c.file);
            const auto now = fs::last_write_time(temp);
            fs::last_write_time(c.tempOlder ? temp : file, now - std::chrono::hours(1));
        }

        LogCapture log;
        PreferenceStore store(file);
        store.load();
        EXPECT_EQ(store.getInt("level"), c.expectedLevel);
        EXPECT_FALSE(fs::exists(temp)) << "the temporary file is taken or removed";
        EXPECT_EQ(keptAside(folder).size(), c.damagedFile ? 1u : 0u);
        EXPECT_FALSE(store.dirty());

        if (c.expectedLevel != 0) {
            // What was loaded is what the file now holds, so a crash right now loses nothing.
            PreferenceStore again(file);
            again.load();
            EXPECT_EQ(again.getInt("level"), c.expectedLevel);
        }
    }
}

TEST_F(PreferenceStoreTest, FailedSaveIsReportedAndKeepsMemory) {
    struct Case {
        std::string name;
        fs::path file;
        fs::path obstacle;
    };
    const std::vector<Case> cases = {
        {"the folder is a file", dir_ / "blocker" / "preferences.xml", dir_ / "blocker"},
        {"the file is a folder", dir_ / "taken" / "preferences.xml", dir_ / "taken" / "preferences.xml"},
    };
    writeAll(dir_ / "blocker", "not a folder");
    fs::create_directories(dir_ / "taken" / "preferences.xml" / "inside");

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        PreferenceStore store(c.file);
        store.setInt("level", 3);
        store.setString("name", "漢字");

        EXPECT_FALSE(store.save());
        EXPECT_TRUE(log.contains("cannot save"));
        EXPECT_EQ(store.saveCount(), 0);
        EXPECT_TRUE(store.dirty());
        EXPECT_EQ(store.getInt("level"), 3);
        EXPECT_EQ(store.getString("name"), "漢字");
        EXPECT_FALSE(fs::exists(fs::path(c.file) += ".tmp"));

        fs::remove_all(c.obstacle);
        ASSERT_TRUE(store.save());
        PreferenceStore loaded(c.file);
        loaded.load();
        EXPECT_EQ(loaded.getInt("level"), 3);
        EXPECT_EQ(loaded.getString("name"), "漢字");
    }
}

} // namespace

namespace {

// The save schedule, on a clock the test moves.
class PreferenceSaveScheduleTest : public PreferenceStoreTest {
protected:
    void SetUp() override {
        PreferenceStoreTest::SetUp();
        store_ = std::make_unique<PreferenceStore>(dir_ / "preferences.xml");
        store_->setTimeSource([this] { return now_; });
        store_->load();
    }
    // What the file holds for a key once every save handed over has finished (-1: no file or no key).
    int onDisk(const std::string& key) {
        store_->waitForSaves();
        if (!fs::exists(store_->file())) return -1;
        PreferenceStore disk(store_->file());
        disk.load();
        return disk.getInt(key, -1);
    }
    double now_ = 100.0;
    std::unique_ptr<PreferenceStore> store_;
};

TEST_F(PreferenceSaveScheduleTest, ChangesReachTheDiskSoonInOneCoalescedSave) {
    PreferenceStore& store = *store_;
    for (double at : {0.0, 0.2, 0.4}) {
        now_ = 100.0 + at;
        store.setInt("count", store.getInt("count") + 1);
        store.saveIfDue();
    }
    now_ = 100.0 + PreferenceStore::kSaveDelay - 0.01;
    store.saveIfDue();
    EXPECT_EQ(store.saveCount(), 0) << "the first change waits for the ones that follow";
    EXPECT_TRUE(store.dirty());

    now_ = 100.0 + PreferenceStore::kSaveDelay;
    store.saveIfDue();
    EXPECT_FALSE(store.dirty()) << "handed over at once";
    EXPECT_EQ(onDisk("count"), 3);
    EXPECT_EQ(store.saveCount(), 1);

    // A change after that save starts a new wait of its own.
    now_ = 200.0;
    store.setInt("count", 4);
    store.saveIfDue();
    now_ = 200.0 + PreferenceStore::kSaveDelay;
    store.saveIfDue();
    EXPECT_EQ(onDisk("count"), 4);
    EXPECT_EQ(store.saveCount(), 2);
}

TEST_F(PreferenceSaveScheduleTest, NothingIsWrittenWhileNothingChanged) {
    PreferenceStore& store = *store_;
    store.setInt("level", 1);
    store.setInt("level", 1);
    ASSERT_TRUE(store.save());
    const auto written = fs::last_write_time(store.file());
    for (int frame = 0; frame < 5; ++frame) {
        now_ += 10.0;
        store.setInt("level", 1);  // the value it already holds
        store.saveIfDue();
        store.saveSoon();
    }
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(store.saveCount(), 1);
    EXPECT_EQ(fs::last_write_time(store.file()), written);
}

TEST_F(PreferenceSaveScheduleTest, AFailedBackgroundSaveIsTriedAgainWithABackOffWhileTheAppRuns) {
    PreferenceStore& store = *store_;
    fs::create_directories(store.file() / "in-the-way");  // a folder where the file goes
    LogCapture log;
    store.setInt("count", 1);
    now_ += PreferenceStore::kSaveDelay;
    store.saveIfDue();
    EXPECT_FALSE(store.waitForSaves());
    EXPECT_TRUE(log.contains("cannot save"));
    EXPECT_TRUE(store.dirty()) << "what failed to save is unsaved";
    EXPECT_EQ(store.getInt("count"), 1);

    // No change and no quit is needed: the save is tried again on its own once the back-off has passed.
    fs::remove_all(store.file());
    now_ += PreferenceStore::kRetryFirstDelay - 0.01;
    store.saveIfDue();
    EXPECT_TRUE(store.dirty()) << "not yet";
    now_ += 0.02;
    store.saveIfDue();
    EXPECT_EQ(onDisk("count"), 1);
    EXPECT_FALSE(store.dirty());
}

TEST_F(PreferenceSaveScheduleTest, AnImmediateSaveAndABackgroundOneNeverLoseEachOthersChanges) {
    PreferenceStore& store = *store_;
    // Saves handed over in quick succession, some waited for and some not, end with the newest state.
    for (int i = 1; i <= 50; ++i) {
        store.setInt("count", i);
        if (i % 7 == 0)
            ASSERT_TRUE(store.save());
        else
            store.saveSoon();
    }
    EXPECT_EQ(onDisk("count"), 50);
    EXPECT_FALSE(fs::exists(fs::path(store.file()) += ".tmp"));
    // Loading waits for the writer, so it reads what was saved last.
    store.setInt("count", 51);
    store.saveSoon();
    store.load();
    EXPECT_EQ(store.getInt("count"), 51);
}

} // namespace

namespace {

// Records the calls that change the disk, by the file or folder name they touch, and fails writes while full.
class RecordingFiles : public engine::FileLayer {
public:
    std::vector<std::string> calls;
    bool full = false;
    int failedWrites = 0;

    int open(const char* path, int flags, unsigned mode) override {
        const int fd = FileLayer::open(path, flags, mode);
        if (fd >= 0) names_[fd] = fs::path(path).filename().string();
        calls.push_back("open " + fs::path(path).filename().string());
        return fd;
    }
    long write(int fd, const void* data, std::size_t size) override {
        if (full) {
            ++failedWrites;
            errno = ENOSPC;
            return -1;
        }
        const std::string call = "write " + names_[fd];
        if (calls.empty() || calls.back() != call) calls.push_back(call);  // one entry for a run of writes
        return FileLayer::write(fd, data, size);
    }
    int fsync(int fd) override {
        calls.push_back("fsync " + names_[fd]);
        return FileLayer::fsync(fd);
    }
    int close(int fd) override {
        calls.push_back("close " + names_[fd]);
        names_.erase(fd);
        return FileLayer::close(fd);
    }
    int rename(const char* from, const char* to) override {
        calls.push_back("rename " + fs::path(from).filename().string() + " " + fs::path(to).filename().string());
        return FileLayer::rename(from, to);
    }
    int unlink(const char* path) override {
        calls.push_back("unlink " + fs::path(path).filename().string());
        return FileLayer::unlink(path);
    }

private:
    std::map<int, std::string> names_;
};

// Installs a recording layer for one test.
struct RecordedFiles {
    RecordedFiles() { engine::FileLayer::install(&files); }
    ~RecordedFiles() { engine::FileLayer::install(nullptr); }
    RecordingFiles files;
};

TEST_F(PreferenceStoreTest, ASaveWritesAndFlushesTheTemporaryFileThenRenamesItAndFlushesTheFolder) {
    // The order a crash cannot break: the new bytes are on the disk before the rename makes them the file,
    // and the rename is on the disk before the save counts as done.
    const fs::path folder = caseFolder("ordered");
    PreferenceStore store(folder / "preferences.xml");
    store.setInt("level", 3);
    RecordedFiles recorded;
    ASSERT_TRUE(store.save());
    const std::string dir = folder.filename().string();
    EXPECT_EQ(recorded.files.calls,
              (std::vector<std::string>{"open preferences.xml.tmp", "write preferences.xml.tmp",
                                        "fsync preferences.xml.tmp", "close preferences.xml.tmp",
                                        "rename preferences.xml.tmp preferences.xml", "open " + dir, "fsync " + dir,
                                        "close " + dir}));
}

TEST_F(PreferenceSaveScheduleTest, OnAFullDiskTheOldFileStaysWholeAndTheSaveIsRetriedLoggingOncePerRun) {
    PreferenceStore& store = *store_;
    store.setInt("count", 1);
    ASSERT_TRUE(store.save());
    const std::string before = readAll(store.file());

    RecordedFiles recorded;
    recorded.files.full = true;
    LogCapture log;
    store.setInt("count", 2);
    now_ += PreferenceStore::kSaveDelay;
    store.saveIfDue();
    EXPECT_FALSE(store.waitForSaves());
    // Tried again and again while the disk stays full, each wait longer, up to the longest.
    std::vector<double> triedAt;
    for (int tick = 0; tick < 60 * 4 * 60 && triedAt.size() < 7; ++tick) {
        const int failed = recorded.files.failedWrites;
        now_ += 1.0 / 60.0;
        store.saveIfDue();
        store.waitForSaves();
        if (recorded.files.failedWrites > failed) triedAt.push_back(now_);
    }
    ASSERT_EQ(triedAt.size(), 7u);
    std::vector<long> waits;
    for (std::size_t i = 1; i < triedAt.size(); ++i) waits.push_back(std::lround(triedAt[i] - triedAt[i - 1]));
    EXPECT_EQ(waits, (std::vector<long>{2, 4, 8, 16, 16, 16}));
    EXPECT_EQ(readAll(store.file()), before) << "the old file stays whole";
    EXPECT_FALSE(fs::exists(fs::path(store.file()) += ".tmp"));
    const auto failures = std::count_if(log.lines().begin(), log.lines().end(), [](const std::string& line) {
        return line.find("cannot save") != std::string::npos;
    });
    EXPECT_EQ(failures, 1) << "one line for the whole run of failures";
    EXPECT_TRUE(log.contains("No space left on device"));

    // Space again: the next retry saves, and says so once.
    recorded.files.full = false;
    now_ += PreferenceStore::kRetryMaxDelay;
    store.saveIfDue();
    EXPECT_EQ(onDisk("count"), 2);
    EXPECT_TRUE(log.contains("after 8 failed tries"));
    EXPECT_FALSE(store.dirty());
}

} // namespace

namespace {

TEST(SaveWorkerTest, ASnapshotStillQueuedWhenTheWorkerEndsIsWrittenBeforeItStops) {
    std::mutex mutex;
    std::condition_variable changed;
    bool firstStarted = false;
    bool release = false;
    std::vector<std::string> written;
    std::thread releaser;
    {
        engine::SaveWorker worker([&](const std::string& text) {
            std::unique_lock lock(mutex);
            if (text == "first") {
                firstStarted = true;
                changed.notify_all();
                changed.wait(lock, [&] { return release; });
            }
            written.push_back(text);
            return true;
        });
        worker.submit("first");
        {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return firstStarted; });
        }
        worker.submit("second");  // waits behind the write in progress
        // The first write ends only once the worker has been told to stop.
        releaser = std::thread([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            std::lock_guard lock(mutex);
            release = true;
            changed.notify_all();
        });
    }
    releaser.join();
    EXPECT_EQ(written, (std::vector<std::string>{"first", "second"}));
}

} // namespace
