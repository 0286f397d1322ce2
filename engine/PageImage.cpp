#include "engine/PageImage.h"

#include "engine/Layout.h"
#include "engine/ReadingChoice.h"

namespace Ocr {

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
    bool leftOut = false;
    // Only a picture that may be read again is searched for letters left out: the search
    // takes five bytes a pixel.
    const bool mayLookAgain =
        m_pPage->Options().bLookAgain &&
        qint64(prepared.width()) * prepared.height() <= CPage::kMaxLookAgainPixels;
    hr = api->Recognize(prepared, dpi, &reading.strText, &reading.words, cancelled, false,
                        mayLookAgain ? &leftOut : nullptr);
    if (Failed(hr))
        return hr;
    // A sure reading that left letters out is only read again as one block (see LookAgain).
    if (mayLookAgain && (WorthAnotherLook(reading) || leftOut)) {
        hr = LookAgain(*api, prepared, dpi, cancelled, leftOut, &reading);
        if (Failed(hr))
            return hr;
    }
    m_strText = std::move(reading.strText);
    m_words = std::move(reading.words);
    return S_OK;
}

HRESULT CPageImage::LookAgain(CTesseractApi& api, const QImage& prepared, int dpi,
                              const std::function<bool()>& cancelled, bool leftOut,
                              SReading* reading) const
{
    const auto tryReading = [&](const QImage& picture, int pictureDpi) {
        SReading other;
        const HRESULT hr =
            api.Recognize(picture, pictureDpi, &other.strText, &other.words, cancelled);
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
        const HRESULT hr = api.Recognize(prepared, dpi, &other.strText, &other.words, cancelled,
                                         true, &otherLeftOut);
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
