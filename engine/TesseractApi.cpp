#include "engine/TesseractApi.h"

#include "engine/Bands.h"
#include "engine/LeftOut.h"
#include "engine/LinePasses.h"
#include "engine/Pipeline.h"
#include "engine/PixelBudgets.h"
#include "engine/Strips.h"
#include "engine/UnitGaps.h"

#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>
#include <tesseract/resultiterator.h>

#include <QStringList>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

namespace Ocr {

namespace {

// A page with lines longer than this is read on four instances at most: each instance's
// working memory grows with the length of its lines (those of a 20000 x 300 strip take tens
// of megabytes each). A screen magnified for small text (3840 px) keeps them all.
constexpr int kWideLinePixels = 4'096;
constexpr int kMaxInstancesForWideLines = 4;
// Pages of this resolution or more (text magnified for reading, or a 2x screen) have their
// lines found at half the size.
constexpr int kHalfLayoutDpi = 192;
// Bands per instance: more than one each, so that all finish close together, and short
// enough that Tesseract's passes over a page's words stay cheap.
constexpr int kBandsPerInstance = 4;
// White margin around a band, as the prepared picture has around the page.
constexpr int kBandPadding = 16;
// A line of ordinary screen text (13 px letters) is this high at 96 dpi.
constexpr int kScreenLinePixels = 16;
// Block numbers a band's own layout may use within one block of the page's.
constexpr int kBlocksPerBand = 1024;

void SetPicture(tesseract::TessBaseAPI& api, const QImage& grey, int dpi)
{
    api.SetImage(grey.constBits(), grey.width(), grey.height(), 1,
                 static_cast<int>(grey.bytesPerLine()));
    api.SetSourceResolution(dpi);
}

/// Tesseract's own text leaves pictures and rules out.
bool HoldsText(tesseract::PolyBlockType type)
{
    switch (type) {
    case tesseract::PT_FLOWING_IMAGE:
    case tesseract::PT_HEADING_IMAGE:
    case tesseract::PT_PULLOUT_IMAGE:
    case tesseract::PT_HORZ_LINE:
    case tesseract::PT_VERT_LINE:
    case tesseract::PT_NOISE:
        return false;
    default:
        return true;
    }
}

/// The lines the layout analysis finds in the picture set on api, in reading order; the
/// analysis stays for the recognition that may follow.
QList<STextLine> FindLines(tesseract::TessBaseAPI& api)
{
    QList<STextLine> lines;
    const std::unique_ptr<tesseract::PageIterator> it(api.AnalyseLayout());
    if (!it)
        return lines;
    int paragraph = 0, block = 0;
    do {
        if (it->IsAtBeginningOf(tesseract::RIL_BLOCK))
            ++block;
        if (it->IsAtBeginningOf(tesseract::RIL_PARA))
            ++paragraph;
        int left = 0, top = 0, right = 0, bottom = 0;
        // Every block whose text the reading keeps: a gutter of line numbers can be taken
        // for a table, and a table's lines are text too.
        if (!HoldsText(it->BlockType()) ||
            !it->BoundingBox(tesseract::RIL_TEXTLINE, &left, &top, &right, &bottom))
            continue;
        lines.append({QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)), paragraph, block});
    } while (it->Next(tesseract::RIL_TEXTLINE));
    return lines;
}

QRect BoxAt(const tesseract::PageIterator& it, tesseract::PageIteratorLevel level)
{
    int left = 0, top = 0, right = 0, bottom = 0;
    it.BoundingBox(level, &left, &top, &right, &bottom);
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

/// The lines of the picture recognised on api with their words, in reading order, as
/// Tesseract's own text has them.
QList<SReadLine> ReadLines(tesseract::TessBaseAPI& api)
{
    QList<SReadLine> lines;
    const std::unique_ptr<tesseract::ResultIterator> it(api.GetIterator());
    if (!it)
        return lines;
    int block = 0;
    do {
        if (it->IsAtBeginningOf(tesseract::RIL_BLOCK))
            ++block;
        if (it->Empty(tesseract::RIL_WORD) || !HoldsText(it->BlockType()))
            continue;
        if (lines.isEmpty() || it->IsAtBeginningOf(tesseract::RIL_TEXTLINE))
            lines.append({BoxAt(*it, tesseract::RIL_TEXTLINE), block, false, {}});
        // Tesseract allocates the texts with new[] and leaves them to us.
        const std::unique_ptr<char[]> word(it->GetUTF8Text(tesseract::RIL_WORD));
        lines.last().words.append({word ? QString::fromUtf8(word.get()) : QString(),
                                   BoxAt(*it, tesseract::RIL_WORD),
                                   it->Confidence(tesseract::RIL_WORD),
                                   0,
                                   {}});
        SReadWord& read = lines.last().words.last();
        if (IsNumberWithUnit(read.strText)) {
            tesseract::ResultIterator symbol(*it);
            do
                read.symbols.append(BoxAt(symbol, tesseract::RIL_SYMBOL));
            while (symbol.Next(tesseract::RIL_SYMBOL) &&
                   !symbol.IsAtBeginningOf(tesseract::RIL_WORD));
            if (read.symbols.size() != read.strText.size())
                read.symbols.clear();
        }
        if (it->IsAtFinalElement(tesseract::RIL_PARA, tesseract::RIL_WORD))
            lines.last().bEndsParagraph = true;
    } while (it->Next(tesseract::RIL_WORD));
    return lines;
}

/// The words of the lines with their boxes, each with the number of its line among all and
/// of its block among those the lines belong to.
QList<std::pair<QString, SWord>> WordsOf(const QList<SReadLine>& lines)
{
    QList<std::pair<QString, SWord>> words;
    int block = -1, lastBlock = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const SReadLine& line = lines.at(i);
        // Blocks are numbered as they come: the bands' and strips' own numbers leave gaps.
        if (block < 0 || line.nBlock != lastBlock)
            ++block;
        lastBlock = line.nBlock;
        for (const SReadWord& word : line.words)
            words.append({word.strText, SWord{{}, word.fConfidence, word.box, int(i), block}});
    }
    return words;
}

/// The band's piece of the page with a margin of the ground around it.
QImage BandPicture(const QImage& grey, const QRect& rect)
{
    QImage band(rect.width() + 2 * kBandPadding, rect.height() + 2 * kBandPadding,
                QImage::Format_Grayscale8);
    // The prepared page is dark on light with its own margin: its corner is ground.
    band.fill(grey.pixelColor(0, 0));
    for (int y = 0; y < rect.height(); ++y)
        std::memcpy(band.scanLine(y + kBandPadding) + kBandPadding,
                    grey.constScanLine(rect.top() + y) + rect.left(), size_t(rect.width()));
    return band;
}

/// The line read from a picture whose origin lies at offset on the page, placed on the page.
SReadLine Placed(SReadLine line, QPoint offset)
{
    line.box.translate(offset);
    for (SReadWord& word : line.words) {
        word.box.translate(offset);
        for (QRect& symbol : word.symbols)
            symbol.translate(offset);
    }
    return line;
}

} // namespace

/// What one instance read from one picture: Tesseract's text, and its lines with their words
/// and confidences.
struct CTesseractApi::SRead
{
    QString strText;
    QList<SReadLine> lines;

    /// Reads the picture set on api (its layout may be analysed already) and clears it.
    HRESULT From(tesseract::TessBaseAPI& api, const std::function<bool()>& cancelled)
    {
        // Tesseract asks its monitor between words whether to go on.
        tesseract::ETEXT_DESC monitor;
        monitor.cancel = [](void* ask, int) {
            return (*static_cast<const std::function<bool()>*>(ask))();
        };
        monitor.cancel_this = const_cast<std::function<bool()>*>(&cancelled);
        const bool failed = api.Recognize(cancelled ? &monitor : nullptr) != 0;
        if (cancelled && cancelled()) {
            api.Clear();
            return E_ABORT;
        }
        if (failed) {
            api.Clear();
            return OCR_E_RECOGNITION;
        }
        const std::unique_ptr<char[]> utf8(api.GetUTF8Text());
        strText = utf8 ? QString::fromUtf8(utf8.get()) : QString();
        lines = ReadLines(api);
        api.Clear();
        return S_OK;
    }

    /// Reads the picture with Tesseract's page segmentation set to mode on api, which is set
    /// back to the whole page's after.
    HRESULT From(tesseract::TessBaseAPI& api, const QImage& picture, int dpi,
                 tesseract::PageSegMode mode, const std::function<bool()>& cancelled)
    {
        api.SetPageSegMode(mode);
        SetPicture(api, picture, dpi);
        const HRESULT hr = From(api, cancelled);
        api.SetPageSegMode(tesseract::PSM_AUTO);
        return hr;
    }

    /// Adds the next band's reading, read from a picture whose origin lies at offset on the
    /// page: on the same paragraph's next line, or after a blank line, as Tesseract itself
    /// parts paragraphs.
    /// pageBlock: the layout block of the whole page that the band's lines belong to, so
    /// that bands of one block (a column of a menu) stay one block as on the whole page;
    /// -1 for a strip, whose blocks are all its own.
    void Append(const SRead& band, bool continuesParagraph, QPoint offset, int pageBlock = -1)
    {
        const QString text = TidyText(band.strText);
        if (text.isEmpty())
            return;
        if (!strText.isEmpty())
            strText += continuesParagraph ? QStringLiteral("\n") : QStringLiteral("\n\n");
        strText += text;
        if (!lines.isEmpty())
            lines.last().bEndsParagraph = !continuesParagraph;
        // A strip's block numbers go on from the last strip's, so that no two share a block.
        const int blocks = pageBlock >= 0    ? pageBlock * kBlocksPerBand
                           : lines.isEmpty() ? 0
                                             : lines.constLast().nBlock;
        for (const SReadLine& line : band.lines) {
            lines.append(Placed(line, offset));
            lines.last().nBlock += blocks;
        }
    }
};

QList<STextLine> CTesseractApi::FindPageLines(const QImage& grey, int dpi, bool* analysed)
{
    if (qint64(grey.width()) * grey.height() < kSparePixels || dpi < kHalfLayoutDpi) {
        SetPicture(*m_pApi, grey, dpi);
        *analysed = true;
        return FindLines(*m_pApi);
    }
    // A page magnified for small text (or grabbed at 2x) has its lines found at half the
    // size, as plain screen text: in a quarter of the time, on the one core that works
    // while the others wait. The bands are cut and read at full size.
    const QImage half = grey.scaled(grey.width() / 2, grey.height() / 2, Qt::IgnoreAspectRatio,
                                    Qt::SmoothTransformation);
    SetPicture(*m_pApi, half, dpi / 2);
    QList<STextLine> lines = FindLines(*m_pApi);
    for (STextLine& line : lines)
        line.box = QRect(QPoint(2 * line.box.left(), 2 * line.box.top()),
                         QPoint(2 * line.box.right() + 1, 2 * line.box.bottom() + 1)) &
                   grey.rect();
    m_pApi->Clear();
    return lines;
}

void CTesseractApi::ReadBands(const QImage& grey, int dpi, const QList<SBand>& bands,
                              const QList<std::shared_future<Spare>>& spares,
                              const std::function<bool()>& cancelled, QList<SRead>* reads,
                              QList<HRESULT>* results)
{
    // Every instance takes the next band left until none is left; the texts go in band order.
    std::atomic<qsizetype> next{0};
    const auto work = [&](tesseract::TessBaseAPI& api) {
        for (qsizetype i = next++; i < bands.size(); i = next++) {
            const QImage band = BandPicture(grey, bands.at(i).rect);
            // A band of one line (or a piece of one) is read as the line the page's layout
            // found: analysed anew on its own, a line with wide gaps can come apart into
            // pieces read out of order. A "line" as tall as several (a gutter's column of
            // numbers) is read as one block: as a page of its own it comes out as letters
            // of vertical text.
            const SBand& part = bands.at(i);
            (*results)[i] = (*reads)[i].From(api, band, dpi,
                                             part.bSingleLine   ? tesseract::PSM_SINGLE_LINE
                                             : part.nLines == 1 ? tesseract::PSM_SINGLE_BLOCK
                                                                : tesseract::PSM_AUTO,
                                             cancelled);
            if (Failed(results->at(i)))
                next = bands.size(); // the reading is lost anyway
        }
    };
    m_pApi->Clear();
    m_nLastBands += int(bands.size());
    std::vector<std::thread> others;
    for (const std::shared_future<Spare>& spare : spares) {
        others.emplace_back([&work, spare] {
            // One that failed to load leaves its bands to the others.
            if (tesseract::TessBaseAPI* api = spare.get().get())
                work(*api);
        });
    }
    work(*m_pApi);
    for (std::thread& other : others)
        other.join();
}

bool CTesseractApi::ReadInBands(const QImage& grey, int dpi, const std::function<bool()>& cancelled,
                                bool* analysed, HRESULT* hr, SRead* read)
{
    const qint64 pixels = qint64(grey.width()) * grey.height();
    if (!m_bParallel || !CPipeline::IsOn(EStep::Bands) || pixels < kMinBandPixels)
        return false;
    if (pixels >= kSparePixels)
        LoadSpares();
    // The futures stay in m_spares while m_mutex is held, so the instances outlive the reading.
    const QList<std::shared_future<Spare>> spares =
        Spares().mid(0, grey.width() > kWideLinePixels ? kMaxInstancesForWideLines - 1 : -1);
    if (spares.isEmpty())
        return false;
    const int instances = int(spares.size()) + 1;

    const QList<STextLine> lines = FindPageLines(grey, dpi, analysed);
    QList<SBand> bands = SplitIntoBands(lines, grey.rect(), instances * kBandsPerInstance, 2);
    AlignCutsWithGaps(bands, lines, grey);
    if (bands.size() < 2)
        return false; // the analysis, if made at full size, stays on m_pApi for the caller

    QList<SRead> reads(bands.size());
    QList<HRESULT> results(bands.size(), S_OK);
    ReadBands(grey, dpi, bands, spares, cancelled, &reads, &results);
    *hr = S_OK;
    for (qsizetype i = 0; i < bands.size(); ++i) {
        if (Failed(results.at(i))) {
            *hr = results.at(i);
            break;
        }
        const SBand& band = bands.at(i);
        const QPoint origin = band.rect.topLeft() - QPoint(kBandPadding, kBandPadding);
        read->Append(reads.at(i), band.bContinuesParagraph, origin, band.nBlock);
    }
    return true;
}

HRESULT CTesseractApi::ReadPicture(const QImage& grey, int dpi,
                                   const std::function<bool()>& cancelled, SRead* read)
{
    HRESULT hr = S_OK;
    bool analysed = false;
    if (ReadInBands(grey, dpi, cancelled, &analysed, &hr, read))
        return hr;
    ++m_nLastBands;
    // A layout analysed for bands that could not be made is read as it is.
    if (!analysed)
        SetPicture(*m_pApi, grey, dpi);
    return read->From(*m_pApi, cancelled);
}

HRESULT CTesseractApi::RereadTallLines(const QImage& grey, int dpi,
                                       const std::function<bool()>& cancelled, SRead* read,
                                       bool* changed)
{
    *changed = false;
    QList<int> heights;
    for (const SReadLine& line : read->lines)
        heights.append(line.box.height());
    if (heights.isEmpty())
        return S_OK;
    std::nth_element(heights.begin(), heights.begin() + heights.size() / 2, heights.end());
    // A picture of one line (a pane of a gutter alone) tells no usual height: a line of
    // ordinary screen text stands for it.
    const int usual = heights.size() > 1 ? heights.at(heights.size() / 2)
                                         : kScreenLinePixels * dpi / int(kScreenDpi);
    for (qsizetype i = 0; i < read->lines.size(); ++i) {
        const SReadLine line = read->lines.at(i);
        if (line.box.height() <= kMaxLineHeights * usual || line.box.width() >= line.box.height())
            continue;
        const QRect rect =
            line.box.adjusted(-usual / 2, -usual / 2, usual / 2, usual / 2) & grey.rect();
        SRead block;
        const HRESULT hr = block.From(*m_pApi, BandPicture(grey, rect), dpi,
                                      tesseract::PSM_SINGLE_BLOCK, cancelled);
        if (Failed(hr))
            return hr;
        const QPoint offset = rect.topLeft() - QPoint(kBandPadding, kBandPadding);
        for (SReadLine& piece : block.lines) {
            piece = Placed(piece, offset);
            piece.nBlock = line.nBlock;
        }
        if (!block.lines.isEmpty())
            block.lines.last().bEndsParagraph = line.bEndsParagraph;
        read->lines.remove(i);
        for (qsizetype k = 0; k < block.lines.size(); ++k)
            read->lines.insert(i + k, block.lines.at(k));
        i += block.lines.size() - 1;
        *changed = true;
    }
    return S_OK;
}

HRESULT CTesseractApi::ReadAsAsked(const QImage& grey, int dpi,
                                   const std::function<bool()>& cancelled, ERead mode, SRead* read)
{
    m_nLastBands = 0;
    m_nLastStrips = 1;
    if (mode != ERead::Page) {
        // Only a small picture is read this way: whole, on one instance, no bands, no strips.
        m_nLastBands = 1;
        return read->From(*m_pApi, grey, dpi,
                          mode == ERead::PlainPage ? tesseract::PSM_AUTO
                                                   : tesseract::PSM_SINGLE_BLOCK,
                          cancelled);
    }
    const QList<SStrip> strips = CutIntoStrips(grey, m_nStripPixels);
    if (strips.size() == 1)
        return ReadPicture(grey, dpi, cancelled, read);
    m_nLastStrips = int(strips.size());
    // Each strip is read as a page of its own; its lines and words take their places on
    // the whole picture, so that tables and confidences are found as on one page.
    for (const SStrip& strip : strips) {
        if (cancelled && cancelled())
            return E_ABORT;
        const QRect rect(0, strip.nTop, grey.width(), strip.nRows);
        SRead part;
        if (const HRESULT hr = ReadPicture(BandPicture(grey, rect), dpi, cancelled, &part);
            Failed(hr))
            return hr;
        read->Append(part, false, rect.topLeft() - QPoint(kBandPadding, kBandPadding));
    }
    return S_OK;
}

HRESULT CTesseractApi::Recognize(const QImage& grey, int dpi, QString* text, QList<SWord>* words,
                                 const std::function<bool()>& cancelled, ERead mode, bool* leftOut,
                                 QList<SReadLine>* lines)
{
    if (!text)
        return E_POINTER;
    if (grey.format() != QImage::Format_Grayscale8 || grey.isNull())
        return E_INVALIDARG;
    std::lock_guard lock(m_mutex);
    SRead read;
    if (const HRESULT hr = ReadAsAsked(grey, dpi, cancelled, mode, &read); Failed(hr))
        return hr;
    TraceLines(EStep::Bands, read.lines);
    bool changed = false;
    if (mode == ERead::Page && CPipeline::IsOn(EStep::TallLines)) {
        if (const HRESULT hr = RereadTallLines(grey, dpi, cancelled, &read, &changed); Failed(hr))
            return hr;
        TraceLines(EStep::TallLines, read.lines);
    }
    if (leftOut)
        *leftOut = LeavesOutLetters(read.lines, grey);
    // Tesseract's own readings stay as it made them: they are what the others are weighed
    // against.
    if (mode != ERead::PlainPage && mode != ERead::PlainBlock) {
        // m_mutex is held: the instance is asked directly.
        const std::function<bool(const QString&)> known = [this](const QString& word) {
            const QByteArray utf8 = word.toUtf8();
            return !word.isEmpty() && m_pApi->IsValidWord(utf8.constData()) != 0;
        };
        changed = RunLinePasses(read.lines, grey, known) || changed;
    }
    if (changed)
        read.strText = TextOfLines(read.lines);
    *text = TidyText(read.strText);
    if (words)
        *words = PlaceWords(*text, WordsOf(read.lines));
    if (lines)
        *lines = std::move(read.lines);
    return S_OK;
}

QList<SWord> CTesseractApi::WordsOfLines(const QString& text, const QList<SReadLine>& lines)
{
    return PlaceWords(text, WordsOf(lines));
}

bool CTesseractApi::IsValidWord(const QString& word)
{
    if (word.isEmpty())
        return false;
    const QByteArray utf8 = word.toUtf8();
    std::lock_guard lock(m_mutex);
    return m_pApi->IsValidWord(utf8.constData()) != 0;
}

} // namespace Ocr
