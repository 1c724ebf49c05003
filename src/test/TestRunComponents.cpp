#include "test/TestRunComponents.h"

#include "engine/Engine.h"
#include "test/CTestButtonScript.h"
#include "test/CTestManager.h"

void registerTestRunComponents(engine::ComponentRegistry& registry) {
    registry.add<CTestManager>("CTestManager");
    registry.add<CTestButtonScript>("CTestButtonScript");
}
