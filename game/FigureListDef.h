// Figure lists: how many of each figure a collection holds. Every list counts
// figures of one process-wide pool, which only the master list's load fills;
// index i of any list is the figure whose number stands at position i of the
// sorted number index. Army, inventory and trade lists are kept in small XML
// files whose document element is `army` whatever the kind of list; entries of
// such a file whose numbers the pool lacks (a file of a newer figure set) are
// written back as they were read, so that opening a list never loses data.
#pragma once

#include "core/Interface.h"
#include "core/ScopeExit.h"
#include "foundation/Forward.h"
#include "foundation/ListenerDef.h"
#include "foundation/StringHash.h"
#include "foundation/StringList.h"
#include "game/FigureDef.h"
#include "game/GlobalSingletons.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace diradev {

// The pool: figure number -> figure (as the hash's interface value).
RefPtr<IStringHash> FigurePool();
// Every number of the pool once, sorted by the string list's Sort.
RefPtr<IStringList> FigureNumberIndex();
// Empties the pool and the number index. The links between base and derived
// figures are cut first, so that the figures die with their last reference.
void ClearFigurePool();
// Replaces the number index; the master's load sets it once the pool is full.
void SetFigureNumberIndex(RefPtr<IStringList> numbers);

// The base of every list. Callers hold the object itself; it answers a request
// for IListenerManager with its own manager, so listeners register on the list.
class TFigList : public TInterfacedObject<IFigList> {
  public:
    // A new list of the class read from the file (missing: an empty list that
    // keeps the name, so that the next Save creates the file).
    template <class T> static RefPtr<T> CreateFromFile(const std::string& fileName) {
        RefPtr<T> list = MakeRef<T>();
        list->Load(fileName);
        return list;
    }

    bool QueryInterface(const TGUID& iid, void** obj) override;

    // The pool's size, the same for every list.
    int32_t Count() override;
    int32_t LowIndex() const { return 0; }
    int32_t HighIndex() { return Count() - 1; }
    // The pool's figure at the index, whatever this list's count; none outside the range.
    RefPtr<IFigure> FigureAt(int32_t index) override;
    int32_t CountOf(const std::string& number);
    int32_t CountAt(int32_t index);
    // None when this list has no entry for the number (an entry of 0 counts).
    RefPtr<IFigure> Find(const std::string& number) override;
    virtual void Add(const std::string& number, int32_t n);
    virtual void Remove(const std::string& number, int32_t n);
    // Puts the figure into the pool under its number with a count of 1 here.
    void AddFigure(const RefPtr<IFigure>& figure);
    int32_t TotalPoints();

    // Offers to save the changes to the current file, then reads the new one.
    // A file that cannot be read raises its error and leaves the list as it was.
    void Load(const std::string& fileName);
    virtual void LoadFromXml(TtavXMLTree& tree);
    virtual RefPtr<IStringList> SaveToXml();
    // Writes beside the file and moves the new text into place, so a failure
    // raises an error and leaves the old file whole.
    virtual void Save();
    // Number -> count of the document element's children, old numbers converted.
    static RefPtr<IStringHash> ReadCounts(TtavXMLTree& tree);
    // Shows the differences from the saved text and lets the user save them;
    // saves without asking when they lie where no line shows them.
    void AskToSaveChanges();

    const std::string& FileName() const { return m_fileName; }
    // The text of the last load or save (empty before either).
    const std::string& SavedText() const;
    bool Modified() const { return m_modified; }
    const std::string& Notes() const { return m_notes; }
    void SetNotes(const std::string& notes) { m_notes = notes; }
    int32_t PointLimit() const { return m_pointLimit; }
    void SetPointLimit(int32_t limit) { m_pointLimit = limit; }
    const RefPtr<IListenerManager>& Listeners() const { return m_listeners; }

    TFigList();

  protected:
    ~TFigList() override = default;

    // An entry of the loaded file whose number the pool lacks (a file of a
    // newer figure set): its element as read, so that a save writes it back
    // as it was, in its place, while the list's count for it stays as read.
    struct TKeptEntry {
        std::string Number;
        int32_t Count = 0;
        const TtavXMLNode* Element = nullptr; // in the list's m_keptTree
        // The id written when the entry is written afresh: the number, or the
        // id as the file had it where the number would not read back.
        std::string Id;
    };

    // What the file form of a list holds: notes, limit and the non-zero
    // counts by figure number, in the order of the number index; the entries
    // the pool lacks (Element set) stand among them where their numbers
    // sort.
    struct TEntry {
        std::string Number;
        int32_t Count = 0;
        const TtavXMLNode* Element = nullptr;
    };
    struct TContent {
        std::string Notes;
        int32_t PointLimit = 0;
        std::vector<TEntry> Entries;
        // Keeps the elements of kept entries alive with the content.
        std::shared_ptr<const TtavXMLTree> KeptTree;
    };
    TContent CurrentContent();
    static RefPtr<IStringList> ContentToXml(const TContent& content);
    // Keeps the current content as the saved state; its text is written when
    // first asked for. The same text as taking it now, for a list that keeps
    // this SaveToXml: the content is what the text is made of, copied as it
    // stands.
    void KeepSavedContent();

    // Whether the change check leaves out derived figures, whose counts follow their base.
    virtual bool SharesDerivedCounts() const { return false; }
    // Runs work inside one update of the listeners; the update is closed also
    // when the work fails, and the work's error is the one that reaches the caller.
    template <class F> void WithUpdate(F&& work);
    // Sets the count and marks the list modified, then notifies.
    void ChangeCount(const std::string& number, int32_t count);

    RefPtr<IStringHash> m_counts;
    std::string m_fileName;
    mutable std::string m_savedText;
    // The saved state not yet written out as m_savedText.
    mutable std::unique_ptr<TContent> m_savedContent;
    RefPtr<IListenerManager> m_listeners;
    bool m_modified = false;
    std::string m_notes;
    int32_t m_pointLimit = 0;
    // The entries of the last load that the pool lacks, in file order, and
    // the tree that holds copies of their elements.
    std::vector<TKeptEntry> m_kept;
    std::shared_ptr<TtavXMLTree> m_keptTree;

  private:
    // Keeps the children of the document element whose numbers the pool lacks.
    void KeepUnknownEntries(TtavXMLTree& tree);
    // Whether an entry written afresh with this id reads back as the number.
    static bool IdReadsBackAs(const std::string& id, const std::string& number);
};

// Every figure of the game, read once from the figure data file.
class TFigListMaster final : public TFigList {
  public:
    // Reads the figure data file's text; fills the pool and the number index.
    // A failure leaves the pool empty.
    static RefPtr<TFigListMaster> Create(std::string_view text);

    void LoadFromXml(TtavXMLTree& tree) override;

    TFigListMaster() = default;

  private:
    ~TFigListMaster() override = default;

    void ReadVariant(const RefPtr<IFigure>& base, const TtavXMLNode& variant);
};

// Owned figures. A figure and the figures derived from it share one count.
class TFigListInventory : public TFigList {
  public:
    void LoadFromXml(TtavXMLTree& tree) override;
    void Add(const std::string& number, int32_t n) override;
    void Remove(const std::string& number, int32_t n) override;

    TFigListInventory() = default;

  protected:
    ~TFigListInventory() override = default;

    bool SharesDerivedCounts() const override { return true; }
    void SpreadCount(const std::string& number);
};

// Figures put up for trade; a count may go below 0 (figures wanted).
class TFigListTrade final : public TFigListInventory {
  public:
    void Remove(const std::string& number, int32_t n) override;

    TFigListTrade() = default;

  private:
    ~TFigListTrade() override = default;
};

class TFigListArmy final : public TFigList {
  public:
    // The base save, then the game's statistics entry of the army is refreshed.
    void Save() override;
    // Checks duplicate uniques and the figures the inventory lacks.
    void Validate();
    const std::string& ValidationText() const { return m_validationText; }
    const RefPtr<IStringList>& Problems() const { return m_problems; }

    TFigListArmy();

  private:
    ~TFigListArmy() override = default;

    std::string m_validationText;
    RefPtr<IStringList> m_problems;
};

template <class F> void TFigList::WithUpdate(F&& work) {
    m_listeners->BeginUpdate();
    // When the work fails, its own error is the one worth reporting; a
    // listener failing on the closing notification does not replace it.
    ScopeExit endUpdate([this] { m_listeners->EndUpdate(); });
    work();
}

// The list object behind a list the game hands out; EListError if it is none.
TFigList& AsFigList(const RefPtr<IFigList>& list);

// Old-style numbers of list files in today's form: "*" numbers of derived
// figures become "V" numbers with the suffix of their fifth character, and
// numbers starting with a digit get "R" in front.
std::string ConvertOldFigureNumber(std::string number);

} // namespace diradev
