#include "recognition/Adapter.h"

#include "engine/Pipeline.h"
#include "engine/PixelBudgets.h"
#include "engine/Ref.h"
#include "recognition/Exceptions.h"
#include "recognition/TextRanges.h"

#include "res/Texts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kInchesPerMeter = 0.0254;

void ThrowIfFailed(Ocr::HRESULT hr)
{
    if (Ocr::Failed(hr))
        throw CEngineException(hr);
}

/// The layout's doubtful words that lie within the first length characters; none when the
/// layout cannot tell.
void GetDoubtfulWords(Ocr::ILayout& layout, qsizetype length, QList<Ocr::SRange>* doubtful)
{
    QList<Ocr::SRange> ranges;
    if (Ocr::Failed(layout.get_DoubtfulWords(&ranges)))
        return;
    for (Ocr::SRange range : ranges) {
        range.nStart = std::max<qsizetype>(range.nStart, 0);
        range.nEnd = std::min(range.nEnd, length);
        if (range.nStart < range.nEnd)
            doubtful->append(range);
    }
}

/// The layout's words that lie within the first length characters; none when the layout
/// cannot tell.
void GetWords(Ocr::ILayout& layout, qsizetype length, QList<Ocr::SLayoutWord>* words)
{
    QList<Ocr::SLayoutWord> all;
    if (Ocr::Failed(layout.get_Words(&all)))
        return;
    for (Ocr::SLayoutWord word : all) {
        word.range.nStart = std::max<qsizetype>(word.range.nStart, 0);
        word.range.nEnd = std::min(word.range.nEnd, length);
        if (word.range.nStart < word.range.nEnd)
            words->append(word);
    }
}

} // namespace

int FindTiffWriter(QByteArray* mimeType, const QList<QByteArray>& mimeTypes)
{
    for (qsizetype i = 0; i < mimeTypes.size(); ++i) {
        if (mimeTypes.at(i) == QByteArrayLiteral("image/tiff")) {
            if (mimeType)
                *mimeType = mimeTypes.at(i);
            return int(i);
        }
    }
    return -1;
}

int FindTiffWriter(QByteArray* mimeType)
{
    return FindTiffWriter(mimeType, QImageWriter::supportedMimeTypes());
}

namespace {

QString WriteFailed(const QString& path, const QString& reason)
{
    return Res::LoadString(Res::IDS_TEMP_WRITE_FAILED)
        .arg(QDir::toNativeSeparators(QFileInfo(path).absolutePath()), reason);
}

/// A file that remembers the first write that fell short. The TIFF writer goes on after
/// one (its last strip and its directory are written at close, unchecked), and a later
/// write that succeeds clears the file's error: a disk that filled half way would pass.
class CCheckedFile : public QFile
{
public:
    using QFile::QFile;
    /// Empty while every write went through; else the reason of the first that did not.
    const QString& Failure() const { return m_strFailure; }

protected:
    qint64 writeData(const char* data, qint64 length) override
    {
        const qint64 written = QFile::writeData(data, length);
        if (written != length && m_strFailure.isEmpty())
            m_strFailure =
                error() != QFileDevice::NoError ? errorString() : qt_error_string(ENOSPC);
        return written;
    }

private:
    QString m_strFailure;
};

/// Writes the picture as TIFF into the open file; path names the file in messages.
void WriteTiff(QImage image, CCheckedFile& file, const QString& path)
{
    // The resolution tells the engine how large the letters are on the screen: a HiDPI
    // picture needs less magnification. Setting it copies a picture that is shared.
    const double dpr = image.devicePixelRatio() > 0 ? image.devicePixelRatio() : 1.0;
    const int dotsPerMeter = int(std::lround(Ocr::kScreenDpi * dpr / kInchesPerMeter));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    // The temporary file has no extension, so the format is named. A full disk or a short
    // write must say so: the engine would blame the picture.
    QImageWriter writer(&file, QByteArrayLiteral("tiff"));
    const bool written = writer.write(image);
    const bool flushed = file.flush();
    if (!file.Failure().isEmpty())
        throw CPlatformException(WriteFailed(path, file.Failure()));
    if (!written || !flushed || file.error() != QFileDevice::NoError) {
        const QString reason =
            file.error() != QFileDevice::NoError ? file.errorString() : writer.errorString();
        throw CPlatformException(WriteFailed(path, reason));
    }
}

} // namespace

void SaveBitmapAsTiff(QImage bitmap, const QString& path)
{
    SaveBitmapAsTiff(std::move(bitmap), path, QImageWriter::supportedMimeTypes());
}

void SaveBitmapAsTiff(QImage bitmap, const QString& path, const QList<QByteArray>& mimeTypes)
{
    if (FindTiffWriter(nullptr, mimeTypes) < 0 || bitmap.isNull())
        return;
    CCheckedFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        throw CPlatformException(WriteFailed(path, file.errorString()));
    WriteTiff(std::move(bitmap), file, path);
}

void SaveBitmapAsTiff(QImage bitmap, int fd, const QString& path)
{
    if (FindTiffWriter(nullptr) < 0 || bitmap.isNull())
        return;
    // The descriptor stays open: it is its owner's, who closes it when the file goes.
    CCheckedFile file;
    if (!file.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle))
        throw CPlatformException(WriteFailed(path, file.errorString()));
    WriteTiff(std::move(bitmap), file, path);
}

QString RecognizeFile(Ocr::IEngine& engine, const QString& path)
{
    return RecognizeFile(engine, path, nullptr);
}

QString RecognizeFile(Ocr::IEngine& engine, const QString& path, QList<Ocr::SRange>* doubtful,
                      TokenRules repairs, QList<Ocr::SLayoutWord>* words)
{
    if (doubtful)
        doubtful->clear();
    if (words)
        words->clear();
    Ocr::Ref<Ocr::IDocument> document;
    ThrowIfFailed(engine.CreateDocument(document.Out()));
    ThrowIfFailed(document->Create(path));
    Ocr::Ref<Ocr::IImages> images;
    ThrowIfFailed(document->get_Images(images.Out()));
    Ocr::Ref<Ocr::IImage> image;
    ThrowIfFailed(images->get_Item(0, image.Out()));
    // Whatever the engine reports here, the run shows its one "could not read" message.
    if (Ocr::Failed(image->OCR(Ocr::kLanguageSystemDefault)))
        throw CEngineException(Ocr::E_FAIL);
    Ocr::Ref<Ocr::ILayout> layout;
    ThrowIfFailed(image->get_Layout(layout.Out()));
    std::int32_t count = 0;
    ThrowIfFailed(layout->get_NumChars(&count));
    QString text;
    if (count != 0) {
        ThrowIfFailed(layout->get_Text(&text));
        if (const qsizetype nul = text.indexOf(QChar(u'\0')); nul >= 0)
            text.truncate(nul);
        if (doubtful)
            GetDoubtfulWords(*layout, text.size(), doubtful);
        if (words)
            GetWords(*layout, text.size(), words);
    }
    if (repairs == ETokenRule::None || text.isEmpty() ||
        !Ocr::CPipeline::IsOn(Ocr::EStep::TokenRepair))
        return text;
    STokenRepair repaired = RepairTokens(text, repairs);
    Ocr::TraceText(Ocr::EStep::TokenRepair, repaired.text);
    if (doubtful)
        *doubtful = MapRanges(*doubtful, repaired.map);
    if (words && !words->isEmpty()) {
        // Words stand apart by blanks; a repair that takes the blank out ("www. example.org")
        // makes one word of two, whose box holds both.
        QList<Ocr::SLayoutWord> placed;
        for (Ocr::SLayoutWord word : std::as_const(*words)) {
            const QList<Ocr::SRange> mapped = MapRanges({word.range}, repaired.map);
            if (mapped.isEmpty())
                continue; // the repair dropped all of it
            word.range = mapped.constFirst();
            if (!placed.isEmpty() && placed.constLast().range.nEnd >= word.range.nStart) {
                placed.last().range.nEnd = std::max(placed.constLast().range.nEnd, word.range.nEnd);
                placed.last().box |= word.box;
                placed.last().fConfidence =
                    std::min(placed.constLast().fConfidence, word.fConfidence);
                continue;
            }
            placed.append(word);
        }
        *words = std::move(placed);
    }
    return std::move(repaired.text);
}
