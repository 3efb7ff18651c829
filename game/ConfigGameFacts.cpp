/*
 * Lets the configuration store ask the running game for its file name, highlight names and default
 * colours through an adapter. LinkConfigToGame wraps a game and installs the adapter; each
 * question is then passed on to that game when asked.
 */
#include "game/ConfigGameFacts.h"

#include "foundation/config.h"

namespace diradev {

namespace {

class TGameConfigFacts final : public TConfigGameFacts {
  public:
    explicit TGameConfigFacts(RefPtr<IGame> game) : m_game(std::move(game)) {}

    std::string ConfigFileName() override { return m_game->GetConfigFileName(); }
    int32_t DefaultHighlightBy() override { return m_game->GetDefaultHighlightBy(); }
    // Only 0 selects factions; any other value, such as -1 or 7, is answered with ranks.
    std::string HighlightName(int32_t by, uint8_t index) override {
        return by == 0 ? m_game->GetFactionName(index) : m_game->GetRankName(index);
    }
    TColour DefaultFontColour(int32_t by, uint8_t index) override {
        return by == 0 ? m_game->GetDefaultFactionFontColour(index)
                       : m_game->GetDefaultRankFontColour(index);
    }
    TColour DefaultBackColour(int32_t by, uint8_t index) override {
        return by == 0 ? m_game->GetDefaultFactionBackColour(index)
                       : m_game->GetDefaultRankBackColour(index);
    }

  private:
    RefPtr<IGame> m_game;
};

} // namespace

void LinkConfigToGame(const RefPtr<IGame>& game) {
    // A null game installs an empty pointer, since an adapter around it would dereference null at
    // the first question.
    if (game)
        InstallConfigGameFacts(std::make_shared<TGameConfigFacts>(game));
    else
        InstallConfigGameFacts(std::shared_ptr<TConfigGameFacts>());
}

} // namespace diradev
