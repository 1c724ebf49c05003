// The nine interface text resources: each must parse, hold only well-formed entries, and carry every identifier
// that the screens ask for, in the same groups as the Japanese file (the reference).

#include "services/CTextManager.h"
#include "support/ContentText.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Entry {
    std::string text;
    std::string size;
};

struct Resource {
    std::string loadError;                                     // empty when the document parsed
    std::map<std::string, std::map<std::string, Entry>> groups;  // scene group -> identifier -> entry
    std::vector<std::string> problems;                          // format faults found while reading
};

std::string pathOf(const std::string& name) { return std::string(KANJI_RESOURCE_DIR) + "/Text/" + name + ".xml"; }

bool isDecimalSize(const std::string& size) {
    int value = 0;
    return content_text::positiveNumber(size, value);
}

// Reads the resource the way the text service does: every "Scene" element anywhere is a group, every child node
// of a group is an entry, an entry's first and second child nodes carry text and size in "content". Comments and
// processing instructions are parsed as nodes here, so one standing among the entries shows up as a fault.
Resource load(const std::string& name, unsigned int flags) {
    Resource resource;
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_file(pathOf(name).c_str(), flags);
    if (!parsed) {
        resource.loadError = parsed.description();
        return resource;
    }
    for (const pugi::xpath_node& found : document.select_nodes("//Scene")) {
        const pugi::xml_node scene = found.node();
        const std::string group = scene.attribute("id").value();
        if (group.empty()) {
            resource.problems.push_back("a Scene element without id");
            continue;
        }
        if (resource.groups.count(group)) {
            resource.problems.push_back("group " + group + " appears twice");
            continue;
        }
        auto& entries = resource.groups[group];
        for (pugi::xml_node node = scene.first_child(); node; node = node.next_sibling()) {
            if (node.type() != pugi::node_element) {
                resource.problems.push_back(group + ": a node other than an entry");
                continue;
            }
            const std::string id = node.attribute("id").value();
            const std::string where = group + "/" + id;
            const pugi::xml_node textNode = node.first_child();
            const pugi::xml_node sizeNode = textNode.next_sibling();
            if (id.empty() || textNode.type() != pugi::node_element || sizeNode.type() != pugi::node_element ||
                !textNode.attribute("content") || !sizeNode.attribute("content")) {
                resource.problems.push_back(where + ": needs an id and two child elements with content");
                continue;
            }
            if (entries.count(id)) {
                resource.problems.push_back(where + " appears twice");
                continue;
            }
            entries[id] = Entry{textNode.attribute("content").value(), sizeNode.attribute("content").value()};
        }
    }
    return resource;
}

const unsigned int kStrict = pugi::parse_default | pugi::parse_comments | pugi::parse_pi;

std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& line : lines) all += line + "\n";
    return all;
}

class TextResourceFile : public ::testing::TestWithParam<const char*> {};

TEST_P(TextResourceFile, ParsesIntoGroupsOfWellFormedEntriesWithIntegerSizes) {
    const Resource resource = load(GetParam(), kStrict);
    ASSERT_EQ(resource.loadError, "");
    std::vector<std::string> problems = resource.problems;
    for (const auto& [group, entries] : resource.groups) {
        for (const auto& [id, entry] : entries) {
            if (!isDecimalSize(entry.size)) problems.push_back(group + "/" + id + ": size \"" + entry.size + "\"");
            if (entry.text.find("\\n") != std::string::npos)
                problems.push_back(group + "/" + id + ": a backslash-n instead of a line break");
            if (entry.text.find_first_of("\r\t") != std::string::npos)
                problems.push_back(group + "/" + id + ": a carriage return or tab");
        }
    }
    EXPECT_TRUE(problems.empty()) << joined(problems);
}

// A literal line break or tab inside an attribute reaches the text service as a space: line breaks are written
// as &#10;. And no text may be the text service's own fallback, which stands for a missing entry.
TEST_P(TextResourceFile, WritesLineBreaksAsReferencesAndHoldsNoFallbackText) {
    bool opened = false;
    const std::string raw = content_text::readAll(pathOf(GetParam()), opened);
    ASSERT_TRUE(opened) << pathOf(GetParam());
    ASSERT_FALSE(raw.empty());
    std::vector<std::string> problems;
    static const std::regex kRawBreak(R"(content\s*=\s*("[^"]*[\n\r\t][^"]*"|'[^']*[\n\r\t][^']*'))");
    for (auto it = std::sregex_iterator(raw.begin(), raw.end(), kRawBreak); it != std::sregex_iterator(); ++it) {
        const auto line = std::count(raw.begin(), raw.begin() + it->position(), '\n') + 1;
        problems.push_back("line " + std::to_string(line) + ": a literal line break or tab inside an attribute");
    }
    const Resource resource = load(GetParam(), kStrict);
    ASSERT_EQ(resource.loadError, "");
    for (const auto& [group, entries] : resource.groups)
        for (const auto& [id, entry] : entries)
            if (entry.text.find(CTextManager::kFallbackText) != std::string::npos)
                problems.push_back(group + "/" + id + ": the text service's fallback text");
    EXPECT_TRUE(problems.empty()) << joined(problems);
}

TEST_P(TextResourceFile, HoldsTheSameGroupsAndIdentifiersAsTheJapaneseFile) {
    const Resource reference = load("japanese", kStrict);
    const Resource resource = load(GetParam(), kStrict);
    ASSERT_EQ(reference.loadError, "");
    ASSERT_EQ(resource.loadError, "");
    std::vector<std::string> problems;
    for (const auto& [group, entries] : reference.groups) {
        const auto here = resource.groups.find(group);
        if (here == resource.groups.end()) {
            problems.push_back("group " + group + " is missing");
            continue;
        }
        for (const auto& [id, entry] : entries)
            if (!here->second.count(id)) problems.push_back(group + "/" + id + " is missing");
    }
    for (const auto& [group, entries] : resource.groups)
        for (const auto& [id, entry] : entries)
            if (!reference.groups.count(group) || !reference.groups.at(group).count(id))
                problems.push_back(group + "/" + id + " is not in japanese.xml");
    EXPECT_TRUE(problems.empty()) << joined(problems);
}

TEST_P(TextResourceFile, HoldsTheTextsThatTheScreensAskFor) {
    // A sample the screens certainly use: the main menu, every scene's dialog texts, and texts joined with numbers.
    static const std::map<std::string, std::vector<std::string>> kUsed = {
        {"MainMenu",
         {"TitleText", "PracticeButtonText", "TestButtonText", "ChallengeButtonText", "KanjiLockStateText",
          "TestLockStateText", "ClearText", "MessageText", "DialogCloseButtonText", "hituyouKanjiPractice_Text1",
          "hituyouKanjiPractice_Text2", "ChousenUnlockText1", "ChousenUnlockText2", "ChousenUnlockText3",
          "ChousenUnlockText4", "ChousenUnlockText5", "PageMoveText", "PageMoveButtonYesText", "YameruButtonNoText",
          "ExitDialogNaiyouText", "ExitDialogButtonYesText", "ExitDialogButtonNoText"}},
        {"KanjiSelect", {"TitleText", "Kakutext", "Onyomi_text", "Kunyomi_text"}},
        {"WritePractice",
         {"TitleText", "kai_Text", "Kaku_Text", "Close_Text", "UnLock_Text", "UnLockMade_Text", "MessageText",
          "PageMoveText", "PageMoveButtonYesText", "YameruButtonNoText"}},
        {"TestMenu",
         {"Message_Text", "Close_Text", "Clear_Text", "hituyouKanjiPractice_Text1", "hituyouKanjiPractice_Text2",
          "hituyouKanjiPractice_Text3", "hituyouClearLevel1_Text", "hituyouClearLevel2_Text", "ReviewOnegae_Text",
          "ReviewOnegaeYesButton_Text", "ReviewOnegaeNoButton_Text", "challengedekimasu_Text"}},
        {"Test",
         {"TitleText", "ToiText", "PointText", "LevelText", "StartText", "Message_Text", "CloseText", "OmedetouText",
          "LevelUpDialogNaiyouText1", "LevelUpDialogNaiyouText2", "AllClearDialogNaiyouText", "ExitDialogNaiyouText",
          "ExitDialogButtonYesText", "ExitDialogButtonNoText", "TimeUpText"}},
        {"ChallengeMenu", {"TitleText", "Message_Text", "ModoruText", "NetworkNotConnectText", "LoginFalseText"}},
        {"Challenge",
         {"TitleText", "ToiText", "StartText", "Message_Text", "ExitDialogNaiyouText", "ExitDialogButtonYesText",
          "ExitDialogButtonNoText", "PostRecordFalseText", "RetryText", "CloseText", "WrongCount_Text", "KaiText",
          "byouText"}},
    };
    // Counter words are the only texts that may be empty: some languages show the bare number.
    static const std::set<std::string> kMayBeEmpty = {"WritePractice/kai_Text", "Challenge/KaiText"};

    const Resource resource = load(GetParam(), kStrict);
    ASSERT_EQ(resource.loadError, "");
    std::vector<std::string> problems;
    for (const auto& [group, ids] : kUsed) {
        for (const auto& id : ids) {
            const auto here = resource.groups.find(group);
            if (here == resource.groups.end() || !here->second.count(id))
                problems.push_back(group + "/" + id + " is missing");
        }
    }
    for (const auto& [group, entries] : resource.groups)
        for (const auto& [id, entry] : entries)
            if (entry.text.empty() && !kMayBeEmpty.count(group + "/" + id)) problems.push_back(group + "/" + id + " is empty");
    EXPECT_TRUE(problems.empty()) << joined(problems);
}

TEST_P(TextResourceFile, ChallengeRefusalPartsKeepTheirLineBreakThroughAnOrdinaryParse) {
    // The main menu drops the last character after the appended parts, so each part ends with its line break;
    // read with pugixml's default flags, the escaped line break must still be a newline character.
    const Resource resource = load(GetParam(), pugi::parse_default);
    ASSERT_EQ(resource.loadError, "");
    ASSERT_TRUE(resource.groups.count("MainMenu"));
    const auto& menu = resource.groups.at("MainMenu");
    for (const char* id : {"ChousenUnlockText2", "ChousenUnlockText3", "ChousenUnlockText4"}) {
        ASSERT_TRUE(menu.count(id)) << id;
        const std::string& text = menu.at(id).text;
        ASSERT_FALSE(text.empty()) << id;
        EXPECT_EQ(text.back(), '\n') << id << " ends without a line break";
        EXPECT_NE(text.substr(0, text.size() - 1).find_first_not_of(" \n"), std::string::npos) << id;
    }
}

// resources/Text/IDENTIFIERS.md is the contract between the screens and the files: its table lists every group
// and identifier, exactly those the reference file holds (the other files are held to the reference above).
TEST(TextIdentifierList, ListsExactlyTheGroupsAndIdentifiersOfTheReferenceFile) {
    bool opened = false;
    const std::string listing = content_text::readAll(std::string(KANJI_RESOURCE_DIR) + "/Text/IDENTIFIERS.md", opened);
    ASSERT_TRUE(opened);
    ASSERT_FALSE(listing.empty());
    std::set<std::string> listed;
    static const std::regex kRow(R"(^\|\s*([A-Za-z]+)\s*\|\s*`([^`]+)`\s*\|)");
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (!std::regex_search(line, m, kRow)) continue;
        EXPECT_TRUE(listed.insert(m[1].str() + "/" + m[2].str()).second) << "listed twice: " << line;
    }
    const Resource reference = load("japanese", kStrict);
    ASSERT_EQ(reference.loadError, "");
    std::set<std::string> held;
    for (const auto& [group, entries] : reference.groups)
        for (const auto& [id, entry] : entries) held.insert(group + "/" + id);
    std::vector<std::string> problems;
    for (const auto& key : listed)
        if (!held.count(key)) problems.push_back(key + " is listed but not in japanese.xml");
    for (const auto& key : held)
        if (!listed.count(key)) problems.push_back(key + " is in japanese.xml but not listed");
    EXPECT_GT(listed.size(), 100u);
    EXPECT_TRUE(problems.empty()) << joined(problems);
}

INSTANTIATE_TEST_SUITE_P(AllLanguages, TextResourceFile,
                         ::testing::Values("japanese", "korean", "italiano", "french", "deutsch", "spanish",
                                           "portuguese", "chinese", "english"),
                         [](const ::testing::TestParamInfo<const char*>& param) { return std::string(param.param); });

}  // namespace
