/*
 * Plays the screen changes of a question run and supplies its draws, choices and answer checks.
 * The functions keep no state between calls: they find scene objects by name, start tweens on them
 * and return at once, and the run goes on through the callback hung on one chosen tween. Lists,
 * pools and the count-down number belong to the caller and are changed in place. The leaving steps
 * that take a menu scene prepare it before they start any movement.
 */
#include "questionrun/QuestionRunSteps.h"

#include "data/CKanjiData.h"
#include "data/CKanjiDataList.h"
#include "data/CKanjiYomiQuestionList.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/Ui.h"
#include "engine/Utf.h"
#include "questionrun/CSentenceRow.h"
#include "questionrun/ScoringStamp.h"
#include "services/CAdmobManeger.h"
#include "services/CSoundManager.h"
#include "services/CTextManager.h"
#include "services/SceneAccess.h"

#include <charconv>

namespace question_run_steps {

using scene_access::ChildAt;
using scene_access::ComponentOf;
using scene_access::FindSceneObject;

engine::Text* TextOf(const std::string& strName, const char* strWho) {
    return ComponentOf<engine::Text>(FindSceneObject(strName, strWho), strWho);
}

void ScaleNow(const std::string& strName, engine::Vec3 scale, const char* strWho) {
    if (auto* object = FindSceneObject(strName, strWho)) object->setLocalScale(scale);
}

// Returns the running tween so that the caller can add a delay, an ease or a completion. It is
// null when the object is missing, so test it before chaining.
engine::Tween* MoveY(const std::string& strName, float y, float seconds, const char* strWho) {
    engine::GameObject* object = FindSceneObject(strName, strWho);
    return object ? &engine::tween::moveY(*object, y, seconds) : nullptr;
}

engine::Tween* ScaleTo(const std::string& strName, engine::Vec3 scale, float seconds, const char* strWho) {
    engine::GameObject* object = FindSceneObject(strName, strWho);
    return object ? &engine::tween::scale(*object, scale, seconds) : nullptr;
}

engine::Tween* FadeText(const std::string& strName, float alpha, float seconds, const char* strWho) {
    engine::Text* text = TextOf(strName, strWho);
    return text ? &engine::tween::fade(*text, alpha, seconds) : nullptr;
}

void MoveOut(const std::string& strName, float y, float delay, const char* strWho) {
    if (engine::Tween* tween = MoveY(strName, y, 0.3f, strWho)) tween->setDelay(delay).setEase(engine::Ease::OutBack);
}

// Here count is the size out should reach, not the number to add: with 3 entries in out and a
// count of 10, at most 7 are moved. The caller's pool shrinks with each draw, so no pool entry is
// taken twice.
void DrawFromPool(std::vector<int>& out, std::vector<int>& pool, int count) {
    while (static_cast<int>(out.size()) < count && !pool.empty()) {
        // The result is used directly as an index, so the upper bound has to be exclusive.
        const int r = engine::Random::range(0, static_cast<int>(pool.size()));
        out.push_back(pool[static_cast<std::size_t>(r)]);
        pool.erase(pool.begin() + r);
    }
}

void InAnimation(const char* strWho, const std::function<void()>& onDone) {
    if (engine::Tween* grow = ScaleTo("ModoruButton", {1.0f, 1.0f, 1.0f}, 0.3f, strWho))
        grow->setEase(engine::Ease::OutBack);
    // The completion hangs on the title's fade, which at 0.5 s outlasts the button's 0.3 s growth,
    // so both are finished when onDone runs.
    if (engine::Tween* fade = FadeText("TitleText", 0.8f, 0.5f, strWho)) {
        fade->setEase(engine::Ease::Linear).onComplete(onDone);
    } else {
        // Without the title nothing would end the in-animation; the run still has to begin.
        onDone();
    }
}

// Each call plays one step, and onStep is expected to lead to the next call. Starting from 3, the
// calls show 3, 2 and 1 for a second each, and the fourth shows the start text for 0.8 s plus a
// 0.2 s exit, about four seconds in all. A count of zero or below goes straight to the start text.
void CountDownStep(int& nCount, const char* strWho, const std::function<void()>& onStep,
                   const std::function<void()>& onDone) {
    engine::GameObject* countDown = FindSceneObject("CountDownText", strWho);
    auto* text = ComponentOf<engine::Text>(countDown, strWho);
    if (!countDown || !text) {
        // Nothing would carry the count-down on; go straight to the questions.
        onDone();
        return;
    }
    // The step before left the text at half size and transparent, so size and alpha are put back
    // before the next one is shown.
    countDown->setLocalScale({1.0f, 1.0f, 1.0f});
    engine::tween::fade(*text, 1.0f, 0.001f);
    if (nCount >= 1) {
        text->setText(std::to_string(nCount));
        engine::tween::scale(*countDown, {0.5f, 0.5f, 0.5f}, 1.0f).setEase(engine::Ease::Linear).onComplete(onStep);
        engine::tween::fade(*text, 0.0f, 1.0f).setEase(engine::Ease::Linear);
        // Lowered after the number has been shown; the caller's variable carries the new value to
        // the next step.
        --nCount;
    } else {
        text->setText(CTextManager::Instance().GetTextObject("StartText"));
        text->setFontSize(100);
        engine::tween::scale(*countDown, {0.0f, 0.0f, 0.0f}, 0.2f)
            .setDelay(0.8f)
            .setEase(engine::Ease::Linear)
            .onComplete(onDone);
        engine::tween::fade(*text, 0.0f, 0.2f).setDelay(0.8f).setEase(engine::Ease::Linear);
        CSoundManager::Instance().PlayQuizStartSound();
    }
}

// The text is scaled to nothing rather than destroyed, so the object can still be found by name
// afterwards.
void EndCountDown(float fBottomBarY, const char* strWho) {
    MoveY("TestBottomBar", fBottomBarY, 0.5f, strWho);
    ScaleNow("CountDownText", {0.0f, 0.0f, 0.0f}, strWho);
}

// The completion depends on the title and not on the count-down text, so leaving still goes
// through when "CountDownText" is missing.
void LeaveCountDown(const char* strMenuScene, const char* strWho, const std::function<void()>& onDone) {
    engine::Engine::get().prepareScene(strMenuScene);
    if (engine::GameObject* countDown = FindSceneObject("CountDownText", strWho)) {
        // Stopped without their completions, so the count-down goes no further.
        engine::tween::kill(*countDown);
        // Started after the kill, which would otherwise stop this move as well.
        engine::tween::moveY(*countDown, 800.0f, 0.3f);
        if (auto* text = ComponentOf<engine::Text>(countDown, strWho))
            engine::tween::fade(*text, 0.0f, 0.2f).setDelay(0.01f).setEase(engine::Ease::Linear);
    }
    ShrinkBackAndFadeTitle(0.3f, strWho, onDone);
}

// Only the title's fade carries onDone. The button always takes 0.3 s, so a shorter fFadeSeconds
// would report the end while the button is still shrinking.
void ShrinkBackAndFadeTitle(float fFadeSeconds, const char* strWho, const std::function<void()>& onDone) {
    if (engine::Tween* shrink = ScaleTo("ModoruButton", {0.0f, 0.0f, 0.0f}, 0.3f, strWho))
        shrink->setEase(engine::Ease::OutBack);
    if (engine::Tween* fade = FadeText("TitleText", 0.0f, fFadeSeconds, strWho)) {
        fade->setEase(engine::Ease::Linear).onComplete(onDone);
    } else {
        onDone();
    }
}

// The parts arrive in a staggered order: the timer and the buttons after 0.3 s, "Questions" after
// 0.35 s and the bar after 0.4 s. The bar is last, which is why it carries onDone; a change to
// these times has to keep it last.
void SlideInQuestion(float fQuestionsY, bool bWithTimer, const char* strWho, const std::function<void()>& onDone) {
    if (engine::Tween* bar = MoveY("QuestionBar", 431.0f, 0.3f, strWho)) {
        bar->setDelay(0.1f).onComplete(onDone);
    } else {
        // This runs inside the call, before the moves below have started, so onDone must not rely
        // on the other parts being in place.
        onDone();
    }
    if (engine::Tween* questions = MoveY("Questions", fQuestionsY, 0.3f, strWho)) questions->setDelay(0.05f);
    if (bWithTimer) MoveY("Timer", 100.0f, 0.3f, strWho);
    MoveY("SelectButtons", -220.0f, 0.3f, strWho);
}

// The title's 0.5 s fade sets the end, and it covers the slowest part, the timer, which is out
// after 0.1 s of delay and 0.3 s of movement. Lengthening a move beyond 0.5 s would let onDone run
// before the screen is empty.
void LeaveQuestionScreen(bool bWithTimer, const char* strMenuScene, const char* strWho,
                         const std::function<void()>& onDone) {
    engine::Engine::get().prepareScene(strMenuScene);
    MoveOut("QuestionBar", 800.0f, 0.0f, strWho);
    MoveOut("Questions", 800.0f, 0.05f, strWho);
    if (bWithTimer) MoveOut("Timer", 800.0f, 0.1f, strWho);
    // Without a title onDone runs right here, ahead of the two moves below.
    ShrinkBackAndFadeTitle(0.5f, strWho, onDone);
    MoveOut("SelectButtons", -950.0f, 0.0f, strWho);
    MoveOut("TestBottomBar", -750.0f, 0.0f, strWho);
}

// Reports no completion. The last part to go is the button, after 0.05 s of delay and 0.3 s of
// movement, so a caller that has to wait must allow at least 0.35 s.
void SlideOutResult(const char* strMenuScene, const char* strWho) {
    engine::Engine::get().prepareScene(strMenuScene);
    ScaleNow("Result", {1.0f, 1.0f, 1.0f}, strWho);
    MoveY("ResultTop", 800.0f, 0.3f, strWho);
    MoveY("ResultBottom", -950.0f, 0.3f, strWho);
    if (engine::Tween* back = MoveY("MainModoruButton", -800.0f, 0.3f, strWho))
        back->setDelay(0.05f).setEase(engine::Ease::OutBack);
}

void HideBanner(const char* strWho) {
    if (auto* adverts = ComponentOf<CAdmobManeger>(FindSceneObject("AdmobManeger", strWho), strWho))
        adverts->BannerHide();
}

void ShowInterstitialOrLoad(const char* strMenuScene, const char* strWho) {
    auto* adverts = ComponentOf<CAdmobManeger>(FindSceneObject("AdmobManeger", strWho), strWho);
    if (!adverts) {
        // Without the advert manager nothing would take the user back; go to the menu directly.
        engine::Engine::get().loadScene(strMenuScene);
        return;
    }
    // Nothing is loaded on this path; the way back to the menu is left to the advert manager.
    adverts->InterstitialShow();
}

// Takes a position counted from 0, not a kanji identifier; AnsweredRight shows the conversion,
// which subtracts CKanjiData::m_nStartIdNumber. A null table is handled like a position outside
// it.
std::string KanjiAt(const CKanjiDataList* table, int nPosition, const char* strWho) {
    if (table && InTable(table->m_strKanjilist, nPosition))
        return table->m_strKanjilist[static_cast<std::size_t>(nPosition)];
    engine::Log::error(std::string(strWho) + ": no kanji at table position " + std::to_string(nPosition));
    return "";
}

int KakusuAt(const CKanjiDataList* table, int nPosition, const char* strWho) {
    if (table && InTable(table->m_nKakusu, nPosition)) return table->m_nKakusu[static_cast<std::size_t>(nPosition)];
    engine::Log::error(std::string(strWho) + ": no stroke count at table position " + std::to_string(nPosition));
    return 0;
}

// The ids list holds identifiers, while chosen holds stroke counts or table positions, so one side
// has to be converted before comparing. If the first identifier is S, the kanji at position 4 has
// identifier S + 4, and choosing 4 is right. The table is read only for stroke counts.
bool AnsweredRight(const std::vector<int>& ids, const std::vector<int>& chosen, int nNumber, bool bStrokeCount,
                   const CKanjiDataList* table, const char* strWho) {
    if (!InTable(ids, nNumber) || !InTable(chosen, nNumber)) return false;
    const int id = ids[static_cast<std::size_t>(nNumber)];
    const int a = chosen[static_cast<std::size_t>(nNumber)];
    // An unanswered question ends here, before the stroke count is looked up.
    if (a == -1) return false;
    if (bStrokeCount) return KakusuAt(table, id - CKanjiData::m_nStartIdNumber, strWho) == a;
    return id == a + CKanjiData::m_nStartIdNumber;
}

// On failure the row is left untouched, so a sentence shown earlier stays until
// ClearQuestionSentence or a later successful call removes it.
void ShowQuestionSentence(const CKanjiYomiQuestionList* questions, int nSentence,
                          const std::function<std::string()>& kanji, const char* strWho) {
    const auto pieceTemplate = engine::Resources::loadTemplate("Prefabs/TestMojiPanel");
    engine::GameObject* row = FindSceneObject("YomiQuestion", strWho);
    if (row && pieceTemplate && questions && InTable(questions->m_KanjiQuestionStruct, nSentence)) {
        const std::size_t index = static_cast<std::size_t>(nSentence);
        // The size thresholds count characters, not bytes: seven common kanji are 7 UTF-16 units
        // but 21 bytes in UTF-8, and the byte count would pick the smaller fonts. The list
        // m_strQuestion has to run parallel to m_KanjiQuestionStruct, because the same index is
        // used on both.
        const std::size_t length = engine::utf16Length(questions->m_strQuestion[index]);
        // No width limit is passed, so the row keeps its present scale however long the sentence
        // is.
        CSentenceRow::Fill(*row, questions->m_KanjiQuestionStruct[index], kanji(), *pieceTemplate,
                               CSentenceRow::QuestionSizes(length));
    } else {
        engine::Log::error(std::string(strWho) + ": sentence " + std::to_string(nSentence) + " cannot be shown");
    }
}

// Needed only to leave the row empty; CSentenceRow::Fill already removes the old pieces when it
// shows another sentence.
void ClearQuestionSentence(const char* strWho) {
    engine::GameObject* row = FindSceneObject("YomiQuestion", strWho);
    if (!row) return;
    for (const auto& piece : row->children()) engine::GameObject::destroy(*piece);
}

// Entries already in list count towards nTotalCount: with the right answer put in first and a
// total of 6, five more are added. Nothing here compares candidates with the list, so accepted has
// to refuse repeats itself, looking at the list as it grows.
void DrawChoices(std::vector<int>& list, int nTotalCount, int nDrawLimit, const std::function<bool(int)>& accepted,
                 const char* strWho) {
    const int tableSize = CKanjiData::m_nMaxKanjiCount;
    int draws = 0;
    while (static_cast<int>(list.size()) < nTotalCount && draws < nDrawLimit) {
        const int a = engine::Random::range(0, tableSize);
        // Counts accepted draws as well as refused ones, so nDrawLimit bounds the whole loop and
        // must be well above the number of choices wanted.
        ++draws;
        if (accepted(a)) list.push_back(a);
    }
    if (static_cast<int>(list.size()) < nTotalCount) {
        engine::Log::error(std::string(strWho) + ": choices completed in table order after " +
                           std::to_string(nDrawLimit) + " rejected draws");
        // Starts again from position 0 and so meets positions already drawn, which accepted must
        // refuse. If it takes too few of the table's positions, the list ends shorter than
        // nTotalCount.
        for (int a = 0; a < tableSize && static_cast<int>(list.size()) < nTotalCount; ++a)
            if (accepted(a)) list.push_back(a);
    }
}

// Blanks and a leading plus sign are refused, a minus sign is accepted, and a number too large for
// int fails.
bool ParseDecimal(const std::string& strText, int& out) {
    const char* first = strText.data();
    const char* last = first + strText.size();
    const auto [end, error] = std::from_chars(first, last, out);
    // The end test refuses trailing text: "12a" stops after the 2 and returns false, although out
    // already holds 12. Use out only when the result is true.
    return !strText.empty() && error == std::errc() && end == last;
}

// The child index has to match how FillChoiceGrid filled the button: child 1 when it was called
// with bAnswerChild, otherwise child 0, whose label must then itself be the number.
bool ChoiceAnswer(engine::GameObject& button, std::size_t nLabelChild, int& answer, const char* strWho) {
    auto* label = scene_access::ComponentOf<engine::Text>(scene_access::ChildAt(&button, nLabelChild, strWho), strWho);
    if (label && ParseDecimal(label->text(), answer)) return true;
    engine::Log::error(std::string(strWho) + ": choice " + button.name() + " holds no answer; press ignored");
    return false;
}

// Only enlarges the two chosen children. Their siblings keep their scale, so panels of another
// kind have to be hidden elsewhere.
void ShowKindPanels(std::size_t nQuestion, std::size_t nButtons, const char* strWho) {
    if (auto* questions = FindSceneObject("Questions", strWho))
        if (auto* shown = ChildAt(questions, nQuestion, strWho)) shown->setLocalScale({1.0f, 1.0f, 1.0f});
    if (auto* buttons = FindSceneObject("SelectButtons", strWho))
        if (auto* shown = ChildAt(buttons, nButtons, strWho)) shown->setLocalScale({1.0f, 1.0f, 1.0f});
}

void FillChoiceGrid(int nLevel, const std::vector<int>& choices, const std::function<std::string(int)>& label,
                    bool bAnswerChild, const char* strWho) {
    const std::string gridName = "Level" + std::to_string(nLevel) + "Selecter";
    engine::GameObject* grid = FindSceneObject(gridName, strWho);
    if (!grid) return;
    if (grid->childCount() != choices.size())
        engine::Log::error(std::string(strWho) + ": " + gridName + " has " + std::to_string(grid->childCount()) +
                           " buttons for " + std::to_string(choices.size()) + " choices");
    // Stops at the shorter of the two: with 6 buttons and 4 choices, the last two buttons keep
    // their former texts.
    for (std::size_t c = 0; c < grid->childCount() && c < choices.size(); ++c) {
        engine::GameObject* button = grid->child(c);
        const std::string text = label(choices[c]);
        scene_access::SetText(ChildAt(button, 0, strWho), text, strWho);
        // Stores the raw choice as decimal text, the form ParseDecimal reads back, so a button
        // labelled with a kanji can still give its table position.
        if (bAnswerChild) scene_access::SetText(ChildAt(button, 1, strWho), std::to_string(choices[c]), strWho);
    }
}

void StartScoring(const char* strWho, const std::function<void()>& onHidden) {
    if (engine::GameObject* scoring = FindSceneObject("Scoring", strWho))
        scoring_stamp::Start(*scoring, strWho, onHidden);
}

} // namespace question_run_steps
