#include "services/AdvertComponents.h"

#include "services/CAdmobManeger.h"

#include "engine/Engine.h"

void registerAdvertComponents(engine::ComponentRegistry& registry) { registry.add<CAdmobManeger>("CAdmobManeger"); }
