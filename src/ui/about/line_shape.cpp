/*
 * Draws a line as a filled child widget: the constructor turns two points and a thickness into
 * geometry, and painting fills that whole rectangle.
 */
#include "ui/about/line_shape.h"

#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace kelvarin {

LineShape::LineShape(QWidget* parent, QPoint from, QPoint to, QColor color, int widthPixels)
    : QWidget(parent), color_(color), width_(std::max(1, widthPixels))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    const int left = std::min(from.x(), to.x());
    const int top = std::min(from.y(), to.y());
    // From (15, 162) to (377, 162) at width 1 gives 362 by 1 pixels; equal points count as
    // horizontal, with zero length.
    if (from.y() == to.y())
        setGeometry(left, top, std::abs(to.x() - from.x()), width_);
    else if (from.x() == to.x())
        setGeometry(left, top, width_, std::abs(to.y() - from.y()));
    else
        throw std::invalid_argument("A line shape must be horizontal or vertical");
}

void LineShape::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), color_);
}

} // namespace kelvarin
