#pragma once

#include <QImage>
#include <QList>

namespace Ocr {

/// Where a picture parts into panes side by side, each on a ground of its own (a dark editor
/// beside a light notes pane, a sidebar beside a page): the columns, left to right, at which
/// a pane other than the first starts. Empty for a picture of one pane. A pane's lines and
/// those of the pane beside it are no rows of one table, and are read one pane after the
/// other. The boundary runs straight through the whole height, with flat ground on both
/// sides that differs clearly; a table's shaded rows, a selected row or a gutter barely
/// shaded apart do not part a picture, and neither does a strip too narrow to be a pane.
QList<int> FindPaneStarts(const QImage& picture);

} // namespace Ocr
