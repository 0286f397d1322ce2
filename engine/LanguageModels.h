#pragma once

#include "engine/OcrEngine.h"
#include "engine/TesseractApi.h"

#include <QHash>
#include <QString>

#include <memory>
#include <mutex>

namespace Ocr {

/// The Tesseract instances of one engine, one per language set, each loaded on first use
/// and kept until the last document of the engine is gone.
class CLanguageModels
{
public:
    CLanguageModels(QString systemLanguages, QString dataPath);

    QString SystemLanguages() const;
    /// From now on kLanguageSystemDefault stands for these; instances of other sets go once
    /// no document holds them.
    void SetSystemLanguages(const QString& languages);
    /// The language set for a language id; empty for an id the engine does not know.
    QString LanguagesFor(std::int32_t language) const;
    /// The loaded instance, or null with *hr set to OCR_E_LANGUAGE.
    std::shared_ptr<CTesseractApi> Load(const QString& languages, HRESULT* hr);
    /// The instance when it is loaded already; never loads.
    std::shared_ptr<CTesseractApi> Loaded(const QString& languages);
    /// Lets the other instances of every idle language set go (CTesseractApi::DropSpares).
    void DropSpares();

    /// Counts the cancels: a recognition that saw another count when it started has been
    /// cancelled since, and one that starts later is not touched by an old cancel.
    std::atomic<unsigned>& CancelCount() { return m_nCancels; }

    /// Tesseract settings for instances loaded from now on (the benchmark's switches).
    void SetVariables(const CTesseractApi::Variables& variables) { m_variables = variables; }

private:
    mutable std::mutex m_mutexSystem;
    QString m_strSystemLanguages;
    QString m_strDataPath;
    CTesseractApi::Variables m_variables;
    std::atomic<unsigned> m_nCancels{0};
    std::mutex m_mutex;
    QHash<QString, std::shared_ptr<CTesseractApi>> m_apis;
};

} // namespace Ocr
