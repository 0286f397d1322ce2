#include "engine/TesseractEngine.h"

#include <tesseract/baseapi.h>

// Start-up probe only; the documents come with the engine component.
namespace Ocr {

class CTesseractEngine::CImpl
{
public:
    QString m_strLanguages;
    QString m_strDataPath;
    std::unique_ptr<tesseract::TessBaseAPI> m_pApi;
};

CTesseractEngine::CTesseractEngine(QString systemLanguages, QString dataPath)
    : m_pImpl(std::make_shared<CImpl>())
{
    m_pImpl->m_strLanguages = std::move(systemLanguages);
    m_pImpl->m_strDataPath = std::move(dataPath);
}

CTesseractEngine::~CTesseractEngine() = default;

HRESULT CTesseractEngine::CreateDocument(IDocument** document)
{
    if (!document)
        return E_POINTER;
    *document = nullptr;
    if (!m_pImpl->m_pApi) {
        auto api = std::make_unique<tesseract::TessBaseAPI>();
        const QByteArray path = m_pImpl->m_strDataPath.toLocal8Bit();
        if (api->Init(path.isEmpty() ? nullptr : path.constData(),
                      m_pImpl->m_strLanguages.toLatin1().constData()) != 0)
            return E_FAIL;
        m_pImpl->m_pApi = std::move(api);
    }
    return E_FAIL;
}

QString CTesseractEngine::SystemLanguages() const
{
    return m_pImpl->m_strLanguages;
}

} // namespace Ocr
