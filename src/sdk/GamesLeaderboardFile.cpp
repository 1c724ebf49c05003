#include "sdk/GamesLeaderboardFile.h"

#include "engine/DurableFile.h"
#include "engine/Log.h"
#include "engine/Paths.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <sstream>
#include <unordered_map>

namespace {

constexpr const char* kWho = "games services: leaderboard file ";

bool parseValue(const char* text, std::int64_t& value) {
    const std::string s = text ? text : "";
    if (s.empty()) return false;
    const auto result = std::from_chars(s.data(), s.data() + s.size(), value);
    return result.ec == std::errc() && result.ptr == s.data() + s.size() && value >= 0;
}

} // namespace

GamesLeaderboardFile::GamesLeaderboardFile(std::filesystem::path file)
    : file_(std::move(file)), durable_(std::make_shared<engine::DurableFile>(file_, "games services: leaderboard file")) {}

GamesLeaderboardFile GamesLeaderboardFile::inDataFolder() {
    return GamesLeaderboardFile(engine::Paths::dataFolder() / kFileName);
}

bool GamesLeaderboardFile::read(const std::string& bytes, Boards& boards, std::string& problem) const {
    pugi::xml_document document;
    const pugi::xml_parse_result result = document.load_buffer(bytes.data(), bytes.size());
    const pugi::xml_node root = document.child("leaderboards");
    if (!result || !root) {
        problem = result ? std::string("no <leaderboards> element") : std::string(result.description());
        return false;
    }
    for (pugi::xml_node board : root.children("leaderboard")) {
        const std::string id = board.attribute("id").as_string();
        if (id.empty()) {
            engine::Log::warning(kWho + file_.string() + ": a leaderboard without an id was skipped");
            continue;
        }
        auto& scores = boards[id];
        // Where each player's score is in scores, so a long leaderboard loads in linear time.
        std::unordered_map<std::string, std::size_t> indexOf;
        for (const Stored& stored : scores) indexOf.emplace(stored.playerId, &stored - scores.data());
        for (pugi::xml_node score : board.children("score")) {
            Stored stored;
            stored.playerId = score.attribute("player").as_string();
            stored.playerName = score.attribute("name").as_string();
            if (stored.playerId.empty() || !parseValue(score.attribute("value").as_string(nullptr), stored.value)) {
                engine::Log::warning(kWho + file_.string() + ": a score on " + id +
                                     " without a player or a whole value of 0 or more was skipped");
                continue;
            }
            const auto [at, added] = indexOf.emplace(stored.playerId, scores.size());
            if (added)
                scores.push_back(std::move(stored));
            else if (stored.value < scores[at->second].value)
                scores[at->second] = std::move(stored);
        }
    }
    return true;
}

void GamesLeaderboardFile::load() {
    boards_.clear();
    Boards fromFile;
    Boards fromTemporary;
    const auto loaded = durable_->load([&](const std::string& bytes, bool temporary, std::string& problem) {
        return read(bytes, temporary ? fromTemporary : fromFile, problem);
    });
    switch (loaded) {
    case engine::DurableFile::Loaded::File: boards_ = std::move(fromFile); break;
    case engine::DurableFile::Loaded::Temporary:
    case engine::DurableFile::Loaded::TemporaryNotInPlace: boards_ = std::move(fromTemporary); break;
    case engine::DurableFile::Loaded::Recovered:
        engine::Log::error(kWho + file_.string() + ": the leaderboards start empty");
        break;
    case engine::DurableFile::Loaded::Nothing: break;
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
    std::ostringstream text;
    document.save(text, "  ", pugi::format_default, pugi::encoding_utf8);
    std::string problem;
    if (!durable_->replace(text.str(), problem)) {
        engine::Log::error(kWho + file_.string() + " could not be written (" + problem + "); the scores stay as they were");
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
    std::size_t better = 0;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        GamesScore score;
        // Equal values share a rank: the rank is one more than the number of better scores.
        if (i > 0 && sorted[i - 1].value != sorted[i].value) better = i;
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
