#include "practice/CArrowManeger.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Tween.h"
#include "practice/CKanjiKakijunChecker.h"

std::weak_ptr<CArrowManeger> CArrowManeger::m_ArrowManeger;

CArrowManeger* CArrowManeger::Instance() {
    if (auto live = m_ArrowManeger.lock(); live && live->owner() && !live->gameObject().destroyed())
        return live.get();
    auto* found = engine::Engine::get().findComponent<CArrowManeger>();
    if (!found) {
        engine::Log::error("CArrowManeger: the practice scene needs one active guide arrow; there is none");
        m_ArrowManeger.reset();
        return nullptr;
    }
    m_ArrowManeger = std::static_pointer_cast<CArrowManeger>(found->shared_from_this());
    return found;
}

void CArrowManeger::SetPosition(engine::Vec3 vecPos) {
    engine::tween::kill(gameObject());
    gameObject().setWorldPosition({vecPos.x, vecPos.y + kHoverHeight, kArrowZ});
    StartAnimation();
}

void CArrowManeger::StartAnimation() {
    engine::GameObject& arrow = gameObject();
    engine::tween::kill(arrow);
    const float y = arrow.worldPosition().y;
    engine::tween::moveY(arrow, y + kBobHeight, kBobSeconds)
        .setEase(engine::Ease::InOutQuad)
        .setLoops(-1, engine::LoopType::Yoyo);
}

void CArrowManeger::ShowArrow() {
    engine::tween::scale(gameObject(), {1.0f, 1.0f, 1.0f}, kShowSeconds).setEase(engine::Ease::InOutQuad);
}

void CArrowManeger::HideArrow() {
    engine::tween::kill(gameObject());
    gameObject().setLocalScale({0.0f, 0.0f, 0.0f});
}

void CArrowManeger::SetDefaultPosition() {
    CKanjiKakijunChecker* checker = CKanjiKakijunChecker::Instance();
    engine::GameObject* start = checker ? checker->GetTuukaPointObject(0, 0) : nullptr;
    if (!start) {
        engine::Log::error("CArrowManeger: no stroke set with a first stroke is loaded; the arrow stays where it is");
        return;
    }
    SetPosition(start->worldPosition());
}

void CArrowManeger::SetDefaultAndAnimationStart() {
    SetDefaultPosition();
    StartAnimation();
    ShowArrow();
}

void CArrowManeger::StopAnimation() { engine::tween::kill(gameObject()); }
