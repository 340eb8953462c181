#pragma once

#include <QByteArray>
#include <QString>


namespace kelvarin::qt_common {

// File names as the system holds them: bytes in the local 8-bit encoding
// (UTF-8 here). A name that is not valid in that encoding still has to name
// its file, so each byte that does not decode is kept as a character of its
// own (U+DC80 to U+DCFF) and turns back into the same byte; every name comes
// back byte for byte.
QString DecodeName(const QByteArray& name);
QByteArray EncodeName(const QString& name);

// A name as messages show it: each byte that did not decode as U+FFFD.
QString ShownName(const QString& name);

} // namespace kelvarin::qt_common
