#include "engine/Component.h"

#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {

void Component::registerMethod(const std::string& name, Method method) { methods_[name] = std::move(method); }

void Component::registerMethod(const std::string& name, std::function<void()> method) {
    methods_[name] = [m = std::move(method)](float) { m(); };
}

bool Component::callMethod(const std::string& name, float argument) {
    const auto found = methods_.find(name);
    if (found == methods_.end()) {
        Log::error("no method " + name + " on " + (owner_ ? owner_->name() : std::string("a detached component")));
        return false;
    }
    auto method = found->second;  // the method may re-register itself
    method(argument);
    return true;
}

void Component::invoke(const std::string& method, float delaySeconds) {
    Engine::get().scheduleCall(*this, method, delaySeconds, 0.0f);
}

void Component::invokeRepeating(const std::string& method, float delaySeconds, float intervalSeconds) {
    Engine::get().scheduleCall(*this, method, delaySeconds, intervalSeconds);
}

bool Component::isInvoking(const std::string& method) const { return Engine::get().isScheduled(*this, method); }

bool Component::isInvoking() const { return Engine::get().isScheduled(*this); }

void Component::cancelInvoke(const std::string& method) { Engine::get().cancelCalls(*this, method); }

void Component::cancelInvoke() { Engine::get().cancelCalls(*this); }

} // namespace engine
