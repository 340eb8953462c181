#pragma once

#include <string>

class QWidget;

namespace kelvarin {

// Help > About: builds the About box afresh, owned by owner and centred over
// it, loads its version and the logo "logo.bmp" from pictureDir, and shows it
// modally. Returns when the box has closed; the box is gone by then.
void ShowAboutBox(QWidget* owner, const std::string& pictureDir);

} // namespace kelvarin
