#pragma once

#include <QImage>
#include <QWidget>

namespace kelvarin::testing {
struct ImageCellProbe;
}

namespace kelvarin::toolkit {

class ImageCell;

// The box a family of picture cells lies in. It paints the pictures of all
// its shown cells itself, in one pass: a level's worth of cells then costs
// one paint of the box instead of one paint per cell. Where a cell has no
// picture, the box's own background (or its parent's) shows through.
class ImageCellBoard : public QWidget {
    Q_OBJECT

public:
    explicit ImageCellBoard(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    friend class ImageCell;
    void RepaintCell(const ImageCell& cell);
};

// One cell of a family of picture cells on an ImageCellBoard. It shows its
// picture unscaled from its top-left corner, clipped to its own box, and
// keeps only the part that fits in that box. A click reports the cell's
// index in the family.
class ImageCell : public QWidget {
    Q_OBJECT

public:
    ImageCell(int index, ImageCellBoard* board);

    void SetPicture(const QImage& picture);
    void ClearPicture();

signals:
    void clicked(int index);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    friend class ImageCellBoard;
    friend struct kelvarin::testing::ImageCellProbe;

    ImageCellBoard& board_;
    int index_;
    QImage picture_;
    bool pressed_ = false;
};

} // namespace kelvarin::toolkit
