#include "engine/PageImage.h"

#include "engine/Layout.h"
#include "engine/ReadingChoice.h"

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

HRESULT CPageImage::OCR(std::int32_t language, bool /*autoRotate*/, bool /*straighten*/)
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
    m_strText = std::move(reading.strText);
    m_words = std::move(reading.words);
    return S_OK;
}

HRESULT CPageImage::Recognize(CTesseractApi& api, const QImage& picture, int wholeWidth, int dpi,
                              const std::function<bool()>& cancelled, SReading* reading,
                              bool singleBlock, bool* leftOut) const
{
    const HRESULT hr = api.Recognize(picture, dpi, &reading->strText, &reading->words, cancelled,
                                     singleBlock, leftOut);
    if (Failed(hr))
        return hr;
    const QSize whole(wholeWidth, picture.height());
    for (SWord& word : reading->words)
        word.box = m_pPage->SourceBox(word.box.translated(picture.offset()), whole);
    return hr;
}

HRESULT CPageImage::ReadPicture(CTesseractApi& api, const QImage& picture, int wholeWidth, int dpi,
                                const std::function<bool()>& cancelled,
                                const std::function<QImage(const QImage&)>& part,
                                SReading* reading) const
{
    bool leftOut = false;
    // Only a picture that may be read again is searched for letters left out: the search
    // takes five bytes a pixel.
    const bool mayLookAgain =
        m_pPage->Options().bLookAgain &&
        qint64(picture.width()) * picture.height() <= CPage::kMaxLookAgainPixels;
    HRESULT hr = Recognize(api, picture, wholeWidth, dpi, cancelled, reading, false,
                           mayLookAgain ? &leftOut : nullptr);
    if (Failed(hr))
        return hr;
    // A sure reading that left letters out is only read again as one block (see LookAgain).
    if (mayLookAgain && (WorthAnotherLook(*reading) || leftOut))
        hr = LookAgain(api, picture, wholeWidth, dpi, cancelled, leftOut, part, reading);
    return hr;
}

HRESULT CPageImage::LookAgain(CTesseractApi& api, const QImage& prepared, int wholeWidth, int dpi,
                              const std::function<bool()>& cancelled, bool leftOut,
                              const std::function<QImage(const QImage&)>& part,
                              SReading* reading) const
{
    const auto tryReading = [&](const QImage& whole, int pictureDpi) {
        SReading other;
        const HRESULT hr = Recognize(api, part ? part(whole) : whole, whole.width(), pictureDpi,
                                     cancelled, &other);
        if (Succeeded(hr) && PreferOtherReading(*reading, other))
            *reading = std::move(other);
        return hr;
    };
    // Read as one block of lines. Nothing found: the layout analysis may have taken a framed
    // list or a small dialog for a picture, and the block gives its text. Something found:
    // the analysis can also leave out a part it took for a picture or for noise (an editor's
    // gutter of grey line numbers, a word far from the rest of its line), which the block
    // keeps.
    {
        SReading other;
        bool otherLeftOut = true;
        const HRESULT hr =
            Recognize(api, prepared, wholeWidth, dpi, cancelled, &other, true, &otherLeftOut);
        if (Failed(hr))
            return hr;
        if (reading->words.isEmpty()
                ? PreferOtherReading(*reading, other)
                : PreferFullerReading(*reading, other, leftOut && !otherLeftOut))
            *reading = std::move(other);
    }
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

HRESULT CPageImage::get_Layout(ILayout** layout)
{
    if (!layout)
        return E_POINTER;
    *layout = nullptr;
    if (!m_strText)
        return OCR_E_NOT_RECOGNIZED;
    *layout = new CLayout(*m_strText, m_words);
    return S_OK;
}

} // namespace Ocr
