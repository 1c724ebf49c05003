#pragma once

#include "engine/Settings.h"

#include <string>
#include <utility>

namespace testing_support {

// Sets one app setting for as long as it lives and then gives it back the value it had. A fixture holds it as
// a member declared after its engine::Harness, whose construction reads the settings files again.
class ScopedSetting {
public:
    ScopedSetting(std::string key, const std::string& value)
        : key_(std::move(key)), old_(engine::Settings::instance().getString(key_)) {
        engine::Settings::instance().set(key_, value);
    }
    ~ScopedSetting() { engine::Settings::instance().set(key_, old_); }
    ScopedSetting(const ScopedSetting&) = delete;
    ScopedSetting& operator=(const ScopedSetting&) = delete;

private:
    std::string key_;
    std::string old_;
};

} // namespace testing_support
