#include "saver/SaverGame.h"

#include "foundation/config.h"
#include "foundation/tavXMLTree.h"
#include "game/FigureDef.h"
#include "game/FigureDef_BR.h"
#include "platform/Resources.h"

#include <vector>

namespace diradev {

namespace {

// Until the game singleton is built: the figures of the figure data file in
// document order, which is all the saver asks of the master list.
class TResourceFigureList final : public TInterfacedObject<IFigList> {
  public:
    TResourceFigureList() {
        std::unique_ptr<TtavXMLTree> tree = TtavXMLTree::CreateFromText(ResourceData("DEREDURUVO"));
        TtavXMLNode* document = tree->FirstChild();
        for (TtavXMLNode* n = document ? document->FirstChild() : nullptr; n; n = n->NextSibling())
            if (n->NameView() == "fig")
                m_figures.push_back(TFigureBR::CreateFromElement(n));
    }
    int32_t Count() override { return static_cast<int32_t>(m_figures.size()); }
    RefPtr<IFigure> FigureAt(int32_t index) override {
        if (index < 0 || static_cast<size_t>(index) >= m_figures.size())
            throw EListError(Format("List index out of bounds (%d)", index));
        return m_figures[static_cast<size_t>(index)];
    }
    RefPtr<IFigure> Find(const std::string& number) override {
        for (auto& f : m_figures)
            if (f->GetNumber() == number)
                return f;
        return nullptr;
    }

  private:
    std::vector<RefPtr<IFigure>> m_figures;
};

RefPtr<IFigList> g_standIn;

} // namespace

void StartSaverGame() {
    GetConfig()->SetStatType(1);
}

void StopSaverGame() {
    g_standIn = nullptr;
    Game = nullptr;
    ReleaseConfig();
}

std::string SaverGameTitle() {
    if (Game)
        return Game->GetGameTitle();
    return "Quillmark: Brontar";
}

namespace {
RefPtr<IFigList> MasterList() {
    if (Game)
        return Game->GetMasterList();
    if (!g_standIn)
        g_standIn = MakeRef<TResourceFigureList>();
    return g_standIn;
}
} // namespace

RefPtr<IInterface> PickSaverFigure(const TRandomBetween& rr) {
    RefPtr<IFigList> list = MasterList();
    std::int32_t count = list->Count();
    bool any = false;
    for (std::int32_t i = 0; i < count && !any; ++i) {
        RefPtr<IFigure> f = list->FigureAt(i);
        any = f->GetClickCount() > 0 && !f->IsDerived();
    }
    if (!any)
        throw Exception("The figure list holds no figure to show");
    for (;;) {
        RefPtr<IFigure> figure = list->FigureAt(rr(0, count));
        if (figure->GetClickCount() > 0 && !figure->IsDerived())
            return figure;
    }
}

std::string SaverFigureCaption(const RefPtr<IInterface>& figure) {
    RefPtr<IFigure> f = figure.Query<IFigure>();
    if (!f)
        return {};
    return f->GetRankAndName() + " (" + f->GetNumber() + ")";
}

} // namespace diradev
