// The game-independent part of the game singleton and the army summaries.
#include "game/GlobalSingletons.h"

#include "foundation/StringList.h"
#include "game/FigureListDef.h"

namespace diradev {

TGameBase::TGameBase() = default;
TGameBase::~TGameBase() = default;

// The argument plays no part in this shared answer, and a game may override it.
bool TGameBase::QueryFlagFor(int32_t) {
    return true;
}

bool TGameBase::QueryFlag() {
    return false;
}

bool TGameBase::QueryOtherFlagFor(int32_t) {
    return true;
}

TColour TGameBase::GetDefaultFactionBackColour(uint8_t) {
    return colourWhite;
}

TColour TGameBase::GetDefaultFactionFontColour(uint8_t) {
    return colourBlack;
}

TColour TGameBase::GetDefaultRankBackColour(uint8_t) {
    return colourWhite;
}

TColour TGameBase::GetDefaultRankFontColour(uint8_t) {
    return colourBlack;
}

std::string TGameBase::CleanResourceName(const std::string& text) {
    size_t first = text.find_first_not_of(' ');
    // Text of blanks only gives an empty name.
    if (first == std::string::npos)
        return {};
    std::string out = text.substr(first, text.find_last_not_of(' ') - first + 1);
    // Replaces one for one, so inner runs of blanks keep their length: " Lord's-Eye v.2 " becomes
    // "Lord_s_Eye_v_2".
    for (char& c : out)
        if (c == ' ' || c == '\'' || c == '-' || c == '.')
            c = '_';
    return out;
}

std::string FileNameStem(const std::string& path) {
    size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // Searched after the folder is cut off, so a dot in a folder name does not count:
    // "a.b/army.v2.xml" gives "army.v2".
    size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return name;
}

TArmyQuickStats::TArmyQuickStats(TFigListArmy& army) {
    // Has to come first, since it fills the problem list and the text read below. Validity
    // reflects only that text, so an army with a shortfall can still be valid.
    army.Validate();
    m_hasShortfall = army.Problems()->Count() > 0;
    m_fileName = army.FileName();
    m_valid = army.ValidationText().empty();
    m_armyName = FileNameStem(army.FileName());
    m_totalPoints = army.TotalPoints();
}

} // namespace diradev
