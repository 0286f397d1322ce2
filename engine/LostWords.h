#pragma once

#include "engine/ReadLines.h"

#include <QList>

namespace Ocr {

/// Puts back what a reading lost, from another reading of the same picture that Tesseract
/// made of it as it stands; both with their boxes on the same picture (the source's pixels).
///
/// - A line of the other reading that Tesseract is sure of, where the first reading has a
///   line it is far from sure of (the large letters of a heading the preparation spoilt),
///   takes that line's place.
/// - A word of the other reading that Tesseract is sure of, standing where the first reading
///   has no word at all (a number in a table's cell, a heading the layout missed), is put in:
///   into the first reading's line of the same row, at its place from left to right, or as a
///   line of its own among the lines it stands between.
/// Only lines of the other reading at least minHeight high are looked at: large letters are
/// what the preparation can spoil (strokes so wide they pass for ground) and the layout can
/// miss; small text Tesseract reads surer from the prepared picture than as it stands.
/// Returns whether the first reading changed.
bool PutBackLostWords(QList<SReadLine>& lines, const QList<SReadLine>& other, int minHeight);

} // namespace Ocr
