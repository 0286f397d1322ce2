/*
 * Decodes the first picture of a file into a single page in Create, which get_Images then wraps,
 * together with the shared models, in a new CPageImages.
 */
#pragma once

#include "engine/ImagePreparation.h"
#include "engine/LanguageModels.h"
#include "engine/Page.h"
#include "engine/RefCounted.h"

#include <QList>

#include <memory>

namespace Ocr {

/// One image file opened for recognition.
class CDocument final : public CRefCounted<IDocument>
{
public:
    CDocument(std::shared_ptr<CLanguageModels> models, CImagePreparation::SOptions options);

    HRESULT Create(const QString& fileName) override;
    HRESULT get_Images(IImages** images) override;

private:
    std::shared_ptr<CLanguageModels> m_pModels;
    CImagePreparation::SOptions m_options;
    // Create empties this before its checks, so a failed call leaves no pages from an earlier
    // file; otherwise it holds exactly one.
    QList<std::shared_ptr<CPage>> m_pages;
};

} // namespace Ocr
