#include "ui/toolkit/image_cell.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace kelvarin::toolkit {

ImageCell::ImageCell(int index, QWidget* parent) : QWidget(parent), index_(index)
{
    setFocusPolicy(Qt::NoFocus);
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
    // A picture without transparency that covers the whole cell hides the
    // background: nothing under the cell needs painting.
    setAttribute(Qt::WA_OpaquePaintEvent, !picture_.hasAlphaChannel() && picture_.width() >= width() &&
                                              picture_.height() >= height());
    update();
}

void ImageCell::ClearPicture()
{
    if (picture_.isNull())
        return;
    picture_ = QImage();
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    update();
}

void ImageCell::paintEvent(QPaintEvent*)
{
    if (picture_.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), picture_);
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
