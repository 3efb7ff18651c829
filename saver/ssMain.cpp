#include "saver/ssMain.h"

#include "card/CardRandom.h"
#include "card/formFigureStatsDef.h"
#include "core/Exception.h"
#include "game/GlobalSingletons.h"
#include "platform/ScreenSaverFlag.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/EmbeddedWindow.h"
#include "platform/gui/ForeignWindow.h"
#include "platform/gui/MouseCapture.h"
#include "platform/gui/NativeWindow.h"
#include "platform/gui/OutputCovers.h"
#include "platform/gui/RootPicture.h"
#include "platform/gui/WindowPlacement.h"
#include "platform/gui/WindowSystem.h"
#include "saver/CardFit.h"
#include "saver/CardPicture.h"
#include "saver/SaverCard.h"
#include "saver/SaverGame.h"
#include "saver/SaverSettings.h"
#include "saver/ScreenSaverUtils.h"
#include "saver/SingleInstance.h"

#include <QEnterEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <thread>

namespace diradev {

TScrnFrm* ScrnFrm = nullptr;

namespace {

// One generator for the card and this window, seeded once at start-up.
std::int64_t R(std::int64_t n) {
    if (n <= 0)
        return 0;
    if (n <= std::numeric_limits<int>::max())
        return CardRandom(static_cast<int>(n));
    // Beyond the card's range (only for extreme arguments): two draws.
    std::int64_t high = CardRandom(static_cast<int>(n >> 31) + 1);
    std::int64_t value = (high << 31) | CardRandom(1 << 30) << 1 | CardRandom(2);
    return value % n;
}

std::int32_t rr(std::int32_t a, std::int32_t b) {
    return RandomBetween(a, b);
}

// The place after a step along one axis: a card that lies within the area
// stays within it.
int StepWithin(int place, int step, int size, int area) {
    if (place >= 0 && place + size <= area)
        return std::clamp(place + step, 0, area - size);
    return place + step;
}

// A step of -3..2 that is not 0.
std::int32_t NonZeroStep() {
    std::int32_t d = 0;
    while (d == 0)
        d = rr(-3, 3);
    return d;
}

// A window that shows nothing but black is filled by the X server: this
// process then keeps no picture of the whole screen (several MB) and paints
// nothing when the card uncovers a part of it. Elsewhere Qt paints it.
void FillBlackByServer(QWidget* window) {
    window->winId();
    if (LeaveBlackToServer(window))
        window->setUpdatesEnabled(false);
}

// Where a pointer event at `local` in `window` lies on the desktop. A
// Wayland client learns no global position: each of the run's windows
// fills its screen, so the screen's place stands for the window's.
QPoint DesktopPosition(QWindow* window, QPoint local) {
    if (window && window->screen())
        return window->screen()->geometry().topLeft() + local;
    return local;
}

} // namespace

// The pointer entering one of the run's windows: on Wayland the first
// position the run learns, which no motion event may bring.
class TScrnFrm::EnterWatch : public QObject {
  public:
    explicit EnterWatch(TScrnFrm* form) : m_form(form) {}

  protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (event->type() == QEvent::Enter && receiver->isWindowType()) {
            auto* enter = static_cast<QEnterEvent*>(event);
            QPoint at =
                DesktopPosition(static_cast<QWindow*>(receiver), enter->position().toPoint());
            Guarded([&] { m_form->PointerAt(at); });
        }
        return false;
    }

  private:
    TScrnFrm* m_form;
};

std::int32_t RandomBetween(std::int32_t a, std::int32_t b) {
    if (a <= b)
        return static_cast<std::int32_t>(static_cast<std::int64_t>(a) +
                                         R(static_cast<std::int64_t>(b) - a));
    return static_cast<std::int32_t>(static_cast<std::int64_t>(b) +
                                     R(static_cast<std::int64_t>(a) - b));
}

TScrnFrm::TScrnFrm(TComponent* owner) : TForm(owner) {
    SetName("ScrnFrm");
    SetScaled(false);
    SetBorderStyle(bsNone);
    SetBorderIcons(0);
    SetColor(clBlack);
    SetCaption("ScrnFrm");
    if (FullScreen())
        // Past the window manager: the saver places itself over the whole
        // screen, and no panel of a desktop stays above it.
        Widget()->setWindowFlag(Qt::X11BypassWindowManagerHint, true);
    SetBounds(192, 0, 579, 704);
    SetClientSize(579, 704);
    if (Windowed()) {
        OnResize = [this](TComponent&) { AreaChanged(); };
        // An ordinary window for trying the saver out: framed, and of a
        // size that leaves the desktop around it.
        SetBorderStyle(bsSizeable);
        SetBorderIcons(biSystemMenu | biMinimize | biMaximize);
        SetClientSize(std::max(320, ScreenWidth() * 3 / 4), std::max(240, ScreenHeight() * 3 / 4));
        SetPosition(poScreenCenter);
    }

    tmrMove = TComponent::Create<TTimer>(this);
    tmrMove->SetName("tmrMove");
    tmrMove->SetEnabled(false);
    tmrMove->OnTimer = [this](TComponent& s) { tmrMoveTimer(s); };
    tmrPage = TComponent::Create<TTimer>(this);
    tmrPage->SetName("tmrPage");
    tmrPage->SetEnabled(false);
    tmrPage->SetInterval(SaverPageInterval());
    tmrPage->OnTimer = [this](TComponent& s) { tmrPageTimer(s); };

    OnShow = [this](TComponent& s) { FormShow(s); };
    OnActivate = [this](TComponent& s) { FormActivate(s); };
    OnHide = [this](TComponent& s) { FormHide(s); };
    OnDestroy = [this](TComponent& s) { FormDestroy(s); };
    FormCreate(*this);
}

TScrnFrm::~TScrnFrm() = default;

bool TScrnFrm::Embedded() const {
    return SaverMode == smRun && HostWindow != 0;
}

bool TScrnFrm::Windowed() const {
    return SaverMode == smRun && HostWindow == 0 && OwnWindow;
}

bool TScrnFrm::FullScreen() const {
    return SaverMode == smRun && HostWindow == 0 && !OwnWindow;
}

std::string TScrnFrm::HostName() const {
    char name[32];
    std::snprintf(name, sizeof name, "0x%llx", static_cast<unsigned long long>(HostWindow));
    return name;
}

QSize TScrnFrm::AreaSize() const {
    if (Embedded())
        return m_hostSize;
    if (Windowed())
        return QSize(ClientWidth(), ClientHeight());
    return QSize(ScreenWidth(), ScreenHeight());
}

void TScrnFrm::FormCreate(TComponent&) {
    std::string title = Game->GetGameTitle() + " Screen Saver";
    SetCaption(title);
    Application().SetTitle(title);

    if (Windowed())
        // Only a window among others: no screen saver runs, input is the
        // window manager's, and its close box ends the run.
        return;
    if (SaverMode == smRun) {
        SetScreenSaverRunning(true);
        if (DrawOnRoot) {
            // As other display modules do: straight into the root window,
            // behind every other window, with nothing grabbed; a signal
            // ends the run. No window of ours is ever shown.
            m_root = std::make_unique<TRootPicture>(HostWindow);
            m_hostSize = m_root->WindowSize();
            m_rootWatch =
                std::make_unique<QSocketNotifier>(m_root->ConnectionFd(), QSocketNotifier::Read);
            QObject::connect(m_rootWatch.get(), &QSocketNotifier::activated, Widget(),
                             [this] { Guarded([this] { RootChanged(); }); });
            Application().SetShowMainForm(false);
            QTimer::singleShot(0, Widget(), [this] { Guarded([this] { StartRun(); }); });
            return;
        }
        if (Embedded()) {
            // The daemon owns the input and ends the run with a signal.
            m_host = std::make_unique<TForeignWindow>(static_cast<std::uint32_t>(HostWindow));
            // Nothing to draw into would leave a process running for ever
            // that nobody sees.
            if (!m_host->IsWindow())
                throw Exception("There is no window " + HostName() + " to draw into");
            // The host reports its changes: no question to the server each tick.
            m_host->WatchChanges();
            if (m_host->ConnectionFd() >= 0) {
                m_hostWatch = std::make_unique<QSocketNotifier>(m_host->ConnectionFd(),
                                                                QSocketNotifier::Read);
                QObject::connect(m_hostWatch.get(), &QSocketNotifier::activated, Widget(),
                                 [this] { Guarded([this] { HostChanged(); }); });
            }
            m_hostSize = m_host->WindowRect().size();
            EmbedInForeignWindow(Widget(), HostWindow);
            SetBounds(0, 0, m_hostSize.width(), m_hostSize.height());
            return;
        }
        // A Wayland client cannot grab the pointer; its windows cover
        // every screen instead.
        if (!OnWayland())
            SetCapture(Widget());
        ShowCursor(false);
        return;
    }

    TApplication& app = Application();
    app.SetShowMainForm(false);
    TForeignWindow parent(ParentWindow);
    if (ParentWindow == 0 || !parent.IsWindow()) {
        // Nothing is drawn and the run ends as designed; a person who typed
        // the switch learns why (a hexadecimal id, as xwininfo prints it,
        // reads as 0).
        if (ParentWindow == 0)
            std::fputs("diradev: /p: no window to draw the preview into (give the X window id "
                       "in decimal)\n",
                       stderr);
        else
            std::fprintf(stderr, "diradev: /p: there is no window %u\n",
                         static_cast<unsigned>(ParentWindow));
        app.Terminate();
        return;
    }
    while (!parent.IsVisible()) {
        app.ProcessMessages();
        if (!parent.IsWindow()) {
            app.Terminate();
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    DrawPreview();
}

void TScrnFrm::DrawPreview() {
    ReleaseSingleInstance();
    {
        TForeignWindow parent(ParentWindow);
        QRect rect = parent.WindowRect();
        int w = rect.width();
        int h = rect.height();
        bool drawn = false;
        while (parent.IsVisible() && !drawn) {
            int step = h / 5;
            const std::string lines[4] = {Application().Title(), "It's free!", "For updates visit",
                                          SaverWebAddress()};
            for (int i = 0; i < 4; ++i) {
                int x = (w / 2) - (parent.TextWidth(lines[i]) / 2);
                parent.TextOut(x, (i + 1) * step, lines[i], clWhite, clBlack);
            }
            parent.Flush();
            drawn = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    Application().Terminate();
}

void TScrnFrm::FormShow(TComponent&) {
    StartRun();
}

void TScrnFrm::StartRun() {
    // On Wayland the pointer's place is unknown until it meets one of our
    // windows; the tolerance counts from there.
    m_startKnown = !OnWayland();
    FStartPoint = m_startKnown ? GetCursorPos() : QPoint();
    if (FullScreen() && !m_startKnown) {
        m_enterWatch = std::make_unique<EnterWatch>(this);
        QCoreApplication::instance()->installEventFilter(m_enterWatch.get());
    }
    if (FullScreen()) {
        m_hook = TComponent::Create<TApplicationEvents>(this);
        m_hook->OnMessage = [this](TMsg& msg, bool& handled) { AppMessage(msg, handled); };
        ShowCursor(false);
        FillBlackByServer(Widget());
    }
    FDeltaX = NonZeroStep();
    FDeltaY = NonZeroStep();
    FCard = CreateStatCard();
    m_cardAlive = FCard->Alive();
    // The card goes only with this window; closed on its own (another
    // client closed or destroyed its window), it takes the run with it.
    FCard->OnClose = [this](TComponent&, TCloseAction&) { Close(); };
    FCard->ShowFigure(PickRandomFigure(), true);
    ShowPage(true);
    if (m_host) {
        // A host that went before the card could be shown is the caller's
        // error, as a host that was never there.
        if (!m_host->IsWindow())
            throw Exception("The window " + HostName() + " went away before the first figure");
        m_pageShown = true;
    }

    tmrMove->SetInterval(25);
    tmrMove->SetEnabled(true);
    tmrPage->SetEnabled(true);
    if (m_root)
        return;

    QTimer::singleShot(0, Widget(), [this] {
        if (!FullScreen())
            // Nothing but black around the card: the server paints what it
            // uncovers.
            LeaveBlackToServer(Widget());
        else
            // Activation is not reported for a window that bypasses the
            // window manager; take it as soon as the window is up.
            FormActivate(*this);
    });
}

QRect TScrnFrm::CardRect() const {
    if (m_root)
        return QRect(m_root->Place(), m_root->Size());
    if (m_shown)
        return QRect(m_shown->Left(), m_shown->Top(), m_shown->Width(), m_shown->Height());
    return {};
}

void TScrnFrm::MoveCard(int left, int top) {
    if (m_root)
        m_root->MoveTo(left, top);
    else if (m_shown)
        MoveWindow(*m_shown, left, top, m_shown->Width(), m_shown->Height(), true);
}

void TScrnFrm::ShowPage(bool first) {
    const QSize area = AreaSize();
    // The card as drawn, which also settles its size.
    const QImage drawn = DrawCard(*FCard);
    const QSize design = CardPictureSize(drawn);
    const bool wasScaled = m_scale < 1.0;
    m_scale = diradev::CardScale(design, area, FullScreen() ? caScreen : caWindow);
    // What is on show is a picture of the card, drawn once a page (and made
    // smaller where the card does not fit); the card itself is never shown.
    // So one window moves, whatever its size, and nothing of the card is
    // painted again while it drifts.
    const QSize size = ScaledCardSize(design, m_scale);
    const QImage picture = ScaleCardPicture(drawn, size);
    const QRect before = CardRect();

    int left = before.x(), top = before.y();
    if (first && FullScreen() && m_scale >= 1.0) {
        // At this moment the saver form still has its design size: the
        // place follows from that, as designed.
        left = rr(0, area.width() - Width());
        top = rr(0, area.height() - Height());
    } else if (first) {
        // The whole card in sight from the start.
        left = rr(0, area.width() - size.width());
        top = rr(0, area.height() - size.height());
    } else if (m_scale < 1.0 || wasScaled || !FullScreen()) {
        // A card sized to its area stays wholly in sight when a page makes
        // it larger: it moves in as far as it must. Between two pages at
        // their design size in the full-screen run it keeps its place, as
        // designed.
        if (size.width() <= area.width())
            left = std::clamp(left, 0, area.width() - size.width());
        if (size.height() <= area.height())
            top = std::clamp(top, 0, area.height() - size.height());
    }
    if (m_root) {
        m_root->SetPicture(picture, QPoint(left, top));
        return;
    }
    if (!m_picture) {
        m_picture = CreateCardPicture();
        m_pictureAlive = m_picture->Alive();
    }
    m_picture->ShowPicture(picture, FCard->Caption(), QPoint(left, top));
    if (!m_shown) {
        m_shown = m_picture;
        m_shown->Show();
    }
    m_shown->BringToFront();
}

void TScrnFrm::FormActivate(TComponent&) {
    if (!FullScreen() || m_covering || !Visible())
        return;
    m_covering = true;
    // Maximised: the borderless window covers the primary screen.
    SetWindowState(wsMaximized);
    Widget()->grabKeyboard();
    CoverScreens();
    FollowScreens();
    if (m_shown)
        m_shown->BringToFront();
}

void TScrnFrm::FollowScreens() {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    auto changed = [this] { Guarded([this] { ScreensChanged(); }); };
    auto watch = [this, changed](QScreen* screen) {
        QObject::connect(screen, &QScreen::geometryChanged, Widget(), changed);
    };
    for (QScreen* screen : QGuiApplication::screens())
        watch(screen);
    QObject::connect(app, &QGuiApplication::screenAdded, Widget(), [watch, changed](QScreen* s) {
        watch(s);
        changed();
    });
    QObject::connect(app, &QGuiApplication::screenRemoved, Widget(), changed);
    QObject::connect(app, &QGuiApplication::primaryScreenChanged, Widget(), changed);
}

void TScrnFrm::ScreensChanged() {
    // In a Wayland session the compositor keeps a full-screen window on its
    // output, and the covers follow the screens themselves.
    if (!m_covering || OnWayland())
        return;
    // Without a window manager nothing keeps a maximised window at the size
    // of the screen. The card's drift area is the screen's size, asked for
    // every tick.
    QScreen* primary = QGuiApplication::primaryScreen();
    if (primary && Widget()->geometry() != primary->geometry())
        Widget()->setGeometry(primary->geometry());
    RemoveCovers();
    CoverScreens();
    // The card is fitted to the new screen, and stays above the covers.
    AreaChanged();
    if (m_shown)
        m_shown->BringToFront();
}

void TScrnFrm::CoverScreens() {
    if (OnWayland()) {
        m_outputCovers = std::make_unique<TOutputCovers>();
        return;
    }
    QScreen* primary = QGuiApplication::primaryScreen();
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen == primary)
            continue;
        QWidget* cover =
            m_covers
                .emplace_back(std::make_unique<QWidget>(
                    nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint))
                .get();
        cover->setAttribute(Qt::WA_DeleteOnClose, false);
        QPalette palette = cover->palette();
        palette.setColor(QPalette::Window, Qt::black);
        cover->setPalette(palette);
        cover->setAutoFillBackground(true);
        cover->setGeometry(screen->geometry());
        FillBlackByServer(cover);
        cover->show();
    }
}

void TScrnFrm::RemoveCovers() {
    m_covers.clear();
    m_outputCovers.reset();
}

TformFigureStats* TScrnFrm::CreateStatCard() {
    TformFigureStats* card = NewStatCard();
    card->SetScaled(false);
    // The saver's arrangement, unless --wide asks for the planner's.
    card->SetWideLayout(SaverWideLayout());
    card->SetFormStyle(fsStayOnTop);
    card->SetBorderIcons(0);
    card->SetBorderWidth(0);
    card->SetBorderStyle(bsDialog);
    // Nothing decorates the card inside the daemon's window or on an X server
    // without a window manager, and its caption is where the figure's rank,
    // name and number stand: the card draws its own frame everywhere.
    card->SetDrawnFrame(true);
    // The card's window lies inside this one: always above it, never the
    // window manager's, and moved with one request a tick.
    QWidget* w = card->Widget();
    // Kept with the owner window already, so that showing it does not make
    // a new native window.
    w->setParent(Application().OwnerWindow(), w->windowFlags());
    EmbedInWindow(w, Widget());
    // Only its picture is ever on show. Said outright: a child widget (as
    // on Wayland) would otherwise show with this window.
    w->hide();
    return card;
}

TCardPicture* TScrnFrm::CreateCardPicture() {
    auto* picture = TComponent::Create<TCardPicture>(nullptr);
    // The card on show goes only with this window; closed on its own
    // (another client closed or destroyed its window), it takes the run
    // with it.
    picture->OnClose = [this](TComponent&, TCloseAction&) { Close(); };
    // Inside this window as the card is, moved the same way.
    QWidget* w = picture->Widget();
    w->setParent(Application().OwnerWindow(), w->windowFlags());
    EmbedInWindow(w, Widget());
    return picture;
}

RefPtr<IFigure> TScrnFrm::PickRandomFigure() {
    return PickSaverFigure(RandomBetween);
}

void TScrnFrm::tmrPageTimer(TComponent&) {
    if (!FCard)
        return;
    tmrPage->SetEnabled(false);
    ShowFigurePage(PickRandomFigure());
    tmrPage->SetEnabled(true);
}

void TScrnFrm::ShowFigurePage(const RefPtr<IFigure>& figure) {
    if (!FCard)
        return;
    FCard->ShowFigure(figure, true);
    ShowPage(false);
}

void TScrnFrm::FollowHost() {
    QRect host = m_host->WindowRect();
    if (host.isEmpty()) {
        if (!m_pageShown)
            throw Exception("The window " + HostName() + " went away before the first figure");
        // The daemon took its window away: nothing left to draw into.
        Close();
        return;
    }
    if (host.size() != m_hostSize) {
        m_hostSize = host.size();
        SetBounds(0, 0, m_hostSize.width(), m_hostSize.height());
        AreaChanged();
    }
}

void TScrnFrm::AreaChanged() {
    // The card is fitted to the new area at once, not at the next page.
    if (FCard && (m_shown || m_root))
        ShowPage(false);
}

void TScrnFrm::RootChanged() {
    // Asking the window for its size may read further reports, which the
    // socket will not announce again.
    while (m_root && m_root->TakeReports()) {
        m_hostSize = m_root->WindowSize();
        if (m_hostSize.isEmpty()) {
            Close();
            return;
        }
        AreaChanged();
    }
}

void TScrnFrm::HostChanged() {
    // Asking the host for its rectangle may read further reports.
    while (m_host && m_host->TakeChanges())
        FollowHost();
}

void TScrnFrm::tmrMoveTimer(TComponent&) {
    if (!FCard)
        return;
    // The card turns before a step would take it past an edge, not after:
    // a part of it that left the area would have to be painted again when
    // it came back.
    const QRect card = CardRect();
    const int left = card.x();
    const int top = card.y();
    QSize area = AreaSize();
    if (left + FDeltaX < 0 && FDeltaX < 0)
        FDeltaX = rr(1, 3);
    else if (area.width() < left + FDeltaX + card.width() && FDeltaX > 0)
        FDeltaX = rr(-3, -1);
    if (top + FDeltaY < 0 && FDeltaY < 0)
        FDeltaY = rr(1, 3);
    else if (area.height() < top + FDeltaY + card.height() && FDeltaY > 0)
        FDeltaY = rr(-3, -1);
    // Where there is less room than a step, a card inside stops at the edge.
    MoveCard(StepWithin(left, FDeltaX, card.width(), area.width()),
             StepWithin(top, FDeltaY, card.height(), area.height()));
}

void TScrnFrm::AppMessage(TMsg& msg, bool&) {
    switch (msg.message) {
    case WM_MOUSEMOVE: {
        // On X, once maximised the form's client coordinates are screen
        // coordinates; adding its origin keeps that true for a move taken
        // before, and messages of other windows bring the screen position.
        // On Wayland each window of the run fills its screen.
        // Signed words: with the capture a pointer left of or above the
        // window (another monitor) gives negative client coordinates.
        auto l = static_cast<std::uint32_t>(msg.lParam);
        QPoint local(static_cast<std::int16_t>(l & 0xFFFFu), static_cast<std::int16_t>(l >> 16));
        QPoint at = msg.pt;
        if (OnWayland())
            at = DesktopPosition(msg.window, local);
        else if (msg.form == this)
            at = local + Widget()->geometry().topLeft();
        PointerAt(at);
        break;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        // The Wayland idle daemons take a click for the user's return, and
        // their resume commands expect the saver gone with it.
        if (OnWayland())
            Close();
        break;
    case WM_KEYDOWN:
    case WM_ACTIVATE:
    case WM_ACTIVATEAPP:
    case WM_NCACTIVATE:
        Close();
        break;
    default:
        break;
    }
}

void TScrnFrm::PointerAt(QPoint at) {
    if (!m_startKnown) {
        FStartPoint = at;
        m_startKnown = true;
        return;
    }
    if (std::abs(at.x() - FStartPoint.x()) > 10 || std::abs(at.y() - FStartPoint.y()) > 10)
        Close();
}

void TScrnFrm::FormHide(TComponent&) {
    StopRun();
}

void TScrnFrm::StopRun() {
    if (m_enterWatch) {
        QCoreApplication::instance()->removeEventFilter(m_enterWatch.get());
        m_enterWatch.reset();
    }
    if (m_hook) {
        m_hook->OnMessage = nullptr;
        m_hook->Free();
        m_hook = nullptr;
    }
    tmrMove->SetEnabled(false);
    tmrPage->SetEnabled(false);
    if (FullScreen())
        ShowCursor(true);
    if (Widget())
        Widget()->releaseKeyboard();
    RemoveCovers();
    m_covering = false;
    // At the application's end the card may have gone before this form.
    if (FCard && !m_cardAlive.expired() && !FCard->Destroying()) {
        FCard->OnClose = nullptr;
        FCard->Close();
        FCard->Release();
    }
    FCard = nullptr;
    if (m_picture && !m_pictureAlive.expired() && !m_picture->Destroying()) {
        m_picture->OnClose = nullptr;
        m_picture->Close();
        m_picture->Release();
    }
    m_picture = nullptr;
    m_shown = nullptr;
    // The root window gets its own background back.
    m_rootWatch.reset();
    m_root.reset();
}

void TScrnFrm::FormDestroy(TComponent&) {
    // A run on the root window never shows this form, so never hides it.
    if (m_root)
        StopRun();
    if (SaverMode != smRun || Windowed())
        return;
    SetScreenSaverRunning(false);
    if (Embedded())
        return;
    if (!OnWayland())
        ReleaseCapture();
    ShowCursor(true);
}

} // namespace diradev
