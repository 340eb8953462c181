#pragma once

// A stand-in for Microsoft Sans Serif, the font the Windows editor asks for,
// in a Wine prefix, which has no such font. Microsoft Sans Serif is the
// outline twin of the bitmap MS Sans Serif, with the same widths at 8 points;
// Wine ships a bitmap MS Sans Serif (sserife.fon) of those widths. The
// stand-in is that font's 8-point bitmap drawn as squares in a TrueType font
// named Microsoft Sans Serif, one pixel to 100 units at its size of 11
// pixels: at 8 points, 96 dots per inch, each letter takes the pixels and the
// advance it takes in MS Sans Serif, so the editor's labels measure under
// Wine what they measure on Windows.

#include <QByteArray>
#include <QString>

// The stand-in made from the 8-point strike of a Windows bitmap font file
// (.fon), or an empty array with `failure` saying why.
QByteArray DialogFontStandIn(const QByteArray& fon, QString& failure);
