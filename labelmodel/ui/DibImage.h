#pragma once
// Bitmaps between CDib (BMP file bytes) and QImage: for drawing, and for the
// clipboard, which carries pictures in Qt's own image formats.
#include <QImage>

#include "labelmodel/Dib.h"

namespace labelmodel::ui {

// The picture of dib as an RGB32 image; a null image when dib is empty.
// A run-length compressed image is decoded only with decodeRle (drawing does,
// as the screen shows such a logo upright); otherwise it is refused (null).
QImage DibToImage(const CDib& dib, bool decodeRle = false);

// An uncompressed image of the fewest bits that hold image's colours: 1 bit
// for two colours or fewer (the darker as colour 0), 4 for up to 16, 8 for up
// to 256, else 24. False (dib unchanged) for a null or too large image.
bool ImageToDib(const QImage& image, CDib& dib);

}  // namespace labelmodel::ui
