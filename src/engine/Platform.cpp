#include "engine/Platform.h"

#include "engine/Log.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <iterator>
#include <string_view>
#include <thread>

namespace engine {

// The openings in progress. Each runs the opener on a thread of its own, which only sets its outcome; the
// outcome is read, logged and handed on by the main thread. Ending waits for the openers still running.
struct Platform::UrlOpenings {
    struct Opening {
        std::string address;
        UrlAnswer answer;
        std::string why;  // what stood in the way, when that was known at once
        std::shared_ptr<std::atomic<int>> outcome;  // kRunning until the opener answers
        std::thread thread;
    };
    static constexpr int kRunning = 0;
    static constexpr int kOpened = 1;
    static constexpr int kFailed = 2;
    std::vector<Opening> openings;

    ~UrlOpenings() {
        for (Opening& opening : openings)
            if (opening.thread.joinable()) opening.thread.join();
    }
};

void Platform::openUrl(const std::string& address, UrlAnswer answer) {
    openedUrls.push_back(address);
    if (!urlOpenings_) urlOpenings_ = std::make_shared<UrlOpenings>();
    UrlOpenings::Opening opening{address, std::move(answer), "",
                                 std::make_shared<std::atomic<int>>(UrlOpenings::kRunning), {}};
    if (!urlOpener) {
        opening.why = ": this build has no way to open one";
        opening.outcome->store(UrlOpenings::kFailed);
    } else {
        opening.thread = std::thread([opener = urlOpener, address, outcome = opening.outcome] {
            bool opened = false;
            try {
                opened = opener(address);
            } catch (...) {
                opened = false;
            }
            outcome->store(opened ? UrlOpenings::kOpened : UrlOpenings::kFailed);
        });
    }
    urlOpenings_->openings.push_back(std::move(opening));
}

void Platform::deliverUrlAnswers() {
    if (!urlOpenings_) return;
    std::vector<UrlOpenings::Opening> answered;
    auto& openings = urlOpenings_->openings;
    for (auto it = openings.begin(); it != openings.end();) {
        if (it->outcome->load() == UrlOpenings::kRunning) {
            ++it;
            continue;
        }
        if (it->thread.joinable()) it->thread.join();
        answered.push_back(std::move(*it));
        it = openings.erase(it);
    }
    // Answers run after the list is settled: one may open another address.
    for (UrlOpenings::Opening& opening : answered) {
        const bool opened = opening.outcome->load() == UrlOpenings::kOpened;
        if (opened)
            Log::info("opened address " + opening.address);
        else
            Log::error("could not open address " + opening.address + opening.why);
        if (opening.answer) opening.answer(opened);
    }
}

void Platform::waitForUrlOpeners() {
    if (!urlOpenings_) return;
    for (UrlOpenings::Opening& opening : urlOpenings_->openings)
        if (opening.thread.joinable()) opening.thread.join();
}

std::size_t Platform::urlOpeningsPending() const { return urlOpenings_ ? urlOpenings_->openings.size() : 0; }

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
