#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"

#include <memory>
#include <string>

namespace engine {
class PolygonShape;
class CircleShape;
} // namespace engine

// Decides whether the stroke due next is being written in the right place and order. It owns the
// kanji's stroke set: a template of per-stroke areas (polygons) with checkpoints (circles) as children,
// placed as "KakijunList" under "WritePracticePanel" so that it moves and scales with the panel.
class CKanjiKakijunChecker : public engine::Component {
public:
    // The checker of the current scene; created on an object "KanjiKakijunChecker" on first use.
    static CKanjiKakijunChecker* Instance();

    // Replaces the loaded stroke set by the one of the kanji with this identifier (decimal text).
    void LoadKakijunCollider(const std::string& strNumber);
    // The area of stroke nKakusu, or null when the set has no such stroke.
    engine::PolygonShape* GetKakuhaniCollider(int nKakusu) const;
    // The checkpoint object nPoint of stroke nKakusu (its position is the circle's centre), or null.
    engine::GameObject* GetTuukaPointObject(int nKakusu, int nPoint) const;
    // Number of checkpoints of stroke nKakusu (0 when the set has no such stroke).
    int GetMaxTuukaPoint(int nKakusu) const;
    // May an attempt at stroke nKakusu start here: inside its area and its first checkpoint.
    bool FirstCheck(int nKakusu, engine::Vec3 vecPoisition) const;
    // What CheckTuukaPoint returns (as an int, its stored form).
    enum TuukaResult { TuukaBreak = 0, TuukaGoOn = 1, TuukaComplete = 2 };
    // TuukaBreak: the stroke breaks (outside the area, or a checkpoint skipped); TuukaGoOn: it goes on;
    // TuukaComplete: the last checkpoint was passed.
    int CheckTuukaPoint(int nKakusu, engine::Vec3 vecPoisition);
    // Forgets the checkpoints passed so far: the next attempt starts from the first.
    void ResetTuukaPoint() { m_nNowTuukaPointNumber = 0; }

    // The loaded stroke set, or null.
    engine::GameObject* KakijunListObject() const { return m_KakijunListObj.lock().get(); }

    static std::weak_ptr<engine::Component> m_KakijunChecker;
    std::weak_ptr<engine::GameObject> m_KakijunListObj;
    int m_nNowTuukaPointNumber = 0;

private:
    engine::GameObject* stroke(int nKakusu) const;
    engine::CircleShape* circle(int nKakusu, int nPoint) const;
};
