#pragma once

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

#include <functional>
#include <memory>
#include <string>

// Lookups shared by the practice screen's classes. Scene objects and their child orders are a contract with
// the scene file; a missing one is logged with the caller's name and the step that needed it is skipped.
namespace practice {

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
    if (!component)
        engine::Log::error(std::string(strWho) + ": " + object->name() + " lacks the expected component");
    return component;
}

// The component of type T on the active object of that name, without logging (asked at every press).
template <class T> T* FindComponentOn(const std::string& strName) {
    engine::GameObject* object = engine::Engine::get().find(strName);
    return object ? object->getComponent<T>() : nullptr;
}

// A callback that does nothing once the component that made it has ended with its scene.
template <class F> std::function<void()> WhileAlive(engine::Component& owner, F callback) {
    std::weak_ptr<engine::Component> alive = owner.weak_from_this();
    return [alive, callback]() mutable {
        if (alive.lock()) callback();
    };
}

} // namespace practice
