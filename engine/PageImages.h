#pragma once

#include "engine/LanguageModels.h"
#include "engine/Page.h"
#include "engine/RefCounted.h"

#include <QList>

#include <memory>

namespace Ocr {

/// The pages of a document.
class CPageImages final : public CRefCounted<IImages>
{
public:
    CPageImages(std::shared_ptr<CLanguageModels> models, QList<std::shared_ptr<CPage>> pages);

    HRESULT get_Count(std::int32_t* count) override;
    /// A new image object for each call; E_BOUNDS outside the pages.
    HRESULT get_Item(std::int32_t index, IImage** image) override;

private:
    std::shared_ptr<CLanguageModels> m_pModels;
    QList<std::shared_ptr<CPage>> m_pages;
};

} // namespace Ocr
