#pragma once

// Twips (1/1440 inch) and logical pixels: the one conversion between them,
// used for the stored window placement and for the windows' layouts alike.
// At 96 dots per inch fifteen twips make one logical pixel. Plain standard
// C++ with no toolkit.

namespace kelvarin {

inline constexpr int kTwipsPerPixel = 15;

// The largest window extent the toolkit can hold, in logical pixels: one below
// Qt's QWIDGETSIZE_MAX, which as a window's maximum size means "no maximum"
// and so would let a fixed-size window be resized. Positions are held to the
// same bound on either side of zero, so that a window's far edge, frame
// included, still fits in an int.
inline constexpr int kLargestWindowPixels = 16'777'214;

// The range of logical pixels a placement measure may take.
struct PixelRange {
    int least;
    int most;
};
inline constexpr PixelRange kPositionPixels{-kLargestWindowPixels, kLargestWindowPixels};
inline constexpr PixelRange kSizePixels{0, kLargestWindowPixels};

// A twips value held to what `range` can show. Values inside the range come
// back unchanged (no rounding); not-a-number gives zero clamped into range.
float ClampTwips(float twips, PixelRange range);

// The nearest whole number of pixels to a twips value (a half pixel goes away
// from zero), within `range`.
int PixelsFromTwips(float twips, PixelRange range);

// Pixels back to twips, exactly (15 per pixel) up to single precision.
float TwipsFromPixels(int pixels);

} // namespace kelvarin
