#pragma once

#include "engine/ImagePreparation.h"
#include "engine/LanguageModels.h"
#include "engine/RefCounted.h"

#include <QImage>
#include <QList>

#include <memory>

namespace Ocr {

/// The pages of a document.
class CPageImages final : public CRefCounted<IImages>
{
public:
    CPageImages(std::shared_ptr<CLanguageModels> models, QList<QImage> pages,
                CImagePreparation::SOptions options);

    HRESULT get_Count(std::int32_t* count) override;
    /// A new image object for each call; E_BOUNDS outside the pages.
    HRESULT get_Item(std::int32_t index, IImage** image) override;

private:
    std::shared_ptr<CLanguageModels> m_pModels;
    QList<QImage> m_pages;
    CImagePreparation::SOptions m_options;
};

} // namespace Ocr
