#include "ui/toolkit/handler_guard.h"

#include "ui/toolkit/dialog_seam.h"

namespace kelvarin::toolkit {

void ReportUnexpectedFailure(QWidget* owner, const std::exception* failure) noexcept
{
    try {
        QString text = QStringLiteral("The command could not be completed because of an unexpected error.");
        if (failure)
            text += QStringLiteral("\n\n") + QString::fromLocal8Bit(failure->what());
        ShowMessageBox(owner, text, QStringLiteral("Error"), MessageIcon::Warning);
    } catch (...) {
        // Nothing more can be done; the program goes on.
    }
}

} // namespace kelvarin::toolkit
