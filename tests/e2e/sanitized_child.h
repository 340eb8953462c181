#pragma once

#include <QProcessEnvironment>
#include <QString>

// An editor that a test starts as a program of its own, in a build under
// LeakSanitizer, has each leak's stack walked in full: the quick walk stops at
// the first system library built without frame pointers (libwayland-client's
// arrays, say), so the leak would not be seen to lie in that library and its
// suppression would not apply. Elsewhere the setting is not read.
inline void WalkLeakStacksInFull(QProcessEnvironment& environment)
{
    const QString options = environment.value(QStringLiteral("ASAN_OPTIONS"));
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       (options.isEmpty() ? QString() : options + QLatin1Char(':')) +
                           QStringLiteral("fast_unwind_on_malloc=0"));
}
