#include "engine/TesseractApi.h"

#include <tesseract/baseapi.h>

#include <QStringList>

namespace Ocr {

CTesseractApi::CTesseractApi() : m_pApi(std::make_unique<tesseract::TessBaseAPI>()) {}

CTesseractApi::~CTesseractApi()
{
    m_pApi->End();
}

std::unique_ptr<CTesseractApi>
CTesseractApi::Load(const QString& languages, const QString& dataPath, const Variables& variables)
{
    if (languages.isEmpty())
        return nullptr;
    std::unique_ptr<CTesseractApi> api(new CTesseractApi);
    const QByteArray path = dataPath.toLocal8Bit();
    const QByteArray langs = languages.toUtf8();
    if (api->m_pApi->Init(path.isEmpty() ? nullptr : path.constData(), langs.constData(),
                          tesseract::OEM_LSTM_ONLY) != 0)
        return nullptr;
    // Screenshots hold UI pieces scattered over the picture; a single-block mode drops lines.
    api->m_pApi->SetPageSegMode(tesseract::PSM_AUTO);
    // The image arrives dark-on-light already, so Tesseract's retry of doubtful lines
    // inverted can only cost time.
    api->m_pApi->SetVariable("tessedit_do_invert", "0");
    for (auto it = variables.cbegin(); it != variables.cend(); ++it) {
        if (!api->m_pApi->SetVariable(it.key().constData(), it.value().constData()))
            return nullptr;
    }
    return api;
}

HRESULT CTesseractApi::Recognize(const QImage& grey, int dpi, QString* text)
{
    if (!text)
        return E_POINTER;
    if (grey.format() != QImage::Format_Grayscale8 || grey.isNull())
        return E_INVALIDARG;
    std::lock_guard lock(m_mutex);
    m_pApi->SetImage(grey.constBits(), grey.width(), grey.height(), 1,
                     static_cast<int>(grey.bytesPerLine()));
    m_pApi->SetSourceResolution(dpi);
    if (m_pApi->Recognize(nullptr) != 0) {
        m_pApi->Clear();
        return OCR_E_RECOGNITION;
    }
    // Tesseract allocates the text with new[] and leaves it to us.
    const std::unique_ptr<char[]> utf8(m_pApi->GetUTF8Text());
    m_pApi->Clear();
    *text = TidyText(utf8 ? QString::fromUtf8(utf8.get()) : QString());
    return S_OK;
}

QString CTesseractApi::TidyText(const QString& text)
{
    QStringList lines = text.split(u'\n');
    for (QString& line : lines) {
        qsizetype end = line.size();
        while (end > 0 && line.at(end - 1).isSpace())
            --end;
        line.truncate(end);
    }
    while (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    while (!lines.isEmpty() && lines.constFirst().isEmpty())
        lines.removeFirst();
    return lines.join(u'\n');
}

} // namespace Ocr
