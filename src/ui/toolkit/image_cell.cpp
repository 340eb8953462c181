#include "ui/toolkit/image_cell.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <cmath>

namespace kelvarin::toolkit {

ImageCellBoard::ImageCellBoard(QWidget* parent) : QWidget(parent) {}

void ImageCellBoard::RepaintCell(const ImageCell& cell)
{
    if (cell.isVisible())
        update(cell.geometry());
}

void ImageCellBoard::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // At a display scale the pictures grow with the window, a 16-pixel
    // picture to 20 screen pixels at 125% and 24 at 150%, by nearest
    // neighbour: each screen pixel a copy of one picture pixel, never a
    // blend, so a picture stays sharp and fills its cell edge to edge. An
    // integer scale would keep them sharp only by leaving a gap around each
    // picture in its grown cell (or cutting it off), at every scale but 200%.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const QRect area = event->rect();
    for (const QObject* child : children()) {
        const auto* cell = qobject_cast<const ImageCell*>(child);
        if (!cell || cell->picture_.isNull() || cell->isHidden() || !cell->geometry().intersects(area))
            continue;
        const QRect box = cell->geometry();
        const QSizeF shown = cell->picture_.deviceIndependentSize();
        if (shown.width() > box.width() || shown.height() > box.height()) {
            painter.save();
            painter.setClipRect(box);
            painter.drawImage(box.topLeft(), cell->picture_);
            painter.restore();
        } else {
            painter.drawImage(box.topLeft(), cell->picture_);
        }
    }
}

ImageCell::ImageCell(int index, ImageCellBoard* board) : QWidget(board), board_(*board), index_(index)
{
    setFocusPolicy(Qt::NoFocus);
    // The board paints the cell; the cell itself is never painted. Nor is it
    // put on screen as a surface of its own: showing it then asks no repaint
    // of it later, which for a level's 143 cells was a wake-up of the event
    // loop (a system call) each, all at the first Open.
    setUpdatesEnabled(false);
    setAttribute(Qt::WA_DontShowOnScreen);
    // Qt makes a cell's accessibility interface when the cell is first shown;
    // made here, it is ready before the first Open reveals all 143 at once.
    QAccessible::queryAccessibleInterface(this);
}

void ImageCell::SetPicture(const QImage& picture)
{
    // The cell shows the picture unscaled from its top-left corner, so only
    // that corner is kept: the rest of a large picture would stay decoded in
    // memory without ever showing. The corner is measured in the picture's
    // own pixels, which are the window's logical pixels times the picture's
    // device pixel ratio, the scale it is drawn at on any window.
    const qreal ratio = picture.devicePixelRatio();
    const QSize shown(int(std::ceil(width() * ratio)), int(std::ceil(height() * ratio)));
    if (picture.width() > shown.width() || picture.height() > shown.height())
        picture_ = picture.copy(QRect(QPoint(0, 0), picture.size().boundedTo(shown)));
    else
        picture_ = picture;
    board_.RepaintCell(*this);
}

void ImageCell::ClearPicture()
{
    if (picture_.isNull())
        return;
    picture_ = QImage();
    board_.RepaintCell(*this);
}

void ImageCell::showEvent(QShowEvent*)
{
    // A cell shown with a picture makes the board paint it there.
    if (!picture_.isNull())
        board_.RepaintCell(*this);
}

void ImageCell::hideEvent(QHideEvent*)
{
    if (!picture_.isNull())
        board_.update(geometry());
}

void ImageCell::mousePressEvent(QMouseEvent* event)
{
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void ImageCell::mouseReleaseEvent(QMouseEvent* event)
{
    // A click is a press and a release of the left button over the cell.
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    event->accept();
    if (click)
        emit clicked(index_);
}

} // namespace kelvarin::toolkit
