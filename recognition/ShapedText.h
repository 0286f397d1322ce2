#pragma once

#include "recognition/LineBreaks.h"
#include "recognition/TextRanges.h"

#include <QList>
#include <QString>
#include <QStringList>

/// The text of a reading as the user gets it: line breaks rewritten, a code's content first.
struct SShapedText
{
    QString text;
    /// The words the engine is unsure of, as ranges into text.
    QList<Ocr::SRange> doubtful;
};

/// Rewrites the reading's line breaks and puts the codes' contents before it, one a line;
/// the doubtful ranges move with their words.
SShapedText ShapeText(const QString& text, const QList<Ocr::SRange>& doubtful,
                      const QStringList& codes, ELineBreaks mode, const WordCheck& wordCheck);
