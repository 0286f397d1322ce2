#pragma once

#include "engine/TesseractApi.h"

#include <QList>
#include <QString>

#include <functional>

namespace Ocr {

/// One reading of a picture: the tidied text and its words.
struct SReading
{
    QString strText;
    QList<SWord> words;
    /// Its lines, with their boxes in the page's pixels.
    QList<SReadLine> lines;
    /// Letters of the picture lie outside every word read.
    bool bLeftOut = false;
};

/// How sure Tesseract is of a reading as a whole: its words' confidences (0 to 100), each
/// weighted by the word's length, so that a stray mark counts less than a long word; 0 for
/// a reading without words.
double ReadingConfidence(const SReading& reading);

/// Whether a reading is unsure enough to be worth reading the picture again another way.
/// Ordinary screen text reads far above the bound, so it costs nothing there.
bool WorthAnotherLook(const SReading& reading);

/// Whether the other reading of the same picture (prepared or laid out another way) should
/// replace the first: it must be clearly surer, and must not have got there by leaving out
/// what the first one read.
bool PreferOtherReading(const SReading& first, const SReading& other);

/// Whether the other reading of the same picture holds the first one's words, in their
/// order, and more besides, and is about as sure of them: what the first reading's layout
/// left out (an editor's line numbers) and nothing lost. covers: the first reading left
/// letters of the picture out and the other one covers them, so it may be less sure.
bool PreferFullerReading(const SReading& first, const SReading& other, bool covers = false);

/// What a reading is worth, to choose between readings of different lengths: each word's
/// characters count for it as far as Tesseract is sure of it (or the dictionary knows it),
/// and against it as far as it is not.
double ReadingScore(const SReading& reading, const std::function<bool(const QString&)>& known);

/// Whether a reading that scores other (ReadingScore) is clearly better than one that
/// scores first, beyond what chance gives readings of the same picture.
bool ClearlyBetterScore(double first, double other);

/// Whether a reading is doubtful enough to be weighed against Tesseract's own readings.
bool DoubtfulReading(const SReading& reading);

} // namespace Ocr
