/*
 * Hands out a document's pages by index; image objects made for the same page share its CPage, and
 * with it the prepared picture kept there.
 */
#include "engine/PageImages.h"

#include "engine/PageImage.h"

namespace Ocr {

CPageImages::CPageImages(std::shared_ptr<CLanguageModels> models,
                         QList<std::shared_ptr<CPage>> pages)
    : m_pModels(std::move(models)), m_pages(std::move(pages))
{
}

HRESULT CPageImages::get_Count(std::int32_t* count)
{
    if (!count)
        return E_POINTER;
    *count = std::int32_t(m_pages.size());
    return S_OK;
}

HRESULT CPageImages::get_Item(std::int32_t index, IImage** image)
{
    if (!image)
        return E_POINTER;
    *image = nullptr;
    // With three pages, -1 and 3 both end here, *image already null.
    if (index < 0 || index >= m_pages.size())
        return E_BOUNDS;
    *image = new CPageImage(m_pModels, m_pages.at(index));
    return S_OK;
}

} // namespace Ocr
