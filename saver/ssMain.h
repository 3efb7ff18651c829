// The saver window: the full-screen run with the drifting stat card, the
// preview into the display settings' window, and the run inside a window of
// the XScreenSaver daemon.
#pragma once

#include "card/Forward.h"
#include "core/Interface.h"
#include "game/Forward.h"
#include "platform/gui/ExtCtrls.h"
#include "platform/gui/Forms.h"
#include "platform/gui/Forward.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QSocketNotifier;

namespace diradev {

class TCardPicture;
class TRootPicture;

// rr(a, b): for a <= b a + r(b - a), else b + r(a - b), where r(n) is uniform
// in 0..n-1 and r(0) = 0, drawn from the card's generator.
std::int32_t RandomBetween(std::int32_t a, std::int32_t b);

class TScrnFrm : public TForm {
  public:
    explicit TScrnFrm(TComponent* owner);
    ~TScrnFrm() override;

    void FormCreate(TComponent& sender);
    void FormShow(TComponent& sender);
    void FormActivate(TComponent& sender);
    void FormHide(TComponent& sender);
    void FormDestroy(TComponent& sender);
    void tmrMoveTimer(TComponent& sender);
    void tmrPageTimer(TComponent& sender);
    // The page turn with a figure of the caller's choice (the page
    // benchmark's), as the page timer turns to a random one.
    void ShowFigurePage(const RefPtr<IFigure>& figure);

    TTimer* tmrMove;
    TTimer* tmrPage;

    // What tests look at.
    // The card as it is on show: the stat card itself, or its picture when
    // it is shown smaller; null before the run and on the root window.
    TForm* Card() const { return m_shown; }
    TformFigureStats* StatCard() const { return FCard; }
    // The scale of the card on show: 1 for its design size.
    double CardScale() const { return m_scale; }
    // Where the card on show is in the area, and its size.
    QRect CardRect() const;
    QPoint StartPoint() const { return FStartPoint; }
    std::int32_t DeltaX() const { return FDeltaX; }
    std::int32_t DeltaY() const { return FDeltaY; }
    void SetDeltas(std::int32_t dx, std::int32_t dy) {
        FDeltaX = dx;
        FDeltaY = dy;
    }
    // The area the card drifts over: the primary screen, the host window or
    // the client area of our own window.
    QSize AreaSize() const;

  private:
    void AppMessage(TMsg& msg, bool& handled);
    RefPtr<IFigure> PickRandomFigure();
    TformFigureStats* CreateStatCard();
    TCardPicture* CreateCardPicture();
    // What showing the form starts and hiding it ends; a run on the root
    // window never shows the form.
    void StartRun();
    void StopRun();
    // Shows the figure the card now holds, at its design size or as a
    // picture that fits the area; the first page also places it.
    void ShowPage(bool first);
    void MoveCard(int left, int top);
    void AreaChanged();
    void RootChanged();
    void DrawPreview();
    // Inside a window of the caller's (-window-id, --root, the daemon's).
    bool Embedded() const;
    // In an ordinary window of its own (-window).
    bool Windowed() const;
    // The full-screen run of /s, which takes the input.
    bool FullScreen() const;
    // The host window's id as the daemon writes it, for messages.
    std::string HostName() const;
    void CoverScreens();
    void RemoveCovers();
    void FollowScreens();
    void ScreensChanged();
    void FollowHost();
    void HostChanged();
    // A pointer position on the desktop: the first one known starts the
    // tolerance, a later one beyond it ends the run.
    void PointerAt(QPoint at);
    class EnterWatch;

    QPoint FStartPoint;
    TformFigureStats* FCard = nullptr;
    std::int32_t FDeltaX = 0;
    std::int32_t FDeltaY = 0;
    std::weak_ptr<void> m_cardAlive;
    TApplicationEvents* m_hook = nullptr;
    bool m_covering = false;
    std::unique_ptr<TForeignWindow> m_host;
    std::unique_ptr<QSocketNotifier> m_hostWatch;
    QSize m_hostSize;
    // The first figure is on show in the host window.
    bool m_pageShown = false;
    std::vector<std::unique_ptr<QWidget>> m_covers;
    TCardPicture* m_picture = nullptr;
    std::weak_ptr<void> m_pictureAlive;
    TForm* m_shown = nullptr;
    double m_scale = 1.0;
    std::unique_ptr<TRootPicture> m_root;
    std::unique_ptr<QSocketNotifier> m_rootWatch;
    std::unique_ptr<TOutputCovers> m_outputCovers;
    std::unique_ptr<EnterWatch> m_enterWatch;
    bool m_startKnown = false;
};

// The saver window when it is the main form.
extern TScrnFrm* ScrnFrm;

} // namespace diradev
