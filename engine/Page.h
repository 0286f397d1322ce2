#pragma once

#include "engine/ImagePreparation.h"

#include <QImage>
#include <QList>

#include <algorithm>
#include <mutex>
#include <utility>

namespace Ocr {

/// One page of a document as its images share it: the picture read from the file until it
/// is prepared, and the prepared picture, which is all a reading needs. A large page keeps
/// only the prepared picture (a quarter of the memory of a 32-bit picture, and no second
/// preparation); a small one keeps its source for a second look.
class CPage
{
public:
    CPage(QImage source, CImagePreparation::SOptions options)
        : m_source(std::move(source)), m_options(options), m_sourceSize(m_source.size())
    {
    }

    const CImagePreparation::SOptions& Options() const { return m_options; }
    /// The prepared picture and its resolution in *dpi; null when it cannot be made.
    QImage Prepared(int* dpi);
    /// The page prepared as one grey picture, without taking each pixel against its own
    /// ground; null when the source is gone or the page is prepared that way already.
    QImage PreparedPlain(int* dpi);
    /// The page prepared as Tesseract alone would take it: one grey picture, a dark ground
    /// inverted, magnified by scale, without the grounds, frames or letter heights; null when
    /// the source is gone.
    QImage PreparedAsIs(double scale, int* dpi);
    /// The page's lightest colours (bright = true) or its darkest as dark ink on white,
    /// prepared: the white letters of a caption outlined or shadowed on a photograph, where
    /// neither each pixel's ground nor the grey picture parts letters from picture. Null
    /// when the source is gone or the page has no such colour that could be letters.
    QImage PreparedExtremes(bool bright, int* dpi);
    /// Where the panes of the page (see FindPaneStarts) other than the first start in a
    /// picture prepared from it, width pixels wide with the preparation's margin; empty for
    /// a page of one pane. Known once the page is prepared.
    QList<int> PaneStarts(int width);
    /// The source's size.
    QSize SourceSize() const { return m_sourceSize; }
    /// The source's device-pixel ratio (its resolution over 96 dpi), known once the page is
    /// prepared.
    double SourceRatio();
    /// A box in a picture prepared from the page (whole, of size prepared, margin included)
    /// as a box of the page's own pixels, within the page.
    QRect SourceBox(const QRect& box, QSize prepared) const;

private:
    std::mutex m_mutex;
    QImage m_source;
    CImagePreparation::SOptions m_options;
    const QSize m_sourceSize;
    QImage m_prepared;
    int m_nDpi = 0;
    QList<int> m_paneStarts;
    int m_nSourceWidth = 0;
    double m_dSourceRatio = 1.0;
};

} // namespace Ocr
