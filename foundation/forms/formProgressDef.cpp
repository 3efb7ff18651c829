/*
 * Reports progress from inside a caller's loop. Each ShowProgress call updates one shared window,
 * made on first use, then handles queued messages; a Cancel click handled there sets the flag that
 * the same call returns. The destructor clears the shared pointer, so the pointer shows whether
 * the window survived the message handling.
 */
#include "foundation/forms/formProgressDef.h"

namespace diradev {

namespace {

TformProgress* g_formProgress = nullptr;

} // namespace

TformProgress::TformProgress(TComponent* owner) : TForm(owner) {
    SetName("formProgress");
    SetCaption("formProgress");
    SetBorderStyle(bsToolWindow);
    SetPosition(poScreenCenter);
    SetClientSize(305, 73);

    pbMain = Create<TProgressBar>(this);
    pbMain->SetName("pbMain");
    pbMain->SetParent(this);
    pbMain->SetBounds(8, 8, 290, 25);
    pbMain->SetMin(0);
    pbMain->SetMax(100);

    btCancel = Create<TButton>(this);
    btCancel->SetName("btCancel");
    btCancel->SetParent(this);
    btCancel->SetBounds(222, 40, 75, 25);
    btCancel->SetCaption("Cancel");
    btCancel->OnClick = [this](TComponent& sender) { btCancelClick(sender); };

    OnShow = [this](TComponent&) { m_cancelled = false; };
    OnClose = [this](TComponent&, TCloseAction&) { m_cancelled = false; };
}

TformProgress::~TformProgress() {
    // Without this reset, the next ShowProgress call would use a freed window instead of making a
    // new one.
    if (g_formProgress == this)
        g_formProgress = nullptr;
}

void TformProgress::btCancelClick(TComponent&) {
    m_cancelled = true;
}

TformProgress* formProgress() {
    return g_formProgress;
}

bool ShowProgress(int32_t Position, int32_t Max, const std::string& Caption) {
    if (!g_formProgress)
        g_formProgress = TComponent::Create<TformProgress>(nullptr);
    TformProgress* form = g_formProgress;
    // This branch returns before any message handling, and it also creates the window if none
    // exists yet.
    if (Position == -1) {
        form->SetCancelled(false);
        form->Close();
        return false;
    }
    if (form->Caption() != Caption)
        form->SetCaption(Caption);
    if (Max > 0)
        form->pbMain->SetMax(Max);
    form->pbMain->SetPosition(Position);
    Application().ProcessMessages();
    // The messages may have ended the application and freed the window.
    form = g_formProgress;
    if (!form)
        return true;
    // A window closed by the user comes back on the next update, with its cancel flag reset.
    if (!form->Visible()) {
        form->SetCancelled(false);
        form->Show();
    }
    return form->Cancelled();
}

} // namespace diradev
