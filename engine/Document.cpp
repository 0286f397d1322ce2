#include "engine/Document.h"

#include "engine/PageImages.h"

#include <QFileInfo>
#include <QImageReader>

namespace Ocr {

CDocument::CDocument(std::shared_ptr<CLanguageModels> models, CImagePreparation::SOptions options)
    : m_pModels(std::move(models)), m_options(options)
{
}

HRESULT CDocument::Create(const QString& fileName)
{
    m_pages.clear();
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile())
        return E_FILE_NOT_FOUND;

    // The run's temporary file has no extension: the format comes from the content. It
    // holds one picture (a selection, or one page of a file the reading picked out), so
    // only the first image is decoded.
    QImageReader reader(fileName);
    reader.setDecideFormatFromContent(true);
    QImage page = reader.read();
    if (page.isNull())
        return E_FAIL;
    m_pages = {std::make_shared<CPage>(std::move(page), m_options)};
    return S_OK;
}

HRESULT CDocument::get_Images(IImages** images)
{
    if (!images)
        return E_POINTER;
    *images = new CPageImages(m_pModels, m_pages);
    return S_OK;
}

} // namespace Ocr
