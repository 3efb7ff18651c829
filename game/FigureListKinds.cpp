// The kinds of list: the master load, inventories and trades with their shared
// counts of derived figures, and armies with their validation.
#include "core/Checked.h"
#include "core/Exception.h"
#include "core/IntText.h"
#include "core/ScopeExit.h"
#include "foundation/tavXMLTree.h"
#include "game/FigureListDef.h"
#include "game/brconsts.h"

#include <algorithm>
#include <vector>

namespace diradev {

namespace {

// A variant's points must be a plain decimal integer: an optional minus and digits.
int32_t StrictStrToInt(const std::string& text) {
    // For "-12" the digit test starts at index 1, after the sign. Empty text and a lone "-" both
    // leave digits equal to the size and are refused, and a plus sign or a blank fails the digit
    // test.
    size_t digits = !text.empty() && text[0] == '-' ? 1 : 0;
    if (digits == text.size() ||
        !std::all_of(text.begin() + static_cast<ptrdiff_t>(digits), text.end(),
                     [](char c) { return c >= '0' && c <= '9'; }))
        throw EConvertError("'" + text + "' is not a valid integer value");
    return StrToInt(text);
}

RefPtr<IGame> RequireGame() {
    // Checked here so that callers can use the result without a null test of their own.
    if (!Game)
        throw Exception("The game is not started");
    return Game;
}

} // namespace

// ---------------------------------------------------------------------------
// Master

RefPtr<TFigListMaster> TFigListMaster::Create(std::string_view text) {
    RefPtr<TFigListMaster> list = MakeRef<TFigListMaster>();
    list->m_fileName = "brontar.xml";
    list->WithUpdate([&] {
        list->m_counts->Clear();
        std::unique_ptr<TtavXMLTree> tree = TtavXMLTree::CreateFromText(text);
        list->LoadFromXml(*tree);
    });
    // The saver never saves the master, so its saved text is written only
    // when a change check asks for it.
    list->KeepSavedContent();
    return list;
}

// Works in passes, because a figure may name a sculpt that stands later in the data: first the
// pool is filled, then the number index is set, and only then are families and names worked out
// through look-ups.
void TFigListMaster::LoadFromXml(TtavXMLTree& tree) {
    // A new master replaces the pool; a failed one leaves it empty rather than half built.
    ClearFigurePool();
    // Set up before the game is asked for, so a missing game also ends with an empty pool and no
    // counts.
    ScopeFail discard([this] {
        ClearFigurePool();
        m_counts->Clear();
    });
    RefPtr<IGame> game = RequireGame();
    TtavXMLNode* document = tree.FirstChild();
    for (TtavXMLNode* element = document ? document->FirstChild() : nullptr; element;
         element = element->NextSibling()) {
        RefPtr<IFigure> figure = game->CreateFigure(element);
        // Skipping here passes over the variants of the element too, since they are read further
        // down in the same round.
        if (!figure || figure->GetNumber().empty())
            continue;
        AddFigure(figure);
        for (const TtavXMLNode* variant = element->FindChild("variant"); variant;
             variant = variant->NextSiblingSameName())
            ReadVariant(figure, *variant);
    }

    // FigureAt goes by this index, so it has to be sorted and set before the figures are collected
    // below.
    RefPtr<IStringList> numbers = FigurePool()->GetKeys();
    numbers->Sort();
    SetFigureNumberIndex(numbers);

    // The passes below change figures, never the pool or the index, so
    // the figures are looked up once.
    const int32_t count = numbers->Count();
    std::vector<RefPtr<IFigure>> figures;
    figures.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        figures.push_back(FigureAt(i));
    for (const RefPtr<IFigure>& figure : figures) {
        if (figure->IsDerived())
            continue;
        // Each figure that is not derived enters its own number in the family of its sculpt. A
        // sculpt that is not found, or has no family list, is passed over.
        if (RefPtr<IFigure> sculpt = Find(figure->GetSculptOrNumber()))
            if (RefPtr<IStringList> family = sculpt->GetSculptFamily())
                family->Add(figure->GetNumber());
    }
    for (const RefPtr<IFigure>& figure : figures)
        if (RefPtr<IStringList> family = figure->GetSculptFamily())
            family->Sort();
    // Every sculpt name is taken before pilots replace names.
    for (const RefPtr<IFigure>& figure : figures) {
        if (RefPtr<IFigure> sculpt = Find(figure->GetSculptOrNumber()))
            figure->SetFieldText(8, sculpt->GetFieldText(4));
    }
    for (const RefPtr<IFigure>& figure : figures) {
        std::string pilot = figure->GetFieldText(5);
        if (pilot.empty())
            continue;
        // The pilot moves from field 5 to field 4. Merged with the loop above, this would let a
        // sculpt handled early pass its pilot on to later figures as the sculpt name.
        figure->SetFieldText(4, pilot);
        figure->SetFieldText(5, "");
    }
}

void TFigListMaster::ReadVariant(const RefPtr<IFigure>& base, const TtavXMLNode& variant) {
    std::string name = variant.GetChildValue("name").AsString();
    std::string number = variant.GetChildValue("num").AsString();
    // Both conversions come before the number test below, so unreadable points stop the load even
    // for a variant that has no number.
    int32_t points = StrictStrToInt(variant.GetChildValue("points").AsString());
    int32_t clicks = StrToInt(variant.GetChildValue("clicks").AsString());
    std::string rank = variant.GetChildValue("rank").AsString();
    // As for a figure element, a variant without a number is no figure.
    if (number.empty())
        return;

    RefPtr<IFigure> copy = base->Clone(nullptr);
    copy->SetName(name);
    copy->SetNumber(number);
    copy->SetPoints(points);
    // Positive clicks make the copy a derived figure, tied to its base and starting at that click.
    // Otherwise it stays an independent figure with its own number and points.
    if (clicks > 0) {
        copy->SetBaseFigure(base);
        copy->SetStartClick(clicks);
        // LoadFromXml adds the base before it reads the variants, so the base can be looked up
        // here.
        if (RefPtr<IFigure> master = Find(base->GetNumber()))
            master->AddDerivedFigure(number, copy);
    }
    if (!rank.empty())
        copy->SetRank(RankFromText(rank));
    AddFigure(copy);
}

// ---------------------------------------------------------------------------
// Inventory and trade

void TFigListInventory::SpreadCount(const std::string& number) {
    // Gives a base and its derived figures one common count, taken from the number just changed.
    // If a derived figure now stands at 5 while its base stands at 3, the base and the other
    // figures derived from it all become 5.
    RefPtr<IFigure> figure = Find(number);
    if (!figure || (!figure->IsDerived() && !figure->GetDerivedFigures()))
        return;
    // Read before figure is switched to the base, because the count of the number passed in is the
    // one that wins.
    int32_t count = CountOf(number);
    if (figure->IsDerived()) {
        RefPtr<IFigure> base = figure->GetBaseFigure();
        figure = base ? Find(base->GetNumber()) : nullptr;
        if (!figure)
            return;
    }
    const std::string baseNumber = figure->GetNumber();
    m_counts->SetInteger(baseNumber, count);
    // An independent copy shares its original's list of derived figures
    // without being their base; only the base's count is theirs.
    if (RefPtr<IStringList> derived = figure->GetDerivedFigures())
        for (int32_t i = 0; i < derived->Count(); ++i) {
            // An entry that yields no IFigure still takes the count, while a copy without a base
            // is left alone.
            RefPtr<IFigure> copy = derived->GetInterface(i).Query<IFigure>();
            RefPtr<IFigure> base = copy ? copy->GetBaseFigure() : nullptr;
            if (!copy || (base && base->GetNumber() == baseNumber))
                m_counts->SetInteger(derived->GetItem(i), count);
        }
}

void TFigListInventory::LoadFromXml(TtavXMLTree& tree) {
    TFigList::LoadFromXml(tree);
    // Evens out counts that the file gives separately for a base and its derived figures.
    for (int32_t i = LowIndex(); i <= HighIndex(); ++i) {
        RefPtr<IFigure> figure = FigureAt(i);
        if (figure && figure->GetDerivedFigures())
            SpreadCount(figure->GetNumber());
    }
}

void TFigListInventory::Add(const std::string& number, int32_t n) {
    WithUpdate([&] {
        // The spread reads the new count, so it must follow the change.
        TFigList::Add(number, n);
        SpreadCount(number);
    });
}

void TFigListInventory::Remove(const std::string& number, int32_t n) {
    WithUpdate([&] {
        TFigList::Remove(number, n);
        SpreadCount(number);
    });
}

void TFigListTrade::Remove(const std::string& number, int32_t n) {
    WithUpdate([&] {
        // Goes straight to ChangeCount and sets no floor of its own: removing 3 from a count of 2
        // passes on -1.
        ChangeCount(number, CheckedSub(CountOf(number), n));
        SpreadCount(number);
    });
}

// ---------------------------------------------------------------------------
// Army

TFigListArmy::TFigListArmy() : m_problems(NewStringList()) {}

void TFigListArmy::Save() {
    // If saving throws, the quick statistics are not updated.
    TFigList::Save();
    if (Game)
        Game->UpdateArmyQuickStats();
}

// Rebuilds both results from scratch: the text reports duplicates, the problem list reports
// figures the inventory cannot cover.
void TFigListArmy::Validate() {
    m_validationText.clear();
    TFigList* inventory = nullptr;
    RefPtr<IFigList> inventoryList;
    if (Game) {
        // The reference keeps the list alive while the plain pointer is in use. Without a game
        // every inventory count is taken as 0, so each figure fielded counts as missing.
        inventoryList = Game->GetInventoryList();
        inventory = &AsFigList(inventoryList);
    }
    // Base number -> how many of that figure the inventory still has to spare.
    RefPtr<IStringHash> available = NewStringHash();
    bool duplicates = false;
    for (int32_t i = LowIndex(); i <= HighIndex(); ++i) {
        int32_t count = CountAt(i);
        if (count <= 0)
            continue;
        RefPtr<IFigure> figure = FigureAt(i);
        RefPtr<IFigure> base = figure->GetBaseFigure();
        // A base and its derived figures draw on one stock, matching the shared count that
        // SpreadCount keeps in the inventory.
        std::string key = base ? base->GetNumber() : figure->GetNumber();
        uint8_t rank = figure->GetRank();
        // A key met a second time sets the flag whatever the rank, as when a base and one of its
        // derived figures are both fielded.
        if (((rank == RankUnique || rank == RankLEUnique) && count > 1) || available->Exists(key))
            duplicates = true;
        // The inventory count enters only once per key. With 2 in the inventory, a base fielded
        // once leaves 1, and its derived figure fielded twice then leaves -1.
        if (available->Exists(key))
            available->SetInteger(key, CheckedSub(available->GetInteger(key), count));
        else
            available->SetInteger(
                key, CheckedSub(inventory ? inventory->CountOf(figure->GetNumber()) : 0, count));
    }
    if (duplicates)
        m_validationText = " Army contains duplicate uniques";

    // A new list instead of a cleared one, so a holder of the previous list does not see it
    // change.
    m_problems = NewStringList();
    RefPtr<IStringList> keys = available->GetKeys();
    for (int32_t i = 0; i < keys->Count(); ++i) {
        std::string key = keys->GetItem(i);
        int32_t left = available->GetInteger(key);
        if (left >= 0)
            continue;
        RefPtr<IFigure> figure = FigurePool()->GetInterface(key).Query<IFigure>();
        // A remainder of -1 is listed as "1" and the name. The number stands in when the pool has
        // no such figure.
        m_problems->Add(Format("%d %s", CheckedSub(0, left),
                               figure ? figure->GetRankAndName().c_str() : key.c_str()));
    }
    m_problems->Sort();
}

} // namespace diradev
