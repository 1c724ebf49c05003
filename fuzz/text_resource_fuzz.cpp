// The text service reading any bytes as its text resource, then answering lookups.

#include "FuzzSupport.h"

#include "engine/Engine.h"
#include "engine/Paths.h"
#include "engine/Resources.h"
#include "services/CTextManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path folder = fuzz::scratchFolder("text");
    fuzz::writeFile(folder / "Text" / "english.xml", fuzz::bytesOf(data, size));
    engine::Paths::setResourceFolder(folder);
    engine::Resources::clearCache();
    engine::Engine& engine = engine::Engine::reset();
    engine.platform().deviceLanguage = "English";

    CTextManager& texts = CTextManager::Instance();
    texts.UITextLoad();
    texts.GetTextObject("TitleText");
    texts.getTextStructure("MainMenu", "TitleText");
    engine::Engine::reset();
    return 0;
}
