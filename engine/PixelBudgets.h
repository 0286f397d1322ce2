#pragma once

#include <QtGlobal>

/// How many pixels each step of the reading takes on at once, and the resolution a screen's
/// pixels are measured at. The largest picture the program opens at all is the desktop's
/// limit (Platform::kMaxPicturePixels, 50 megapixels), which the engine cannot see.
namespace Ocr {

/// A screen shows its pixels at this resolution; a HiDPI screen's letters are larger by the
/// device pixel ratio.
inline constexpr double kScreenDpi = 96.0;

/// Prepared pictures up to this size keep their source for a second look at a reading
/// Tesseract is unsure of (a region of about 1400 x 700 screen pixels magnified twice).
inline constexpr qint64 kMaxLookAgainPixels = 4'000'000;
/// Prepared pictures up to this size are read a pane at a time, each pane a copy of its part
/// (a whole screen magnified twice is).
inline constexpr qint64 kMaxPanePixels = 10'000'000;
/// The prepared picture's default upper bound: a larger one is magnified less.
inline constexpr qint64 kMaxPreparedPixels = 24'000'000;
/// Letters are measured on the whole picture up to this size, band by band above it, so
/// that a 48-megapixel page's runs and boxes never take a few hundred megabytes at once.
inline constexpr qint64 kMeasuredWholePixels = 8'000'000;
/// The ink map works on the whole picture up to this size and band by band above it, so
/// that a full page at 600 dpi needs a band's worth of memory; screens stay whole.
inline constexpr qint64 kBandedPixels = 8'000'000;
/// Pictures smaller than this are read whole: finding their lines first costs more than
/// another core saves (one line of ordinary text is more).
inline constexpr qint64 kMinBandPixels = 10'000;
/// From this size on a picture loads the other instances by itself: reading it takes
/// seconds, loading a fraction of one, and the load runs while the lines are found.
inline constexpr qint64 kSparePixels = 1'500'000;
/// Larger pictures are read a strip at a time: Tesseract's layout analysis takes about ten
/// bytes a pixel at once (a whole screen magnified twice, 9.4 megapixels, is read whole).
inline constexpr qint64 kStripPixels = 10'000'000;
/// Codes are looked for on a picture reduced to this size (decoding takes some 40 ms a
/// million pixels); one 4K screen is looked at at full scale.
inline constexpr qint64 kMaxCodePixels = 3840LL * 2160;
/// Pictures up to this size (a 4K screen) are read while their codes are looked for.
inline constexpr qint64 kCodesAlongsidePixels = 10'000'000;

} // namespace Ocr
