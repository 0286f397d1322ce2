#include "engine/PageImage.h"

#include "engine/Layout.h"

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
    QString text;
    QList<SWord> words;
    const auto cancelled = [models = m_pModels.get(), cancels] {
        return models->CancelCount().load() != cancels;
    };
    if (cancelled())
        return E_ABORT; // cancelled while the models loaded or the picture was prepared
    hr = api->Recognize(prepared, dpi, &text, &words, cancelled);
    if (Failed(hr))
        return hr;
    m_strText = std::move(text);
    m_words = std::move(words);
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
