#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Input;
class Line;
class ParticleEffect;
struct ObjectBlueprint;
} // namespace engine

class CDrawLine;
class CWritePracticeManager;

// The stroke capture of the practice screen, on "WriteView" beside the live line. Every frame it reads the
// primary pointer: a press on the start point of the stroke due next starts an attempt, the live line
// follows the finger, the stroke checker breaks or completes it. A completed stroke stays as a frozen line
// (a "Prefabs/Drawline" instance under "WriteView"); when every stroke of the kanji is drawn the practice
// count rises and is stored, the strokes are erased, and the third completion unlocks the kanji.
//
// States: idle -> drawing (a press that passes FirstCheck for stroke m_nWriteCount, while no practice
//                          button's action is still due)
//         drawing -> idle, stroke accepted (checker result 2); the finger is usually still down then, so the
//                          frozen line goes on following it until it lifts or leaves that stroke's area (display
//                          only: nothing is checked, counted or sounded on the way)
//         drawing -> idle, attempt refused (result 0, or the finger lifted before result 2): wrong sound
//         disabled while m_isShow is false (an information panel is open)
class CWritePracticeLine : public engine::Component {
public:
    static constexpr float kLineWidth = 40.0f;
    static constexpr float kPointZ = 400.0f;
    static constexpr int kUnlockCount = 3;

    // Set-up when the scene starts.
    void start() override;
    // The capture step.
    void update() override;

    // Accepts the stroke just completed.
    void MouseUp();
    // Empties the live line and the attempt's points.
    void LineReset();
    // Erases the whole character: the first stroke is due again and the eraser shrinks away.
    void ReleaseAllLine();
    // Ends an attempt in progress without a sound (the kanji is being replaced, not written wrongly).
    void CancelStroke();
    // Puts an unlock's crackers out of sight at once (the kanji they celebrated is leaving).
    void HideCrackers();
    // Writing on (bShow) or off while an information panel covers the writing panel.
    void SetShow(bool bShow) { m_isShow = bShow; }
    // The stroke count of the kanji now being written.
    void SetKakusuu(int nKakusuu) { m_nKakusuu = nKakusuu; }

    bool m_isShow = false;
    bool m_isMousePressed = false;
    bool m_IsPlayed = false;
    std::vector<engine::Vec3> m_vecPointsList;
    engine::Vec3 m_vecMousePos{};
    int m_nKakusuu = 0;
    int m_nWriteCount = 0;
    std::shared_ptr<const engine::ObjectBlueprint> DrawLineObject;
    std::weak_ptr<engine::Component> m_WritePracticeManager;

private:
    void RefuseStroke();
    void CompleteCharacter();
    void AddPoint(engine::Vec3 point);
    engine::Line* LiveLine();
    CWritePracticeManager* Manager() const;
    engine::ParticleEffect* Particle() const;
    void StopParticle();
    // Extends the stroke accepted while the finger stayed down by the finger's position (see the states).
    void FollowFinger(engine::Vec2 world, const engine::Input& input);
    void StopFollowing();

    engine::Line* m_Line = nullptr;
    std::weak_ptr<engine::GameObject> m_WriteParticle;
    // The frozen line of the stroke just accepted while it follows the finger, and that stroke's index.
    std::weak_ptr<engine::Component> m_FollowingLine;
    int m_nFollowingStroke = -1;
};
