/*
 * Sets the global Game and ties the configuration store to it, can read the master list early, and
 * finally undoes the link before dropping both.
 */
#include "game/GameStartup.h"

#include "foundation/config.h"
#include "game/ConfigGameFacts.h"
#include "game/GlobalSingletons_BR.h"
#include "platform/Files.h"
#include "platform/Resources.h"

namespace diradev {

void StartGame(const std::optional<std::string>& dataFile) {
    std::optional<std::string> data;
    if (dataFile)
        data = ReadFile(*dataFile);
    Game = CreateGame(std::move(data));
    LinkConfigToGame(Game);
    GetConfig()->SetStatType(1);
}

RefPtr<IFigList> ReadMasterList() {
    if (!Game)
        throw Exception("The master list needs the game");
    RefPtr<IFigList> list = Game->GetMasterList();
    // Must follow GetMasterList, whose first call still needs the embedded data.
    ReleaseResourceMemory("DEREDURUVO");
    return list;
}

void StopGame() {
    LinkConfigToGame(RefPtr<IGame>());
    Game = nullptr;
    ReleaseConfig();
}

} // namespace diradev
