#pragma once

#include "core/pictures/picture_directory.h"
#include "core/system_info/program_launcher.h"

#include <QDialog>

#include <string>

class QLabel;
class QPushButton;

namespace kelvarin {

class PictureBox;

// The About box: the program's name, description, version, a credit line and
// the logo from the picture directory, with OK and "System Info...". Created
// afresh for each showing; building it runs its load (version and logo).
// Its message box goes through the toolkit's dialogs.
class frmAbout : public QDialog {
    Q_OBJECT

public:
    // The launcher starts the system-information tool; it must outlive the box.
    frmAbout(QWidget* owner, PictureDirectory pictureDir, ProgramLauncher& launcher);

    // Starts the system-information tool, or says in a message box that it
    // is unavailable. Never throws.
    void StartSysInfo();

private:
    void BuildControls();
    void Load();
    void LoadLogo();

    PictureDirectory pictureDir_;
    ProgramLauncher& launcher_;

    PictureBox* picIcon_ = nullptr;
    QPushButton* cmdOK_ = nullptr;
    QPushButton* cmdSysInfo_ = nullptr;
    QLabel* lblVersion_ = nullptr;
};

} // namespace kelvarin
