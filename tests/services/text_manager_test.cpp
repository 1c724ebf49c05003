#include "ServiceTestSupport.h"

#include "engine/Ui.h"
#include "services/CTextManager.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kFallback = "Error:Check XML DATA";

struct TextManagerTest : service_tests::ServiceTest {};

} // namespace

TEST_F(TextManagerTest, DeviceLanguageChoosesTheTextFile) {
    struct Case {
        const char* device;
        int number;
        const char* file;
    };
    const Case cases[] = {
        {"Japanese", 1, "japanese"},           {"Korean", 2, "korean"},          {"Italian", 3, "italiano"},
        {"French", 4, "french"},               {"German", 5, "deutsch"},         {"Spanish", 6, "spanish"},
        {"Portuguese", 7, "portuguese"},       {"ChineseSimplified", 9, "chinese"},
        {"ChineseTraditional", 10, "chinese"}, {"Chinese", 10, "chinese"},       {"English", 0, "english"},
        {"Russian", 0, "english"},             {"Unknown", 0, "english"},        {"japanese", 0, "english"},
    };
    for (const auto& c : cases) {
        engine::Harness fresh(resources.folder());  // a new process: no service yet
        registerServiceComponents(fresh.engine().registry());
        fresh.engine().platform().deviceLanguage = c.device;
        ASSERT_TRUE(fresh.loadScene("MainMenu"));
        CTextManager& texts = CTextManager::Instance();
        EXPECT_EQ(texts.m_nLanguageNumber, c.number) << c.device;
        EXPECT_EQ(texts.GetTextObject("TitleText"), std::string(c.file) + " main menu") << c.device;
        EXPECT_FALSE(fresh.prefs().hasKey("Language")) << "the device's choice is not stored";
    }
}

TEST_F(TextManagerTest, StoredLanguageOverridesTheDeviceAndUnknownNumbersGiveEnglish) {
    struct Case {
        int stored;
        const char* file;
    };
    const Case cases[] = {{2, "korean"}, {7, "portuguese"}, {9, "chinese"}, {10, "chinese"}, {0, "english"},
                          {8, "english"}, {11, "english"}, {-2, "english"}, {-1, "japanese"}};
    for (const auto& c : cases) {
        engine::Harness fresh(resources.folder());
        registerServiceComponents(fresh.engine().registry());
        fresh.engine().platform().deviceLanguage = "Japanese";
        fresh.prefs().setInt("Language", c.stored);
        ASSERT_TRUE(fresh.loadScene("MainMenu"));
        EXPECT_EQ(CTextManager::Instance().GetTextObject("TitleText"), std::string(c.file) + " main menu")
            << "stored " << c.stored;
    }
}

TEST_F(TextManagerTest, SetLanguageStoresTheNumberAndReloads) {
    ASSERT_TRUE(harness.loadScene("MainMenu"));
    CTextManager& texts = CTextManager::Instance();
    texts.setLanguage(5);
    EXPECT_EQ(harness.prefs().getInt("Language", -1), 5);
    EXPECT_EQ(texts.GetTextObject("TitleText"), "deutsch main menu");
    resources.writeText("deutsch", "<T><Scene id=\"MainMenu\"><E id=\"TitleText\"><a content=\"neu\"/>"
                                   "<b content=\"40\"/></E></Scene></T>");
    texts.LoadLanguageNumber();
    EXPECT_EQ(texts.GetTextObject("TitleText"), "neu");
}

TEST_F(TextManagerTest, LookupFollowsTheActiveSceneAndFallsBackForMissingIdentifiers) {
    ASSERT_TRUE(harness.loadScene("MainMenu"));
    CTextManager& texts = CTextManager::Instance();
    EXPECT_EQ(texts.GetTextObject("TitleText"), "english main menu");
    EXPECT_EQ(texts.GetTextObject("Greeting"), " two\nlines ");  // escapes decoded, spaces kept
    EXPECT_EQ(texts.GetTextObject("Twice"), "first");
    EXPECT_EQ(texts.GetTextObject("OnlyInSelect"), kFallback);  // another scene's identifier
    EXPECT_EQ(texts.GetTextObject("titletext"), kFallback);     // compared exactly

    texts.SetTextObject("Title", "Twice");
    EXPECT_EQ(harness.textOf("Title"), "first");
    EXPECT_EQ(harness.text("Title")->fontSize(), 30);
    harness.log().clear();
    texts.SetTextObject("Title", "NoSuchText");
    EXPECT_EQ(harness.textOf("Title"), kFallback);
    EXPECT_EQ(harness.text("Title")->fontSize(), 14);
    EXPECT_TRUE(harness.log().lines().empty()) << "a missing identifier is not logged";

    ASSERT_TRUE(harness.loadScene("KanjiSelect"));
    EXPECT_EQ(&CTextManager::Instance(), &texts);
    EXPECT_EQ(texts.GetTextObject("TitleText"), "english kanji select");
    EXPECT_EQ(texts.GetTextObject("OnlyInSelect"), "select only");
}

TEST_F(TextManagerTest, SceneWithoutAGroupOrAMissingObjectChangesNothingAndLogsTheObjectName) {
    ASSERT_TRUE(harness.loadScene("WritePractice"));  // no group in the fixture texts
    CTextManager& texts = CTextManager::Instance();
    EXPECT_EQ(texts.GetTextObject("TitleText"), kFallback);

    struct Case {
        const char* scene;
        const char* object;
    };
    for (const Case c : {Case{"WritePractice", "Title"}, Case{"MainMenu", "NoSuchObject"},
                         Case{"MainMenu", "Picture"}}) {
        ASSERT_TRUE(harness.loadScene(c.scene));
        harness.log().clear();
        texts.SetTextObject(c.object, "TitleText");
        ASSERT_EQ(harness.log().lines().size(), 1u) << c.scene << " " << c.object;
        EXPECT_EQ(harness.log().lines()[0].rfind(c.object, 0), 0u) << harness.log().lines()[0];
    }
    EXPECT_EQ(harness.find("Picture")->getComponent<engine::Text>(), nullptr);
    ASSERT_TRUE(harness.loadScene("WritePractice"));
    texts.SetTextObject("Title", "TitleText");
    EXPECT_EQ(harness.textOf("Title"), "as the scene sets it");
    EXPECT_EQ(harness.text("Title")->fontSize(), 20);
}

TEST_F(TextManagerTest, OneServiceSurvivesSceneLoadsAndAPlacedOneIsReplacedWhenItsSceneEnds) {
    ASSERT_TRUE(harness.loadScene("PlacedServices"));
    CTextManager& placed = CTextManager::Instance();
    EXPECT_EQ(&placed.gameObject(), harness.find("SceneTexts"));
    EXPECT_TRUE(placed.m_TextList.empty()) << "found before its own start: not set up by Instance()";
    EXPECT_EQ(placed.GetTextObject("TitleText"), kFallback);
    harness.step();  // its own start loads the texts
    EXPECT_FALSE(placed.m_TextList.empty());

    ASSERT_TRUE(harness.loadScene("MainMenu"));
    CTextManager& created = CTextManager::Instance();
    EXPECT_EQ(created.gameObject().name(), "TextManager");
    EXPECT_EQ(created.GetTextObject("TitleText"), "english main menu");
    for (const char* scene : {"KanjiSelect", "MainMenu", "WritePractice"}) {
        harness.step();
        ASSERT_TRUE(harness.loadScene(scene));
        EXPECT_EQ(&CTextManager::Instance(), &created);
    }
    EXPECT_EQ(countObjects("TextManager"), 1);
}

TEST_F(TextManagerTest, DamagedResourcesAreLoggedAndSkippedNeverThrown) {
    struct Case {
        const char* what;
        const char* xml;  // nullptr: the file is missing
        const char* title;
        const char* other;  // the text of "Other", which follows the damaged entry
    };
    // Nested far deeper than any text file, before a group: what lies deeper is ignored, the group still counts.
    std::string nested = "<T>";
    for (int i = 0; i < 50000; ++i) nested += "<D>";
    for (int i = 0; i < 50000; ++i) nested += "</D>";
    nested += "<Scene id=\"MainMenu\"><E id=\"Other\"><a content=\"kept\"/><b content=\"30\"/></E></Scene></T>";
    const Case cases[] = {
        {"nested 50000 deep", nested.c_str(), kFallback, "kept"},
        {"missing file", nullptr, kFallback, kFallback},
        {"not well-formed", "<T><Scene id=\"MainMenu\"><E id=\"TitleText\">", kFallback, kFallback},
        {"empty file", "", kFallback, kFallback},
        {"no id", "<T><Scene id=\"MainMenu\"><E><a content=\"x\"/><b content=\"30\"/></E>"
                  "<E id=\"Other\"><a content=\"kept\"/><b content=\"30\"/></E></Scene></T>",
         kFallback, "kept"},
        {"one child", "<T><Scene id=\"MainMenu\"><E id=\"TitleText\"><a content=\"x\"/></E>"
                      "<E id=\"Other\"><a content=\"kept\"/><b content=\"30\"/></E></Scene></T>",
         kFallback, "kept"},
        {"no content", "<T><Scene id=\"MainMenu\"><E id=\"TitleText\"><a text=\"x\"/><b content=\"30\"/></E>"
                       "<E id=\"Other\"><a content=\"kept\"/><b content=\"30\"/></E></Scene></T>",
         kFallback, "kept"},
        {"size not a number", "<T><Scene id=\"MainMenu\"><E id=\"TitleText\"><a content=\"x\"/><b content=\"big\"/></E>"
                              "<E id=\"Other\"><a content=\"kept\"/><b content=\"30\"/></E></Scene></T>",
         kFallback, "kept"},
        {"size negative", "<T><Scene id=\"MainMenu\"><E id=\"TitleText\"><a content=\"x\"/><b content=\"-4\"/></E>"
                          "<E id=\"Other\"><a content=\"kept\"/><b content=\"30\"/></E></Scene></T>",
         kFallback, "kept"},
        {"size out of int range",
         "<T><Scene id=\"MainMenu\"><E id=\"TitleText\"><a content=\"x\"/><b content=\"99999999999\"/></E>"
         "<E id=\"Other\"><a content=\"kept\"/><b content=\"30\"/></E></Scene></T>",
         kFallback, "kept"},
        {"text among entries", "<T><Scene id=\"MainMenu\">stray<E id=\"Other\"><a content=\"kept\"/>"
                               "<b content=\"30\"/></E></Scene></T>",
         kFallback, "kept"},
        {"groups anywhere, comments ignored",
         "<T><!-- c --><Deep><Scene id=\"MainMenu\"><E id=\"TitleText\"><a content=\"deep\"/><b content=\" 30 \"/>"
         "<extra/></E></Scene></Deep><Scene id=\"MainMenu\"><E id=\"Other\"><a content=\"second group\"/>"
         "<b content=\"30\"/></E></Scene></T>",
         "deep", kFallback},
    };
    for (const auto& c : cases) {
        if (c.xml)
            resources.writeText("english", c.xml);
        else
            resources.removeText("english");
        engine::Harness fresh(resources.folder());
        registerServiceComponents(fresh.engine().registry());
        ASSERT_TRUE(fresh.loadScene("MainMenu"));
        fresh.log().clear();
        CTextManager& texts = CTextManager::Instance();
        EXPECT_EQ(texts.GetTextObject("TitleText"), c.title) << c.what;
        EXPECT_EQ(texts.GetTextObject("Other"), c.other) << c.what;
        const bool damaged = std::string(c.what) != "groups anywhere, comments ignored";
        EXPECT_EQ(!fresh.log().lines().empty(), damaged) << c.what;
        texts.SetTextObject("Title", "TitleText");  // does not fail either
    }
}
