#include "practice/CKanjiKakijunChecker.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Shapes.h"

std::weak_ptr<engine::Component> CKanjiKakijunChecker::m_KakijunChecker;

CKanjiKakijunChecker* CKanjiKakijunChecker::Instance() {
    if (auto live = m_KakijunChecker.lock(); live && live->owner() && !live->gameObject().destroyed())
        return static_cast<CKanjiKakijunChecker*>(live.get());
    engine::GameObject& object = engine::GameObject::create("KanjiKakijunChecker");
    auto& checker = object.addComponent<CKanjiKakijunChecker>();
    m_KakijunChecker = checker.weak_from_this();
    if (m_KakijunChecker.expired()) {
        engine::Log::error("CKanjiKakijunChecker: no checker could be made");
        return nullptr;
    }
    return &checker;
}

void CKanjiKakijunChecker::LoadKakijunCollider(const std::string& strNumber) {
    m_nNowTuukaPointNumber = 0;
    engine::Engine& engine = engine::Engine::get();
    engine::GameObject* panel = engine.find("WritePracticePanel");
    if (!panel) {
        engine::Log::error("CKanjiKakijunChecker: no WritePracticePanel to hold the stroke set of " + strNumber);
        m_KakijunListObj.reset();
        return;
    }
    if (engine::GameObject* old = panel->findChild("KakijunList")) engine::GameObject::destroy(*old);

    const auto blueprint = engine::Resources::loadTemplate("Kakijun/" + strNumber + "_KakijunList");
    if (!blueprint) {
        // Without a stroke set every touch is refused: nothing can start a stroke.
        engine::Log::error("stroke set of kanji " + strNumber + " is missing; writing is disabled for it");
        m_KakijunListObj.reset();
        return;
    }
    engine::GameObject* set = engine.instantiate(*blueprint, panel);
    set->setName("KakijunList");
    set->setLocalPosition({0.0f, 0.0f, 0.0f});
    set->setLocalScale({1.0f, 1.0f, 1.0f});
    m_KakijunListObj = set->weak();
}

engine::GameObject* CKanjiKakijunChecker::stroke(int nKakusu) const {
    engine::GameObject* set = KakijunListObject();
    if (!set || nKakusu < 0) return nullptr;
    return set->child(static_cast<std::size_t>(nKakusu));
}

engine::PolygonShape* CKanjiKakijunChecker::GetKakuhaniCollider(int nKakusu) const {
    engine::GameObject* s = stroke(nKakusu);
    return s ? s->getComponent<engine::PolygonShape>() : nullptr;
}

engine::GameObject* CKanjiKakijunChecker::GetTuukaPointObject(int nKakusu, int nPoint) const {
    engine::GameObject* s = stroke(nKakusu);
    if (!s || nPoint < 0) return nullptr;
    return s->child(static_cast<std::size_t>(nPoint));
}

engine::CircleShape* CKanjiKakijunChecker::circle(int nKakusu, int nPoint) const {
    engine::GameObject* point = GetTuukaPointObject(nKakusu, nPoint);
    return point ? point->getComponent<engine::CircleShape>() : nullptr;
}

int CKanjiKakijunChecker::GetMaxTuukaPoint(int nKakusu) const {
    engine::GameObject* s = stroke(nKakusu);
    return s ? static_cast<int>(s->childCount()) : 0;
}

bool CKanjiKakijunChecker::FirstCheck(int nKakusu, engine::Vec3 vecPoisition) const {
    const engine::PolygonShape* area = GetKakuhaniCollider(nKakusu);
    const engine::CircleShape* start = circle(nKakusu, 0);
    if (!area || !start) return false;
    const engine::Vec2 p = vecPoisition.xy();
    return area->overlapPoint(p) && start->overlapPoint(p);
}

int CKanjiKakijunChecker::CheckTuukaPoint(int nKakusu, engine::Vec3 vecPoisition) {
    const engine::PolygonShape* area = GetKakuhaniCollider(nKakusu);
    const engine::Vec2 p = vecPoisition.xy();
    if (!area || !area->overlapPoint(p)) return TuukaBreak;
    const int n = m_nNowTuukaPointNumber;
    const int m = GetMaxTuukaPoint(nKakusu);
    for (int j = n; j < m; ++j) {
        const engine::CircleShape* c = circle(nKakusu, j);
        if (!c || !c->overlapPoint(p)) continue;
        if (j > n) return TuukaBreak;  // a checkpoint was skipped
        m_nNowTuukaPointNumber = n + 1;
        if (m_nNowTuukaPointNumber == m) {
            m_nNowTuukaPointNumber = 0;
            return TuukaComplete;
        }
        return TuukaGoOn;
    }
    return TuukaGoOn;
}
