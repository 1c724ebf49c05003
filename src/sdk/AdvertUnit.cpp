#include "sdk/AdvertUnit.h"

#include "sdk/AdvertSdk.h"

void AdvertUnit::load(const AdvertRequest&) { AdvertSdk::instance().load(*this); }

void AdvertUnit::destroy() { AdvertSdk::instance().destroy(*this); }

bool AdvertUnit::isDestroyed() const {
    std::lock_guard lock(AdvertSdk::instance().mutex_);
    return destroyed_;
}
