#include "saver/SaverCard.h"

#include "platform/gui/StdCtrls.h"
#include "saver/SaverGame.h"

namespace diradev {

namespace {

// Stands in for the figure stat card until it is built: the card's size and
// its caption, the figure's rank, name and number.
class TStandInCard : public TForm {
  public:
    explicit TStandInCard(TComponent* owner) : TForm(owner) {
        SetCaption("Figure Statistics");
        SetColor(clWhite);
        SetClientSize(508, 357);
        m_label = TComponent::Create<TLabel>(this);
        m_label->SetParent(this);
        m_label->SetBounds(8, 8, 492, 40);
        m_label->Font().SetHeight(-16);
        m_label->Font().SetStyle(fsBold);
    }
    void ShowFigure(const RefPtr<IInterface>& figure) {
        if (!figure)
            return;
        std::string caption = SaverFigureCaption(figure);
        SetCaption(caption);
        m_label->SetCaption(caption);
    }

  private:
    TLabel* m_label;
};

} // namespace

TForm* NewStatCard() {
    return TComponent::Create<TStandInCard>(nullptr);
}

void StatCardSetWideLayout(TForm*, bool) {}

void StatCardShowFigure(TForm* card, const RefPtr<IInterface>& figure, bool) {
    static_cast<TStandInCard*>(card)->ShowFigure(figure);
}

} // namespace diradev
