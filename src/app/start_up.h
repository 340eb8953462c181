#pragma once

#include "core/level/editor_state.h"
#include "ui/main_window/frm_main.h"

#include <memory>

namespace kelvarin {

// What start-up holds for the whole run: the editor state and the one main
// window, which works on that state.
struct StartUpModule {
    EditorState state;
    std::unique_ptr<frmMain> mainWindow;
};

// Start-up, once the application object exists: records the picture
// directory (the working directory, as it is now), applies the toolkit's
// defaults, creates the main window and shows it. The program then runs on
// user events until the main window has closed.
void Main(StartUpModule& module);

} // namespace kelvarin
