#include "engine/PageImage.h"

#include "engine/Layout.h"
#include "engine/LostWords.h"
#include "engine/Pipeline.h"
#include "engine/PixelBudgets.h"
#include "engine/ReadingChoice.h"
#include "engine/TableRows.h"

#include <QRegularExpression>

namespace Ocr {

namespace {

/// Appends a pane's reading to the readings of the panes before it, a blank line between.
void AppendReading(const SReading& part, SReading* reading)
{
    if (part.strText.isEmpty())
        return;
    if (!reading->strText.isEmpty())
        reading->strText += QStringLiteral("\n\n");
    const qsizetype offset = reading->strText.size();
    // The pane's lines and blocks follow those of the panes before it.
    const int lines = reading->words.isEmpty() ? 0 : reading->words.constLast().nLine + 1;
    const int blocks = reading->words.isEmpty() ? 0 : reading->words.constLast().nBlock + 1;
    reading->strText += part.strText;
    for (SWord word : part.words) {
        word.range.nStart += offset;
        word.range.nEnd += offset;
        word.nLine += lines;
        word.nBlock += blocks;
        reading->words.append(word);
    }
}

/// A column of numbers and nothing else: an editor's gutter.
bool OnlyNumbers(const QString& text)
{
    static const QRegularExpression numbers(QStringLiteral("^[0-9\\s]*[0-9][0-9\\s]*$"));
    return numbers.match(text).hasMatch();
}

} // namespace

CPageImage::CPageImage(std::shared_ptr<CLanguageModels> models, std::shared_ptr<CPage> page)
    : m_pModels(std::move(models)), m_pPage(std::move(page))
{
}

HRESULT CPageImage::OCR(std::int32_t language)
{
    const QString languages = m_pModels->LanguagesFor(language);
    if (languages.isEmpty())
        return OCR_E_LANGUAGE;
    const unsigned cancels = m_pModels->CancelCount().load();
    HRESULT hr = S_OK;
    const std::shared_ptr<CTesseractApi> api = m_pModels->Load(languages, &hr);
    if (!api)
        return hr;

    int dpi = 0;
    const QImage prepared = m_pPage->Prepared(&dpi);
    const auto cancelled = [models = m_pModels.get(), cancels] {
        return models->CancelCount().load() != cancels;
    };
    if (cancelled())
        return E_ABORT; // cancelled while the models loaded or the picture was prepared
    SReading reading;
    const QList<int> starts = m_pPage->PaneStarts(prepared.width());
    if (starts.isEmpty()) {
        hr = ReadPicture(*api, prepared, prepared.width(), dpi, cancelled, {}, &reading);
    } else {
        // Panes side by side on grounds of their own are read one after the other, left to
        // right: their lines are no rows of one table.
        bool gutter = false;
        for (qsizetype pane = 0; pane <= starts.size() && Succeeded(hr); ++pane) {
            // The same pane of any picture prepared from the page, its margins included.
            const auto part = [this, pane](const QImage& picture) {
                const QList<int> at = m_pPage->PaneStarts(picture.width());
                const int left = pane == 0 ? 0 : at.at(pane - 1);
                const int right = pane == at.size() ? picture.width() : at.at(pane);
                QImage piece = picture.copy(left, 0, right - left, picture.height());
                piece.setOffset(QPoint(left, 0));
                return piece;
            };
            SReading read;
            hr = ReadPicture(*api, part(prepared), prepared.width(), dpi, cancelled, part, &read);
            // A gutter of line numbers shaded apart from its code is no pane: the picture
            // is read whole, and each number stays before its line.
            if (Succeeded(hr) && pane == 0 && OnlyNumbers(read.strText)) {
                gutter = true;
                break;
            }
            AppendReading(read, &reading);
        }
        if (Succeeded(hr) && gutter) {
            reading = SReading{};
            hr = ReadPicture(*api, prepared, prepared.width(), dpi, cancelled, {}, &reading);
        }
    }
    if (Failed(hr))
        return hr;
    TraceText(EStep::LookAgain, reading.strText);
    if (hr = WeighAgainstPlain(*api, cancelled, !starts.isEmpty(), &reading); Failed(hr))
        return hr;
    TraceText(EStep::WeighPlain, reading.strText);
    m_strText = std::move(reading.strText);
    m_words = std::move(reading.words);
    return S_OK;
}

HRESULT CPageImage::ReadPicture(CTesseractApi& api, const QImage& picture, int wholeWidth, int dpi,
                                const std::function<bool()>& cancelled,
                                const std::function<QImage(const QImage&)>& part,
                                SReading* reading) const
{
    bool leftOut = false;
    // Only a picture that may be read again is searched for letters left out: the search
    // takes five bytes a pixel.
    const bool mayLookAgain = m_pPage->Options().bLookAgain && CPipeline::IsOn(EStep::LookAgain) &&
                              qint64(picture.width()) * picture.height() <= kMaxLookAgainPixels;
    HRESULT hr = Read(api, picture, wholeWidth, dpi, cancelled, ERead::Page, reading,
                      mayLookAgain ? &leftOut : nullptr);
    if (Failed(hr))
        return hr;
    // A sure reading that left letters out is only read again as one block (see LookAgain).
    if (mayLookAgain && (WorthAnotherLook(*reading) || leftOut))
        hr = LookAgain(api, picture, wholeWidth, dpi, cancelled, leftOut, part, reading);
    reading->bLeftOut = leftOut;
    return hr;
}

HRESULT CPageImage::LookAsBlock(CTesseractApi& api, const QImage& prepared, int wholeWidth, int dpi,
                                const std::function<bool()>& cancelled, bool leftOut, bool whole,
                                SReading* reading) const
{
    // Read as one block of lines. Nothing found: the layout analysis may have taken a framed
    // list or a small dialog for a picture, and the block gives its text. Something found:
    // the analysis can also leave out a part it took for a picture or for noise (an editor's
    // gutter of grey line numbers, a word far from the rest of its line), which the block
    // keeps.
    SReading other;
    bool otherLeftOut = true;
    const HRESULT hr =
        Read(api, prepared, wholeWidth, dpi, cancelled, ERead::Block, &other, &otherLeftOut);
    if (Failed(hr))
        return hr;
    if (reading->words.isEmpty() ? PreferOtherReading(*reading, other)
                                 : PreferFullerReading(*reading, other, leftOut && !otherLeftOut)) {
        *reading = std::move(other);
    } else if (leftOut && whole && CPipeline::IsOn(EStep::LostWords)) {
        // The block read the same picture: what it read surely where the page's layout
        // read nothing (a number in a table's cell) goes in, whatever its size.
        QList<SReadLine> lines = reading->lines;
        if (PutBackLostWords(lines, other.lines, 0)) {
            reading->strText = CTesseractApi::TidyText(TextOfLines(lines));
            reading->words = CTesseractApi::WordsOfLines(reading->strText, lines);
            reading->lines = std::move(lines);
            TraceLines(EStep::LostWords, reading->lines);
        }
    }
    return S_OK;
}

HRESULT CPageImage::LookAgain(CTesseractApi& api, const QImage& prepared, int wholeWidth, int dpi,
                              const std::function<bool()>& cancelled, bool leftOut,
                              const std::function<QImage(const QImage&)>& part,
                              SReading* reading) const
{
    const auto tryReading = [&](const QImage& whole, int pictureDpi) {
        SReading other;
        const HRESULT hr = Read(api, part ? part(whole) : whole, whole.width(), pictureDpi,
                                cancelled, ERead::Page, &other);
        if (Succeeded(hr) && PreferOtherReading(*reading, other))
            *reading = std::move(other);
        return hr;
    };
    if (const HRESULT hr =
            LookAsBlock(api, prepared, wholeWidth, dpi, cancelled, leftOut, !part, reading);
        Failed(hr))
        return hr;
    // Each pixel against its own ground splits what JPEG blurred and what sits on a photograph
    // or a tinted link into pieces of ground; the plain grey picture may read surer.
    if (!WorthAnotherLook(*reading))
        return S_OK;
    int plainDpi = 0;
    const QImage plain = m_pPage->PreparedPlain(&plainDpi);
    // The ink map may have seen no flat grounds and left the picture grey already.
    if (!plain.isNull() && plain != prepared) {
        if (cancelled())
            return E_ABORT;
        if (const HRESULT hr = tryReading(plain, plainDpi); Failed(hr))
            return hr;
    }
    // Letters of one light (or dark) colour on a photograph, outlined or shadowed: neither
    // picture parts them from the photograph, their colour alone does.
    for (const bool bright : {true, false}) {
        if (!WorthAnotherLook(*reading))
            return S_OK;
        int layerDpi = 0;
        const QImage layer = m_pPage->PreparedExtremes(bright, &layerDpi);
        if (layer.isNull())
            continue;
        if (cancelled())
            return E_ABORT;
        if (const HRESULT hr = tryReading(layer, layerDpi); Failed(hr))
            return hr;
    }
    return S_OK;
}

HRESULT CPageImage::Read(CTesseractApi& api, const QImage& picture, int wholeWidth, int dpi,
                         const std::function<bool()>& cancelled, ERead mode, SReading* reading,
                         bool* leftOut) const
{
    const HRESULT hr = api.Recognize(picture, dpi, &reading->strText, &reading->words, cancelled,
                                     mode, leftOut, &reading->lines);
    if (Failed(hr))
        return hr;
    // Boxes on the page's own pixels, whichever picture was read (a pane's offset tells where
    // it starts in the whole).
    const QSize whole(wholeWidth, picture.height());
    const auto onSource = [&](const QRect& box) {
        return m_pPage->SourceBox(box.translated(picture.offset()), whole);
    };
    for (SWord& word : reading->words)
        word.box = onSource(word.box);
    for (SReadLine& line : reading->lines) {
        line.box = onSource(line.box);
        for (SReadWord& word : line.words) {
            word.box = onSource(word.box);
            word.symbols.clear();
        }
    }
    return hr;
}

namespace {

// A line this high on a 96 dpi screen holds large letters (a heading of 20 px and more).
constexpr int kLargeLinePixels = 24;

} // namespace

HRESULT CPageImage::WeighAgainstPlain(CTesseractApi& api, const std::function<bool()>& cancelled,
                                      bool panes, SReading* reading) const
{
    const bool doubtful = DoubtfulReading(*reading);
    const bool weigh = CPipeline::IsOn(EStep::WeighPlain) && doubtful;
    const bool putBack = CPipeline::IsOn(EStep::LostWords) && !panes &&
                         (doubtful || reading->bLeftOut) && !reading->lines.isEmpty();
    if (!m_pPage->Options().bLookAgain || (!weigh && !putBack))
        return S_OK;
    const auto known = [&api](const QString& word) { return api.IsValidWord(word); };
    SReading plain;
    for (const double scale : {1.0, 2.0}) {
        if (scale > 1.0 && !weigh)
            break;
        int dpi = 0;
        const QImage picture = m_pPage->PreparedAsIs(scale, &dpi);
        if (picture.isNull())
            return S_OK;
        // Read whole on one core, a larger picture would cost seconds.
        if (qint64(picture.width()) * picture.height() > kMaxLookAgainPixels)
            continue;
        if (cancelled())
            return E_ABORT;
        SReading other;
        const HRESULT hr = Read(api, picture, picture.width(), dpi, cancelled,
                                scale > 1.0 ? ERead::PlainBlock : ERead::PlainPage, &other);
        if (Failed(hr))
            return hr;
        TraceText(EStep::WeighPlain, other.strText);
        if (scale == 1.0 && putBack) {
            // What the reading lost and Tesseract alone read surely goes back in.
            QList<SReadLine> lines = reading->lines;
            const int large = int(kLargeLinePixels * std::max(1.0, m_pPage->SourceRatio()));
            if (PutBackLostWords(lines, other.lines, large)) {
                reading->strText = CTesseractApi::TidyText(TextOfLines(lines));
                reading->words = CTesseractApi::WordsOfLines(reading->strText, lines);
                reading->lines = std::move(lines);
                TraceLines(EStep::LostWords, reading->lines);
            }
        }
        if (!weigh)
            break;
        if (ClearlyBetterScore(ReadingScore(*reading, known), ReadingScore(other, known)))
            *reading = std::move(other);
    }
    return S_OK;
}

HRESULT CPageImage::get_Layout(ILayout** layout)
{
    if (!layout)
        return E_POINTER;
    *layout = nullptr;
    // Only an unset text fails; a picture read as empty text still gets a layout.
    if (!m_strText)
        return OCR_E_NOT_RECOGNIZED;
    *layout = new CLayout(*m_strText, m_words);
    return S_OK;
}

} // namespace Ocr
