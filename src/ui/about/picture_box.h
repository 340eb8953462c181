#pragma once

#include <QLabel>
#include <QPixmap>

namespace kelvarin {

// A framed box that shows a picture unscaled and takes the picture's size
// plus its frame, keeping its top-left corner where it is.
class PictureBox : public QLabel {
    Q_OBJECT

public:
    // Sunken frame, two pixels on each side.
    static constexpr int kFrameWidth = 2;

    PictureBox(QWidget* parent, QPoint topLeft, QColor background);

    void SetPicture(const QPixmap& picture);
};

} // namespace kelvarin
