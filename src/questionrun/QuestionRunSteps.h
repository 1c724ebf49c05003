#pragma once

#include "engine/Math.h"
#include "services/ButtonPressScript.h"
#include "services/SceneAccess.h"

#include <cstddef>

#include <functional>
#include <string>
#include <vector>

class CKanjiDataList;
class CKanjiYomiQuestionList;

namespace engine {
class GameObject;
class Text;
class Tween;
} // namespace engine

// Steps the test run and the challenge run take alike on their scenes, which share the object names
// ("CountDownText", "ModoruButton", "TitleText", "QuestionBar", "Questions", "SelectButtons", ...). Every
// lookup logs a missing object with strWho and skips that step; a step whose completion would carry the run on
// calls it at once when its object is missing.
namespace question_run_steps {

engine::Text* TextOf(const std::string& strName, const char* strWho);
void ScaleNow(const std::string& strName, engine::Vec3 scale, const char* strWho);
// Starts a world-y move of a named object; nothing (and a log line) when it is missing.
engine::Tween* MoveY(const std::string& strName, float y, float seconds, const char* strWho);
engine::Tween* ScaleTo(const std::string& strName, engine::Vec3 scale, float seconds, const char* strWho);
engine::Tween* FadeText(const std::string& strName, float alpha, float seconds, const char* strWho);
// A move out with the overshoot of the question's parts.
void MoveOut(const std::string& strName, float y, float delay, const char* strWho);

// Moves count kanji from pool, each drawn at random, to the end of out (until out holds count or the pool is
// empty).
void DrawFromPool(std::vector<int>& out, std::vector<int>& pool, int count);

// The back button grows in and the title fades in; onDone when the title has faded in.
void InAnimation(const char* strWho, const std::function<void()>& onDone);
// One step of the count-down: nCount (then one less) shrinking and fading over a second, then onStep; at 0 the
// start text, the start sound, and onDone when it has gone. onDone at once when "CountDownText" is missing.
void CountDownStep(int& nCount, const char* strWho, const std::function<void()>& onStep,
                   const std::function<void()>& onDone);
// The count-down is over: the bottom bar moves in to fBottomBarY and "CountDownText" goes.
void EndCountDown(float fBottomBarY, const char* strWho);
// The count-down's end hands over to the run's first question. A press still due on the count-down screen (its
// back button) acts there first; the first question comes after it, unless that press is leaving the run.
template <class Run> void CountComplete(Run& run, float fBottomBarY, const char* strWho) {
    auto again = scene_access::WhileAlive(run, [&run] {
        if (!run.m_IsAnimation) run.CountComplete();
    });
    if (button_press::DeferPastPress(std::move(again))) return;
    run.m_nScreenNumber = Run::ScreenIsTest;
    EndCountDown(fBottomBarY, strWho);
    run.SetQuestion();
}
// The count-down leaves upwards, stopped without its completions; then as ShrinkBackAndFadeTitle over 0.3 s.
// The menu scene strMenuScene, where the leaving goes, is prepared first.
void LeaveCountDown(const char* strMenuScene, const char* strWho, const std::function<void()>& onDone);
// The back button shrinks and the title fades out over fFadeSeconds; onDone when the title has faded out.
void ShrinkBackAndFadeTitle(float fFadeSeconds, const char* strWho, const std::function<void()>& onDone);

// The question screen slides in: "QuestionBar" (onDone when it is in), "Questions" to fQuestionsY, with
// bWithTimer the "Timer", then "SelectButtons".
void SlideInQuestion(float fQuestionsY, bool bWithTimer, const char* strWho, const std::function<void()>& onDone);
// The question screen leaves for good: its parts and the bottom bar move out, the back button shrinks and the
// title fades (onDone when it has faded). The menu scene strMenuScene is prepared first.
void LeaveQuestionScreen(bool bWithTimer, const char* strMenuScene, const char* strWho,
                         const std::function<void()>& onDone);
// The first moves of the result screen leaving: "ResultTop", "ResultBottom" and "MainModoruButton" move out.
// The menu scene strMenuScene is prepared first.
void SlideOutResult(const char* strMenuScene, const char* strWho);
void HideBanner(const char* strWho);
// The interstitial advert, which takes the user back when it closes; without the advert manager the menu scene
// is loaded directly.
void ShowInterstitialOrLoad(const char* strMenuScene, const char* strWho);

template <class List> bool InTable(const List& list, int nPosition) {
    return nPosition >= 0 && static_cast<std::size_t>(nPosition) < list.size();
}
// Table lookups at a position; "" or 0 (with a log line) outside the table.
std::string KanjiAt(const CKanjiDataList* table, int nPosition, const char* strWho);
int KakusuAt(const CKanjiDataList* table, int nPosition, const char* strWho);

// Whether the answer chosen for question nNumber (chosen[nNumber]) is right for the kanji asked (ids[nNumber],
// an identifier): with bStrokeCount its stroke count, otherwise its table position. False for no answer (-1) and
// outside either list. The table must be in table order.
bool AnsweredRight(const std::vector<int>& ids, const std::vector<int>& chosen, int nNumber, bool bStrokeCount,
                   const CKanjiDataList* table, const char* strWho);

// The reading question's sentence nSentence in "YomiQuestion", its kanji (asked for only when the sentence can
// be shown) set apart; a log line when it cannot be shown.
void ShowQuestionSentence(const CKanjiYomiQuestionList* questions, int nSentence,
                          const std::function<std::string()>& kanji, const char* strWho);
// Removes the pieces of the sentence in "YomiQuestion".
void ClearQuestionSentence(const char* strWho);

// Adds random table positions that accepted takes to list until it holds nTotalCount; after nDrawLimit draws
// (a broken random source or table) the rest is taken in table order.
void DrawChoices(std::vector<int>& list, int nTotalCount, int nDrawLimit, const std::function<bool(int)>& accepted,
                 const char* strWho);

// The whole text as a decimal integer; false for anything else.
bool ParseDecimal(const std::string& strText, int& out);
// The answer a choice button holds: the decimal text of its child nLabelChild; false, with a log line, when it holds
// none.
bool ChoiceAnswer(engine::GameObject& button, std::size_t nLabelChild, int& answer, const char* strWho);

// Shows the kind's parts: child nQuestion of "Questions" and child nButtons of "SelectButtons".
void ShowKindPanels(std::size_t nQuestion, std::size_t nButtons, const char* strWho);
// Puts the choices on the buttons of "Level<nLevel>Selecter": label(choice) on each button's first child and,
// with bAnswerChild, the choice itself on its second (where the button script reads the answer).
void FillChoiceGrid(int nLevel, const std::vector<int>& choices, const std::function<std::string(int)>& label,
                    bool bAnswerChild, const char* strWho);
// The scoring stamp on "Scoring"; onHidden when it has gone.
void StartScoring(const char* strWho, const std::function<void()>& onHidden);

} // namespace question_run_steps
