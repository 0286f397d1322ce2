#pragma once

#include "BenchCase.h"

#include <QList>
#include <QString>
#include <QStringList>

/// Screen text under hard conditions, each picture drawn the way its kind of screen draws it:
/// Qt widgets (Fusion style, offscreen platform), QPainter text over gradients and
/// photographs, JPEG re-encoding of such pictures. Cases are named "hard:GROUP ..." so that
/// `--only hard:` selects all of them and `--only hard:code` one group. Needs a QApplication.
namespace Bench {

inline constexpr char kConditionPrefix[] = "hard:";
/// The hidden option under which the benchmark starts itself again to draw the subpixel
/// pictures: fontconfig reads its settings once, before the first font is loaded.
inline constexpr char kRenderSubpixelOption[] = "render-subpixel";

QList<SCase> MakeConditionCases();

/// Draws the pictures of the selected cases that need a process of their own (subpixel text)
/// and returns what is to be said about them before the table: how much of each subpixel
/// picture's ink is coloured, and the same scene drawn in this process for comparison; a
/// missing photograph.
QStringList PrepareConditionPictures(const QList<SCase>& cases);

/// The child's side of PrepareConditionPictures: draws every subpixel picture into folder as
/// PNG. Returns the exit code.
int RenderSubpixelPictures(const QString& folder);

} // namespace Bench
