/*
 * Puts the engine interface on top of one shared set of language models, which the loading thread
 * holds through a shared pointer of its own. Changing the languages loads their models on that
 * thread, while creating a document or checking a word asks the same models for the current set.
 * At most one loading thread exists at a time, so the setter and the destructor both join it.
 */
#include "engine/TesseractEngine.h"

#include "engine/Document.h"
#include "engine/LanguageModels.h"

#include <malloc.h>

namespace Ocr {

CTesseractEngine::CTesseractEngine(QString systemLanguages, QString dataPath)
    : m_pModels(std::make_shared<CLanguageModels>(std::move(systemLanguages), std::move(dataPath)))
{
}

// Documents still held keep the models alive through their own references.
CTesseractEngine::~CTesseractEngine()
{
    if (m_threadLoad.joinable())
        m_threadLoad.join();
}

void CTesseractEngine::SetSystemLanguages(const QString& languages)
{
    // Assigning over a thread that is still joinable would end the program, so a second change of
    // languages blocks here until the first load is done.
    if (m_threadLoad.joinable())
        m_threadLoad.join();
    m_pModels->SetSystemLanguages(languages);
    // Set before the thread starts: set afterwards, it could overwrite the false of a quick load
    // and stay true.
    m_pLoading->store(true);
    m_threadLoad = std::thread([models = m_pModels, loading = m_pLoading, languages] {
        HRESULT hr = S_OK;
        models->Load(languages, &hr);
        loading->store(false);
    });
}

bool CTesseractEngine::IsKnownWord(const QString& word) const
{
    HRESULT hr = S_OK;
    const std::shared_ptr<CTesseractApi> api = m_pModels->Load(m_pModels->SystemLanguages(), &hr);
    return api && api->IsValidWord(word);
}

void CTesseractEngine::CancelRecognition()
{
    m_pModels->CancelCount().fetch_add(1);
}

void CTesseractEngine::WarmUp()
{
    // Models still loading get their other instances with the next large picture.
    if (const std::shared_ptr<CTesseractApi> api = m_pModels->Loaded(m_pModels->SystemLanguages()))
        api->LoadSpares();
}

void CTesseractEngine::ReleaseIdle()
{
    // Comes before the trim, so that memory freed here can go back to the system in the same call.
    m_pModels->DropSpares();
    // A page's reading leaves its memory with the allocator, which keeps it otherwise.
    ::malloc_trim(0);
}

bool CTesseractEngine::IsLoading() const
{
    return m_pLoading->load();
}

HRESULT CTesseractEngine::CreateDocument(IDocument** document)
{
    if (!document)
        return E_POINTER;
    *document = nullptr;
    HRESULT hr = S_OK;
    const std::shared_ptr<CTesseractApi> api = m_pModels->Load(m_pModels->SystemLanguages(), &hr);
    if (!api)
        return E_FAIL;
    // Zero leaves the count the instance chose for itself; other values are clamped there, so 12
    // becomes 8.
    if (m_nInstances > 0)
        api->SetInstances(m_nInstances);
    *document = new CDocument(m_pModels, m_preparation);
    return S_OK;
}

QString CTesseractEngine::SystemLanguages() const
{
    return m_pModels->SystemLanguages();
}

void CTesseractEngine::SetVariables(const CTesseractApi::Variables& variables)
{
    m_pModels->SetVariables(variables);
}

} // namespace Ocr
