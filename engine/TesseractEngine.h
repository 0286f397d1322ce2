#pragma once

#include "engine/ImagePreparation.h"
#include "engine/OcrEngine.h"
#include "engine/TesseractApi.h"

#include <QString>

#include <atomic>
#include <memory>
#include <thread>

namespace Ocr {

class CLanguageModels;

/// The OCR engine on Tesseract. One Tesseract instance per language set ("eng",
/// "deu+eng") is loaded on first use and shared by every document of this engine.
class CTesseractEngine final : public IEngine
{
public:
    /// systemLanguages: the language set that kLanguageSystemDefault stands for.
    /// dataPath: the tessdata folder; empty for Tesseract's own default (TESSDATA_PREFIX).
    explicit CTesseractEngine(QString systemLanguages, QString dataPath = {});
    ~CTesseractEngine() override;
    CTesseractEngine(const CTesseractEngine&) = delete;
    CTesseractEngine& operator=(const CTesseractEngine&) = delete;

    /// Fails when the models of the system language set cannot be loaded, so the first
    /// document made at start proves that the engine is complete.
    HRESULT CreateDocument(IDocument** document) override;

    QString SystemLanguages() const;
    void CancelRecognition() override;
    void WarmUp() override;
    void ReleaseIdle() override;
    /// Reads with these languages from the next document on. Their models load at once on
    /// a thread of their own; a document that needs them first waits for that.
    void SetSystemLanguages(const QString& languages);
    /// True when the dictionary of the languages read now knows the word.
    bool IsKnownWord(const QString& word) const;
    /// True while the models of a new language set are still loading.
    bool IsLoading() const;

    /// How many Tesseract instances read one picture at once (1 to 8; by default one per
    /// core), for documents made from now on: several engines that each read pages of their
    /// own share the cores this way.
    void SetInstances(int instances) { m_nInstances = instances; }

    /// For the benchmark: preparation steps and Tesseract settings of later documents.
    void SetPreparation(const CImagePreparation::SOptions& options) { m_preparation = options; }
    void SetVariables(const CTesseractApi::Variables& variables);

private:
    std::shared_ptr<CLanguageModels> m_pModels;
    std::thread m_threadLoad;
    std::shared_ptr<std::atomic<bool>> m_pLoading = std::make_shared<std::atomic<bool>>(false);
    CImagePreparation::SOptions m_preparation;
    int m_nInstances = 0; // 0: one per core
};

} // namespace Ocr
