#include "engine/Tween.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Ui.h"

#include <algorithm>
#include <cmath>

namespace engine {

float evaluateEase(Ease ease, float t) {
    constexpr float c1 = 1.70158f;  // the usual overshoot of the back eases
    constexpr float c2 = c1 * 1.525f;
    constexpr float c3 = c1 + 1.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::OutQuad: return 1.0f - (1.0f - t) * (1.0f - t);
    case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) / 2.0f;
    case Ease::InBack: return c3 * t * t * t - c1 * t * t;
    case Ease::OutBack: return 1.0f + c3 * std::pow(t - 1.0f, 3.0f) + c1 * std::pow(t - 1.0f, 2.0f);
    case Ease::InOutBack:
        return t < 0.5f ? (std::pow(2.0f * t, 2.0f) * ((c2 + 1.0f) * 2.0f * t - c2)) / 2.0f
                        : (std::pow(2.0f * t - 2.0f, 2.0f) * ((c2 + 1.0f) * (t * 2.0f - 2.0f) + c2) + 2.0f) / 2.0f;
    }
    return t;
}

Tween::Tween(std::weak_ptr<GameObject> target, bool hasTarget, float duration, Driver driver)
    : target_(std::move(target)), hasTarget_(hasTarget), duration_(std::max(0.0f, duration)),
      driver_(std::move(driver)), sceneGeneration_(Engine::get().sceneGeneration()) {}

Tween& Tween::setDelay(float seconds) {
    delay_ = std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::setEase(Ease ease) {
    ease_ = ease;
    return *this;
}

Tween& Tween::setLoops(int loops, LoopType type) {
    loops_ = loops == 0 ? 1 : loops;
    loopType_ = type;
    return *this;
}

Tween& Tween::onComplete(std::function<void()> callback) {
    onComplete_ = std::move(callback);
    return *this;
}

void Tween::kill(bool complete) {
    if (!alive_) return;
    if (complete) {
        finish(true);
    } else {
        alive_ = false;
    }
}

void Tween::finish(bool callCompletion) {
    alive_ = false;
    const bool targetOk = !driver_.targetAlive || driver_.targetAlive();
    if (!targetOk) return;
    if (!started_) {
        started_ = true;
        driver_.capture();
    }
    // Endless or yoyo tweens end where their cycle would end.
    const bool backwards = loopType_ == LoopType::Yoyo && loops_ > 0 && loops_ % 2 == 0;
    driver_.apply(evaluateEase(ease_, backwards ? 0.0f : 1.0f));
    if (callCompletion && onComplete_) {
        auto callback = std::move(onComplete_);
        callback();
    }
}

void Tween::advance(float dt) {
    if (!alive_ || paused_) return;
    if (driver_.targetAlive && !driver_.targetAlive()) {
        alive_ = false;  // the target is gone: end without a word
        return;
    }
    elapsed_ += dt;
    if (elapsed_ < delay_) return;
    if (!started_) {
        started_ = true;
        driver_.capture();
    }
    float local = elapsed_ - delay_;
    while (true) {
        const float fraction = duration_ > 0.0f ? std::min(1.0f, local / duration_) : 1.0f;
        const bool backwards = loopType_ == LoopType::Yoyo && cycle_ % 2 == 1;
        driver_.apply(evaluateEase(ease_, backwards ? 1.0f - fraction : fraction));
        if (fraction < 1.0f) return;
        ++cycle_;
        if (loops_ > 0 && cycle_ >= loops_) {
            alive_ = false;
            if (onComplete_) {
                auto callback = std::move(onComplete_);
                callback();
            }
            return;
        }
        // Next cycle: a restart jumps back to the start value.
        elapsed_ -= duration_;
        local -= duration_;
        if (duration_ <= 0.0f) return;  // an endless zero-length loop advances one cycle per frame
    }
}

Tween& TweenRunner::add(std::shared_ptr<Tween> tween) {
    Tween& ref = *tween;
    tweens_.push_back(std::move(tween));
    return ref;
}

void TweenRunner::update(float dt) {
    // Tweens made during this pass (by completions) start in the next frame.
    const std::size_t count = tweens_.size();
    const bool outer = !updating_;
    updating_ = true;
    for (std::size_t i = 0; i < count && i < tweens_.size(); ++i) {
        auto tween = tweens_[i];  // keeps it alive while its callbacks run
        tween->advance(dt);
    }
    if (!outer) return;
    updating_ = false;
    std::erase_if(tweens_, [](const auto& t) { return !t->alive(); });
}

void TweenRunner::killTarget(const GameObject& target, bool complete) {
    const auto snapshot = tweens_;
    for (auto& t : snapshot)
        if (t->alive() && t->hasTarget_ && t->target_.lock().get() == &target) t->kill(complete);
    if (updating_) return;  // the running pass removes them when it ends
    std::erase_if(tweens_, [](const auto& t) { return !t->alive(); });
}

void TweenRunner::pauseTarget(const GameObject& target) {
    for (auto& t : tweens_)
        if (t->hasTarget_ && t->target_.lock().get() == &target) t->paused_ = true;
}

void TweenRunner::playTarget(const GameObject& target) {
    for (auto& t : tweens_)
        if (t->hasTarget_ && t->target_.lock().get() == &target) t->paused_ = false;
}

bool TweenRunner::isTweening(const GameObject& target) const {
    return std::any_of(tweens_.begin(), tweens_.end(), [&](const auto& t) {
        return t->alive() && t->hasTarget_ && t->target_.lock().get() == &target;
    });
}

void TweenRunner::endScene(unsigned generation) {
    for (auto& t : tweens_) {
        if (t->hasTarget_ ? t->target_.expired() || t->target_.lock()->destroyed() : t->sceneGeneration_ < generation)
            t->alive_ = false;
    }
    if (updating_) return;
    std::erase_if(tweens_, [](const auto& t) { return !t->alive(); });
}

std::size_t TweenRunner::count() const {
    return static_cast<std::size_t>(
        std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return t->alive(); }));
}

namespace tween {
namespace {

// Builds a tween of a vector property of a target object.
template <class Get, class Set>
Tween& vectorTween(GameObject& target, Vec3 end, float duration, Get get, Set set) {
    auto weak = target.weak();
    auto start = std::make_shared<Vec3>();
    Tween::Driver driver;
    driver.targetAlive = [weak] {
        auto o = weak.lock();
        return o && !o->destroyed();
    };
    driver.capture = [weak, start, get] {
        if (auto o = weak.lock()) *start = get(*o);
    };
    driver.apply = [weak, start, end, set](float t) {
        if (auto o = weak.lock())
            set(*o, Vec3{lerp(start->x, end.x, t), lerp(start->y, end.y, t), lerp(start->z, end.z, t)});
    };
    return Engine::get().tweens().add(std::make_shared<Tween>(weak, true, duration, std::move(driver)));
}

// A tween of one float of a target object.
template <class Get, class Set>
Tween& floatTween(GameObject& target, float end, float duration, Get get, Set set) {
    return vectorTween(
        target, Vec3{end, 0.0f, 0.0f}, duration, [get](GameObject& o) { return Vec3{get(o), 0.0f, 0.0f}; },
        [set](GameObject& o, Vec3 v) { set(o, v.x); });
}

// A tween of one axis of a vector property: the other axes keep the values they have at each step.
using VectorGetter = Vec3 (GameObject::*)() const;
using VectorSetter = void (GameObject::*)(Vec3);
Tween& axisTween(GameObject& target, float end, float duration, VectorGetter get, VectorSetter set, float Vec3::*axis) {
    return floatTween(
        target, end, duration, [get, axis](GameObject& o) { return (o.*get)().*axis; },
        [get, set, axis](GameObject& o, float value) {
            Vec3 v = (o.*get)();
            v.*axis = value;
            (o.*set)(v);
        });
}

} // namespace

Tween& moveY(GameObject& target, float worldY, float duration) {
    return axisTween(target, Engine::get().beyondVisibleEdgeY(worldY), duration, &GameObject::worldPosition,
                     &GameObject::setWorldPosition, &Vec3::y);
}

Tween& moveX(GameObject& target, float worldX, float duration) {
    return axisTween(target, Engine::get().beyondVisibleEdge({worldX, 0.0f}).x, duration, &GameObject::worldPosition,
                     &GameObject::setWorldPosition, &Vec3::x);
}

Tween& move(GameObject& target, Vec3 worldPosition, float duration) {
    const Vec2 kept = Engine::get().beyondVisibleEdge({worldPosition.x, worldPosition.y});
    return vectorTween(
        target, {kept.x, kept.y, worldPosition.z}, duration, [](GameObject& o) { return o.worldPosition(); },
        [](GameObject& o, Vec3 p) { o.setWorldPosition(p); });
}

Tween& moveLocalX(GameObject& target, float localX, float duration) {
    return axisTween(target, localX, duration, &GameObject::localPosition, &GameObject::setLocalPosition, &Vec3::x);
}

Tween& moveLocalY(GameObject& target, float localY, float duration) {
    return axisTween(target, localY, duration, &GameObject::localPosition, &GameObject::setLocalPosition, &Vec3::y);
}

Tween& moveLocalZ(GameObject& target, float localZ, float duration) {
    return axisTween(target, localZ, duration, &GameObject::localPosition, &GameObject::setLocalPosition, &Vec3::z);
}

Tween& moveLocal(GameObject& target, Vec3 localPosition, float duration) {
    return vectorTween(
        target, localPosition, duration, [](GameObject& o) { return o.localPosition(); },
        [](GameObject& o, Vec3 p) { o.setLocalPosition(p); });
}

Tween& scale(GameObject& target, Vec3 localScale, float duration) {
    return vectorTween(
        target, localScale, duration, [](GameObject& o) { return o.localScale(); },
        [](GameObject& o, Vec3 s) { o.setLocalScale(s); });
}

Tween& scaleX(GameObject& target, float localScaleX, float duration) {
    return axisTween(target, localScaleX, duration, &GameObject::localScale, &GameObject::setLocalScale, &Vec3::x);
}

Tween& scaleY(GameObject& target, float localScaleY, float duration) {
    return axisTween(target, localScaleY, duration, &GameObject::localScale, &GameObject::setLocalScale, &Vec3::y);
}

Tween& rotateZ(GameObject& target, float degrees, float duration) {
    return floatTween(
        target, degrees, duration, [](GameObject& o) { return o.localRotation(); },
        [](GameObject& o, float r) { o.setLocalRotation(r); });
}

Tween& fade(Graphic& target, float alpha, float duration) {
    GameObject& object = target.gameObject();
    std::weak_ptr<Component> weakGraphic = target.weak_from_this();
    return floatTween(
        object, alpha, duration,
        [weakGraphic](GameObject&) {
            auto g = std::static_pointer_cast<Graphic>(weakGraphic.lock());
            return g ? g->color().a : 0.0f;
        },
        [weakGraphic](GameObject&, float a) {
            if (auto g = std::static_pointer_cast<Graphic>(weakGraphic.lock())) g->setAlpha(a);
        });
}

Tween& value(GameObject* owner, float from, float to, float duration, std::function<void(float)> onUpdate) {
    Tween::Driver driver;
    std::weak_ptr<GameObject> weak;
    if (owner) {
        weak = owner->weak();
        driver.targetAlive = [weak] {
            auto o = weak.lock();
            return o && !o->destroyed();
        };
    }
    driver.capture = [] {};
    driver.apply = [from, to, onUpdate = std::move(onUpdate)](float t) {
        if (onUpdate) onUpdate(lerp(from, to, t));
    };
    return Engine::get().tweens().add(std::make_shared<Tween>(weak, owner != nullptr, duration, std::move(driver)));
}

void kill(const GameObject& target, bool complete) { Engine::get().tweens().killTarget(target, complete); }
void pause(const GameObject& target) { Engine::get().tweens().pauseTarget(target); }
void play(const GameObject& target) { Engine::get().tweens().playTarget(target); }
bool isTweening(const GameObject& target) { return Engine::get().tweens().isTweening(target); }

} // namespace tween
} // namespace engine
