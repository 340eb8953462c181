/*
 * Joins the platform's registry and a real launcher with a runner that blocks in exec until the
 * box is dismissed.
 */
#include "ui/about/about_services.h"

#include "core/registry/system_registry.h"
#include "ui/about/detached_launcher.h"

#include <QMessageBox>

namespace kelvarin {

AboutServices SystemAboutServices()
{
    return {
        std::shared_ptr<Registry>(MakeSystemRegistry()),
        std::make_shared<DetachedLauncher>(),
        [](QMessageBox& box) { box.exec(); },
    };
}

} // namespace kelvarin
