#pragma once

#include "engine/OcrEngine.h"

#include <QHash>
#include <QImage>
#include <QString>

#include <memory>
#include <mutex>

namespace tesseract {
class TessBaseAPI;
}

namespace Ocr {

/// One loaded Tesseract instance for one language set ("eng", "deu+eng").
class CTesseractApi
{
public:
    using Variables = QHash<QByteArray, QByteArray>;

    ~CTesseractApi();
    CTesseractApi(const CTesseractApi&) = delete;
    CTesseractApi& operator=(const CTesseractApi&) = delete;

    /// Null when the language data cannot be loaded. dataPath empty: Tesseract's own
    /// default location, which honours TESSDATA_PREFIX. variables override our defaults.
    static std::unique_ptr<CTesseractApi> Load(const QString& languages, const QString& dataPath,
                                               const Variables& variables = {});

    /// Reads an 8-bit grey image whose resolution is dpi.
    HRESULT Recognize(const QImage& grey, int dpi, QString* text);

    /// Tesseract's text made tidy: lines end without blanks, no blank lines at the end.
    static QString TidyText(const QString& text);

private:
    CTesseractApi();

    std::unique_ptr<tesseract::TessBaseAPI> m_pApi;
    // Documents may be used from more than one thread; one instance reads one image at a time.
    std::mutex m_mutex;
};

} // namespace Ocr
