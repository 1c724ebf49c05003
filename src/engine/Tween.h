#pragma once

#include "engine/Math.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

class GameObject;
class Graphic;

enum class Ease { Linear, OutQuad, InOutQuad, InBack, OutBack, InOutBack };
// Tweens that name no ease use OutQuad.
constexpr Ease kDefaultEase = Ease::OutQuad;
float evaluateEase(Ease ease, float t);

enum class LoopType { Restart, Yoyo };

// One running animation. Made by the factory functions below; the engine advances it every frame.
// Its start value is taken when it actually starts (after its delay). It dies silently with its target.
class Tween {
public:
    Tween& setDelay(float seconds);
    Tween& setEase(Ease ease);
    // loops: total number of cycles, -1 for endless.
    Tween& setLoops(int loops, LoopType type = LoopType::Restart);
    Tween& onComplete(std::function<void()> callback);

    bool alive() const { return alive_; }
    bool started() const { return started_; }
    bool paused() const { return paused_; }
    // Ends the tween; with complete, it jumps to its end value and calls its completion.
    void kill(bool complete = false);

    // Used by the factories.
    struct Driver {
        std::function<bool()> targetAlive;      // false once the target is gone
        std::function<void()> capture;          // takes the start value
        std::function<void(float)> apply;       // applies the eased fraction 0..1
    };
    Tween(std::weak_ptr<GameObject> target, bool hasTarget, float duration, Driver driver);

private:
    friend class TweenRunner;
    void advance(float dt);
    void finish(bool callCompletion);

    std::weak_ptr<GameObject> target_;
    bool hasTarget_;
    float duration_;
    Driver driver_;
    float delay_ = 0.0f;
    Ease ease_ = kDefaultEase;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    std::function<void()> onComplete_;
    float elapsed_ = 0.0f;     // time since the tween was made, delay included
    int cycle_ = 0;
    bool started_ = false;
    bool paused_ = false;
    bool alive_ = true;
    unsigned sceneGeneration_ = 0;
};

// The running tweens in creation order.
class TweenRunner {
public:
    Tween& add(std::shared_ptr<Tween> tween);
    void update(float dt);
    void killTarget(const GameObject& target, bool complete);
    void pauseTarget(const GameObject& target);
    void playTarget(const GameObject& target);
    bool isTweening(const GameObject& target) const;
    // Ends tweens whose target has gone and untargeted tweens of an ended scene.
    void endScene(unsigned generation);
    void clear() { tweens_.clear(); }
    std::size_t count() const;

private:
    std::vector<std::shared_ptr<Tween>> tweens_;
    bool updating_ = false;  // dead tweens stay in place until the pass ends, so no index moves under it
};

namespace tween {

// World moves: a target beyond the edge of the reference canvas (a part sent out of view) is kept as far beyond
// the visible edge (Engine::beyondVisibleEdge), so it is out of view on screens that show more than the
// reference canvas too. Targets inside the reference canvas are used as given.
Tween& moveY(GameObject& target, float worldY, float duration);
Tween& moveX(GameObject& target, float worldX, float duration);
Tween& move(GameObject& target, Vec3 worldPosition, float duration);
Tween& moveLocalX(GameObject& target, float localX, float duration);
Tween& moveLocalY(GameObject& target, float localY, float duration);
Tween& moveLocalZ(GameObject& target, float localZ, float duration);
Tween& moveLocal(GameObject& target, Vec3 localPosition, float duration);
Tween& scale(GameObject& target, Vec3 localScale, float duration);
Tween& scaleX(GameObject& target, float localScaleX, float duration);
Tween& scaleY(GameObject& target, float localScaleY, float duration);
// Rotation about z to an angle in degrees, the long way when asked (0 to 360 is a whole turn).
Tween& rotateZ(GameObject& target, float degrees, float duration);
// Fades the alpha of a text's or image's colour.
Tween& fade(Graphic& target, float alpha, float duration);
// A float from start to end; onUpdate sees every value, the end value included, before completion.
Tween& value(GameObject* owner, float from, float to, float duration, std::function<void(float)> onUpdate);

void kill(const GameObject& target, bool complete = false);
void pause(const GameObject& target);
void play(const GameObject& target);
bool isTweening(const GameObject& target);

} // namespace tween
} // namespace engine
