#pragma once

#include "core/pictures/picture_directory.h"

class QWidget;

namespace kelvarin {

// Help > About: builds the About box afresh, owned by owner and centred over
// it, loads its version and the logo "logo.bmp" from pictureDir, and shows it
// modally. Returns when the box has closed; the box is gone by then.
void ShowAboutBox(QWidget* owner, const PictureDirectory& pictureDir);

} // namespace kelvarin
