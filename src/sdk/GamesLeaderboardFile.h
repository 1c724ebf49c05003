#pragma once

#include "sdk/GamesTypes.h"

namespace engine {
class DurableFile;
}

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The games-services client's local leaderboards, kept in one XML file in the app's data folder:
//
//   <leaderboards>
//     <leaderboard id="...">
//       <score player="local" name="You" value="83456"/>
//     </leaderboard>
//   </leaderboards>
//
// Lower values rank first; each player has at most one score per leaderboard, the best one. The file is kept
// as the preference file is (engine::DurableFile): saves are atomic and durable, an interrupted save's whole
// temporary file is used, a file that cannot be parsed is logged, moved aside as damaged and read as empty,
// and one that merely cannot be read is left where it is. A score without a player or with a value that is
// not a whole number of 0 or more is logged and skipped.
class GamesLeaderboardFile {
public:
    static constexpr const char* kFileName = "leaderboards.xml";
    static constexpr const char* kLocalPlayerId = "local";

    explicit GamesLeaderboardFile(std::filesystem::path file);
    // The file in the app's data folder.
    static GamesLeaderboardFile inDataFolder();

    // Reads the file again; a missing file is an empty set of leaderboards.
    void load();
    // Writes the file atomically; false (and a log line) when it could not be written.
    bool save() const;

    // The page of a leaderboard: its first maxRows scores and the local player's own score.
    GamesLeaderboardPage page(const std::string& leaderboardId, std::size_t maxRows) const;
    // Keeps the better of the player's stored score and this one. Returns whether the stored score changed.
    bool submit(const std::string& leaderboardId, const std::string& playerId, const std::string& playerName,
                std::int64_t value);

    const std::filesystem::path& path() const { return file_; }

private:
    struct Stored {
        std::string playerId;
        std::string playerName;
        std::int64_t value = 0;
    };
    using Boards = std::map<std::string, std::vector<Stored>>;
    bool read(const std::string& bytes, Boards& boards, std::string& problem) const;

    // Scores of one leaderboard in file order.
    Boards boards_;
    std::filesystem::path file_;
    std::shared_ptr<engine::DurableFile> durable_;  // shared by copies, which stand for the same file
};
