#pragma once

// What an image cell keeps, for tests that check the cells themselves rather
// than what they paint.

#include "ui/toolkit/image_cell.h"

namespace kelvarin::testing {

struct ImageCellProbe {
    // The index the cell reports with its clicks.
    static int Index(const toolkit::ImageCell& cell) { return cell.index_; }

    // The picture it shows; a null picture when it is clear. A picture set
    // again, even from the same file, has a new cache key.
    static const QImage& Picture(const toolkit::ImageCell& cell) { return cell.picture_; }
};

} // namespace kelvarin::testing
