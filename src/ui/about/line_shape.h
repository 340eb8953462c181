#pragma once

#include <QColor>
#include <QPoint>
#include <QWidget>

namespace kelvarin {

// A straight line drawn on a window, as a window designer places one: from a
// point to a point, in a colour, some pixels wide. Horizontal lines grow
// downwards and vertical lines to the right from their points; the end point
// itself is not drawn. It takes no input.
class LineShape : public QWidget {
    Q_OBJECT

public:
    // The line must be horizontal or vertical.
    LineShape(QWidget* parent, QPoint from, QPoint to, QColor color, int widthPixels);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor color_;
    int width_;
};

} // namespace kelvarin
