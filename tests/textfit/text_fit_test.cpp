// Every interface text of the nine languages in the box a screen shows it in, measured with the app's font and
// broken into lines by the renderer's own line breaker, at the UI scales of the supported window shapes: no line
// may be wider than its box, a text may take no more lines than its box is high enough for, and a text written
// with spaces or commas may break only there. Each screen is loaded in each language and every text it holds
// once it has settled is checked where it stands, and must stay clear of the buttons it does not belong to; the
// texts a screen composes later (dialogs, results, counts, instructions, the browser's readings, the practice
// panels of every kanji) are put through the same check in the boxes that show them. Every example sentence is
// laid out on the question's band and in the test result's details and must stay inside the band.

#include "app/AppComponents.h"
#include "data/CKanjiData.h"
#include "data/CKanjiDataList.h"
#include "data/CKanjiYomiQuestionList.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Harness.h"
#include "engine/Log.h"
#include "engine/Ui.h"
#include "engine/sdl/FontLibrary.h"
#include "engine/sdl/FontTextMeasurer.h"
#include "engine/sdl/RichText.h"
#include "sdk/AdvertSdk.h"
#include "practice/CWritePracticeManager.h"
#include "services/CTextManager.h"
#include "test/CTestManager.h"
#include "test/CTestMenuManager.h"
#include "questionrun/QuestionRunSteps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using engine::Vec2;

std::shared_ptr<engine::sdl::FontLibrary> Fonts() {
    static auto fonts = std::make_shared<engine::sdl::FontLibrary>();
    return fonts;
}

// The window pixels per UI unit of the window shapes the app supports: the 720 x 1280 canvas, a landscape
// desktop window (720 high), a desktop's first window, a 1080-wide phone, a tablet (1536 x 2048), and more. The
// renderer draws a text at the font size times this, rounded to whole pixels, so a tight fit at one scale can
// wrap at another.
constexpr float kUiScales[] = {1.0f, 0.5625f, 0.75f, 1.5f, 1.6f, 2.0f};

// How a text lies in a box at a UI scale, measured in window pixels as the renderer lays it out.
struct Fit {
    std::vector<std::string> lines;
    float boxWidth = 0.0f;  // pixels
    float widest = 0.0f;    // pixels
    int linesAllowed = 1;
    bool brokenInsideWord = false;
};

Fit FitOf(const std::string& text, int fontSize, Vec2 box, bool rich, float uiScale = 1.0f) {
    auto& fonts = *Fonts();
    const int pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * uiScale)));
    const auto measure = [&](const std::string& piece) { return static_cast<float>(fonts.width(piece, pixelSize)); };
    Fit fit;
    fit.boxWidth = box.x * uiScale;
    // The renderer's half pixel of slack.
    const auto broken =
        engine::sdl::breakLines(engine::sdl::splitRichText(text, {}, rich), fit.boxWidth + 0.5f, measure);
    for (const auto& line : broken) {
        std::string joined;
        for (const auto& span : line) joined += span.text;
        fit.widest = std::max(fit.widest, measure(joined));
        fit.lines.push_back(joined);
    }
    const float height = static_cast<float>(fonts.lineHeight(pixelSize));
    const float skip = static_cast<float>(fonts.lineSkip(pixelSize));
    fit.linesAllowed = std::max(1, 1 + static_cast<int>(std::floor((box.y * uiScale - height) / skip)));
    // A wrap (not a newline of the text) in a paragraph that has spaces or commas must fall next to a space or
    // just after a comma: words and list items stay whole.
    std::string plain;
    for (const auto& span : engine::sdl::splitRichText(text, {}, rich)) plain += span.text;
    std::size_t line = 0;
    std::istringstream paragraphs(plain);
    for (std::string paragraph; line < fit.lines.size() && std::getline(paragraphs, paragraph);) {
        const auto afterComma = [&](std::size_t end) {
            for (const std::string comma : {",", "、", "，"})
                if (end >= comma.size() && paragraph.compare(end - comma.size(), comma.size(), comma) == 0) return true;
            return false;
        };
        bool separated = paragraph.find(' ') != std::string::npos;
        for (std::size_t i = 1; i <= paragraph.size() && !separated; ++i) separated = afterComma(i);
        for (std::size_t pos = 0; line < fit.lines.size(); ++line) {
            const std::size_t found = paragraph.find(fit.lines[line], pos);
            pos = (found == std::string::npos ? pos : found) + fit.lines[line].size();
            if (pos >= paragraph.size()) {
                ++line;
                break;
            }
            if (separated && paragraph[pos] != ' ' && paragraph[pos - 1] != ' ' && !afterComma(pos))
                fit.brokenInsideWord = true;
        }
    }
    return fit;
}

// What is wrong with a text in its box at any of the UI scales; empty when it fits at all of them.
std::string Misfit(const std::string& text, int fontSize, Vec2 box, bool rich) {
    if (text.empty() || fontSize <= 0) return {};
    for (const float uiScale : kUiScales) {
        const Fit fit = FitOf(text, fontSize, box, rich, uiScale);
        std::ostringstream out;
        if (fit.widest > fit.boxWidth + 0.5f) out << " a line " << fit.widest << " px wide in " << fit.boxWidth << ";";
        if (static_cast<int>(fit.lines.size()) > fit.linesAllowed)
            out << " " << fit.lines.size() << " lines where " << fit.linesAllowed << " fit;";
        if (fit.brokenInsideWord) out << " broken inside a word;";
        if (out.str().empty()) continue;
        std::string shown;
        for (const auto& line : fit.lines) shown += (shown.empty() ? "" : " | ") + line;
        std::ostringstream all;
        all << "\"" << shown << "\" at " << fontSize << " in " << box.x << "x" << box.y << ", UI scale " << uiScale
            << ":" << out.str() << " (" << Fonts()->width(text, fontSize) << " wide in one line at scale 1)";
        return all.str();
    }
    return {};
}

struct Language {
    const char* device;
    const char* file;
};
const Language kLanguages[] = {
    {"Japanese", "japanese"}, {"Korean", "korean"},   {"Italian", "italiano"},      {"French", "french"},
    {"German", "deutsch"},    {"Spanish", "spanish"}, {"Portuguese", "portuguese"}, {"ChineseSimplified", "chinese"},
    {"English", "english"}};

std::string T(const char* id) {
    return CTextManager::Instance().GetTextObject(id);
}

// A text a screen composes after its set-up, and the object that shows it.
struct Composed {
    const char* object;
    std::function<std::string()> text;
    const char* sizeOf = nullptr;  // the entry whose font size the screen sets with the text; null: the object's own
    int fixedSize = 0;             // a size the screen always shows the text at; 0: none
};

// The dialog box's parts, shared by every screen that opens one.
void AddDialog(std::vector<Composed>& out, const char* title, std::function<std::string()> body,
               std::vector<const char*> buttons) {
    out.push_back({"DialogTitleText", [title] { return T(title); }});
    out.push_back({"DialogNaiyouText", std::move(body)});
    if (buttons.size() == 1) {
        const char* ok = buttons[0];
        out.push_back({"DialogOkButtonText", [ok] { return T(ok); }});
    } else {
        const char* yes = buttons[0];
        const char* no = buttons[1];
        out.push_back({"DialogYesButtonText", [yes] { return T(yes); }});
        out.push_back({"DialogNoButtonText", [no] { return T(no); }});
    }
}

std::function<std::string()> Id(const char* id) {
    return [id] { return T(id); };
}

std::vector<Composed> ComposedTexts(const std::string& scene) {
    std::vector<Composed> out;
    if (scene == "MainMenu") {
        AddDialog(out, "MessageText",
                  [] { return T("hituyouKanjiPractice_Text1") + "60" + T("hituyouKanjiPractice_Text2"); },
                  {"DialogCloseButtonText"});
        AddDialog(out, "MessageText",
                  [] {
                      std::string body = T("ChousenUnlockText1") + T("ChousenUnlockText2") + T("ChousenUnlockText3") +
                                         T("ChousenUnlockText4");
                      body.pop_back();
                      return body + T("ChousenUnlockText5");
                  },
                  {"DialogCloseButtonText"});
        AddDialog(out, "MessageText", Id("PageMoveText"), {"PageMoveButtonYesText", "YameruButtonNoText"});
        AddDialog(out, "MessageText", Id("ExitDialogNaiyouText"),
                  {"ExitDialogButtonYesText", "ExitDialogButtonNoText"});
        for (const char* count : {"KanjiLockStateCount", "TestLockStateCount"}) out.push_back({count, Id("ClearText")});
    } else if (scene == "WritePractice") {
        AddDialog(out, "MessageText", Id("PageMoveText"), {"PageMoveButtonYesText", "YameruButtonNoText"});
        for (const char* label : {"ShousaiButtonText", "ReibunButtonText", "KirokuButtonText"})
            out.push_back({label, Id("Close_Text")});
        out.push_back({"UnlockProgressText", Id("UnLock_Text")});
    } else if (scene == "TestMenu") {
        for (const char* body : {"hituyouKanjiPractice_Text3", "hituyouClearLevel1_Text", "hituyouClearLevel2_Text",
                                 "challengedekimasu_Text"})
            AddDialog(out, "Message_Text", Id(body), {"Close_Text"});
        AddDialog(out, "Message_Text",
                  [] { return T("hituyouKanjiPractice_Text1") + "140" + T("hituyouKanjiPractice_Text2"); },
                  {"Close_Text"});
        AddDialog(out, "Message_Text", Id("ReviewOnegae_Text"),
                  {"ReviewOnegaeYesButton_Text", "ReviewOnegaeNoButton_Text"});
        for (const char* count : {"KanjiYomiLockStateCount", "KanjiBushuLockStateCount", "KanjiKakusuuLockStateCount"})
            out.push_back({count, Id("Clear_Text"), nullptr, CTestMenuManager::kClearTextFontSize});
    } else if (scene == "Test") {
        out.push_back({"CountDownText", Id("StartText"), nullptr, 100});
        for (const char* question : {"YomiQuestionText", "BushuQuestionText", "KakusuQuestionText"})
            out.push_back({"Setumon", Id(question)});
        out.push_back({"Toi", [] { return T("ToiText") + "10"; }});
        for (const char* kind : {"YomiText", "BushuText", "KakusuuText"}) {
            out.push_back({"ResultModeName", [kind] { return T(kind) + " " + T("TitleText"); }});
            out.push_back({"TestBottomBarTitle", [kind] { return T(kind) + " " + T("TitleText"); }});
            AddDialog(out, "Message_Text",
                      [kind] {
                          return T("OmedetouText") + T("LevelUpDialogNaiyouText1") + T(kind) + " " + T("LevelText") +
                                 "3" + T("LevelUpDialogNaiyouText2");
                      },
                      {"CloseText"});
            AddDialog(
                out, "Message_Text",
                [kind] { return T("OmedetouText") + T(kind) + " " + T("TitleText") + T("AllClearDialogNaiyouText"); },
                {"CloseText"});
            AddDialog(out, "Message_Text",
                      [kind] {
                          return T("OmedetouText") + T("LevelLockedDialogNaiyouText1") + T(kind) + " " +
                                 T("LevelText") + "3" + T("LevelLockedDialogNaiyouText2") + "202" +
                                 T("LevelLockedDialogNaiyouText3");
                      },
                      {"CloseText"});
        }
        out.push_back({"TestBottomBarLevelText", [] { return T("LevelText") + "3"; }});
        out.push_back({"ResultLevelTitle", Id("LevelText")});
        out.push_back({"PointText", [] { return "100" + T("PointText"); }});
        out.push_back({"HiscoreText", [] { return "100" + T("PointText"); }});
        out.push_back({"ResultEntryLabel", [] { return T("ToiText") + "10"; }});
        out.push_back({"ResultShousaiPanelSelectText", Id("TimeUpText"), "TimeUpText"});
        AddDialog(out, "Message_Text", Id("ExitDialogNaiyouText"),
                  {"ExitDialogButtonYesText", "ExitDialogButtonNoText"});
    } else if (scene == "ChallengeMenu") {
        for (const char* body : {"NetworkNotConnectText", "LoginFalseText"})
            AddDialog(out, "Message_Text", Id(body), {"ModoruText"});
    } else if (scene == "Challenge") {
        out.push_back({"CountDownText", Id("StartText"), nullptr, 100});
        for (const char* question : {"YomiQuestionText", "KakusuQuestionText"})
            out.push_back({"Setumon", Id(question)});
        out.push_back({"Toi", [] { return T("ToiText") + "20"; }});
        for (const char* kind : {"YomiText", "KakusuuText"})
            out.push_back({"ResultModeName", [kind] { return T(kind) + " " + T("BestScoreText"); }});
        out.push_back({"ResultLevelTitle", Id("RankText")});
        out.push_back({"ResultBottomWrongTitle",
                       [] { return T("WrongCount_Text") + " ( 19" + T("KaiText") + " X 2" + T("byouText") + " )"; }});
        AddDialog(out, "Message_Text", Id("ExitDialogNaiyouText"),
                  {"ExitDialogButtonYesText", "ExitDialogButtonNoText"});
        AddDialog(out, "Message_Text", Id("PostRecordFalseText"), {"RetryText", "CloseText"});
    }
    return out;
}

const char* const kScenes[] = {"MainMenu", "KanjiSelect",   "WritePractice", "TestMenu",
                               "Test",     "ChallengeMenu", "Challenge"};

// A headless engine on the app's resources that measures with the app's font, with every kanji unlocked and the
// choices that the test and challenge screens read already made.
class Screens {
public:
    explicit Screens(const char* device) : harness_(KANJI_RESOURCE_DIR) {
        engine::Log::setEchoToStderr(false);
        AdvertSdk::instance().reset();
        AdvertSdk::instance().setManualAnswers(true);
        registerAppComponents(harness_.engine().registry());
        harness_.engine().setTextMeasurer(std::make_shared<engine::sdl::FontTextMeasurer>(Fonts()));
        harness_.engine().platform().deviceLanguage = device;
        auto& prefs = harness_.prefs();
        for (int id = CKanjiData::m_nStartIdNumber; id < CKanjiData::m_nStartIdNumber + CKanjiData::m_nMaxKanjiCount;
             ++id) {
            prefs.setInt("KanjiId_" + std::to_string(id), 1);
            prefs.setInt("KanjiId_" + std::to_string(id) + "_Renshu", 3);
        }
        prefs.setInt("kanjiid", 0);
        prefs.setInt("TestMode", 1);
        prefs.setInt("TestLevel", 3);
        prefs.setInt("ChallengeMode", 1);
    }
    ~Screens() {
        AdvertSdk::instance().reset();
        engine::Log::setEchoToStderr(true);
    }
    engine::Harness& harness() { return harness_; }

private:
    engine::Harness harness_;
};

std::string PathOf(const engine::GameObject& object) {
    std::string path = object.name();
    for (const engine::GameObject* up = object.parent(); up; up = up->parent()) path = up->name() + "/" + path;
    return path;
}

std::string Joined(const std::vector<std::string>& problems) {
    std::string all;
    for (const auto& problem : problems) all += problem + "\n";
    return all;
}

// Checks every text the loaded scene holds, where it stands; a fully transparent one is a value kept out of sight
// (a choice's table position), not a text to read.
void CheckEveryText(engine::Harness& harness, const std::string& where, std::vector<std::string>& problems) {
    for (engine::GameObject* object : harness.engine().allObjects(true)) {
        const auto* text = object->getComponent<engine::Text>();
        if (!text || text->color().a <= 0.0f) continue;
        const std::string misfit = Misfit(text->text(), text->fontSize(), text->size(), text->richText());
        if (!misfit.empty()) problems.push_back(where + " " + PathOf(*object) + ": " + misfit);
    }
}

// A rectangle in world units.
struct Rect {
    float left, right, bottom, top;
    bool overlaps(const Rect& other) const {
        return left < other.right && other.left < right && bottom < other.top && other.bottom < top;
    }
};

bool Shown(const engine::GameObject& object) {
    const Vec2 scale = object.worldScale();
    return object.activeInHierarchy() && std::abs(scale.x) > 0.01f && std::abs(scale.y) > 0.01f;
}

// Where the text's letters lie: its widest line placed by its alignment, its lines' height about the centre.
Rect InkOf(const engine::GameObject& object, const engine::Text& text) {
    const Fit fit = FitOf(text.text(), text.fontSize(), text.size(), text.richText());
    const Vec2 scale = object.worldScale();
    const Vec2 centre{object.worldPosition().x, object.worldPosition().y};
    const float boxHalf = text.size().x * std::abs(scale.x) * 0.5f;
    const float ink = fit.widest * std::abs(scale.x);
    float left = centre.x - ink * 0.5f;
    if (text.align() == engine::TextAlign::Left) left = centre.x - boxHalf;
    if (text.align() == engine::TextAlign::Right) left = centre.x + boxHalf - ink;
    const float skip = static_cast<float>(Fonts()->lineSkip(text.fontSize()));
    // Letters fill about three quarters of the font size from the lowest to the highest.
    const float height =
        (skip * static_cast<float>(fit.lines.size() - 1) + 0.75f * static_cast<float>(text.fontSize())) *
        std::abs(scale.y);
    return {left, left + ink, centre.y - height * 0.5f, centre.y + height * 0.5f};
}

// What the pointer can press, where it is shown.
std::vector<std::pair<const engine::GameObject*, Rect>> TouchTargets(engine::Engine& engine) {
    std::vector<std::pair<const engine::GameObject*, Rect>> targets;
    for (engine::GameObject* object : engine.allObjects()) {
        const auto* image = object->getComponent<engine::Image>();
        if (!image || !image->raycastTarget() || !Shown(*object)) continue;
        if (!object->getComponent<engine::Button>() && !object->hasPointerDownListeners()) continue;
        const Vec2 scale = object->worldScale();
        const Vec2 half{image->size().x * std::abs(scale.x) * 0.5f, image->size().y * std::abs(scale.y) * 0.5f};
        const auto at = object->worldPosition();
        targets.push_back({object, {at.x - half.x, at.x + half.x, at.y - half.y, at.y + half.y}});
    }
    return targets;
}

bool IsWithin(const engine::GameObject& object, const engine::GameObject& ancestor) {
    for (const engine::GameObject* up = &object; up; up = up->parent())
        if (up == &ancestor) return true;
    return false;
}

// Every shown text stays clear of the buttons it does not belong to.
void CheckTextsClearOfButtons(engine::Harness& harness, const std::string& where, std::vector<std::string>& problems) {
    const auto targets = TouchTargets(harness.engine());
    for (engine::GameObject* object : harness.engine().allObjects()) {
        const auto* text = object->getComponent<engine::Text>();
        if (!text || text->text().empty() || text->color().a <= 0.0f || !Shown(*object)) continue;
        const Rect ink = InkOf(*object, *text);
        for (const auto& [target, box] : targets)
            if (!IsWithin(*object, *target) && ink.overlaps(box))
                problems.push_back(where + " " + PathOf(*object) + " \"" + text->text() + "\" lies over " +
                                   PathOf(*target));
    }
}

class TextFit : public ::testing::TestWithParam<Language> {
protected:
    void SetUp() override {
        if (!Fonts()->available()) GTEST_SKIP() << "no font: texts cannot be measured";
    }
};

TEST_P(TextFit, EveryTextOfEveryScreenFitsItsBox) {
    const Language language = GetParam();
    std::vector<std::string> problems;
    for (const char* scene : kScenes) {
        Screens screens(language.device);
        engine::Harness& harness = screens.harness();
        ASSERT_TRUE(harness.loadScene(scene)) << scene;
        // Past the in-animations; the test and challenge runs past their count-down, on their first question.
        const bool run = std::string(scene) == "Test" || std::string(scene) == "Challenge";
        harness.stepSeconds(run ? 10.0 : 3.0);
        if (harness.engine().activeSceneName() != scene) {
            problems.push_back(std::string(scene) + ": left for " + harness.engine().activeSceneName());
            continue;
        }
        CheckEveryText(harness, scene, problems);
        CheckTextsClearOfButtons(harness, scene, problems);
        for (const Composed& composed : ComposedTexts(scene)) {
            const engine::GameObject* object = nullptr;
            for (engine::GameObject* candidate : harness.engine().allObjects(true))
                if (candidate->name() == composed.object && candidate->getComponent<engine::Text>()) {
                    object = candidate;
                    break;
                }
            if (!object) {
                problems.push_back(std::string(scene) + ": no text object " + composed.object);
                continue;
            }
            const auto* text = object->getComponent<engine::Text>();
            const int size = composed.fixedSize > 0 ? composed.fixedSize
                             : composed.sizeOf      ? CTextManager::Instance()
                                                     .getTextStructure(scene, composed.sizeOf)
                                                     .value_or(CTextManager::TextStructure{})
                                                     .nFontSize
                                               : text->fontSize();
            const std::string misfit = Misfit(composed.text(), size, text->size(), text->richText());
            if (!misfit.empty()) problems.push_back(std::string(scene) + " " + composed.object + ": " + misfit);
        }
    }
    EXPECT_TRUE(problems.empty()) << problems.size() << " texts do not fit in " << language.file << ":\n"
                                  << Joined(problems);
}

TEST_P(TextFit, EveryKanjisReadingsAndStrokeCountFitTheBrowsersItem) {
    Screens screens(GetParam().device);
    engine::Harness& harness = screens.harness();
    ASSERT_TRUE(harness.loadScene("KanjiSelect"));
    harness.step();
    engine::GameObject* item = harness.find("Contents") ? harness.find("Contents")->child(0) : nullptr;
    ASSERT_NE(item, nullptr);
    const auto textAt = [&](std::size_t index, bool firstChild) -> const engine::Text* {
        engine::GameObject* child = item->child(index);
        if (child && firstChild) child = child->child(0);
        return child ? child->getComponent<engine::Text>() : nullptr;
    };
    const engine::Text* on = textAt(4, false);
    const engine::Text* kun = textAt(6, false);
    const engine::Text* strokes = textAt(7, true);
    ASSERT_TRUE(on && kun && strokes);
    const std::string unit = T("Kakutext");
    const auto table = CKanjiData::m_KanjiDataList();
    std::vector<std::string> problems;
    for (std::size_t p = 0; p < table->m_strKanjilist.size(); ++p) {
        const std::string& kanji = table->m_strKanjilist[p];
        for (const auto& [box, text] :
             {std::pair{on, table->m_strOnyomiLIst[p]}, std::pair{kun, table->m_strKunyomiList[p]},
              std::pair{strokes, std::to_string(table->m_nKakusu[p]) + unit}}) {
            const std::string misfit = Misfit(text, box->fontSize(), box->size(), box->richText());
            if (!misfit.empty()) problems.push_back(kanji + ": " + misfit);
        }
    }
    EXPECT_TRUE(problems.empty()) << Joined(problems);
}

INSTANTIATE_TEST_SUITE_P(AllLanguages, TextFit, ::testing::ValuesIn(kLanguages),
                         [](const ::testing::TestParamInfo<Language>& param) { return std::string(param.param.file); });

// Loads a scene, lets it start, and returns the manager component on the named object; null when the scene or
// the manager is missing.
template <class Manager>
Manager* LoadedManager(engine::Harness& harness, const char* scene, const char* object) {
    if (!harness.loadScene(scene)) return nullptr;
    harness.step();
    engine::GameObject* found = harness.find(object);
    return found ? found->getComponent<Manager>() : nullptr;
}

// The practice screen's panels for every kanji: its details (radical, radical name, glosses, readings), its
// example sentences and its record.
TEST(PracticePanels, EveryKanjisDetailsFitThePanels) {
    if (!Fonts()->available()) GTEST_SKIP() << "no font: texts cannot be measured";
    Screens screens("Japanese");
    engine::Harness& harness = screens.harness();
    auto* manager = LoadedManager<CWritePracticeManager>(harness, "WritePractice", "WritePracticeManager");
    ASSERT_NE(manager, nullptr);
    const auto table = CKanjiData::m_KanjiDataList();
    std::vector<std::string> problems;
    for (int p = 0; p < static_cast<int>(table->m_strKanjilist.size()); ++p) {
        manager->m_nKanjiArrayNumber = p;
        manager->SetPanel();
        harness.step();
        CheckEveryText(harness, table->m_strKanjilist[static_cast<std::size_t>(p)], problems);
    }
    EXPECT_TRUE(problems.empty()) << problems.size() << " texts do not fit:\n" << Joined(problems);
}

// The horizontal extent, in world units, of a sentence row's live pieces (their texts as measured).
std::pair<float, float> ExtentOf(const engine::GameObject& row, float start) {
    float left = start, right = start;
    for (const auto& piece : row.children()) {
        if (piece->destroyed()) continue;
        for (const auto& part : piece->children()) {
            const auto* text = part->getComponent<engine::Text>();
            if (!text || text->text().empty()) continue;
            const float half = text->preferredWidth() * part->worldScale().x * 0.5f;
            left = std::min(left, part->worldPosition().x - half);
            right = std::max(right, part->worldPosition().x + half);
        }
    }
    return {left, right};
}

// Every example sentence where the test screen itself lays it out: on the question's band, and in the result
// details, where each piece and its reading must stay inside the band behind the sentence (and so clear of the
// close button beside it).
TEST(SentenceRows, EverySentenceStaysInsideItsBand) {
    if (!Fonts()->available()) GTEST_SKIP() << "no font: texts cannot be measured";
    Screens screens("Japanese");
    engine::Harness& harness = screens.harness();
    auto* manager = LoadedManager<CTestManager>(harness, "Test", "TestManager");
    ASSERT_NE(manager, nullptr);
    // Everything shown at full size, so world coordinates are those a child sees.
    for (const char* shown : {"Result", "ShousaiPanel", "YomiQuestionArea"})
        harness.find(shown)->setLocalScale({1.0f, 1.0f, 1.0f});
    const CKanjiYomiQuestionList bank;
    ASSERT_EQ(bank.m_KanjiQuestionStruct.size(), 606u);
    const auto table = CKanjiData::m_KanjiDataList();

    const struct {
        const char* where;
        const char* band;
        const char* row;
        std::function<void(int)> show;
    } rows[] = {
        {"question", "YomiQuestionArea", "YomiQuestion",
         [&](int s) {
             question_run_steps::ShowQuestionSentence(
                 manager->m_KanjiYomiQuestionList.get(), s,
                 [&] { return table->m_strKanjilist[static_cast<std::size_t>(s / 3)]; }, "text fit");
         }},
        {"result details", "ResultShousaiPanelQuestionBand", "ResultShousaiPanelQuestionYomi",
         [&](int s) {
             manager->m_nTestModeNumber = 1;
             manager->m_nQustionCount = 0;
             // Ten questions alike, so the run going on behind (its count-down, its first question) reads sound
             // lists.
             manager->m_nKanjiNumberList.assign(10, CKanjiData::m_nStartIdNumber + s / 3);
             manager->m_nKanjiReibunNumberList.assign(10, s);
             manager->m_nSelectKanjiNumberList.assign(10, 0);
             manager->SetResultPanelQuestion();
         }},
    };
    for (const auto& r : rows) {
        const engine::GameObject* band = harness.find(r.band);
        const engine::GameObject* row = harness.find(r.row);
        ASSERT_TRUE(band && row) << r.where;
        const float centre = band->worldPosition().x;
        const float half = band->getComponent<engine::Image>()->size().x * band->worldScale().x * 0.5f;
        std::vector<std::string> problems;
        float smallest = 1.0f;
        for (int s = 0; s < static_cast<int>(bank.m_KanjiQuestionStruct.size()); ++s) {
            r.show(s);
            harness.step();  // the previous sentence's pieces go
            smallest = std::min(smallest, row->worldScale().x);
            const auto [left, right] = ExtentOf(*row, centre);
            if (left < centre - half || right > centre + half)
                problems.push_back(bank.m_strQuestion[static_cast<std::size_t>(s)] + ": from " + std::to_string(left) +
                                   " to " + std::to_string(right));
        }
        EXPECT_TRUE(problems.empty()) << problems.size() << " sentences leave the " << r.where << " band from "
                                      << centre - half << " to " << centre + half << ":\n"
                                      << Joined(problems);
        // Shrinking keeps even the longest sentence readable.
        EXPECT_GT(smallest, 0.6f) << r.where;
    }
}

}  // namespace
