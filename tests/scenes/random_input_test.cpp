// Seeded random input on every screen, on the real scene files: taps on the screen's buttons (held for a few
// frames, sometimes with the back key in the same frame or during the hold), touches and strokes on the writing
// square, back keys and waits at random frame offsets, with random stored progress, games-service failures and
// adverts that fill or not.
// It checks what must hold whatever the timing:
// - a button's action never runs while a dialog is open, and a press that animated and sounded is never
//   dropped when its action falls due;
// - a dialog takes all input: strokes and taps thrown at the screen behind an open dialog change nothing there
//   (no stroke drawn, counted or sounded, no answer taken, no button action);
// - the screen is never stuck: after a random run of steps, the back key and the buttons a child would try
//   (a dialog's Yes or OK, the back button) lead out of the screen within a few seconds;
// - nothing the quit dialog promised not to keep is kept: no best score of a test, no time of a challenge
//   changes while the quit dialog is open, nor when the screen is left through it.

#include "app/AppComponents.h"
#include "challenge/CChallengeButtonScript.h"
#include "challenge/CChallengeMenuButtonScript.h"
#include "challenge/CChallengeManager.h"
#include "challenge/CGPGSObject.h"
#include "data/CKanjiData.h"
#include "engine/Harness.h"
#include "engine/Settings.h"
#include "engine/Shapes.h"
#include "menu/CKanjiSelectButtonScripts.h"
#include "menu/CKanjiSelectOptionPanelButtonScript.h"
#include "menu/CMainMenuButtonScript.h"
#include "menu/CMainMenuManager.h"
#include "practice/CKanjiKakijunChecker.h"
#include "practice/CWritePracticeButtonScripts.h"
#include "practice/CWritePracticeLine.h"
#include "sdk/AdvertSdk.h"
#include "sdk/GamesLeaderboardFile.h"
#include "sdk/GamesServices.h"
#include "services/CCommonDialgoBox.h"
#include "services/CTextManager.h"
#include "test/CTestButtonScript.h"
#include "test/CTestManager.h"
#include "test/CTestMenuButtonScript.h"

#include "support/DrawnParts.h"
#include "support/Polyline.h"
#include "support/ScopedSetting.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using engine::GameObject;
using engine::Vec2;

CCommonDialgoBox* OpenDialog() {
    auto* dialog = engine::Engine::get().findComponent<CCommonDialgoBox>();
    return dialog && dialog->m_nDialogType != 0 ? dialog : nullptr;
}

// Every action of a screen's button script, and those that ran while a dialog was open.
struct Actions {
    static inline int run = 0;
    static inline std::vector<std::string> underDialog;
};

// A button script that notes each of its actions before running it.
template <class Script> class Observed : public Script {
protected:
    void Dispatch(const std::string& strName) override {
        ++Actions::run;
        if (OpenDialog())
            Actions::underDialog.push_back(engine::Engine::get().activeSceneName() + ": " + strName + " at " +
                                           std::to_string(engine::Engine::get().time()) + " s");
        Script::Dispatch(strName);
    }
};

struct Figures {
    long taps = 0, backs = 0, strokes = 0, steps = 0, episodes = 0, frames = 0, underDialog = 0;
};

struct SceneCase {
    const char* scene;
    unsigned seed;
};

class RandomInputTest : public ::testing::TestWithParam<SceneCase> {
protected:
    RandomInputTest() : harness(KANJI_RESOURCE_DIR), scene(GetParam().scene), rng(GetParam().seed) {
        engine::Log::setEchoToStderr(false);
        engine::ComponentRegistry& registry = harness.engine().registry();
        registerAppComponents(registry);
        registry.add<Observed<CMainMenuButtonScript>>("CMainMenuButtonScript");
        registry.add<Observed<CKanjiSelectButtonScripts>>("CKanjiSelectButtonScripts");
        registry.add<Observed<CKanjiSelectOptionPanelButtonScript>>("CKanjiSelectOptionPanelButtonScript");
        registry.add<Observed<CWritePracticeButtonScripts>>("CWritePracticeButtonScripts");
        registry.add<Observed<CTestMenuButtonScript>>("CTestMenuButtonScript");
        registry.add<Observed<CTestButtonScript>>("CTestButtonScript");
        registry.add<Observed<CChallengeMenuButtonScript>>("CChallengeMenuButtonScript");
        registry.add<Observed<CChallengeButtonScript>>("CChallengeButtonScript");
        harness.engine().platform().deviceLanguage = "English";
        Actions::run = 0;
        Actions::underDialog.clear();
    }
    ~RandomInputTest() override {
        for (const char* key : {"GamesSignInFails", "GamesPostFails", "GamesLoadFails"})
            engine::Settings::instance().set(key, "0");
        GamesServices::instance().reset();
        AdvertSdk::instance().reset();
        engine::Random::setSource(nullptr);
        engine::Log::setEchoToStderr(true);
    }

    int draw(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi - 1)(rng); }
    bool chance(double p) { return std::bernoulli_distribution(p)(rng); }

    // ---- one frame of input --------------------------------------------------------------------------------

    void frame() {
        harness.clock().advance(engine::Harness::kFrame);
        harness.engine().step(input);
        input.backKeyPressed = false;
        if (advertsFill) {
            // Adverts load at once; their events (raised on the SDK's own thread) are let through before the
            // next frame, so a seed always plays the same way.
            AdvertSdk::instance().answerLoads(AdvertKind::Banner, true);
            AdvertSdk::instance().answerLoads(AdvertKind::Interstitial, true);
        }
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (AdvertSdk::instance().pendingEvents() != 0 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        ++figures.frames;
        watchQuitDialog();
    }
    void frames(int n) {
        for (int i = 0; i < n && !left(); ++i) frame();
    }
    void pointAt(Vec2 world) { input.pointerPosition = harness.engine().worldToScreen(world); }
    // The finger down along the points, one frame each, then lifted; the back key may go down in any of the
    // frames (backAt, -1 for none), so also in the press's own frame.
    void touch(const std::vector<Vec2>& points, int backAt) {
        input.pointerDown = true;
        for (std::size_t i = 0; i < points.size(); ++i) {
            pointAt(points[i]);
            if (static_cast<int>(i) == backAt && !withoutBack) {
                input.backKeyPressed = true;
                ++figures.backs;
            }
            frame();
        }
        input.pointerDown = false;
        frame();
    }
    void tapAt(Vec2 world, int holdFrames, int backAt) {
        touch(std::vector<Vec2>(static_cast<std::size_t>(holdFrames) + 1, world), backAt);
        ++figures.taps;
    }
    void drag(const std::vector<Vec2>& points, int backAt) {
        if (points.empty()) return;
        touch(points, backAt);
        ++figures.strokes;
    }
    void back() {
        input.backKeyPressed = true;
        ++figures.backs;
        frame();
    }

    // ---- what the screen offers -----------------------------------------------------------------------------

    static bool visible(const GameObject& object) {
        const Vec2 scale = object.worldScale();
        return object.activeInHierarchy() && !object.destroyed() && scale.x != 0.0f && scale.y != 0.0f;
    }
    // Everything a finger can press: buttons of the screen, its dialog and the overlays over it.
    std::vector<GameObject*> pressables() const {
        std::vector<GameObject*> found;
        for (GameObject* object : engine::Engine::get().allObjects())
            if (visible(*object) && (object->hasPointerDownListeners() || object->getComponent<engine::Button>()))
                found.push_back(object);
        return found;
    }
    GameObject* visibleObject(const std::string& name) const {
        GameObject* object = harness.find(name);
        return object && visible(*object) ? object : nullptr;
    }

    // The press a child who knows the answer would make: the right choice of a question, the due stroke.
    bool knowingMove() {
        if (scene == "Test" || scene == "Challenge") {
            int kind = 0, level = 0, question = 0;
            std::vector<int> ids;
            bool kakusuu = false;
            if (auto* run = harness.engine().findComponent<CTestManager>()) {
                kind = run->m_nTestModeNumber, level = run->m_nTestLevelNumber, question = run->m_nQustionCount;
                ids = run->m_nKanjiNumberList, kakusuu = kind == 3;
            } else if (auto* challenge = harness.engine().findComponent<CChallengeManager>()) {
                kind = challenge->m_nTestModeNumber, level = challenge->m_nTestLevelNumber;
                question = challenge->m_nQustionCount, ids = challenge->m_nKanjiNumberList, kakusuu = kind == 2;
            }
            GameObject* grid = visibleObject("Level" + std::to_string(level) + "Selecter");
            if (!grid || question < 0 || static_cast<std::size_t>(question) >= ids.size()) return false;
            const int p = ids[static_cast<std::size_t>(question)] - 4001;
            const int right = kakusuu ? CKanjiData::m_KanjiDataList()->m_nKakusu[static_cast<std::size_t>(p)] : p;
            for (const auto& button : grid->children()) {
                GameObject* label = button->child(kakusuu ? 0 : 1);
                auto* text = label ? label->getComponent<engine::Text>() : nullptr;
                if (text && text->text() == std::to_string(right)) {
                    const int hold = draw(1, 12);
                    tapAt(engine::Harness::centreOf(*button), hold, chance(0.2) ? draw(0, hold + 1) : -1);
                    return true;
                }
            }
            return false;
        }
        if (scene == "WritePractice") {
            auto* line = harness.engine().findComponent<CWritePracticeLine>();
            auto* checker = CKanjiKakijunChecker::Instance();
            GameObject* strokes = checker ? checker->KakijunListObject() : nullptr;
            if (!line || !strokes) return false;
            GameObject* stroke = strokes->child(static_cast<std::size_t>(line->m_nWriteCount));
            auto* path = stroke ? stroke->getComponent<engine::StrokePath>() : nullptr;
            if (!path) return false;
            std::vector<Vec2> world;
            for (Vec2 point : path->points()) world.push_back(stroke->localToWorld(point));
            const auto points = testing_support::resample(world, 10.0f);
            drag(points, chance(0.1) ? draw(0, static_cast<int>(points.size())) : -1);
            return true;
        }
        return false;
    }

    void scribble() {
        GameObject* sheet = visibleObject("WriteSheet");
        if (!sheet) return;
        const Vec2 centre = engine::Harness::centreOf(*sheet);
        std::vector<Vec2> points;
        Vec2 at{centre.x + static_cast<float>(draw(-250, 250)), centre.y + static_cast<float>(draw(-250, 250))};
        for (int i = draw(1, 40); i > 0; --i) {
            points.push_back(at);
            at = at + Vec2{static_cast<float>(draw(-20, 21)), static_cast<float>(draw(-20, 21))};
        }
        drag(points, chance(0.05) ? draw(0, static_cast<int>(points.size())) : -1);
    }

    // ---- input behind an open dialog --------------------------------------------------------------------------

    // What input could change behind a dialog: button actions, the strokes and practice counts, the answers.
    std::string behindDialog() {
        std::ostringstream state;
        state << Actions::run << " | ";
        engine::Engine& engine = harness.engine();
        if (auto* line = engine.findComponent<CWritePracticeLine>())
            state << line->m_nWriteCount << ' ' << line->m_isMousePressed << ' ' << line->m_vecPointsList.size() << ' '
                  << line->gameObject().childCount() << " | ";
        for (int id = 4001; id <= 4202; ++id)
            state << harness.prefs().getInt("KanjiId_" + std::to_string(id) + "_Renshu", 0)
                  << harness.prefs().getInt("KanjiId_" + std::to_string(id), 0);
        if (auto* run = engine.findComponent<CTestManager>())
            state << " | " << run->m_nQustionCount << ' ' << run->m_nSelectKanjiNumberList.size();
        if (auto* run = engine.findComponent<CChallengeManager>())
            state << " | " << run->m_nQustionCount << ' ' << run->m_nMachigaiCount;
        for (const char* sound : {"Raw/touch_move", "Raw/wrong", "Raw/ok", "Raw/unlock"})
            state << ' ' << harness.soundCount(sound);
        return state.str();
    }
    // Strokes and taps on the screen behind a fully open dialog (never on the dialog's own buttons, never the
    // back key): nothing behind it may change while it stays open.
    void throwAtTheScreenBehind(CCommonDialgoBox& dialog) {
        ++figures.underDialog;
        const std::string before = behindDialog();
        withoutBack = true;
        for (int i = draw(1, 5); i > 0 && !left(); --i) {
            const int roll = draw(0, 4);
            if (roll == 0) {
                knowingMove();
            } else if (roll == 1) {
                if (visibleObject("WriteSheet")) {
                    scribble();
                } else {
                    std::vector<Vec2> points;
                    Vec2 at{static_cast<float>(draw(-360, 360)), static_cast<float>(draw(-640, 640))};
                    for (int n = draw(2, 30); n > 0; --n, at = at + Vec2{static_cast<float>(draw(-30, 31)), 0.0f})
                        points.push_back(at);
                    drag(points, -1);
                }
            } else {
                std::vector<GameObject*> behind;
                for (GameObject* object : pressables())
                    if (!drawn_parts::InDialog(object)) behind.push_back(object);
                if (behind.empty()) continue;
                GameObject* target = behind[static_cast<std::size_t>(draw(0, static_cast<int>(behind.size())))];
                const Vec2 at = engine::Harness::centreOf(*target);
                // A point that lies under the panel would press the dialog's own buttons: not this move.
                if (drawn_parts::InDialog(harness.engine().hitTest(at)) && harness.engine().hitTest(at) != &dialog.gameObject())
                    continue;
                tapAt(at, draw(1, 6), -1);
            }
        }
        withoutBack = false;
        if (!left() && OpenDialog() == &dialog && !dialog.m_IsAnimation && behindDialog() != before && !changedUnderDialog) {
            changedUnderDialog = true;  // once a run is enough
            ADD_FAILURE() << scene << ": input behind the open dialog changed the screen (episode " << figures.episodes
                          << "):\n  before " << before << "\n  after  " << behindDialog();
        }
    }

    // One random step. A child presses what it sees most of the time, sometimes knows the answer, writes on the
    // square, presses the back key (some children often, some rarely: backPercent) or just waits.
    void randomStep() {
        ++figures.steps;
        noteReached();
        if (CCommonDialgoBox* dialog = OpenDialog(); dialog && !dialog->m_IsAnimation && chance(0.3))
            return throwAtTheScreenBehind(*dialog);
        const int roll = draw(0, 100);
        if (roll < backPercent) {
            back();
        } else if (roll < backPercent + knowPercent) {
            if (!knowingMove()) frames(draw(1, 10));
        } else if (roll < 70) {
            const auto candidates = pressables();
            if (candidates.empty()) return frames(draw(1, 20));
            GameObject* target = candidates[static_cast<std::size_t>(draw(0, static_cast<int>(candidates.size())))];
            const int hold = draw(1, 14);
            tapAt(engine::Harness::centreOf(*target), hold, chance(0.12) ? draw(0, hold + 1) : -1);
        } else if (roll < 78 && scene == "WritePractice") {
            scribble();
        } else if (roll < 82) {
            tapAt({static_cast<float>(draw(-360, 360)), static_cast<float>(draw(-640, 640))}, draw(1, 6), -1);
        } else {
            frames(draw(1, 50));
        }
    }

    // Which of the screen's states the steps reached, so the figures show how far the random runs got.
    void noteReached() {
        if (OpenDialog()) reached.insert(quitDialogOpen() ? "quit dialog" : "dialog");
        if (GamesServices::instance().leaderboardShown()) reached.insert("leaderboard screen");
        if (AdvertSdk::instance().screenState().interstitial) reached.insert("full-screen advert");
        if (auto* run = engine::Engine::get().findComponent<CTestManager>())
            reached.insert("screen " + std::to_string(run->m_nScreenNumber));
        if (auto* run = engine::Engine::get().findComponent<CChallengeManager>())
            reached.insert("screen " + std::to_string(run->m_nScreenNumber));
        if (auto* line = engine::Engine::get().findComponent<CWritePracticeLine>(); line && line->m_nWriteCount > 0)
            reached.insert("strokes accepted");
    }

    // ---- the screen's way out ---------------------------------------------------------------------------------

    bool left() const {
        const engine::Engine& engine = engine::Engine::get();
        return engine.quitRequested() || engine.activeSceneName() != scene ||
               harness.scenesLoaded().size() != loadsAtStart;
    }
    void tapIfThere(const char* name) {
        if (GameObject* object = visibleObject(name)) tapAt(engine::Harness::centreOf(*object), 2, -1);
    }
    // What a child does to get out: the back key; a dialog's Yes or OK; the back button. True once out.
    bool leadsOut(double seconds) {
        const std::uint64_t until = figures.frames + static_cast<std::uint64_t>(seconds * 60.0);
        while (!left() && static_cast<std::uint64_t>(figures.frames) < until) {
            if (GamesServices::instance().leaderboardShown()) {
                back();
            } else if (AdvertSdk::instance().screenState().interstitial) {
                tapIfThere("TestAdvertInterstitialClose");
            } else if (CCommonDialgoBox* dialog = OpenDialog(); dialog && !dialog->m_IsAnimation) {
                if (quitDialogOpen()) quitConfirmed = true;
                tapIfThere("DialogYesButton");
                tapIfThere("DialogOkButton");
            } else if (!OpenDialog()) {
                back();
                frames(40);
                if (!left() && !OpenDialog()) tapIfThere("ModoruButton");
            }
            frames(30);
        }
        return left();
    }

    // ---- the quit dialog's promise ------------------------------------------------------------------------

    bool quitDialogOpen() const {
        if (scene != "Test" && scene != "Challenge") return false;
        if (!OpenDialog()) return false;
        return harness.textOf("DialogNaiyouText") == CTextManager::Instance().GetTextObject("ExitDialogNaiyouText");
    }
    // What a run keeps: the test's seven best scores, or the challenge's posted and unsent times.
    std::string keptState() {
        std::ostringstream kept;
        engine::PreferenceStore& prefs = harness.prefs();
        if (scene == "Test") {
            for (const char* key : CMainMenuManager::kBestScoreKeys) kept << prefs.getInt(key, 0) << ' ';
        } else {
            kept << prefs.getString(CGPGSObject::kYomiUnsentKey) << ' '
                 << prefs.getString(CGPGSObject::kKakusuuUnsentKey) << ' ';
            std::ifstream file(harness.dataFolder() / GamesLeaderboardFile::kFileName);
            kept << file.rdbuf();
        }
        return kept.str();
    }
    void watchQuitDialog() {
        if (scene != "Test" && scene != "Challenge") return;
        const bool open = quitDialogOpen();
        if (open && !quitSnapshot) quitSnapshot = keptState();
        if (open && !keptUnderDialog && keptState() != *quitSnapshot) {
            keptUnderDialog = true;  // once an episode is enough
            ADD_FAILURE() << scene << ": kept while the quit dialog is open (episode " << figures.episodes << ")";
        }
        if (!open && wasQuitOpen) quitClosedFrame = figures.frames;
        wasQuitOpen = open;
    }

    // ---- episodes ---------------------------------------------------------------------------------------------

    void storeProgress() {
        engine::PreferenceStore& prefs = harness.prefs();
        prefs.deleteAll();
        const int unlocked = scene == "Test" || scene == "Challenge" ? 202 : std::vector<int>{0, 59, 60, 140, 202}[
                                                                                    static_cast<std::size_t>(draw(0, 5))];
        for (int i = 0; i < unlocked; ++i) {
            prefs.setInt("KanjiId_" + std::to_string(4001 + i) + "_Renshu", 3);
            prefs.setInt("KanjiId_" + std::to_string(4001 + i), 1);
        }
        // A test run keeps a better score, so its best scores start low; the menus see every mix.
        const bool allClear = scene == "Challenge" || (scene != "Test" && chance(0.5));
        for (const char* key : CMainMenuManager::kBestScoreKeys)
            prefs.setInt(key, allClear ? 100 : scene == "Test" ? draw(0, 5) * 10 : (chance(0.5) ? 100 : draw(0, 10) * 10));
        for (const char* flag : {"KanjiYomiTestLevel1", "KanjiBushuTestLevel1", "KanjiKakusuuTestLevel1",
                                 "KanjiYomiTestLevel2", "KanjiBushuTestLevel2", "KanjiKakusuuTestLevel2",
                                 "KanjiYomiTestLevel3"})
            prefs.setInt(flag, unlocked >= 60 ? 1 : 0);
        prefs.setInt("ReviewOnegai", draw(0, 2));
        prefs.setInt("ChallengeModeOkMessageShow", draw(0, 2));
        const int kanji = draw(0, 202);
        prefs.setInt("kanjiid", kanji);
        prefs.setInt("KanjiId_" + std::to_string(4001 + kanji) + "_Renshu", draw(0, 3));
        const int kind = draw(1, 4);
        prefs.setInt("TestMode", kind);
        prefs.setInt("TestLevel", draw(1, kind == 1 ? 4 : 3));
        prefs.setInt("ChallengeMode", draw(1, 3));
        if (chance(0.5)) prefs.setFloat("YomiBestTime", static_cast<float>(draw(20000, 400000)));
        prefs.setInt("SortNumber", draw(0, 3));
        engine::Settings& settings = engine::Settings::instance();
        settings.set("GamesSignInFails", chance(0.1) ? "1" : "0");
        settings.set("GamesLoadFails", chance(0.1) ? "1" : "0");
        settings.set("GamesPostFails", chance(0.3) ? "1" : "0");
    }

    void episode(int steps) {
        ++figures.episodes;
        storeProgress();
        GamesServices::instance().reset();
        AdvertSdk::instance().reset();
        // Adverts answered by the test: in some episodes none fills (the menus come back at once), in others
        // every one does, and the full-screen advert stands between a leaving screen and its menu. The advert
        // events come on the SDK's own thread, as on a phone, so now and then an episode with adverts plays a
        // frame differently; KANJI_RANDOM_NO_ADVERTS=1 replays a seed exactly, without them.
        AdvertSdk::instance().setManualAnswers(true);
        advertsFill = chance(0.4) && !std::getenv("KANJI_RANDOM_NO_ADVERTS");
        harness.engine().platform().quitRequested = false;
        input = {};
        if (scene == "Challenge" && !chance(0.1)) {
            // The menu signed in before the run, as it always does.
            engine::Settings::instance().set("GamesSignInFails", "0");
            bool answered = false;
            CGPGSObject::Instance().LoginStart([&answered](bool) { answered = true; });
            for (int i = 0; i < 60 && !answered; ++i) frame();
        }
        ASSERT_TRUE(harness.loadScene(scene));
        loadsAtStart = harness.scenesLoaded().size();
        quitSnapshot.reset();
        keptUnderDialog = false;
        wasQuitOpen = false;
        quitConfirmed = false;
        quitClosedFrame = -1000;
        // Some children know most answers and strokes and rarely press back: their runs reach the results and
        // the unlocks. Runs count down for 6.5 s first; some episodes start further in.
        const bool eager = chance(0.4);
        const bool run = scene == "Test" || scene == "Challenge";
        backPercent = eager ? 1 : std::vector<int>{2, 5, 12}[static_cast<std::size_t>(draw(0, 3))];
        knowPercent = eager ? 60 : 20;
        frames(eager && run ? 420 : draw(0, run ? 480 : 90));
        if (eager) steps *= 3;
        for (int i = 0; i < steps && !left(); ++i) randomStep();
        if (!left()) {
            EXPECT_TRUE(leadsOut(8.0)) << scene << ": stuck after " << steps << " random steps (episode "
                                       << figures.episodes << ")";
        }
        // Left through the quit dialog (open, or closed just before the screen went): nothing of the run kept.
        if (quitSnapshot && (quitConfirmed || wasQuitOpen || figures.frames - quitClosedFrame < 90)) {
            EXPECT_EQ(keptState(), *quitSnapshot) << scene << ": kept after leaving by the quit dialog (episode "
                                                  << figures.episodes << ")";
        }
    }

    engine::Harness harness;
    testing_support::ScopedSetting answerDelay{"GamesAnswerDelayMs", "80"};
    std::string scene;
    std::mt19937 rng;
    engine::FrameInput input;
    Figures figures;
    std::size_t loadsAtStart = 0;
    std::optional<std::string> quitSnapshot;
    bool wasQuitOpen = false;
    bool keptUnderDialog = false;
    bool quitConfirmed = false;
    long quitClosedFrame = -1000;
    int backPercent = 4;
    bool advertsFill = false;
    int knowPercent = 20;
    bool withoutBack = false;
    bool changedUnderDialog = false;
    std::set<std::string> reached;
};

TEST_P(RandomInputTest, Holds) {
    const auto began = std::chrono::steady_clock::now();
    // The run's own draws (questions, choices) follow the seed too.
    auto draws = std::make_shared<std::mt19937>(GetParam().seed * 7919u + 1u);
    engine::Random::setSource([draws](int lo, int hi) {
        return hi <= lo ? lo : std::uniform_int_distribution<int>(lo, hi - 1)(*draws);
    });
    // The menus are left quickly and cost little a frame; they get more, shorter episodes.
    const bool run = scene == "Test" || scene == "Challenge" || scene == "WritePractice";
    const int episodes = run ? 80 : 200;
    for (int e = 0; e < episodes && !HasFatalFailure(); ++e) episode(draw(1, scene == "Test" || scene == "Challenge" ? 140 : 70));
    for (std::size_t i = 0; i < Actions::underDialog.size() && i < 5; ++i)
        ADD_FAILURE() << "a button acted while a dialog was open: " << Actions::underDialog[i];
    // A press that animated and sounded is acted on: none is dropped when its action falls due.
    int dropped = 0;
    for (const std::string& line : harness.log().lines())
        if (line.find("its action is dropped") != std::string::npos && dropped++ < 5)
        { ADD_FAILURE() << "a press sounded and then did nothing: " << line;
          const auto& L = harness.log().lines(); auto it = std::find(L.begin(), L.end(), line);
          for (auto b = it - std::min<long>(8, it - L.begin()); b != it; ++b) std::cout << "   " << *b << "\n"; }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::cout << "random input on " << scene << ", seed " << GetParam().seed << ": " << figures.episodes
              << " episodes, " << figures.steps << " steps, " << figures.taps << " taps, " << figures.strokes
              << " strokes, " << figures.backs << " back keys, " << figures.underDialog << " rounds behind a dialog, "
              << Actions::run << " button actions, "
              << figures.frames << " frames (" << figures.frames / 60 << " s of screen time) in " << seconds
              << " s; reached:";
    for (const auto& state : reached) std::cout << " [" << state << "]";
    std::cout << "\n";
}

// Three seeds a screen in the ordinary run; KANJI_RANDOM_SEEDS=n runs n seeds a screen for a longer hunt.
std::vector<SceneCase> Cases() {
    std::vector<unsigned> seeds{11u, 23u, 37u};
    if (const char* more = std::getenv("KANJI_RANDOM_SEEDS"))
        for (unsigned seed = 1000u, n = static_cast<unsigned>(std::atoi(more)); seed < 1000u + n; ++seed)
            seeds.push_back(seed);
    std::vector<SceneCase> cases;
    for (const char* scene :
         {"MainMenu", "KanjiSelect", "WritePractice", "TestMenu", "Test", "ChallengeMenu", "Challenge"})
        for (unsigned seed : seeds) cases.push_back({scene, seed});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Screens, RandomInputTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<SceneCase>& param) {
                             return std::string(param.param.scene) + "_seed" + std::to_string(param.param.seed);
                         });

} // namespace
