#include "services/ServiceComponents.h"

#include "engine/Engine.h"
#include "services/CAnalytice.h"
#include "services/CCommonDialgoBox.h"
#include "services/CSoundManager.h"
#include "services/CTextManager.h"

void registerServiceComponents(engine::ComponentRegistry& registry) {
    registry.add<CSoundManager>("CSoundManager");
    registry.add<CTextManager>("CTextManager");
    registry.add<CCommonDialgoBox>("CCommonDialgoBox");
    registry.add<CAnalytice>("CAnalytice");
}
