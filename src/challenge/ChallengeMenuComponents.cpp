#include "challenge/ChallengeMenuComponents.h"

#include "challenge/CChallengeMenuButtonScript.h"
#include "challenge/CChallengeMenuManager.h"
#include "challenge/CGPGSObject.h"
#include "engine/Engine.h"

void registerChallengeMenuComponents(engine::ComponentRegistry& registry) {
    registry.add<CGPGSObject>("CGPGSObject");
    registry.add<CChallengeMenuManager>("CChallengeMenuManager");
    registry.add<CChallengeMenuButtonScript>("CChallengeMenuButtonScript");
}
