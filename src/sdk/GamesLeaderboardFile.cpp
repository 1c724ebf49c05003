#include "sdk/GamesLeaderboardFile.h"

#include "engine/Log.h"
#include "engine/Paths.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <system_error>

namespace {

constexpr const char* kWho = "games services: leaderboard file ";
// Bounds the search for a free name for a kept-aside file.
constexpr int kMaxAsideNames = 1000;

bool parseValue(const char* text, std::int64_t& value) {
    const std::string s = text ? text : "";
    if (s.empty()) return false;
    const auto result = std::from_chars(s.data(), s.data() + s.size(), value);
    return result.ec == std::errc() && result.ptr == s.data() + s.size() && value >= 0;
}

void keepAside(const std::filesystem::path& file) {
    for (int n = 1; n <= kMaxAsideNames; ++n) {
        std::filesystem::path target = file;
        target += ".damaged-" + std::to_string(n);
        std::error_code error;
        if (std::filesystem::exists(target, error)) continue;
        std::filesystem::rename(file, target, error);
        if (error)
            engine::Log::error(kWho + file.string() + " could not be moved aside: " + error.message());
        else
            engine::Log::error(kWho + file.string() + " was kept aside as " + target.string());
        return;
    }
    engine::Log::error(kWho + file.string() + ": no free name to keep it aside; it stays where it is");
}

} // namespace

GamesLeaderboardFile::GamesLeaderboardFile(std::filesystem::path file) : file_(std::move(file)) {}

GamesLeaderboardFile GamesLeaderboardFile::inDataFolder() {
    return GamesLeaderboardFile(engine::Paths::dataFolder() / kFileName);
}

void GamesLeaderboardFile::load() {
    boards_.clear();
    std::error_code error;
    if (!std::filesystem::exists(file_, error)) return;

    pugi::xml_document document;
    const pugi::xml_parse_result result = document.load_file(file_.c_str());
    const pugi::xml_node root = document.child("leaderboards");
    if (!result || !root) {
        engine::Log::error(kWho + file_.string() + " is damaged (" +
                           (result ? std::string("no <leaderboards> element") : std::string(result.description())) +
                           "); the leaderboards start empty");
        keepAside(file_);
        return;
    }
    for (pugi::xml_node board : root.children("leaderboard")) {
        const std::string id = board.attribute("id").as_string();
        if (id.empty()) {
            engine::Log::warning(kWho + file_.string() + ": a leaderboard without an id was skipped");
            continue;
        }
        auto& scores = boards_[id];
        for (pugi::xml_node score : board.children("score")) {
            Stored stored;
            stored.playerId = score.attribute("player").as_string();
            stored.playerName = score.attribute("name").as_string();
            if (stored.playerId.empty() || !parseValue(score.attribute("value").as_string(nullptr), stored.value)) {
                engine::Log::warning(kWho + file_.string() + ": a score on " + id +
                                     " without a player or a whole value of 0 or more was skipped");
                continue;
            }
            auto same = std::find_if(scores.begin(), scores.end(),
                                     [&](const Stored& s) { return s.playerId == stored.playerId; });
            if (same == scores.end())
                scores.push_back(stored);
            else if (stored.value < same->value)
                *same = stored;
        }
    }
}

bool GamesLeaderboardFile::save() const {
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("leaderboards");
    for (const auto& [id, scores] : boards_) {
        pugi::xml_node board = root.append_child("leaderboard");
        board.append_attribute("id") = id.c_str();
        for (const Stored& stored : scores) {
            pugi::xml_node score = board.append_child("score");
            score.append_attribute("player") = stored.playerId.c_str();
            score.append_attribute("name") = stored.playerName.c_str();
            score.append_attribute("value") = std::to_string(stored.value).c_str();
        }
    }

    std::error_code error;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), error);
    std::filesystem::path temporary = file_;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (out) document.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
        out.flush();
        if (!out) {
            engine::Log::error(kWho + temporary.string() + " could not be written; the scores stay as they were");
            std::filesystem::remove(temporary, error);
            return false;
        }
    }
    std::filesystem::rename(temporary, file_, error);
    if (error) {
        engine::Log::error(kWho + file_.string() + " could not be replaced: " + error.message());
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

GamesLeaderboardPage GamesLeaderboardFile::page(const std::string& leaderboardId, std::size_t maxRows) const {
    GamesLeaderboardPage page;
    page.leaderboardId = leaderboardId;
    page.ok = true;
    const auto found = boards_.find(leaderboardId);
    if (found == boards_.end()) return page;

    std::vector<Stored> sorted = found->second;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Stored& a, const Stored& b) { return a.value < b.value; });
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        GamesScore score;
        // Equal values share a rank: the rank is one more than the number of better scores.
        std::size_t better = i;
        while (better > 0 && sorted[better - 1].value == sorted[i].value) --better;
        score.rank = static_cast<int>(better + 1);
        score.playerId = sorted[i].playerId;
        score.playerName = sorted[i].playerName;
        score.value = sorted[i].value;
        score.isLocalPlayer = sorted[i].playerId == kLocalPlayerId;
        if (i < maxRows) page.topScores.push_back(score);
        if (score.isLocalPlayer) page.playerScore = score;
    }
    return page;
}

bool GamesLeaderboardFile::submit(const std::string& leaderboardId, const std::string& playerId,
                                  const std::string& playerName, std::int64_t value) {
    auto& scores = boards_[leaderboardId];
    auto same = std::find_if(scores.begin(), scores.end(), [&](const Stored& s) { return s.playerId == playerId; });
    if (same == scores.end()) {
        scores.push_back({playerId, playerName, value});
        return true;
    }
    if (value >= same->value) return false;
    same->value = value;
    same->playerName = playerName;
    return true;
}
