#pragma once

// A Wine prefix of its own, on a session's display, for driving a Windows
// program as a Windows user would: made (with wineboot) when this is made,
// its server ended and its folder removed when this goes. Nothing of it
// reaches the machine's own prefix.

#include "x_session.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class WinePrefix {
public:
    explicit WinePrefix(const XSession& x);
    ~WinePrefix();
    WinePrefix(const WinePrefix&) = delete;
    WinePrefix& operator=(const WinePrefix&) = delete;

    // Empty when the prefix is ready; otherwise why it is not.
    const QString& failure() const { return failure_; }
    // Wine's loader, to start a program with.
    const QString& wine() const { return wine_; }
    // What a program started by `wine()` needs in its environment besides the
    // session's.
    const QProcessEnvironment& settings() const { return settings_; }

    // Runs a Windows program of the prefix (reg, cmd) to its end with these
    // arguments; gives its exit code, or -1 when it did not end normally.
    int run(const QStringList& arguments) const;
    // The current user's %APPDATA% folder, as a path of this machine.
    QString appData() const;
    // Whether a Windows program of this prefix whose file has this name
    // (conhost.exe) runs now, however it was started.
    bool runs(const QString& fileName) const;

    // A path of this machine as a Windows program reads it: on Wine's drive Z:.
    static QString WindowsPath(const QString& path);

private:
    // Gives why the fonts could not be laid, or an empty text.
    QString InstallWindowsFonts() const;

    const XSession& x_;
    QTemporaryDir folder_;
    QString wine_;
    QString wineserver_;
    QProcessEnvironment settings_;
    QString failure_;
};
