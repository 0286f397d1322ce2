#include "engine/Document.h"

#include "engine/PageImages.h"

#include <QFileInfo>
#include <QImageReader>

namespace Ocr {

namespace {

// A damaged file can claim any number of pages.
constexpr int kMaxPages = 1000;

} // namespace

CDocument::CDocument(std::shared_ptr<CLanguageModels> models, CImagePreparation::SOptions options)
    : m_pModels(std::move(models)), m_options(options)
{
}

HRESULT CDocument::Create(const QString& fileName)
{
    m_pages.clear();
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile())
        return E_FILE_NOT_FOUND;

    // The run's temporary file has no extension: the format comes from the content.
    QImageReader reader(fileName);
    reader.setDecideFormatFromContent(true);
    QList<std::shared_ptr<CPage>> pages;
    do {
        QImage page = reader.read();
        if (page.isNull())
            break;
        pages.append(std::make_shared<CPage>(std::move(page), m_options));
    } while (pages.size() < kMaxPages && reader.jumpToNextImage());
    if (pages.isEmpty())
        return E_FAIL;
    m_pages = std::move(pages);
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
