#pragma once

#include "engine/ImagePreparation.h"

#include <QImage>

#include <mutex>
#include <utility>

namespace Ocr {

/// One page of a document as its images share it: the picture read from the file until it
/// is first prepared, from then on only the prepared picture, which is all a reading needs
/// (a quarter of the memory of a 32-bit picture, and no second preparation).
class CPage
{
public:
    CPage(QImage source, CImagePreparation::SOptions options)
        : m_source(std::move(source)), m_options(options)
    {
    }

    /// The prepared picture and its resolution in *dpi; null when it cannot be made.
    QImage Prepared(int* dpi);

private:
    std::mutex m_mutex;
    QImage m_source;
    CImagePreparation::SOptions m_options;
    QImage m_prepared;
    int m_nDpi = 0;
};

} // namespace Ocr
