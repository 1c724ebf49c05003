#include "services/CTextManager.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Resources.h"
#include "engine/Ui.h"

#include <pugixml.hpp>

#include <charconv>
#include <functional>

std::weak_ptr<CTextManager> CTextManager::m_TextManager;

namespace {

constexpr const char* kLanguageKey = "Language";
constexpr int kLanguageFromDevice = -1;
// Font sizes outside this range are taken for damage rather than for a size to draw with.
constexpr int kSmallestFontSize = 1;
constexpr int kLargestFontSize = 999;

struct Language {
    const char* deviceName;
    int number;
};

// Device language names as the platform reports them.
constexpr Language kLanguages[] = {
    {"Japanese", 1},           {"Korean", 2},
    {"Italian", 3},            {"French", 4},
    {"German", 5},             {"Spanish", 6},
    {"Portuguese", 7},         {"ChineseSimplified", 9},
    {"ChineseTraditional", 10}, {"Chinese", 10},
};

bool alive(const std::shared_ptr<CTextManager>& service) {
    return service && service->owner() && !service->owner()->destroyed();
}

std::optional<int> parseFontSize(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (value < kSmallestFontSize || value > kLargestFontSize) return std::nullopt;
    return value;
}

// The attribute "content" of an entry's child node, or nothing when the node or attribute is missing.
std::optional<std::string> contentOf(const pugi::xml_node& node) {
    if (!node) return std::nullopt;
    const pugi::xml_attribute content = node.attribute("content");
    if (!content) return std::nullopt;
    return std::string(content.value());
}

} // namespace

// ---- records --------------------------------------------------------------------------------------------

int CTextManager::SceneTextStructure::GetIndexNumber(const std::string& strTextId) const {
    for (std::size_t i = 0; i < strTextList.size(); ++i)
        if (strTextList[i].strID == strTextId) return static_cast<int>(i);
    return -1;
}

CTextManager::TextStructure CTextManager::SceneTextStructure::getTextStructure(const std::string& strTextId) const {
    const int index = GetIndexNumber(strTextId);
    if (index == -1) return TextStructure{{}, kFallbackText, kFallbackFontSize};
    return strTextList[static_cast<std::size_t>(index)];
}

// ---- the service ----------------------------------------------------------------------------------------

CTextManager& CTextManager::Instance() {
    if (auto live = m_TextManager.lock(); alive(live)) return *live;

    if (auto* found = engine::Engine::get().findComponent<CTextManager>()) {
        m_TextManager = std::static_pointer_cast<CTextManager>(found->shared_from_this());
        return *found;
    }

    engine::GameObject& object = engine::GameObject::create("TextManager");
    CTextManager& service = object.addComponent<CTextManager>();
    service.SetUp();
    object.markPersistent();
    m_TextManager = std::static_pointer_cast<CTextManager>(service.shared_from_this());
    return service;
}

int CTextManager::LanguageNumberFor(const std::string& strDeviceLanguage) {
    for (const auto& language : kLanguages)
        if (strDeviceLanguage == language.deviceName) return language.number;
    return 0;
}

std::string CTextManager::TextResourceFor(int nLanguageNumber) {
    switch (nLanguageNumber) {
    case 1: return "Text/japanese";
    case 2: return "Text/korean";
    case 3: return "Text/italiano";
    case 4: return "Text/french";
    case 5: return "Text/deutsch";
    case 6: return "Text/spanish";
    case 7: return "Text/portuguese";
    case 9:
    case 10: return "Text/chinese";
    default: return "Text/english";
    }
}

void CTextManager::start() { SetUp(); }

void CTextManager::SetUp() {
    const int stored = engine::Engine::get().preferences().getInt(kLanguageKey, kLanguageFromDevice);
    if (stored == kLanguageFromDevice)
        CheckLanguageNumber();
    else
        m_nLanguageNumber = stored;
    UITextLoad();
}

void CTextManager::CheckLanguageNumber() {
    m_nLanguageNumber = LanguageNumberFor(engine::Engine::get().platform().deviceLanguage);
}

void CTextManager::UITextLoad() {
    m_TextList.clear();
    const std::string path = TextResourceFor(m_nLanguageNumber);
    const auto text = engine::Resources::loadText(path);
    if (!text) {
        engine::Log::error("CTextManager: " + path + " could not be read; every text shows \"" + kFallbackText +
                           "\"");
        return;
    }
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(text->data(), text->size());
    if (!parsed) {
        engine::Log::error("CTextManager: " + path + " is not well-formed XML (" + parsed.description() +
                           " at byte " + std::to_string(parsed.offset) + "); every text shows \"" + kFallbackText +
                           "\"");
        return;
    }

    std::vector<SceneTextStructure> groups;
    // The groups sit a level or two down; a damaged file nested far deeper must not exhaust the stack.
    constexpr int kMaxDepth = 32;
    bool depthCut = false;
    std::function<void(const pugi::xml_node&, int)> visit = [&](const pugi::xml_node& node, int depth) {
        if (depth >= kMaxDepth) {
            if (!depthCut)
                engine::Log::error("CTextManager: " + path + " nests elements deeper than " +
                                   std::to_string(kMaxDepth) + " levels; what lies deeper is ignored");
            depthCut = true;
            return;
        }
        for (const pugi::xml_node& child : node.children()) {
            if (child.type() != pugi::node_element) continue;
            if (std::string_view(child.name()) == "Scene") {
                SceneTextStructure group;
                group.strSceneName = child.attribute("id").value();
                if (!child.attribute("id"))
                    engine::Log::error("CTextManager: " + path + " has a Scene element without an id");
                for (const pugi::xml_node& entryNode : child.children()) {
                    std::string problem;
                    if (auto entry = ReadEntry(entryNode, problem))
                        group.strTextList.push_back(std::move(*entry));
                    else
                        engine::Log::error("CTextManager: " + path + ", scene " + group.strSceneName + ": " +
                                           problem + "; skipped");
                }
                groups.push_back(std::move(group));
            }
            visit(child, depth + 1);
        }
    };
    visit(document, 0);
    m_TextList = std::move(groups);
}

std::optional<CTextManager::TextStructure> CTextManager::InputDataFromNode(const pugi::xml_node& xmlnode) {
    std::string problem;
    auto entry = ReadEntry(xmlnode, problem);
    if (!entry) engine::Log::error("CTextManager: " + problem);
    return entry;
}

std::optional<CTextManager::TextStructure> CTextManager::ReadEntry(const pugi::xml_node& xmlnode,
                                                                   std::string& problem) {
    const char* idText = xmlnode.attribute("id").value();
    const std::string name = std::string("entry ") + (*idText ? idText : "(no id)");
    if (xmlnode.type() != pugi::node_element) {
        problem = "a node that is not an entry element";
        return std::nullopt;
    }
    const pugi::xml_attribute id = xmlnode.attribute("id");
    if (!id) {
        problem = name + " has no id attribute";
        return std::nullopt;
    }
    const pugi::xml_node textNode = xmlnode.first_child();
    const auto text = contentOf(textNode);
    if (!text) {
        problem = name + ": its first child carries no content attribute";
        return std::nullopt;
    }
    const auto size = contentOf(textNode.next_sibling());
    if (!size) {
        problem = name + ": its second child carries no content attribute";
        return std::nullopt;
    }
    const auto fontSize = parseFontSize(*size);
    if (!fontSize) {
        problem = name + ": font size '" + *size + "' is not a whole number from 1 to 999";
        return std::nullopt;
    }
    return TextStructure{id.value(), *text, *fontSize};
}

std::optional<CTextManager::TextStructure> CTextManager::getTextStructure(const std::string& strSceneName,
                                                                          const std::string& TextId) const {
    for (const auto& group : m_TextList)
        if (group.strSceneName == strSceneName) return group.getTextStructure(TextId);
    return std::nullopt;
}

std::string CTextManager::GetTextObject(const std::string& TextID) const {
    const auto entry = getTextStructure(engine::Engine::get().activeSceneName(), TextID);
    return entry ? entry->strText : std::string(kFallbackText);
}

void CTextManager::SetTextObject(const std::string& strObjectName, const std::string& TextID) const {
    const std::string& scene = engine::Engine::get().activeSceneName();
    const auto entry = getTextStructure(scene, TextID);
    if (!entry) {
        engine::Log::error(strObjectName + " got no text " + TextID + ": the scene " + scene +
                           " has no group in the text resource");
        return;
    }
    engine::GameObject* object = engine::Engine::get().find(strObjectName);
    if (!object) {
        engine::Log::error(strObjectName + " is not an active object; text " + TextID + " not set");
        return;
    }
    auto* text = object->getComponent<engine::Text>();
    if (!text) {
        engine::Log::error(strObjectName + " has no Text; text " + TextID + " not set");
        return;
    }
    text->setText(entry->strText);
    text->setFontSize(entry->nFontSize);
}

void CTextManager::setLanguage(int nLanguageNumber) {
    m_nLanguageNumber = nLanguageNumber;
    engine::Engine::get().preferences().setInt(kLanguageKey, nLanguageNumber);
    UITextLoad();
}

void CTextManager::LoadLanguageNumber() { UITextLoad(); }
