#pragma once

#include "engine/Properties.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace engine {

class GameObject;

// What the immediate-mode GUI step hands to components once a frame.
struct GuiEvent {
    bool backKeyDown = false; // the back key (Escape) went down this frame; true in one frame per press
};

// Base class of everything attached to a GameObject.
// Life: configure (scene-file properties) -> awake (when its object is first active in a loaded scene)
// -> start (before its first update, also for components added at run time) -> update / onGui each frame
// -> onDestroy (when its object is destroyed or its scene ends).
class Component : public std::enable_shared_from_this<Component> {
public:
    using Method = std::function<void(float)>;

    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *owner_; }
    GameObject* owner() const { return owner_; }
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool awoken() const { return awoken_; }
    bool started() const { return started_; }

    virtual void configure(const Properties&) {}
    virtual void awake() {}
    virtual void start() {}
    virtual void update() {}
    virtual void onGui(const GuiEvent&) {}
    virtual void onDestroy() {}

    // Methods callable by name: delayed calls and scene-file bindings (a slider's value-changed target).
    void registerMethod(const std::string& name, Method method);
    void registerMethod(const std::string& name, std::function<void()> method);
    bool hasMethod(const std::string& name) const { return methods_.count(name) != 0; }
    // Calls a registered method; false (and a log line) when there is none of that name.
    bool callMethod(const std::string& name, float argument = 0.0f);

    // Delayed calls by method name; they end with this component's object (and so with its scene).
    void invoke(const std::string& method, float delaySeconds);
    void invokeRepeating(const std::string& method, float delaySeconds, float intervalSeconds);
    bool isInvoking(const std::string& method) const;
    bool isInvoking() const;
    void cancelInvoke(const std::string& method);
    void cancelInvoke();

private:
    friend class GameObject;
    friend class Engine;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    std::map<std::string, Method> methods_;
};

} // namespace engine
