// The progress window of long scans: a bar and a Cancel button, one window
// for the whole program, shown modeless.
#pragma once

#include "platform/gui/Forms.h"
#include "platform/gui/StdCtrls.h"

#include <cstdint>
#include <string>

namespace diradev {

class TformProgress : public TForm {
  public:
    explicit TformProgress(TComponent* owner);
    ~TformProgress() override;

    TProgressBar* pbMain;
    TButton* btCancel;

    // True once Cancel was clicked since the window was last shown or closed.
    bool Cancelled() const { return m_cancelled; }
    void SetCancelled(bool cancelled) { m_cancelled = cancelled; }
    void btCancelClick(TComponent& sender);

  private:
    bool m_cancelled = false;
};

// The progress window, once ShowProgress has made it; null before and after
// the application's end.
TformProgress* formProgress();

// Shows Position of Max under Caption and handles the queued messages, so
// that a click on Cancel is seen during a long loop; answers true once the
// user has cancelled. Max <= 0 keeps the previous maximum. Position -1
// closes the window and answers false.
bool ShowProgress(int32_t Position, int32_t Max, const std::string& Caption);

} // namespace diradev
