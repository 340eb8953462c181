// The system-information tool on a system without the Windows registry:
// which program on PATH is named for which desktop. Every row lays its
// programs out in a temporary folder and searches the PATH it is given.

#include "core/system_info/sys_info.h"
#include "support/program_folder.h"
#include "support/temp_dir.h"

#include <doctest/doctest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

using namespace kelvarin;
using namespace kelvarin::testing;
namespace fs = std::filesystem;

// Lays out a small file tree for each row, sets the search path and the desktop name, and compares
// the command FindSystemInfoCommand returns with the expected text. Rows spell the temporary
// folder as {root} because its real path is known only at run time; the loop fills it in for the
// search path and for the expected command alike. The tree has to be complete before the
// environment is set and the search runs.
TEST_CASE("FindSystemInfoCommand names the desktop's own program found on PATH")
{
    struct Row {
        const char* name;
        std::string searchPath; // "{root}" stands for the temporary folder
        // nullopt and the empty text are separate inputs: the row "no desktop named" passes
        // nullopt, the rows under no desktop pass "".
        std::optional<std::string> desktop;
        // Below {root}: a program, or "text:" a file without execute
        // permission, "folder:" a folder, "link:" a link to a program.
        std::vector<std::string> installed;
        // The whole command line, not just a path: arguments such as "info-overview" follow the
        // program, and a path with a blank in it stands in single quotes.
        std::string command; // empty: none found
    };
    // The local folder comes first, which is what lets a row prove that folder order decides. Rows
    // that install only under usr/bin leave the first folder missing, so the search must also pass
    // over a folder that does not exist.
    const std::string path = "{root}/usr/local/bin:{root}/usr/bin";
    const Row rows[] = {
        {"nothing installed", path, "GNOME", std::vector<std::string>{}, ""},
        {"hardinfo2 under no desktop", path, "", std::vector<std::string>{"usr/bin/hardinfo2"}, "{root}/usr/bin/hardinfo2"},
        {"hardinfo2 before hardinfo", path, "", std::vector<std::string>{"usr/bin/hardinfo", "usr/bin/hardinfo2"}, "{root}/usr/bin/hardinfo2"},
        {"hardinfo when there is no hardinfo2", path, "", std::vector<std::string>{"usr/bin/hardinfo"}, "{root}/usr/bin/hardinfo"},
        {"first folder of the search path wins", path, "", std::vector<std::string>{"usr/bin/hardinfo2", "usr/local/bin/hardinfo2"}, "{root}/usr/local/bin/hardinfo2"},
        {"KDE: its info center first", path, "KDE", std::vector<std::string>{"usr/bin/hardinfo2", "usr/bin/kinfocenter"}, "{root}/usr/bin/kinfocenter"},
        {"elsewhere the KDE info center comes after hardinfo", path, "LXQt", std::vector<std::string>{"usr/bin/kinfocenter", "usr/bin/hardinfo"}, "{root}/usr/bin/hardinfo"},
        {"KDE info center under any desktop", path, "", std::vector<std::string>{"usr/bin/kinfocenter"}, "{root}/usr/bin/kinfocenter"},
        {"GNOME: its settings' about panel, desktop list with a vendor name", path, "ubuntu:GNOME", std::vector<std::string>{"usr/bin/hardinfo2", "usr/bin/gnome-control-center"}, "{root}/usr/bin/gnome-control-center info-overview"},
        {"Unity: the GNOME settings' about panel", path, "Unity", std::vector<std::string>{"usr/bin/gnome-control-center"}, "{root}/usr/bin/gnome-control-center info-overview"},
        {"GNOME settings not used outside GNOME", path, "KDE", std::vector<std::string>{"usr/bin/gnome-control-center"}, ""},
        {"Cinnamon: its system info module", path, "X-Cinnamon", std::vector<std::string>{"usr/bin/cinnamon-settings"}, "{root}/usr/bin/cinnamon-settings info"},
        {"XFCE, named in small letters", path, "xfce", std::vector<std::string>{"usr/bin/xfce4-about"}, "{root}/usr/bin/xfce4-about"},
        {"XFCE's about box not used elsewhere", path, "GNOME", std::vector<std::string>{"usr/bin/xfce4-about"}, ""},
        {"no desktop named", path, std::nullopt, std::vector<std::string>{"usr/bin/xfce4-about"}, ""},
        {"empty and relative folders skipped", "::bin:.:{root}/usr/bin", "", std::vector<std::string>{"bin/hardinfo2", "hardinfo2", "folder:usr/bin"}, ""},
        {"folder with a blank is quoted", "{root}/opt/my tools", "", std::vector<std::string>{"opt/my tools/hardinfo"}, "'{root}/opt/my tools/hardinfo'"},
        {"no search path", "", "KDE", std::vector<std::string>{"usr/bin/kinfocenter"}, ""},
        {"a file without execute permission is no program", path, "", std::vector<std::string>{"text:usr/local/bin/hardinfo2", "usr/bin/hardinfo2"}, "{root}/usr/bin/hardinfo2"},
        {"a folder named like the program is no program", path, "", std::vector<std::string>{"folder:usr/local/bin/hardinfo2", "usr/bin/hardinfo2"}, "{root}/usr/bin/hardinfo2"},
        {"a link to a program is taken by its own name", path, "", std::vector<std::string>{"link:usr/local/bin/hardinfo2"}, "{root}/usr/local/bin/hardinfo2"},
        {"a link to nothing is no program", path, "", std::vector<std::string>{"link:usr/local/bin/hardinfo", "usr/bin/kinfocenter"}, "{root}/usr/bin/kinfocenter"},
    };
    for (const Row& r : rows) {
        INFO(std::string(r.name));
        // A new folder for each row, so a program laid out for one row cannot be found by the
        // next.
        TempDir dir;
        const std::string root = dir.path().string();
        // The target for working links. It lies outside the folders the rows search, so it can be
        // reached only through a link.
        REQUIRE(WriteProgram(root + "/elsewhere/program"));
        for (const std::string& entry : r.installed) {
            // Without a colon the kind is empty and the last branch writes an ordinary program.
            // "link:usr/local/bin/hardinfo2" splits into kind "link" and the path after the colon.
            const auto colon = entry.rfind(':');
            const std::string kind = colon == std::string::npos ? "" : entry.substr(0, colon);
            const fs::path file = root + '/' + entry.substr(colon == std::string::npos ? 0 : colon + 1);
            if (kind == "text") {
                REQUIRE(WriteProgram(file, false));
            } else if (kind == "folder") {
                // create_directories returns true only when it made something, so a row must not
                // name a folder that already exists.
                REQUIRE(fs::create_directories(file));
            } else if (kind == "link") {
                // create_symlink does not make parent folders. The result is not required to be
                // true, since the folder may be there already.
                fs::create_directories(file.parent_path());
                // The name decides the target: a link ending in hardinfo2 leads to the real
                // program, another one dangles at /missing.
                const bool toProgram = entry.ends_with("hardinfo2");
                fs::create_symlink(root + (toProgram ? "/elsewhere/program" : "/missing"), file);
            } else {
                REQUIRE(WriteProgram(file));
            }
        }

        std::optional<std::string> found;
        {
            // With {root} as the current folder, the entries "", "bin" and "." of the
            // relative-path row would lead to real programs. Its empty result therefore shows that
            // they were skipped, not that nothing was there. Both objects end with this block,
            // before the temporary folder is removed.
            const ScopedCurrentDir inRoot(root);
            const ScopedSearchEnvironment environment(Replaced(r.searchPath, "{root}", root), r.desktop);
            found = FindSystemInfoCommand();
        }
        // value_or turns "none found" into the empty text that such rows expect.
        CHECK(found.value_or("") == Replaced(r.command, "{root}", root));
    }
}
