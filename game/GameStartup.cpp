#include "game/GameStartup.h"

#include "foundation/config.h"
#include "game/GlobalSingletons_BR.h"
#include "platform/Files.h"

namespace diradev {

void StartGame(const std::optional<std::string>& dataFile) {
    std::optional<std::string> data;
    if (dataFile)
        data = ReadFile(*dataFile);
    Game = CreateGame(std::move(data));
    GetConfig()->SetStatType(1);
}

void StopGame() {
    Game = nullptr;
    ReleaseConfig();
}

} // namespace diradev
