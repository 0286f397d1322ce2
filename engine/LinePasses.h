#pragma once

#include "engine/ReadLines.h"

#include <QImage>
#include <QList>
#include <QString>

#include <functional>

namespace Ocr {

/// Runs the passes over the lines and words of a reading that are on (CPipeline), in their
/// order: underscores, units, specks, umlaut dots, bullets, tables. grey: the picture the
/// lines were read from, dark on light; known: whether the dictionary of the languages read
/// knows a word. Each pass that changes the lines is traced; true when any changed them.
bool RunLinePasses(QList<SReadLine>& lines, const QImage& grey,
                   const std::function<bool(const QString&)>& known);

} // namespace Ocr
