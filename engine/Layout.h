#pragma once

#include "engine/RefCounted.h"
#include "engine/TesseractApi.h"

#include <QList>
#include <QString>

namespace Ocr {

/// Words Tesseract is less sure of than this (its confidence, 0 to 100) are doubtful. The
/// benchmarks' best balance of wrong words found against right words marked: on
/// bench/ocr_accuracy (6530 words, 34 wrong) it marks 53 % of the wrong words, 55 % of the
/// words it marks are wrong and 0.2 % of the right words are marked; on bench/ui_accuracy
/// (1169 words, 60 wrong) 63 %, 55 % and 2.8 %. 80 finds no more wrong paragraph words and
/// marks twice the right ones; 90 finds 95 % of the widgets' wrong words but marks 8 % of
/// their right ones. The wrong words left are those Tesseract is sure of (a "Ctri" for
/// "Ctrl", a Cyrillic "НТТР" for "HTTP").
inline constexpr float kDoubtfulConfidence = 70.0f;

/// The text read from one image.
class CLayout final : public CRefCounted<ILayout>
{
public:
    CLayout(QString text, QList<SWord> words)
        : m_strText(std::move(text)), m_words(std::move(words))
    {
    }

    HRESULT get_NumChars(std::int32_t* count) override;
    HRESULT get_Text(QString* text) override;
    HRESULT get_DoubtfulWords(QList<SRange>* ranges) override;
    HRESULT get_Words(QList<SLayoutWord>* words) override;

    /// Every word with its confidence, for the benchmarks that choose kDoubtfulConfidence.
    const QList<SWord>& Words() const { return m_words; }

private:
    QString m_strText;
    QList<SWord> m_words;
};

} // namespace Ocr
