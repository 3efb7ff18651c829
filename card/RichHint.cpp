/*
 * Keeps one process-wide hint, which is filled or emptied as a whole and then announced to a
 * single listener. Reading, filling and clearing each first drop a picture pointer whose control
 * has died, so no dead control is handed out, resized or freed. The listener runs last and finds
 * the store complete.
 */
#include "card/RichHint.h"

#include "platform/gui/ExtCtrls.h"

#include <memory>
#include <utility>

namespace diradev {

namespace {

struct TStore {
    TRichHintStore Hint;
    // The picture control dies with the application object; this tells when.
    std::weak_ptr<void> PictureAlive;
    std::function<void()> Listener;
};

TStore& Store() {
    static TStore store;
    return store;
}

void ForgetDeadPicture(TStore& s) {
    // The raw pointer cannot tell that its control was destroyed; the expired weak pointer can.
    // The control is already gone, so nothing is freed here.
    if (s.Hint.Picture && s.PictureAlive.expired())
        s.Hint.Picture = nullptr;
}

void Changed(TStore& s) {
    if (s.Listener)
        s.Listener();
}

} // namespace

const TRichHintStore& RichHint() {
    ForgetDeadPicture(Store());
    return Store().Hint;
}

void SetRichHint(const std::string& title, const std::string& text, const TImage* image,
                 TColor accent, TColor background) {
    TStore& s = Store();
    ForgetDeadPicture(s);
    s.Hint.Title = title;
    s.Hint.Text = text;
    if (image) {
        // One control serves successive hints; another is made only when none is left, as after a
        // clear.
        if (!s.Hint.Picture) {
            s.Hint.Picture = TComponent::Create<TImage>(nullptr);
            s.PictureAlive = s.Hint.Picture->Alive();
        }
        s.Hint.Picture->SetBounds(0, 0, image->Width(), image->Height());
        s.Hint.Picture->Picture().Assign(image->Picture());
    }
    s.Hint.Accent = accent;
    s.Hint.Background = background;
    Changed(s);
}

void ClearRichHint() {
    TStore& s = Store();
    ForgetDeadPicture(s);
    s.Hint.Title.clear();
    s.Hint.Text.clear();
    if (s.Hint.Picture) {
        s.Hint.Picture->Free();
        s.Hint.Picture = nullptr;
    }
    s.Hint.Background = RichHintDefaultBackground;
    s.Hint.Accent = 0;
    Changed(s);
}

void SetRichHintListener(std::function<void()> listener) {
    Store().Listener = std::move(listener);
}

} // namespace diradev
