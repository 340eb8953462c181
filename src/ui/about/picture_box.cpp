/*
 * Fits a framed label to its picture: each SetPicture resizes the box, while the corner set at
 * construction stays put.
 */
#include "ui/about/picture_box.h"

namespace kelvarin {

PictureBox::PictureBox(QWidget* parent, QPoint topLeft, QColor background) : QLabel(parent)
{
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    setLineWidth(kFrameWidth);
    setMargin(0);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setFocusPolicy(Qt::NoFocus);
    QPalette colors = palette();
    colors.setColor(QPalette::Window, background);
    setPalette(colors);
    setAutoFillBackground(true);
    move(topLeft);
}

void PictureBox::SetPicture(const QPixmap& picture)
{
    setPixmap(picture);
    // The frame counts on both sides: at 2 pixels, a 32 by 32 picture makes a 36 by 36 box.
    const int frame = 2 * frameWidth();
    setFixedSize(picture.width() + frame, picture.height() + frame);
}

} // namespace kelvarin
