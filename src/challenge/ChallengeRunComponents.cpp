#include "challenge/ChallengeRunComponents.h"

#include "challenge/CChallengeButtonScript.h"
#include "challenge/CChallengeManager.h"
#include "engine/Engine.h"

void registerChallengeRunComponents(engine::ComponentRegistry& registry) {
    registry.add<CChallengeManager>("CChallengeManager");
    registry.add<CChallengeButtonScript>("CChallengeButtonScript");
}
