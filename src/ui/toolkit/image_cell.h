#pragma once

#include <QImage>
#include <QWidget>

namespace kelvarin::testing {
struct ImageCellProbe;
}

namespace kelvarin::toolkit {

// One cell of a family of picture cells. It shows its picture unscaled from
// its top-left corner, clipped to its own box, and keeps only the part that
// fits in that box; with no picture the parent's background shows through.
// A click reports the cell's index in the family.
class ImageCell : public QWidget {
    Q_OBJECT

public:
    ImageCell(int index, QWidget* parent = nullptr);

    void SetPicture(const QImage& picture);
    void ClearPicture();

signals:
    void clicked(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    friend struct kelvarin::testing::ImageCellProbe;

    int index_;
    QImage picture_;
    bool pressed_ = false;
};

} // namespace kelvarin::toolkit
