#pragma once

#include <QString>

/// The text as HTML where it holds rows of cells (lines whose cells a table's columns part
/// with tabs), so that a spreadsheet, a mail or a browser pastes them as cells: each run of
/// such rows becomes a <table>, every other line a paragraph of its own. Empty when the text
/// has no such row; then the plain text is all there is to offer.
QString TableHtml(const QString& text);
