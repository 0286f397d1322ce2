#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <memory>
#include <mutex>

namespace Poppler {
class Document;
}

/// A picture file or a PDF given on the command line, its pages decoded one at a time (a
/// PDF page rasterised at kPdfDpi), so that a long document never lies in memory whole.
/// Pages may be asked for from several threads.
class CInputFile
{
public:
    /// The resolution PDF pages are rasterised at.
    static constexpr int kPdfDpi = 300;
    /// Files are read whole into memory; a larger one (or a stream that does not end) is
    /// refused as too large.
    static constexpr qint64 kMaxFileBytes = 512LL * 1024 * 1024;

    CInputFile();
    ~CInputFile();
    CInputFile(const CInputFile&) = delete;
    CInputFile& operator=(const CInputFile&) = delete;

    /// Opens the file at path ("-": the picture on standard input). False with the reason
    /// in the interface language: missing, a folder, unreadable, not a picture, damaged,
    /// encrypted.
    bool Open(const QString& path, QString* error);
    /// The same for a file's content; name only names it.
    bool OpenData(QByteArray data, QString* error);
    /// Every page of a TIFF or a PDF; the first frame of any other picture.
    int PageCount() const { return m_nPages; }
    bool IsPdf() const { return m_pPdf != nullptr; }
    /// Decodes the page (0 for the first). Null with the reason when it is damaged or has
    /// more pixels than a clipboard picture may have.
    QImage Page(int index, QString* error);

private:
    /// Page's work for a PDF, and for a picture file; m_mutex is held.
    QImage PdfPage(int index, QString* error);
    QImage PicturePage(int index, QString* error);

    std::mutex m_mutex;
    QByteArray m_data;
    QByteArray m_format;
    std::unique_ptr<Poppler::Document> m_pPdf;
    int m_nPages = 0;
};
