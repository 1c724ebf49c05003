#pragma once

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Ui.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

// Small lookups shared by the screens. Scene objects are a contract with the scene files; a missing one
// is logged with the screen's name and the caller skips the step instead of failing.
namespace scene_access {

// The menu a mode's screen returns to (the challenge, the practice, the test); null for any other scene.
constexpr const char* ModeMenuOf(std::string_view scene) {
    if (scene == "Challenge") return "ChallengeMenu";
    if (scene == "WritePractice") return "KanjiSelect";
    if (scene == "Test") return "TestMenu";
    return nullptr;
}

inline engine::GameObject* FindSceneObject(const std::string& strName, const char* strWho) {
    engine::GameObject* object = engine::Engine::get().find(strName);
    if (!object) engine::Log::error(std::string(strWho) + ": scene object " + strName + " is missing");
    return object;
}

inline engine::GameObject* ChildAt(engine::GameObject* parent, std::size_t index, const char* strWho) {
    if (!parent) return nullptr;
    engine::GameObject* child = parent->child(index);
    if (!child)
        engine::Log::error(std::string(strWho) + ": " + parent->name() + " has no child " + std::to_string(index));
    return child;
}

template <class T> T* ComponentOf(engine::GameObject* object, const char* strWho) {
    if (!object) return nullptr;
    T* component = object->getComponent<T>();
    if (!component) engine::Log::error(std::string(strWho) + ": " + object->name() + " lacks the expected component");
    return component;
}

// The component of type T on the active object of that name, without logging (press tests ask every frame).
template <class T> T* FindComponentOn(const std::string& strName) {
    engine::GameObject* object = engine::Engine::get().find(strName);
    return object ? object->getComponent<T>() : nullptr;
}

inline void SetText(engine::GameObject* object, const std::string& strText, const char* strWho) {
    if (auto* text = ComponentOf<engine::Text>(object, strWho)) text->setText(strText);
}

// A callback that does nothing once the component that made it has gone with its scene.
template <class F> std::function<void()> WhileAlive(engine::Component& owner, F callback) {
    std::weak_ptr<engine::Component> alive = owner.weak_from_this();
    return [alive, callback]() mutable {
        if (alive.lock()) callback();
    };
}

} // namespace scene_access
