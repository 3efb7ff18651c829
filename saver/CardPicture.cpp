#include "saver/CardPicture.h"

#include "platform/gui/SmoothScale.h"

#include <QPixmap>
#include <QWidget>

#include <cmath>

namespace diradev {

QImage DrawCard(TForm& card) {
    // Drawn at the screen's pixel ratio, so that a high-density screen gets
    // every pixel it can show.
    return card.Widget()->grab().toImage();
}

QSize CardPictureSize(const QImage& drawn) {
    return drawn.deviceIndependentSize().toSize();
}

QImage ScaleCardPicture(const QImage& drawn, QSize size) {
    if (size == CardPictureSize(drawn))
        return drawn;
    const double ratio = drawn.devicePixelRatio();
    QImage picture =
        ScaleSmooth(drawn, QSize(static_cast<int>(std::lround(size.width() * ratio)),
                                 static_cast<int>(std::lround(size.height() * ratio))));
    picture.setDevicePixelRatio(ratio);
    return picture;
}

TCardPicture::TCardPicture(TComponent* owner) : TForm(owner) {
    SetName("CardPicture");
    SetScaled(false);
    SetBorderStyle(bsNone);
    SetBorderIcons(0);
    SetAutoScroll(false);
    imgCard = TComponent::Create<TImage>(this);
    imgCard->SetParent(this);
    imgCard->SetBounds(0, 0, 1, 1);
}

void TCardPicture::ShowPicture(const QImage& picture, const std::string& caption, QPoint place) {
    const QSize size = picture.deviceIndependentSize().toSize();
    SetBounds(place.x(), place.y(), size.width(), size.height());
    imgCard->SetBounds(0, 0, size.width(), size.height());
    imgCard->Picture().Assign(picture);
    // Painted now rather than on the next turn of the loop, and named last:
    // whoever reads the name finds the picture in place. A window not yet
    // on show is painted when it first is.
    Repaint();
    SetCaption(caption);
}

} // namespace diradev
