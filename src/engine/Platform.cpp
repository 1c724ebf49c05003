#include "engine/Platform.h"

#include "engine/Log.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <string_view>

namespace engine {

bool Platform::openUrl(const std::string& address) {
    openedUrls.push_back(address);
    const bool ok = urlOpener && urlOpener(address);
    if (ok)
        Log::info("opened address " + address);
    else
        Log::error("could not open address " + address + (urlOpener ? "" : ": this build has no way to open one"));
    return ok;
}

std::string languageFromLocale(const std::string& locale) {
    std::string code;
    for (char c : locale) {
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    std::string region;
    const auto sep = locale.find_first_of("_-");
    if (sep != std::string::npos)
        for (std::size_t i = sep + 1; i < locale.size() && std::isalnum(static_cast<unsigned char>(locale[i])); ++i)
            region += static_cast<char>(std::toupper(static_cast<unsigned char>(locale[i])));
    static const std::pair<const char*, const char*> table[] = {
        {"ja", "Japanese"}, {"ko", "Korean"},     {"it", "Italian"},    {"fr", "French"},
        {"de", "German"},   {"es", "Spanish"},    {"pt", "Portuguese"}, {"en", "English"},
        {"ru", "Russian"},  {"nl", "Dutch"},      {"sv", "Swedish"},    {"pl", "Polish"},
        {"tr", "Turkish"},  {"ar", "Arabic"},     {"th", "Thai"},       {"vi", "Vietnamese"},
    };
    // Chinese by its two-letter code, by the three-letter codes of the macrolanguage, or by one of its
    // languages as desktop locales name them (cmn_TW Mandarin, yue_HK Cantonese, nan_TW, hak_TW, lzh_TW).
    static const std::string_view chinese[] = {"zh",  "zho", "chi", "cmn", "yue", "nan",
                                               "hak", "lzh", "wuu", "gan", "hsn"};
    if (std::find(std::begin(chinese), std::end(chinese), code) != std::end(chinese)) {
        if (region == "TW" || region == "HK" || region == "MO" || region == "HANT") return "ChineseTraditional";
        if (region == "CN" || region == "SG" || region == "HANS") return "ChineseSimplified";
        return "Chinese";
    }
    for (const auto& [iso, name] : table)
        if (code == iso) return name;
    return code.empty() || code == "c" || code == "posix" ? "English" : "Unknown";
}

} // namespace engine
