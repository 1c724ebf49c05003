#pragma once

#include "services/SceneAccess.h"

// The menu screens use the shared scene lookups under their own namespace.
namespace menu {
using namespace scene_access;
} // namespace menu
