#pragma once

#include "core/registry/program_launcher.h"
#include "core/registry/registry.h"

#include <functional>
#include <memory>

class QMessageBox;

namespace kelvarin {

// Shows a message box that is ready to show, modally; returns when it is
// dismissed. Tests put one in that records the box instead of waiting.
using MessageBoxRunner = std::function<void(QMessageBox&)>;

// What the About box reaches outside itself through.
struct AboutServices {
    std::shared_ptr<Registry> registry;
    std::shared_ptr<ProgramLauncher> launcher;
    MessageBoxRunner runMessageBox;
};

// The platform's registry, the real launcher and a modal message box.
AboutServices SystemAboutServices();

} // namespace kelvarin
