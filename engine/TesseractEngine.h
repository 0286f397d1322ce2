#pragma once

#include "engine/ImagePreparation.h"
#include "engine/OcrEngine.h"
#include "engine/TesseractApi.h"

#include <QString>

#include <memory>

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

    /// For the benchmark: preparation steps and Tesseract settings of later documents.
    void SetPreparation(const CImagePreparation::SOptions& options) { m_preparation = options; }
    void SetVariables(const CTesseractApi::Variables& variables);

private:
    std::shared_ptr<CLanguageModels> m_pModels;
    CImagePreparation::SOptions m_preparation;
};

} // namespace Ocr
