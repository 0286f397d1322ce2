#pragma once

#include "engine/TableRows.h"

#include <QImage>
#include <QList>
#include <QString>

namespace Ocr {

/// Whether a word read is a number run into a unit of letters ("2.4MB", "12px", "5dB"):
/// the words whose characters' boxes the reading keeps for SplitNumbersFromUnits.
bool IsNumberWithUnit(const QString& word);

/// Small text loses the blank between a number and its unit ("2.4 MB" read "2.4MB"). Where
/// the ground between the number's last digit and the unit's first letter is clearly wider
/// than the gaps between the word's other characters and as wide as a blank of its size, the
/// word is parted there. "10ms" and "60fps", written without a blank, have letter gaps there
/// and stay. grey: the prepared picture the words were read from.
bool SplitNumbersFromUnits(QList<SReadLine>& lines, const QImage& grey);

} // namespace Ocr
