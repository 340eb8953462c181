#include "ui/about/about_box.h"

#include "ui/about/detached_launcher.h"
#include "ui/about/frm_about.h"

#include <QPointer>

namespace kelvarin {

void ShowAboutBox(QWidget* owner, const PictureDirectory& pictureDir)
{
    DetachedLauncher launcher;
    // Guarded: if the owner closes meanwhile it takes the box with it.
    QPointer<frmAbout> box = new frmAbout(owner, pictureDir, launcher);
    box->exec();
    delete box.data();
}

} // namespace kelvarin
