/*
 * Builds the HTML in one pass over the lines, with inTable carrying over whether a table is open,
 * so that its tags are written only where a run of rows begins or ends.
 */
#include "recognition/TableHtml.h"

#include <QStringList>

QString TableHtml(const QString& text)
{
    if (!text.contains(u'\t'))
        return {};
    QString html = QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body>\n");
    bool inTable = false;
    for (const QString& line : text.split(u'\n')) {
        const bool row = line.contains(u'\t');
        if (row && !inTable)
            html += QStringLiteral("<table>\n");
        else if (!row && inTable)
            html += QStringLiteral("</table>\n");
        inTable = row;
        if (row) {
            html += QStringLiteral("<tr>");
            for (const QString& cell : line.split(u'\t'))
                html += QStringLiteral("<td>") + cell.toHtmlEscaped() + QStringLiteral("</td>");
            html += QStringLiteral("</tr>\n");
        } else if (!line.isEmpty()) {
            // A blank line adds no paragraph but has already closed the table, so rows around it
            // form two.
            html += QStringLiteral("<p>") + line.toHtmlEscaped() + QStringLiteral("</p>\n");
        }
    }
    // Rows up to the last line leave the table open.
    if (inTable)
        html += QStringLiteral("</table>\n");
    return html + QStringLiteral("</body></html>\n");
}
