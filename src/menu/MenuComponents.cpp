#include "menu/MenuComponents.h"

#include "engine/Engine.h"
#include "menu/CKanjiSelectButtonScripts.h"
#include "menu/CKanjiSelectManager.h"
#include "menu/CKanjiSelectOptionPanel.h"
#include "menu/CKanjiSelectOptionPanelButtonScript.h"
#include "menu/CMainMenuButtonScript.h"
#include "menu/CMainMenuManager.h"

void registerMenuComponents(engine::ComponentRegistry& registry) {
    registry.add<CMainMenuManager>("CMainMenuManager");
    registry.add<CMainMenuButtonScript>("CMainMenuButtonScript");
    registry.add<CKanjiSelectManager>("CKanjiSelectManager");
    registry.add<CKanjiSelectButtonScripts>("CKanjiSelectButtonScripts");
    registry.add<CKanjiSelectOptionPanel>("CKanjiSelectOptionPanel");
    registry.add<CKanjiSelectOptionPanelButtonScript>("CKanjiSelectOptionPanelButtonScript");
}
