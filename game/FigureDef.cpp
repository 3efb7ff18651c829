/*
 * Reads a figure from its XML element into text fields and typed values, derives further values
 * and answers queries about them. Create fills the figure and ends with Recalculate, which
 * rebuilds the summary fields; the game class then adds the dial and runs Recalculate again.
 * ClickStats and ClickAbilities run in parallel, one entry per click, so code that changes the
 * length of one must change the other. Flavour text, tips and search keywords may come from
 * another figure, found by its sculpt number in the master list.
 */
#include "game/FigureDef.h"

#include "core/AsciiText.h"
#include "core/Checked.h"
#include "core/Exception.h"
#include "core/IntText.h"
#include "foundation/config.h"
#include "foundation/tavXMLTree.h"
#include "game/FigureValues.h"

#include <algorithm>
#include <unordered_set>

namespace diradev {

namespace {

// Names read from a `fig` element besides the 45 fields.
enum : int { fvTip = FigureFieldCount, fvTip2, fvKeywords, fvFixedAbilities, fvCount };

const TValueNames& FigValueNames() {
    // Slots 0 to 44 are the fields by index and the extra names follow, so a new name needs its
    // own enumerator before fvCount, which sizes the visit in Create.
    static const TValueNames names = [] {
        TValueNames n;
        for (int i = 0; i < FigureFieldCount; ++i)
            n.Add(FigureFieldNames[i], i);
        n.Add("tip", fvTip);
        n.Add("tip2", fvTip2);
        n.Add("keywords", fvKeywords);
        n.Add("fixedabilities", fvFixedAbilities);
        return n;
    }();
    return names;
}

TSimpleStatAbilitiesSet FixedAbilitiesFromText(const std::string& text) {
    static TTextMemo<TSimpleStatAbilitiesSet> memo;
    return memo.Get(text, SimpleAbilitiesFromText);
}

uint8_t RankOfText(const std::string& text) {
    static TTextMemo<uint8_t> memo;
    return memo.Get(text, RankFromText);
}

TFactionSet FactionsOfText(const std::string& text) {
    static TTextMemo<TFactionSet> memo;
    return memo.Get(text, FactionsFromText);
}

// The joined captions of an ability set, by the set's six bytes.
std::string AbilitiesText(const TSimpleStatAbilitiesSet& set) {
    static std::unordered_map<uint64_t, std::string> memo;
    uint64_t key = 0;
    for (uint8_t b : set.Bytes())
        key = key << 8 | b;
    auto it = memo.find(key);
    if (it != memo.end())
        return it->second;
    std::string text = SimpleAbilitiesToText(set);
    // At 4096 sets the memo starts afresh, which bounds its memory and costs only new conversions.
    if (memo.size() >= 4096)
        memo.clear();
    memo.emplace(key, text);
    return text;
}

const char* const BaseCloneError = "Invalid attempt to create base figure class for copying - "
                                   "figuredef must be subclassed for this program variant";

} // namespace

TFigure::TFigure() = default;
TFigure::~TFigure() = default;

uint8_t TFigure::StatType() {
    return GetConfig()->GetStatType();
}

RefPtr<IFigure> TFigure::FindInMaster(const std::string& number) {
    if (!Game)
        return {};
    RefPtr<IFigList> master = Game->GetMasterList();
    if (!master)
        return {};
    return master->Find(number);
}

// The fields are read first, because rank, factions and release are derived from them. Recalculate
// is virtual and runs here before the game class has read a dial, so a blank figure has a click
// count of 0 and zero summaries until it is called again.
void TFigure::Create(TtavXMLNode* element) {
    if (!element)
        throw EParseError("A figure needs an element to be read from");
    // A field keeps its text when the element gives it an empty one.
    std::string sculpt, tip, tip2, keywords, fixedAbilities;
    VisitValues<fvCount>(element, FigValueNames(), [&](int slot, std::string_view value) {
        switch (slot) {
        case fvTip:
            tip = value;
            break;
        case fvTip2:
            tip2 = value;
            break;
        case fvKeywords:
            keywords = value;
            break;
        case fvFixedAbilities:
            fixedAbilities = value;
            break;
        default:
            if (slot == 8)
                sculpt = value;
            if (!value.empty())
                Fields[static_cast<size_t>(slot)] = value;
            break;
        }
    });
    SculptFamily = NewStringList();
    Sculpt = std::move(sculpt);
    Tip = std::move(tip);
    Tip2 = std::move(tip2);

    FlavorText.clear();
    Keywords = std::move(keywords);
    if (const TtavXMLNode* flavor = element->FindChild("flavor")) {
        size_t n = flavor->ChildCount();
        size_t i = 0;
        // Children before the first `line` are skipped, but from there on each child adds its text
        // whatever its name. Lines a and b give a, CR LF, b, with no break at the end.
        while (i < n && flavor->Child(i)->NameView() != "line")
            ++i;
        for (size_t first = i; i < n; ++i) {
            if (i != first)
                FlavorText += "\r\n";
            FlavorText += flavor->Child(i)->ValueText();
        }
    }

    SetRank(RankOfText(Fields[6]));
    Factions = FactionsOfText("\"" + Fields[7] + "\"");
    FixedAbilities = FixedAbilitiesFromText(fixedAbilities);
    Fields[8].clear();
    ReleaseIndex = ReleaseFromNumber(Fields[3]);
    Fields[31] = std::string(ReleaseNames[ReleaseIndex]);
    Recalculate();
}

std::string TFigure::GetFieldText(uint8_t field) {
    return Fields[CheckedIndex(field, FigureFieldCount)];
}

void TFigure::SetFieldText(uint8_t field, const std::string& text) {
    Fields[CheckedIndex(field, FigureFieldCount)] = text;
}

int32_t TFigure::GetClickCount() {
    return CheckedCast<int32_t>(ClickAbilities.size());
}

std::string TFigure::GetFlavorText() {
    return Inherit(&TFigure::FlavorText, &IFigure::GetFlavorText);
}
std::string TFigure::GetTip() {
    return Inherit(&TFigure::Tip, &IFigure::GetTip);
}
std::string TFigure::GetTip2() {
    return Inherit(&TFigure::Tip2, &IFigure::GetTip2);
}

// Flavour text and tips come from the sculpt figure when the own one is empty.
// The walk follows sculpt links and stops at a number seen before, so a ring
// of figures naming each other ends with the empty text instead of recursing
// without end.
std::string TFigure::Inherit(std::string TFigure::*own, std::string (IFigure::*ask)()) {
    std::unordered_set<std::string> seen;
    TFigure* current = this;
    RefPtr<IFigure> hold;
    for (;;) {
        const std::string& text = current->*own;
        if (!text.empty())
            return text;
        const std::string& sculpt = current->Sculpt;
        if (sculpt.empty() || sculpt == current->Fields[3])
            return {};
        if (!seen.insert(current->Fields[3]).second)
            return {};
        RefPtr<IFigure> next = FindInMaster(sculpt);
        if (!next)
            return {};
        auto* figure = dynamic_cast<TFigure*>(next.get());
        // A figure of another class has no fields to read here, so it is asked through the
        // interface and its answer ends the walk.
        if (!figure)
            return ((*next).*ask)();
        // current moves on before hold is replaced, because that assignment may free the figure
        // just left.
        current = figure;
        hold = std::move(next);
    }
}

RefPtr<IFigure> TFigure::GetBaseFigure() {
    if (BaseFigure)
        return BaseFigure;
    return RefPtr<IFigure>(this);
}

int32_t TFigure::GetPoints() {
    return StrToIntDef(Fields[11], 0);
}
int32_t TFigure::GetRarity() {
    return StrToIntDef(Fields[28], 0);
}

void TFigure::SetPoints(int32_t points) {
    Fields[11] = std::to_string(points);
}

// The rank must be a valid index of RankNames. Field 6 receives the table's own spelling, whatever
// the element wrote.
void TFigure::SetRank(uint8_t rank) {
    Fields[6] = std::string(RankNames[rank]);
    Rank = rank;
}

std::string TFigure::GetRankAndName() {
    return std::string(RankNames[Rank]) + " " + Fields[4];
}

// Only the first comma becomes a slash, then the quotes go: a faction text "A","B" gives A/B
// between rank and name.
std::string TFigure::GetTitle() {
    std::string s = FactionsToText(Factions);
    if (size_t comma = s.find(','); comma != std::string::npos)
        s[comma] = '/';
    s.erase(std::remove(s.begin(), s.end(), '"'), s.end());
    return std::string(RankNames[Rank]) + " " + s + " " + Fields[4];
}

TColour TFigure::GetHighlightBackColour() {
    RefPtr<IConfig> config = GetConfig();
    switch (config->GetHighlightBy()) {
    case 0: {
        TColour colour = colourWhite;
        // Later bits overwrite earlier ones, so a figure with factions 1 and 3 gets the colour of
        // 3; without factions it stays white.
        for (int i = 0; i < 8; ++i)
            if (Factions & (1u << i))
                colour = config->GetBackColour(i, -1);
        return colour;
    }
    case 1:
        return config->GetBackColour(Rank, -1);
    default:
        return colourWhite;
    }
}

TColour TFigure::GetHighlightFontColour() {
    RefPtr<IConfig> config = GetConfig();
    switch (config->GetHighlightBy()) {
    case 0: {
        TColour colour = colourBlack;
        for (int i = 0; i < 8; ++i)
            if (Factions & (1u << i))
                colour = config->GetFontColour(i, -1);
        return colour;
    }
    case 1:
        return config->GetFontColour(Rank, -1);
    default:
        return colourBlack;
    }
}

std::string TFigure::GetStatCaption(uint8_t stat) {
    return std::string(StatCaptions[stat]);
}

// The own sculpt wins, then the base figure's number; an empty text means neither exists.
// GetSculptOrNumber falls back to this figure's own number instead and ignores the base.
std::string TFigure::GetSculpt() {
    if (!Sculpt.empty())
        return Sculpt;
    if (BaseFigure)
        return BaseFigure->GetNumber();
    return {};
}

std::string TFigure::GetSculptOrNumber() {
    return Sculpt.empty() ? Fields[3] : Sculpt;
}

// Built on the first call and then kept. A figure without keywords takes those of its sculpt
// figure, so the master list should be filled before the first call. The result is in lower case,
// so a text searched for in it must be lowered too.
std::string TFigure::GetSearchText() {
    if (SearchText.empty()) {
        if (Keywords.empty()) {
            if (RefPtr<IFigure> sculpt = FindInMaster(GetSculpt()))
                Keywords = sculpt->GetKeywords() + " ";
        }
        std::string text = Keywords + GetRankAndName() + " " + Fields[3];
        if (Fields[4] != Fields[8])
            text += " " + Fields[8];
        SearchText = LowerAscii(std::move(text));
    }
    return SearchText;
}

// With three clicks, 0 to 2 give dial values, 3 gives StatEndOfDial, and -1 or 4 gives
// StatNoValue. The stat is checked first, even for a click off the dial.
int32_t TFigure::GetStatValue(int32_t click, uint8_t stat) {
    size_t row = CheckedIndex(stat, 9);
    int32_t count = GetClickCount();
    if (click == count)
        return StatEndOfDial;
    if (click < 0 || click > count)
        return StatNoValue;
    return ClickStats[static_cast<size_t>(click)][row];
}

std::string TFigure::GetStatText(int32_t click, uint8_t stat) {
    int32_t v = GetStatValue(click, stat);
    if (IsStatMarker(v))
        return {};
    return std::to_string(v);
}

TSimpleStatAbilitiesSet TFigure::GetClickAbilities(int32_t click) {
    return ClickAbilities[CheckedIndex(click, ClickAbilities.size())];
}

bool TFigure::HasStat(uint8_t stat) {
    (void)stat;
    return true;
}

// ShownAbilities follows the stat type: type 0 takes the first click only, other types join all
// clicks, while AllAbilities joins them in any case. Fields 13 to 16 are set to 0 for the game
// class to fill, so an override must call this before it writes them.
void TFigure::Recalculate() {
    ShownAbilities = FixedAbilities;
    if (StatType() != 0) {
        for (const auto& set : ClickAbilities)
            ShownAbilities += set;
    } else if (!ClickAbilities.empty()) {
        ShownAbilities += ClickAbilities[0];
    }
    Fields[32] = AbilitiesText(ShownAbilities);
    AllAbilities = FixedAbilities;
    for (const auto& set : ClickAbilities)
        AllAbilities += set;
    Fields[10] = std::to_string(ClickAbilities.size());
    for (int i = 13; i <= 16; ++i)
        Fields[i].assign(1, '0');
}

void TFigure::AddDerivedFigure(const std::string& number, const RefPtr<IFigure>& figure) {
    if (!DerivedFigures)
        DerivedFigures = NewStringList();
    DerivedFigures->AddInterface(number, RefPtr<IInterface>(figure));
}

// The target should be blank, since not every member is written. Sculpt falls back to this
// figure's number, so a copy that gets a new number can still find tips and keywords through this
// figure. The sculpt family starts empty, but an existing DerivedFigures list is shared, so an
// addition through one figure shows in the other.
RefPtr<IFigure> TFigure::Clone(TFigure* target) {
    if (!target)
        throw Exception(BaseCloneError);
    target->Fields = Fields;
    target->ReleaseIndex = ReleaseIndex;
    target->Factions = Factions;
    target->FlavorText = FlavorText;
    target->Mount = Mount;
    target->Rank = Rank;
    target->Sculpt = GetSculptOrNumber();
    target->SculptFamily = NewStringList();
    target->ClickStats = ClickStats;
    target->Tip = Tip;
    target->ShownAbilities = ShownAbilities;
    target->FixedAbilities = FixedAbilities;
    target->ClickAbilities = ClickAbilities;
    target->Derived = Derived;
    target->DerivedFigures = DerivedFigures;
    target->BaseFigure = BaseFigure;
    return RefPtr<IFigure>(target);
}

// The six listed fields keep the larger number, field 13 takes the sum and the abilities are
// united: 8 and 6 in field 13 give 14, 9 and 11 in field 14 give 11. Recalculate rebuilds fields
// 10 and 13 to 16 from this figure's own dial, so running it afterwards undoes the merge there.
void TFigure::Merge(const RefPtr<IFigure>& other) {
    for (uint8_t field : {10, 14, 15, 16, 20, 23}) {
        std::string theirs = other->GetFieldText(field);
        int32_t theirValue = StrToInt(theirs);
        int32_t ownValue = StrToInt(Fields[field]);
        if (ownValue < theirValue)
            Fields[field] = theirs;
    }
    int32_t theirSpeed = StrToInt(other->GetFieldText(13));
    Fields[13] = std::to_string(CheckedAdd(StrToInt(Fields[13]), theirSpeed));
    ShownAbilities += other->GetAbilities();
    Fields[32] = AbilitiesText(ShownAbilities);
}

// Clicks before the new start are dropped and the rest move down: 2 on a dial of five clicks
// leaves three, the old click 2 now being 0. A negative click drops none, one past the end empties
// the dial, and the figure counts as derived either way.
void TFigure::SetStartClick(int32_t click) {
    Derived = true;
    size_t from = click < 0 ? 0 : std::min(static_cast<size_t>(click), ClickStats.size());
    ClickStats.erase(ClickStats.begin(), ClickStats.begin() + static_cast<ptrdiff_t>(from));
    ClickAbilities.erase(ClickAbilities.begin(),
                         ClickAbilities.begin() + static_cast<ptrdiff_t>(from));
    Recalculate();
}

} // namespace diradev
