#pragma once

#include "core/pictures/picture_directory.h"
#include "ui/about/about_services.h"

class QWidget;

namespace kelvarin {

// Help > About: builds the About box afresh, owned by owner and centred over
// it, loads its version and the logo "logo.bmp" from pictureDir, and shows it
// modally. Returns when the box has closed; the box is gone by then.
void ShowAboutBox(QWidget* owner, const PictureDirectory& pictureDir);

// The same, reaching the registry, the launcher and message boxes through services.
void ShowAboutBox(QWidget* owner, const PictureDirectory& pictureDir, AboutServices services);

} // namespace kelvarin
