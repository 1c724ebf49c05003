#include "test/TestMenuComponents.h"

#include "engine/Engine.h"
#include "test/CTestMenuButtonScript.h"
#include "test/CTestMenuManager.h"

void registerTestMenuComponents(engine::ComponentRegistry& registry) {
    registry.add<CTestMenuManager>("CTestMenuManager");
    registry.add<CTestMenuButtonScript>("CTestMenuButtonScript");
}
