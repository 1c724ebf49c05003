#include "engine/GameObject.h"

#include "engine/Engine.h"

#include <cmath>

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() = default;

GameObject& GameObject::create(const std::string& name) { return Engine::get().createObject(name); }

void GameObject::destroy(GameObject& object) { Engine::get().destroy(object); }

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->active_ || o->destroyed_) return false;
    return true;
}

void GameObject::setActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    if (active && activeInHierarchy()) awakeTree();
}

bool GameObject::persistent() const {
    const GameObject* root = this;
    while (root->parent_) root = root->parent_;
    return root->isPersistentRoot_;
}

void GameObject::markPersistent() { Engine::get().makePersistent(*this); }

Vec2 GameObject::localToWorld(Vec2 p) const {
    Vec2 result = p;
    for (const GameObject* o = this; o; o = o->parent_) {
        const float angle = radians(o->rotation_);
        const float sx = result.x * o->localScale_.x;
        const float sy = result.y * o->localScale_.y;
        const float c = std::cos(angle);
        const float s = std::sin(angle);
        result = {sx * c - sy * s + o->localPosition_.x, sx * s + sy * c + o->localPosition_.y};
    }
    return result;
}

Vec2 GameObject::worldToLocal(Vec2 world) const {
    // Undo the chain from the root down to this object.
    std::vector<const GameObject*> chain;
    for (const GameObject* o = this; o; o = o->parent_) chain.push_back(o);
    Vec2 p = world;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const GameObject* o = *it;
        const float dx = p.x - o->localPosition_.x;
        const float dy = p.y - o->localPosition_.y;
        const float angle = -radians(o->rotation_);
        const float c = std::cos(angle);
        const float s = std::sin(angle);
        const float rx = dx * c - dy * s;
        const float ry = dx * s + dy * c;
        // A zero scale collapses the axis; nothing maps back onto it.
        const float inf = std::numeric_limits<float>::infinity();
        p = {o->localScale_.x != 0.0f ? rx / o->localScale_.x : (rx == 0.0f ? 0.0f : inf),
             o->localScale_.y != 0.0f ? ry / o->localScale_.y : (ry == 0.0f ? 0.0f : inf)};
    }
    return p;
}

Vec3 GameObject::worldPosition() const {
    const Vec2 xy = parent_ ? parent_->localToWorld(localPosition_.xy()) : localPosition_.xy();
    float z = 0.0f;
    for (const GameObject* o = this; o; o = o->parent_) z += o->localPosition_.z;
    return {xy.x, xy.y, z};
}

void GameObject::setWorldPosition(Vec3 position) {
    float parentZ = 0.0f;
    for (const GameObject* o = parent_; o; o = o->parent_) parentZ += o->localPosition_.z;
    const Vec2 local = parent_ ? parent_->worldToLocal(position.xy()) : position.xy();
    localPosition_ = {local.x, local.y, position.z - parentZ};
}

Vec2 GameObject::worldScale() const {
    Vec2 scale{1.0f, 1.0f};
    for (const GameObject* o = this; o; o = o->parent_) {
        scale.x *= o->localScale_.x;
        scale.y *= o->localScale_.y;
    }
    return scale;
}

float GameObject::worldRotation() const {
    float rotation = 0.0f;
    for (const GameObject* o = this; o; o = o->parent_) rotation += o->rotation_;
    return rotation;
}

void GameObject::setParent(GameObject* parent, bool keepWorld) {
    if (parent == parent_ || parent == this) return;
    for (GameObject* p = parent; p; p = p->parent_)
        if (p == this) return;  // never make an object its own ancestor
    const Vec3 world = worldPosition();
    auto self = shared_from_this();
    auto& engine = Engine::get();
    if (parent_) {
        std::erase_if(parent_->children_, [this](const auto& c) { return c.get() == this; });
    } else {
        engine.detachRoot(*this);
    }
    parent_ = parent;
    if (parent) {
        parent->children_.push_back(self);
        isPersistentRoot_ = false;
    } else {
        engine.attachRoot(self);
    }
    if (keepWorld) setWorldPosition(world);
}

GameObject* GameObject::child(std::size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
}

GameObject* GameObject::findChild(const std::string& name) const {
    for (auto& c : children_)
        if (c->name_ == name && !c->destroyed_) return c.get();
    return nullptr;
}

GameObject* GameObject::findPath(const std::string& path) const {
    const GameObject* current = this;
    std::size_t start = 0;
    while (current && start <= path.size()) {
        const auto slash = path.find('/', start);
        const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        current = current->findChild(part);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<GameObject*>(current);
}

void GameObject::attach(std::shared_ptr<Component> component) {
    component->owner_ = this;
    components_.push_back(component);
    Engine::get().componentAttached(*component);
}

void GameObject::firePointerDown(const PointerEvent& event) {
    const auto listeners = pointerDown_;  // a listener may add or clear listeners
    for (auto& listener : listeners) listener(event);
}

void GameObject::collectTree(std::vector<GameObject*>& out) {
    out.push_back(this);
    for (auto& c : children_) c->collectTree(out);
}

void GameObject::awakeTree() {
    std::vector<GameObject*> tree;
    collectTree(tree);
    for (auto* o : tree) {
        if (!o->activeInHierarchy()) continue;
        const auto components = o->components_;
        for (auto& c : components) Engine::get().componentAttached(*c);
    }
}

void GameObject::destroyNow() {
    for (auto& c : children_) c->destroyNow();
    destroyed_ = true;
    const auto components = components_;
    for (auto& c : components) {
        Engine::get().cancelCalls(*c);
        if (c->awoken_) c->onDestroy();
    }
    pointerDown_.clear();
}

} // namespace engine
