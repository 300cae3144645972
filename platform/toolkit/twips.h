#pragma once
// Stands in for the toolkit's twip scale: every position and size of the windows is given in twips.

/// Pixels for a length in twips at the screen's logical DPI (15 twips a pixel at 96 DPI).
int TwipsToPixels(int twips);
/// Twips for a length in pixels at the screen's logical DPI.
int PixelsToTwips(int pixels);
/// The screen's width in twips.
int ScreenWidthTwips();
/// The screen's height in twips.
int ScreenHeightTwips();
