#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct PointerEvent {
    Vec2 screenPosition;  // window pixels, origin top-left
    Vec2 worldPosition;   // UI units, origin at the canvas centre, y up
};

// Where an object and its children stand in the draw order, above the tree order: the screen, then what a
// modal dialog covers the screen with (its backdrop dims everything drawn before it, the stand-ins' banner
// included), then what covers the whole screen like another app's window (a full-screen advert, a
// leaderboard screen). Within a layer, the scene's roots come before the persistent objects, each tree
// depth-first. Hit tests follow the same order.
enum class DrawLayer { Screen, Modal, Cover };

// A named node of a scene: a transform, children in child-index order and components.
class GameObject : public std::enable_shared_from_this<GameObject> {
public:
    using PointerListener = std::function<void(const PointerEvent&)>;

    explicit GameObject(std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    // Creates an empty object at the root of the active scene.
    static GameObject& create(const std::string& name);
    // Marks the object for removal at the end of the frame (with its children).
    static void destroy(GameObject& object);

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    // Active flag of this object; activeInHierarchy also needs every ancestor active.
    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void setActive(bool active);
    bool destroyed() const { return destroyed_; }
    bool persistent() const;
    // Keeps this root object across scene loads (a child is promoted to a root first).
    void markPersistent();

    // Transform. Rotation is about z in degrees, counter-clockwise.
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 position) { localPosition_ = position; }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 scale) { localScale_ = scale; }
    float localRotation() const { return rotation_; }
    void setLocalRotation(float degrees) { rotation_ = degrees; }
    Vec3 worldPosition() const;
    void setWorldPosition(Vec3 position);
    Vec2 worldScale() const;       // product of the scales up the chain
    float worldRotation() const;   // sum of the rotations up the chain
    Vec2 localToWorld(Vec2 local) const;
    Vec2 worldToLocal(Vec2 world) const;

    // The layer the object and its children draw in (those without one of their own); a root without one
    // draws in the screen's.
    void setDrawLayer(DrawLayer layer) { layer_ = layer; ownLayer_ = true; }

    GameObject* parent() const { return parent_; }
    // Re-parents; keepWorld keeps the world position (scale and rotation stay local).
    void setParent(GameObject* parent, bool keepWorld = false);
    std::size_t childCount() const { return children_.size(); }
    GameObject* child(std::size_t index) const;
    GameObject* findChild(const std::string& name) const; // direct children, first match
    // A descendant by path "A/B/C" of direct-child names.
    GameObject* findPath(const std::string& path) const;
    const std::vector<std::shared_ptr<GameObject>>& children() const { return children_; }

    template <class T, class... Args> T& addComponent(Args&&... args) {
        auto component = std::make_shared<T>(std::forward<Args>(args)...);
        T& ref = *component;
        attach(std::move(component));
        return ref;
    }
    void attach(std::shared_ptr<Component> component);
    template <class T> T* getComponent() const {
        for (auto& c : components_)
            if (auto* typed = dynamic_cast<T*>(c.get())) return typed;
        return nullptr;
    }
    template <class T> T* getComponentInChildren() const {
        if (auto* own = getComponent<T>()) return own;
        for (auto& c : children_)
            if (auto* found = c->getComponentInChildren<T>()) return found;
        return nullptr;
    }
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

    // Pointer-down listeners; the dispatch bubbles from the hit object to the nearest one that has any.
    void addPointerDownListener(PointerListener listener) { pointerDown_.push_back(std::move(listener)); }
    void clearPointerDownListeners() { pointerDown_.clear(); }
    bool hasPointerDownListeners() const { return !pointerDown_.empty(); }
    void firePointerDown(const PointerEvent& event);

    std::weak_ptr<GameObject> weak() { return weak_from_this(); }

private:
    friend class Engine;
    void collectTree(std::vector<GameObject*>& out);
    void destroyNow();
    void awakeTree();

    std::string name_;
    bool active_ = true;
    bool destroyed_ = false;
    bool isPersistentRoot_ = false;
    bool ownLayer_ = false;
    DrawLayer layer_ = DrawLayer::Screen;
    Vec3 localPosition_{};
    Vec3 localScale_{1.0f, 1.0f, 1.0f};
    float rotation_ = 0.0f;
    GameObject* parent_ = nullptr;
    std::vector<std::shared_ptr<GameObject>> children_;
    std::vector<std::shared_ptr<Component>> components_;
    std::vector<PointerListener> pointerDown_;
};

using ObjectRef = std::weak_ptr<GameObject>;

} // namespace engine
