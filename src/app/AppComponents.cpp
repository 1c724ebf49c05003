#include "app/AppComponents.h"

#include "challenge/ChallengeMenuComponents.h"
#include "challenge/ChallengeRunComponents.h"
#include "engine/Engine.h"
#include "menu/MenuComponents.h"
#include "practice/PracticeComponents.h"
#include "services/AdvertComponents.h"
#include "services/ServiceComponents.h"
#include "test/TestMenuComponents.h"
#include "test/TestRunComponents.h"

void registerAppComponents(engine::ComponentRegistry& registry) {
    // The screens' classes are added here as they are written, one line each, for example:
    //   registry.add<CMainMenuManager>("CMainMenuManager");
    registerServiceComponents(registry);
    registerAdvertComponents(registry);
    registerMenuComponents(registry);
    registerPracticeComponents(registry);
    registerChallengeMenuComponents(registry);
    registerTestMenuComponents(registry);
    registerTestRunComponents(registry);
    registerChallengeRunComponents(registry);
}
