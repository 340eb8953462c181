#pragma once

#include "core/pictures/picture_directory.h"
#include "core/registry/registry.h"
#include "ui/about/about_services.h"

#include <QDialog>

#include <string>

class QLabel;
class QPushButton;

namespace kelvarin {

class PictureBox;

// The About box: the program's name, description, version, a credit line and
// the logo from the picture directory, with OK and "System Info...". Created
// afresh for each showing; building it runs its load (version and logo).
class frmAbout : public QDialog {
    Q_OBJECT

public:
    frmAbout(QWidget* owner, PictureDirectory pictureDir, AboutServices services = SystemAboutServices());

    // Starts the system-information tool, or says in a message box that it
    // is unavailable. Never throws.
    void StartSysInfo();

    // Reads a registry value as text through the box's registry; see
    // kelvarin::GetKeyValue.
    bool GetKeyValue(RegKey keyRoot, const std::string& keyName, const std::string& subKeyRef, std::string& keyVal);

private:
    void BuildControls();
    void Load();
    void LoadLogo();

    PictureDirectory pictureDir_;
    AboutServices services_;

    PictureBox* picIcon_ = nullptr;
    QPushButton* cmdOK_ = nullptr;
    QPushButton* cmdSysInfo_ = nullptr;
    QLabel* lblVersion_ = nullptr;
};

} // namespace kelvarin
