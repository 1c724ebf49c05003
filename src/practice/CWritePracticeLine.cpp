#include "practice/CWritePracticeLine.h"

#include "engine/Effects.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/PreferenceStore.h"
#include "engine/Resources.h"
#include "engine/Shapes.h"
#include "engine/Tween.h"
#include "engine/Ui.h"
#include "practice/CArrowManeger.h"
#include "practice/CDrawLine.h"
#include "practice/CKanjiKakijunChecker.h"
#include "practice/CWritePracticeButtonScripts.h"
#include "practice/CWritePracticeManager.h"
#include "services/CCommonDialgoBox.h"
#include "services/CSoundManager.h"
#include "services/CTextManager.h"
#include "services/SceneAccess.h"

#include <algorithm>
#include <functional>

namespace {

constexpr const char* kWho = "stroke capture";
constexpr float kEraserSeconds = 0.3f;
constexpr float kBarSeconds = 0.3f;
constexpr float kCrackerSeconds = 0.5f;
constexpr float kRightCrackerDelay = 0.1f;
// After its flight a cracker stays a moment while the confetti falls, then fades away: it celebrates this unlock
// and must not stand over the square afterwards.
constexpr float kCrackerStaySeconds = 0.8f;
constexpr float kCrackerFadeSeconds = 0.4f;
constexpr const char* kCrackers[] = {"LeftCracker", "RightCracker"};
constexpr float kBarPerPractice = 0.33f;

void PlayEffects(engine::GameObject& root) {
    std::function<void(engine::GameObject&)> visit = [&](engine::GameObject& object) {
        for (const auto& c : object.components())
            if (auto* effect = dynamic_cast<engine::ParticleEffect*>(c.get())) effect->play();
        for (const auto& child : object.children()) visit(*child);
    };
    visit(root);
}

void FireCracker(const char* strName, engine::Vec3 from, engine::Vec3 to, float delay) {
    engine::GameObject* cracker = scene_access::FindSceneObject(strName, kWho);
    if (!cracker) return;
    engine::tween::kill(*cracker);
    cracker->setLocalPosition(from);
    engine::tween::move(*cracker, to, kCrackerSeconds).setEase(engine::Ease::Linear).setDelay(delay);
    if (auto* image = cracker->getComponent<engine::Image>()) {
        image->setAlpha(1.0f);
        engine::tween::fade(*image, 0.0f, kCrackerFadeSeconds).setDelay(delay + kCrackerSeconds + kCrackerStaySeconds);
    }
    PlayEffects(*cracker);
}

void ScaleEraser(float scale) {
    if (engine::GameObject* eraser = scene_access::FindSceneObject("KeshigomuButton", kWho))
        engine::tween::scale(*eraser, {scale, scale, scale}, kEraserSeconds).setEase(engine::Ease::InOutQuad);
}

void ScaleProgressBar(float scaleX) {
    if (engine::GameObject* bar = scene_access::FindSceneObject("ProgressBar", kWho))
        engine::tween::scaleX(*bar, scaleX, kBarSeconds);
}

} // namespace

void CWritePracticeLine::start() {
    m_IsPlayed = false;
    m_nWriteCount = 0;
    m_isShow = true;
    m_isMousePressed = false;
    m_vecPointsList.clear();
    if (engine::Line* line = LiveLine()) {
        line->setPointCount(0);
        CDrawLine::ApplyStrokeShape(*line);
    } else {
        engine::Log::error(std::string(kWho) + ": " + gameObject().name() + " has no live line");
    }
    DrawLineObject = engine::Resources::loadTemplate("Prefabs/Drawline");
    if (!DrawLineObject)
        engine::Log::error(std::string(kWho) + ": the template Prefabs/Drawline is missing; accepted strokes are not drawn");
    if (auto* manager = scene_access::ComponentOf<CWritePracticeManager>(
            scene_access::FindSceneObject("WritePracticeManager", kWho), kWho))
        m_WritePracticeManager = manager->weak_from_this();
    if (engine::GameObject* particle = scene_access::FindSceneObject("WriteParticle", kWho))
        m_WriteParticle = particle->weak();
}

engine::Line* CWritePracticeLine::LiveLine() {
    if (!m_Line) m_Line = gameObject().getComponent<engine::Line>();
    return m_Line;
}

CWritePracticeManager* CWritePracticeLine::Manager() const {
    return static_cast<CWritePracticeManager*>(m_WritePracticeManager.lock().get());
}

engine::ParticleEffect* CWritePracticeLine::Particle() const {
    auto particle = m_WriteParticle.lock();
    return particle ? particle->getComponent<engine::ParticleEffect>() : nullptr;
}

void CWritePracticeLine::StopParticle() {
    if (auto* effect = Particle()) effect->stop();
}

void CWritePracticeLine::update() {
    if (!m_isShow) {
        StopFollowing();
        return;
    }
    // A dialog takes all input: no stroke starts, goes on or is judged under it, and one in progress when it
    // opened ends without a sound or a count.
    if (CCommonDialgoBox::IsShowing()) {
        CancelStroke();
        return;
    }
    engine::Engine& engine = engine::Engine::get();
    const engine::Input& input = engine.input();
    const engine::Vec2 world = engine.screenToWorld(input.pointerPosition());
    m_vecMousePos = {world.x, world.y, 0.0f};

    CKanjiKakijunChecker* checker = CKanjiKakijunChecker::Instance();
    if (!checker) return;
    FollowFinger(world, input);

    // A practice button's action runs 0.2 s after its tap and may erase the strokes, switch the capture off or
    // leave the screen; a stroke started in between would be cut off by it, so no stroke starts until it has run.
    const bool pressPending = CWritePracticeButtonScripts::m_bIsAnimation;
    if (input.pointerPressedThisFrame() && !pressPending && checker->FirstCheck(m_nWriteCount, m_vecMousePos)) {
        m_isMousePressed = true;
        if (auto particle = m_WriteParticle.lock()) {
            // Placed first, so the sparkles start where the finger touched.
            particle->setWorldPosition({world.x, world.y, kPointZ});
            if (auto* effect = particle->getComponent<engine::ParticleEffect>()) effect->play();
        }
    }
    if (!m_isMousePressed) return;

    const int result = checker->CheckTuukaPoint(m_nWriteCount, m_vecMousePos);
    if (result == CKanjiKakijunChecker::TuukaComplete) {
        m_isMousePressed = false;
        m_IsPlayed = false;
        MouseUp();
        LineReset();
        // The position that reached the end circle is drawn as well; the line goes on from there.
        FollowFinger(world, input);
        return;
    }
    if (result == CKanjiKakijunChecker::TuukaGoOn) {
        if (!m_IsPlayed) CSoundManager::Instance().PlayTouchMoveSound();
        m_IsPlayed = true;
        AddPoint({world.x, world.y, kPointZ});
        if (auto particle = m_WriteParticle.lock()) particle->setWorldPosition({world.x, world.y, kPointZ});
        if (!input.pointerReleasedThisFrame()) return;
    }
    RefuseStroke();
}

void CWritePracticeLine::FollowFinger(engine::Vec2 world, const engine::Input& input) {
    auto* line = static_cast<CDrawLine*>(m_FollowingLine.lock().get());
    if (!line) return;
    // A new touch never continues an old stroke, and a finger lifted in an earlier frame has nothing to add.
    const bool down = input.pointerHeld() || input.pointerReleasedThisFrame();
    CKanjiKakijunChecker* checker = CKanjiKakijunChecker::Instance();
    const engine::PolygonShape* area = checker ? checker->GetKakuhaniCollider(m_nFollowingStroke) : nullptr;
    // A finger running on across the square would paint a tail over the other strokes: the line stops for
    // good at the first position outside the accepted stroke's area.
    if (input.pointerPressedThisFrame() || !down || !area || !area->overlapPoint(world)) {
        StopFollowing();
        return;
    }
    line->AppendPoint(world);
    if (input.pointerReleasedThisFrame()) StopFollowing();
}

void CWritePracticeLine::StopFollowing() {
    m_FollowingLine.reset();
    m_nFollowingStroke = -1;
}

void CWritePracticeLine::AddPoint(engine::Vec3 point) {
    if (std::find(m_vecPointsList.begin(), m_vecPointsList.end(), point) != m_vecPointsList.end()) return;
    m_vecPointsList.push_back(point);
    if (engine::Line* line = LiveLine()) {
        line->setPointCount(m_vecPointsList.size());
        line->setPoint(m_vecPointsList.size() - 1, point.xy());
        line->setWidths(CDrawLine::BrushWidths(line->pointCount()));
    }
}

void CWritePracticeLine::RefuseStroke() {
    CSoundManager::Instance().PlayWrongSound();
    m_isMousePressed = false;
    m_IsPlayed = false;
    StopParticle();
    LineReset();
    if (CKanjiKakijunChecker* checker = CKanjiKakijunChecker::Instance()) checker->ResetTuukaPoint();
}

void CWritePracticeLine::CancelStroke() {
    StopFollowing();
    if (!m_isMousePressed) return;
    m_isMousePressed = false;
    m_IsPlayed = false;
    StopParticle();
    LineReset();
    if (CKanjiKakijunChecker* checker = CKanjiKakijunChecker::Instance()) checker->ResetTuukaPoint();
}

void CWritePracticeLine::HideCrackers() {
    for (const char* name : kCrackers) {
        engine::GameObject* cracker = scene_access::FindSceneObject(name, kWho);
        if (!cracker) continue;
        engine::tween::kill(*cracker);
        if (auto* image = cracker->getComponent<engine::Image>()) image->setAlpha(0.0f);
    }
}

void CWritePracticeLine::MouseUp() {
    StopFollowing();
    if (DrawLineObject) {
        engine::GameObject* frozen = engine::Engine::get().instantiate(*DrawLineObject, &gameObject());
        if (auto* drawLine = frozen ? frozen->getComponent<CDrawLine>() : nullptr) {
            drawLine->CurrentValue(m_vecPointsList);
            m_FollowingLine = drawLine->weak_from_this();
            m_nFollowingStroke = m_nWriteCount;
        } else
            engine::Log::error(std::string(kWho) + ": the Drawline template has no CDrawLine");
    }
    LineReset();
    ++m_nWriteCount;
    if (m_nWriteCount >= m_nKakusuu) CompleteCharacter();

    CKanjiKakijunChecker* checker = CKanjiKakijunChecker::Instance();
    engine::GameObject* next = checker ? checker->GetTuukaPointObject(m_nWriteCount, 0) : nullptr;
    if (!next)
        engine::Log::error(std::string(kWho) + ": the stroke set has no stroke " + std::to_string(m_nWriteCount + 1) +
                           "; the arrow stays where it is");
    else if (CArrowManeger* arrow = CArrowManeger::Instance())
        arrow->SetPosition(next->worldPosition());

    if (m_nWriteCount == 1) ScaleEraser(1.0f);
    StopParticle();
}

void CWritePracticeLine::CompleteCharacter() {
    CWritePracticeManager* manager = Manager();
    const int nId = manager ? manager->CurrentKanjiId() : 0;
    if (nId == 0) {
        engine::Log::error(std::string(kWho) + ": no kanji is shown; the completed writing is not counted");
        ReleaseAllLine();
        return;
    }
    const std::string strId = std::to_string(nId);
    engine::PreferenceStore& prefs = engine::Engine::get().preferences();
    const int n = engine::plusOneSaturated(CWritePracticeManager::StoredPracticeCount(strId));
    prefs.setInt("KanjiId_" + strId + "_Renshu", n);

    if (auto* text = scene_access::ComponentOf<engine::Text>(scene_access::FindSceneObject("RenshuKaisuuText", kWho), kWho))
        text->setText(std::to_string(n) + CTextManager::Instance().GetTextObject("kai_Text"));

    ReleaseAllLine();

    CSoundManager& sound = CSoundManager::Instance();
    if (n > kUnlockCount) sound.PlayOkSound();
    if (n == kUnlockCount) {
        sound.PlayUnlockSound();
        FireCracker(kCrackers[0], {-409.0f, -70.0f, 10.0f}, {-50.0f, 400.0f, 10.0f}, 0.0f);
        FireCracker(kCrackers[1], {409.0f, -70.0f, 10.0f}, {50.0f, 400.0f, 10.0f}, kRightCrackerDelay);
        if (auto* text = scene_access::ComponentOf<engine::Text>(scene_access::FindSceneObject("UnlockProgressText", kWho), kWho))
            text->setText(CTextManager::Instance().GetTextObject("UnLock_Text"));
        if (auto* image = scene_access::ComponentOf<engine::Image>(scene_access::FindSceneObject("LockImage", kWho), kWho))
            image->setSpritePath("Object/Unlocker");
        prefs.setInt("KanjiId_" + strId, 1);
        prefs.save();
        ScaleProgressBar(1.0f);
    }
    if (n == 1 || n == 2) {
        sound.PlayOkSound();
        ScaleProgressBar(static_cast<float>(n) * kBarPerPractice);
    }
}

void CWritePracticeLine::LineReset() {
    if (engine::Line* line = LiveLine()) {
        line->setPointCount(0);
        line->setWidths({});
    }
    m_vecPointsList.clear();
}

void CWritePracticeLine::ReleaseAllLine() {
    StopFollowing();
    m_nWriteCount = 0;
    LineReset();
    for (const auto& child : gameObject().children()) engine::GameObject::destroy(*child);
    ScaleEraser(0.0f);
}
