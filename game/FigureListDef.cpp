// The figure pool, the number index and the base list with its file form.
#include "game/FigureListDef.h"

#include "core/AsciiText.h"
#include "core/Checked.h"
#include "core/Exception.h"
#include "core/IntText.h"
#include "core/ScopeExit.h"
#include "foundation/tavXMLTree.h"
#include "game/GameDialogs.h"
#include "game/brconsts.h"
#include "platform/Collation.h"
#include "platform/Files.h"

#include <algorithm>
#include <vector>

namespace diradev {

namespace {

struct TPool {
    RefPtr<IStringHash> Figures = NewStringHash();
    RefPtr<IStringList> Numbers = NewStringList();
    // Figures put out of the pool by a later one of the same number: they may
    // still be linked with figures of the pool, so their links are cut with
    // the pool's.
    std::vector<RefPtr<IFigure>> Replaced;

    ~TPool() { Clear(); }

    static void CutLinks(IFigure& figure) {
        figure.SetBaseFigure(nullptr);
        if (RefPtr<IStringList> derived = figure.GetDerivedFigures())
            derived->Clear();
    }

    void Clear() {
        // A derived figure names its base and the base lists it (and copies may
        // share that list), so the links are cut before the figures are let go.
        RefPtr<IStringList> keys = Figures->GetKeys();
        for (int32_t i = 0; i < keys->Count(); ++i)
            if (RefPtr<IFigure> figure = Figures->GetInterface(keys->GetItem(i)).Query<IFigure>())
                CutLinks(*figure);
        for (const RefPtr<IFigure>& figure : Replaced)
            CutLinks(*figure);
        Replaced.clear();
        Figures->Clear();
        Numbers = NewStringList();
    }
};

TPool& Pool() {
    static TPool pool;
    return pool;
}

} // namespace

RefPtr<IStringHash> FigurePool() {
    return Pool().Figures;
}

RefPtr<IStringList> FigureNumberIndex() {
    return Pool().Numbers;
}

void ClearFigurePool() {
    Pool().Clear();
}

void SetFigureNumberIndex(RefPtr<IStringList> numbers) {
    Pool().Numbers = std::move(numbers);
}

TFigList& AsFigList(const RefPtr<IFigList>& list) {
    auto* figList = dynamic_cast<TFigList*>(list.get());
    if (!figList)
        throw EListError("Not a figure list");
    return *figList;
}

std::string ConvertOldFigureNumber(std::string number) {
    if (!number.empty() && number[0] == '*') {
        number[0] = 'V';
        if (number.size() >= 5) {
            const char* suffix = "";
            switch (UpperAscii(number[4])) {
            case 'L':
                suffix = " Lite";
                break;
            case 'M':
                suffix = " Mature";
                break;
            case 'Y':
                suffix = " Young";
                break;
            }
            number.erase(4, 1);
            number += suffix;
        }
    }
    if (!number.empty() && number[0] >= '0' && number[0] <= '9')
        number.insert(0, "R");
    return number;
}

// ---------------------------------------------------------------------------

TFigList::TFigList()
    : m_counts(NewStringHash()), m_listeners(NewListenerManager(static_cast<IFigList*>(this))) {}

bool TFigList::QueryInterface(const TGUID& iid, void** obj) {
    if (iid == IListenerManager::IID) {
        m_listeners->AddRef();
        *obj = static_cast<IListenerManager*>(m_listeners.get());
        return true;
    }
    return TInterfacedObject<IFigList>::QueryInterface(iid, obj);
}

int32_t TFigList::Count() {
    return FigureNumberIndex()->Count();
}

RefPtr<IFigure> TFigList::FigureAt(int32_t index) {
    RefPtr<IStringList> numbers = FigureNumberIndex();
    if (index < 0 || index >= numbers->Count())
        return {};
    return FigurePool()->GetInterface(numbers->GetItem(index)).Query<IFigure>();
}

int32_t TFigList::CountOf(const std::string& number) {
    return m_counts->GetInteger(number);
}

int32_t TFigList::CountAt(int32_t index) {
    return CountOf(FigureNumberIndex()->GetItem(index));
}

RefPtr<IFigure> TFigList::Find(const std::string& number) {
    if (!m_counts->Exists(number))
        return {};
    return FigurePool()->GetInterface(number).Query<IFigure>();
}

void TFigList::ChangeCount(const std::string& number, int32_t count) {
    m_counts->SetInteger(number, count);
    m_modified = true;
    m_listeners->Notify();
}

void TFigList::Add(const std::string& number, int32_t n) {
    ChangeCount(number, CheckedAdd(CountOf(number), n));
}

void TFigList::Remove(const std::string& number, int32_t n) {
    ChangeCount(number, std::max<int32_t>(0, CheckedSub(CountOf(number), n)));
}

void TFigList::AddFigure(const RefPtr<IFigure>& figure) {
    std::string number = figure->GetNumber();
    if (RefPtr<IFigure> old = FigurePool()->GetInterface(number).Query<IFigure>();
        old && old != figure)
        Pool().Replaced.push_back(std::move(old));
    FigurePool()->SetInterface(number, figure);
    m_counts->SetInteger(number, 1);
}

int32_t TFigList::TotalPoints() {
    int32_t total = 0;
    for (int32_t i = LowIndex(); i <= HighIndex(); ++i) {
        int32_t count = CountAt(i);
        if (count == 0)
            continue;
        total = CheckedAdd(total, CheckedMul(FigureAt(i)->GetPoints(), count));
    }
    return total;
}

void TFigList::Load(const std::string& fileName) {
    AskToSaveChanges();
    // The counts are read into a fresh map; a file that cannot be read puts the
    // old map, name, notes and limit back, so nothing of the list is lost and
    // a later save cannot write the half-read content over the bad file.
    RefPtr<IStringHash> oldCounts = m_counts;
    std::string oldFileName = m_fileName;
    std::string oldNotes = m_notes;
    int32_t oldPointLimit = m_pointLimit;
    std::vector<TKeptEntry> oldKept = m_kept;
    std::shared_ptr<TtavXMLTree> oldKeptTree = m_keptTree;
    WithUpdate([&] {
        // Moved back: putting the old content back cannot fail itself.
        ScopeFail restore([&] {
            m_counts = std::move(oldCounts);
            m_fileName = std::move(oldFileName);
            m_notes = std::move(oldNotes);
            m_pointLimit = oldPointLimit;
            m_kept = std::move(oldKept);
            m_keptTree = std::move(oldKeptTree);
        });
        m_counts = NewStringHash();
        m_kept.clear();
        m_keptTree.reset();
        m_fileName = fileName;
        std::unique_ptr<TtavXMLTree> tree = FileExists(fileName)
                                                ? TtavXMLTree::CreateFromFile(fileName)
                                                : TtavXMLTree::CreateFromText("<army/>");
        LoadFromXml(*tree);
    });
    m_savedText = SaveToXml()->GetText();
    m_savedContent.reset();
    m_modified = false;
}

void TFigList::LoadFromXml(TtavXMLTree& tree) {
    TtavXMLNode* document = tree.FirstChild();
    if (!document)
        return;
    std::string limit = document->GetChildValue("pointlimit").AsString();
    if (!limit.empty())
        m_pointLimit = StrToInt(limit);
    m_notes = document->GetChildValue("notes").AsString();
    RefPtr<IStringHash> read = ReadCounts(tree);
    RefPtr<IStringList> numbers = read->GetKeys();
    for (int32_t i = 0; i < numbers->Count(); ++i) {
        std::string number = numbers->GetItem(i);
        m_counts->SetInteger(number, read->GetInteger(number));
    }
    KeepUnknownEntries(tree);
}

namespace {

// A copy of the element with everything in it, appended to parent's children.
void CopyElement(const TtavXMLNode& from, TtavXMLNode& parent) {
    TtavXMLNode* copy = parent.AddChild(from.NameView(), from.GetValue());
    copy->SetValueKind(from.ValueKind());
    for (size_t i = 0; i < from.AttributeCount(); ++i) {
        const TtavXMLAttribute* a = from.Attribute(i);
        copy->AddAttribute(a->NameView(), a->GetValue());
    }
    for (const TtavXMLNode* child = from.FirstChild(); child; child = child->NextSibling())
        CopyElement(*child, *copy);
}

// The writer puts names down as they are, so an element whose names it cannot
// write (an attribute name holding a double quote, say) would read back as
// something else: its text, read and written again, must give the same bytes.
bool WritesBackAsRead(const TtavXMLNode& element) {
    std::unique_ptr<TtavXMLTree> tree = TtavXMLTree::CreateFromText("<army/>");
    TtavXMLNode* army = tree->FirstChild();
    CopyElement(element, *army);
    const std::string text = army->AsXML();
    std::unique_ptr<TtavXMLTree> again = TtavXMLTree::CreateFromFileText(text);
    return again->ChildCount() == 1 && again->FirstChild()->AsXML() == text;
}

// Where a number the pool lacks goes among the numbers of the index: before
// the first one that sorts after it, as the index's own sort would put it.
int32_t PlaceInIndex(IStringList& index, const std::string& number) {
    int32_t low = 0, high = index.Count();
    while (low < high) {
        int32_t mid = low + (high - low) / 2;
        if (CompareText(index.GetItem(mid), number) <= 0)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

} // namespace

// The conversion of old numbers can make one the file cannot carry (cutting a
// line break of the id in half); the id as read still gives it.
bool TFigList::IdReadsBackAs(const std::string& id, const std::string& number) {
    TContent content;
    content.Entries.push_back({id, 1, nullptr});
    std::unique_ptr<TtavXMLTree> again =
        TtavXMLTree::CreateFromFileText(ContentToXml(content)->GetText());
    RefPtr<IStringList> numbers = ReadCounts(*again)->GetKeys();
    return numbers->Count() == 1 && numbers->GetItem(0) == number;
}

void TFigList::KeepUnknownEntries(TtavXMLTree& tree) {
    TtavXMLNode* document = tree.FirstChild();
    if (!document)
        return;
    RefPtr<IStringHash> pool = FigurePool();
    for (TtavXMLNode* element = document->FirstChild(); element; element = element->NextSibling()) {
        const std::string id = element->GetChildValue("id").AsString();
        if (id.size() < 2)
            continue;
        const std::string number = ConvertOldFigureNumber(id);
        if (pool->Exists(number))
            continue;
        if (!m_keptTree)
            m_keptTree = std::shared_ptr<TtavXMLTree>(TtavXMLTree::CreateFromText("<kept/>"));
        // As for the counts, a later element of the same number replaces the earlier.
        auto same = std::find_if(m_kept.begin(), m_kept.end(),
                                 [&](const TKeptEntry& e) { return e.Number == number; });
        if (same != m_kept.end())
            m_kept.erase(same);
        const int32_t count = StrToInt(element->GetChildValue("count").AsString());
        // One that would not read back is written afresh from its number and count.
        const TtavXMLNode* copy = nullptr;
        if (WritesBackAsRead(*element)) {
            TtavXMLNode* kept = m_keptTree->FirstChild();
            CopyElement(*element, *kept);
            copy = kept->Child(kept->ChildCount() - 1);
        }
        m_kept.push_back({number, count, copy, IdReadsBackAs(number, number) ? number : id});
    }
}

RefPtr<IStringHash> TFigList::ReadCounts(TtavXMLTree& tree) {
    RefPtr<IStringHash> counts = NewStringHash();
    TtavXMLNode* document = tree.FirstChild();
    if (!document)
        return counts;
    for (TtavXMLNode* element = document->FirstChild(); element; element = element->NextSibling()) {
        std::string number = element->GetChildValue("id").AsString();
        if (number.size() < 2)
            continue;
        number = ConvertOldFigureNumber(std::move(number));
        counts->SetInteger(number, StrToInt(element->GetChildValue("count").AsString()));
    }
    return counts;
}

TFigList::TContent TFigList::CurrentContent() {
    TContent content;
    content.Notes = m_notes;
    content.PointLimit = m_pointLimit;
    // The kept entries still in force, each with its place in the index: an
    // entry whose count was changed since the load is written afresh, one
    // whose count went to 0 is gone, one the pool has come to know is a
    // figure like any other.
    std::vector<std::pair<int32_t, TEntry>> kept;
    RefPtr<IStringList> index = FigureNumberIndex();
    RefPtr<IStringHash> pool = FigurePool();
    for (const TKeptEntry& e : m_kept) {
        const int32_t count = CountOf(e.Number);
        if (count == 0 || pool->Exists(e.Number))
            continue;
        kept.emplace_back(PlaceInIndex(*index, e.Number),
                          TEntry{e.Id, count, count == e.Count ? e.Element : nullptr});
    }
    std::stable_sort(kept.begin(), kept.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    if (!kept.empty())
        content.KeptTree = m_keptTree;
    auto next = kept.begin();
    const int32_t high = HighIndex();
    content.Entries.reserve(static_cast<size_t>(std::max<int32_t>(0, high + 1)) + kept.size());
    for (int32_t i = LowIndex(); i <= high; ++i) {
        for (; next != kept.end() && next->first == i; ++next)
            content.Entries.push_back(std::move(next->second));
        int32_t count = CountAt(i);
        if (count == 0)
            continue;
        content.Entries.push_back({FigureAt(i)->GetNumber(), count, nullptr});
    }
    for (; next != kept.end(); ++next)
        content.Entries.push_back(std::move(next->second));
    return content;
}

RefPtr<IStringList> TFigList::ContentToXml(const TContent& content) {
    std::unique_ptr<TtavXMLTree> tree = TtavXMLTree::CreateFromText("<army/>");
    TtavXMLNode* army = tree->FirstChild();
    if (!content.Notes.empty())
        army->ForceAttribute("notes")->SetValue(content.Notes);
    if (content.PointLimit != 0)
        army->ForceAttribute("pointlimit")->SetValue(std::to_string(content.PointLimit));
    for (const TEntry& entry : content.Entries) {
        if (entry.Element) {
            CopyElement(*entry.Element, *army);
            continue;
        }
        TtavXMLNode* figure = army->AddChild("figure");
        figure->ForceAttribute("id")->SetValue(entry.Number);
        figure->ForceAttribute("count")->SetValue(std::to_string(entry.Count));
    }
    RefPtr<IStringList> text = NewStringList();
    text->SetText(army->AsXML());
    return text;
}

RefPtr<IStringList> TFigList::SaveToXml() {
    return ContentToXml(CurrentContent());
}

void TFigList::KeepSavedContent() {
    m_savedContent = std::make_unique<TContent>(CurrentContent());
    m_savedText.clear();
}

const std::string& TFigList::SavedText() const {
    if (m_savedContent) {
        m_savedText = ContentToXml(*m_savedContent)->GetText();
        m_savedContent.reset();
    }
    return m_savedText;
}

void TFigList::Save() {
    std::string text = SaveToXml()->GetText();
    WriteFileAtomic(m_fileName, text);
    m_savedText = std::move(text);
    m_savedContent.reset();
    m_modified = false;
}

void TFigList::AskToSaveChanges() {
    const std::string& savedText = SavedText();
    if (savedText.empty() || savedText == SaveToXml()->GetText())
        return;
    std::unique_ptr<TtavXMLTree> saved = TtavXMLTree::CreateFromText(savedText);
    RefPtr<IStringHash> savedCounts = ReadCounts(*saved);
    RefPtr<IStringList> lines = NewStringList();
    // The master list's indexes are those of the number index.
    for (int32_t i = LowIndex(); i <= HighIndex(); ++i) {
        RefPtr<IFigure> figure = FigureAt(i);
        if (!figure || (SharesDerivedCounts() && figure->IsDerived()))
            continue;
        std::string number = figure->GetNumber();
        int32_t current = CountOf(number);
        int32_t before = savedCounts->GetInteger(number);
        if (current == before)
            continue;
        lines->Add(Format("%3d %s %s", CheckedSub(current, before),
                          std::string(RankNames[figure->GetRank()]).c_str(),
                          figure->GetName().c_str()));
    }
    TtavXMLNode* document = saved->FirstChild();
    std::string savedNotes = document ? document->GetChildValue("notes").AsString() : "";
    if (savedNotes != m_notes)
        lines->Add("<Update to notes>");
    if (lines->Count() > 0)
        ConfirmSaveDifferences([this] { Save(); }, m_fileName, lines);
    else
        Save();
}

} // namespace diradev
