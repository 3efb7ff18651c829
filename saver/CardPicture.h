// The stat card as a picture: what the card shows, drawn once per page and
// made smaller with a smooth filter, for an area the card at its design size
// does not fit. It stands where the card would, in a small window of its
// own with the card's caption, and moves as the card does.
#pragma once

#include "platform/gui/ExtCtrls.h"
#include "platform/gui/Forms.h"

#include <QImage>
#include <QPoint>
#include <QSize>

namespace diradev {

// The card's window (frame and caption included) as it is drawn, at the
// screen's pixel ratio; the card need not be on show.
QImage DrawCard(TForm& card);
// Its size in the window system's pixels.
QSize CardPictureSize(const QImage& drawn);
// The drawn card made smaller, to the given size in the window system's
// pixels, with a smooth filter.
QImage ScaleCardPicture(const QImage& drawn, QSize size);

class TCardPicture : public TForm {
  public:
    explicit TCardPicture(TComponent* owner);

    // Shows the picture at the given place and takes the card's caption.
    // The window takes its new size and place in one step, so that nobody
    // sees the one change without the other, and its new name last, once
    // the picture is in place.
    void ShowPicture(const QImage& picture, const std::string& caption, QPoint place);

    TImage* imgCard;
};

} // namespace diradev
