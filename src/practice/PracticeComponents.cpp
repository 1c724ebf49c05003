#include "practice/PracticeComponents.h"

#include "engine/Engine.h"
#include "practice/CArrowManeger.h"
#include "practice/CDrawLine.h"
#include "practice/CKanjiKakijunChecker.h"
#include "practice/CWritePracticeButtonScripts.h"
#include "practice/CWritePracticeLine.h"
#include "practice/CWritePracticeManager.h"

void registerPracticeComponents(engine::ComponentRegistry& registry) {
    registry.add<CWritePracticeManager>("CWritePracticeManager");
    registry.add<CWritePracticeLine>("CWritePracticeLine");
    registry.add<CDrawLine>("CDrawLine");
    registry.add<CArrowManeger>("CArrowManeger");
    registry.add<CWritePracticeButtonScripts>("CWritePracticeButtonScripts");
    registry.add<CKanjiKakijunChecker>("CKanjiKakijunChecker");
}
