#include "engine/TesseractApi.h"

#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>
#include <tesseract/resultiterator.h>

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

HRESULT CTesseractApi::Recognize(const QImage& grey, int dpi, QString* text, QList<SWord>* words,
                                 const std::function<bool()>& cancelled)
{
    if (!text)
        return E_POINTER;
    if (grey.format() != QImage::Format_Grayscale8 || grey.isNull())
        return E_INVALIDARG;
    std::lock_guard lock(m_mutex);
    m_pApi->SetImage(grey.constBits(), grey.width(), grey.height(), 1,
                     static_cast<int>(grey.bytesPerLine()));
    m_pApi->SetSourceResolution(dpi);
    // Tesseract asks its monitor between words whether to go on.
    tesseract::ETEXT_DESC monitor;
    monitor.cancel = [](void* ask, int) {
        return (*static_cast<const std::function<bool()>*>(ask))();
    };
    monitor.cancel_this = const_cast<std::function<bool()>*>(&cancelled);
    const bool failed = m_pApi->Recognize(cancelled ? &monitor : nullptr) != 0;
    if (cancelled && cancelled()) {
        m_pApi->Clear();
        return E_ABORT;
    }
    if (failed) {
        m_pApi->Clear();
        return OCR_E_RECOGNITION;
    }
    // Tesseract allocates the texts with new[] and leaves them to us.
    const std::unique_ptr<char[]> utf8(m_pApi->GetUTF8Text());
    QList<std::pair<QString, float>> read;
    if (words) {
        const std::unique_ptr<tesseract::ResultIterator> it(m_pApi->GetIterator());
        if (it) {
            do {
                if (it->Empty(tesseract::RIL_WORD))
                    continue;
                const std::unique_ptr<char[]> word(it->GetUTF8Text(tesseract::RIL_WORD));
                if (word)
                    read.append(
                        {QString::fromUtf8(word.get()), it->Confidence(tesseract::RIL_WORD)});
            } while (it->Next(tesseract::RIL_WORD));
        }
    }
    m_pApi->Clear();
    *text = TidyText(utf8 ? QString::fromUtf8(utf8.get()) : QString());
    if (words)
        *words = PlaceWords(*text, read);
    return S_OK;
}

bool CTesseractApi::IsValidWord(const QString& word)
{
    if (word.isEmpty())
        return false;
    const QByteArray utf8 = word.toUtf8();
    std::lock_guard lock(m_mutex);
    return m_pApi->IsValidWord(utf8.constData()) != 0;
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

QList<SWord> CTesseractApi::PlaceWords(const QString& text,
                                       const QList<std::pair<QString, float>>& words)
{
    // Between a blank and anything, or at either end of the text.
    const auto isBoundary = [&text](qsizetype at) {
        return at <= 0 || at >= text.size() || text.at(at).isSpace() || text.at(at - 1).isSpace();
    };
    QList<SWord> placed;
    qsizetype from = 0;
    for (const auto& [read, confidence] : words) {
        const QString word = read.trimmed();
        if (word.isEmpty())
            continue;
        // A hit inside a longer word ("a" in "banana") is not this word, so later hits are
        // tried; a word the text lacks leaves the search where it was and costs only itself.
        for (qsizetype at = text.indexOf(word, from); at >= 0; at = text.indexOf(word, at + 1)) {
            const qsizetype end = at + word.size();
            if (isBoundary(at) && isBoundary(end)) {
                placed.append({{at, end}, confidence});
                from = end;
                break;
            }
        }
    }
    return placed;
}

} // namespace Ocr
