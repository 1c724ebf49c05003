#pragma once

#include "engine/GameObject.h"
#include "engine/Harness.h"
#include "practice/CKanjiKakijunChecker.h"

namespace testing_support {

// Writes a stroke of the loaded set in one frame per checkpoint: pressed on checkpoint 0, moved to each later
// one, released. Each position is taken in its own frame, so the stroke can be written while the writing panel
// shrinks or grows.
inline void WriteStrokeByCheckpoints(engine::Harness& harness, const CKanjiKakijunChecker& checker, int stroke) {
    const int points = checker.GetMaxTuukaPoint(stroke);
    harness.press(checker.GetTuukaPointObject(stroke, 0)->worldPosition().xy());
    for (int p = 1; p < points; ++p) harness.moveTo(checker.GetTuukaPointObject(stroke, p)->worldPosition().xy());
    harness.release();
}

} // namespace testing_support
