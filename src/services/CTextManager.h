#pragma once

#include "engine/Component.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pugi {
class xml_node;
}

// The app's interface texts in the device's language. One XML text resource per language holds the
// texts grouped by scene name; each entry has a text identifier, the text and its font size. Screens ask
// by identifier and get the entry of the group named after the active scene. One service lives for the
// whole process on its own object "TextManager", which survives scene loads.
//
// Text resource format:
//   <AnyRoot>
//     <Scene id="MainMenu">
//       <Entry id="TitleText"><Text content="..."/><FontSize content="60"/></Entry>
//     </Scene>
//   </AnyRoot>
// Every element named "Scene", wherever it stands, is a group (in document order); every child of a group
// is an entry; an entry's first child carries the text and its second child the font size, each in the
// attribute "content". Only the element name "Scene" is read.
class CTextManager : public engine::Component {
public:
    // One entry of a group.
    struct TextStructure {
        std::string strID;
        std::string strText;
        int nFontSize = 0;
    };

    // One scene group.
    struct SceneTextStructure {
        std::string strSceneName;
        std::vector<TextStructure> strTextList;

        // Index of the first entry with the identifier, -1 when there is none.
        int GetIndexNumber(const std::string& strTextId) const;
        // That entry, or a new fallback entry ("Error:Check XML DATA" at size 14) when there is none.
        TextStructure getTextStructure(const std::string& strTextId) const;
    };

    static constexpr const char* kFallbackText = "Error:Check XML DATA";
    static constexpr int kFallbackFontSize = 14;

    // The service: the one remembered while it exists, else an active one found among the loaded
    // objects, else a new one, set up at once and kept across scene loads. Never fails.
    static CTextManager& Instance();

    // The language number of a device language name ("Japanese", "ChineseTraditional", ...); 0 for a
    // language outside the table.
    static int LanguageNumberFor(const std::string& strDeviceLanguage);
    // The text resource of a language number; "Text/english" for every number outside the table.
    static std::string TextResourceFor(int nLanguageNumber);

    // Runs when the object starts, and at once when Instance() creates the service.
    void start() override;
    void SetUp();
    // Sets the language number from the device language.
    void CheckLanguageNumber();
    // Replaces the loaded texts with those of the current language. A resource that is missing or does
    // not parse leaves no texts (every request then gets the fallback); a damaged entry is skipped.
    void UITextLoad();
    // One entry from an entry node; nothing (and a log line) when the node breaks the format.
    static std::optional<TextStructure> InputDataFromNode(const pugi::xml_node& xmlnode);

    // The text of the identifier in the active scene's group; the fallback text when there is none.
    std::string GetTextObject(const std::string& TextID) const;
    // Puts the entry's text and font size into the active object of that name; a missing object, one
    // without a text, or a scene without a group is logged (the object name first) and changes nothing.
    void SetTextObject(const std::string& strObjectName, const std::string& TextID) const;
    // The entry in the named scene's group; nothing when no group has that name.
    std::optional<TextStructure> getTextStructure(const std::string& strSceneName, const std::string& TextId) const;

    // Stores a language number under "Language" and reloads the texts.
    void setLanguage(int nLanguageNumber);
    // Reloads the texts of the current language number.
    void LoadLanguageNumber();

    std::vector<SceneTextStructure> m_TextList;
    int m_nLanguageNumber = 0;

private:
    // One entry from an entry node; nothing, with what is wrong in problem, when it breaks the format.
    static std::optional<TextStructure> ReadEntry(const pugi::xml_node& xmlnode, std::string& problem);

    static std::weak_ptr<CTextManager> m_TextManager;
};
