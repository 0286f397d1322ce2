#pragma once

#include <QImage>
#include <QList>

namespace Ocr {

/// Rows nTop to nTop + nRows - 1 of a picture, read on their own.
struct SStrip
{
    int nTop = 0;
    int nRows = 0;

    bool operator==(const SStrip&) const = default;
};

/// Cuts a dark-on-light grey picture into horizontal strips of at most maxPixels each, so
/// that a very large picture is analysed a strip at a time. Each cut lies between half and
/// all of a strip's rows below the last: in the widest run of rows without ink there, else
/// at the row with the least ink. A picture of at most maxPixels stays one strip.
QList<SStrip> CutIntoStrips(const QImage& grey, qint64 maxPixels);

} // namespace Ocr
