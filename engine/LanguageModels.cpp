/*
 * Turns language ids into language sets and keeps one loaded Tesseract instance per set, keyed by
 * the set's string. LanguagesFor gives the string that Load and Loaded look up. The system set's
 * name has its own lock, so asking for it does not wait for a load.
 */
#include "engine/LanguageModels.h"

namespace Ocr {

CLanguageModels::CLanguageModels(QString systemLanguages, QString dataPath)
    : m_strSystemLanguages(std::move(systemLanguages)), m_strDataPath(std::move(dataPath))
{
}

QString CLanguageModels::SystemLanguages() const
{
    std::lock_guard lock(m_mutexSystem);
    return m_strSystemLanguages;
}

void CLanguageModels::SetSystemLanguages(const QString& languages)
{
    {
        std::lock_guard lock(m_mutexSystem);
        m_strSystemLanguages = languages;
    }
    // A set loaded before stays only as long as a document still reads with it: each
    // takes tens of megabytes.
    std::lock_guard lock(m_mutex);
    // Only the hash's reference goes; with "deu+eng" chosen, even "deu" is erased and loads anew
    // when next asked for.
    for (auto it = m_apis.begin(); it != m_apis.end();) {
        if (it.key() != languages)
            it = m_apis.erase(it);
        else
            ++it;
    }
}

QString CLanguageModels::LanguagesFor(std::int32_t language) const
{
    switch (language) {
    case kLanguageSystemDefault:
        return SystemLanguages();
    case kLanguageGerman:
        return QStringLiteral("deu");
    default:
        return {};
    }
}

std::shared_ptr<CTesseractApi> CLanguageModels::Loaded(const QString& languages)
{
    std::lock_guard lock(m_mutex);
    return m_apis.value(languages);
}

void CLanguageModels::DropSpares()
{
    QList<std::shared_ptr<CTesseractApi>> apis;
    {
        std::lock_guard lock(m_mutex);
        apis = m_apis.values();
    }
    // The copied pointers let lookups go on meanwhile and keep erased instances alive for the
    // loop.
    for (const std::shared_ptr<CTesseractApi>& api : apis)
        api->DropSpares();
}

std::shared_ptr<CTesseractApi> CLanguageModels::Load(const QString& languages, HRESULT* hr)
{
    // Held through the load, so two threads wanting one set load it once.
    std::lock_guard lock(m_mutex);
    if (auto it = m_apis.constFind(languages); it != m_apis.constEnd())
        return it.value();
    std::shared_ptr<CTesseractApi> api = CTesseractApi::Load(languages, m_strDataPath, m_variables);
    if (!api) {
        if (hr)
            *hr = OCR_E_LANGUAGE;
        return nullptr;
    }
    m_apis.insert(languages, api);
    return api;
}

} // namespace Ocr
