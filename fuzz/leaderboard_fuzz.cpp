// The games-services stand-in's leaderboard file from any bytes. Promise checked: a score submitted after the
// load is saved and read back as the player's own.

#include "FuzzSupport.h"

#include "sdk/GamesLeaderboardFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path folder = fuzz::scratchFolder("leaderboard");
    fuzz::empty(folder);
    const std::filesystem::path path = folder / GamesLeaderboardFile::kFileName;
    fuzz::writeFile(path, fuzz::bytesOf(data, size));

    GamesLeaderboardFile file(path);
    file.load();
    file.page("x", 10);
    file.page("", 10);
    file.submit("fuzz", GamesLeaderboardFile::kLocalPlayerId, "You", 1);
    fuzz::require(file.save(), "the leaderboard file must save");

    GamesLeaderboardFile reread(path);
    reread.load();
    const GamesLeaderboardPage page = reread.page("fuzz", 10);
    fuzz::require(page.playerScore.has_value() && page.playerScore->value <= 1, "the saved score must read back");
    return 0;
}
