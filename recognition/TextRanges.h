#pragma once

#include "engine/OcrEngine.h"

#include <QList>

/// Follows ranges into a text through a rewrite of that text. newOffsets holds, for every
/// character of the old text, its position in the new one, or -1 when the rewrite dropped
/// it. A range becomes the span from its first to its last character that is left; one
/// with none left is dropped.
QList<Ocr::SRange> MapRanges(const QList<Ocr::SRange>& ranges, const QList<qsizetype>& newOffsets);
