#pragma once

#include "engine/OcrEngine.h"
#include "engine/ReadLines.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>

#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <utility>

namespace tesseract {
class TessBaseAPI;
}

namespace Ocr {

struct SBand;
struct STextLine;

/// One word of a reading: where it stands in the tidied text, and how sure Tesseract is of
/// it (0 to 100); where it stands in the picture read, and the line and block of the reading
/// it belongs to (counted from 0 in reading order).
struct SWord
{
    SRange range;
    float fConfidence = 0;
    QRect box;
    int nLine = 0;
    int nBlock = 0;
};

/// How a picture is read.
enum class ERead
{
    /// Its layout analysed, in bands on all instances where it pays, in strips where it is
    /// large, and the passes over its lines after.
    Page,
    /// As one block of lines, without the layout analysis that finds blocks (and can take a
    /// framed list or a small dialog for a picture); whole, on one instance; the passes after.
    Block,
    /// As Tesseract alone reads it, whole, on one instance, and no pass after: as a page ...
    PlainPage,
    /// ... or as one block.
    PlainBlock,
};

/// One loaded Tesseract instance for one language set ("eng", "deu+eng").
class CTesseractApi
{
public:
    using Variables = QHash<QByteArray, QByteArray>;

    ~CTesseractApi();
    CTesseractApi(const CTesseractApi&) = delete;
    CTesseractApi& operator=(const CTesseractApi&) = delete;

    /// Null when the language data cannot be loaded. dataPath empty: Tesseract's own
    /// default location, which honours TESSDATA_PREFIX. variables override our defaults.
    static std::unique_ptr<CTesseractApi> Load(const QString& languages, const QString& dataPath,
                                               const Variables& variables = {});

    /// Reads an 8-bit grey image whose resolution is dpi; words, when asked for, are those
    /// of the text in reading order.
    /// cancelled, when given, is asked while the engine works: true ends the recognition
    /// with E_ABORT.
    /// mode: see ERead.
    /// leftOut, when given, tells whether letters of the picture lie outside every word read
    /// (see LeavesOutLetters).
    HRESULT Recognize(const QImage& grey, int dpi, QString* text, QList<SWord>* words = nullptr,
                      const std::function<bool()>& cancelled = {}, ERead mode = ERead::Page,
                      bool* leftOut = nullptr, QList<SReadLine>* lines = nullptr);
    /// The words of the lines, in their order, placed in the text they make up.
    static QList<SWord> WordsOfLines(const QString& text, const QList<SReadLine>& lines);

    /// True when the dictionary of the loaded languages knows the word.
    bool IsValidWord(const QString& word);

    /// Starts loading the other instances of the same languages (one per core beyond the
    /// first, up to eight in all), each on a thread of its own, unless they are loaded or
    /// loading: with them, a picture of several lines is read in bands on all cores (a page
    /// with lines over 4096 pixels long on four at most). A large picture loads them by itself.
    void LoadSpares();
    /// Lets the other instances go (tens of megabytes), unless a reading is under way.
    void DropSpares();
    /// How many instances read at once (1 to 8; by default one per core): the tests' and
    /// benchmarks' way to read as a machine of that many cores does.
    void SetInstances(int instances);
    /// Off: every picture is read whole by one instance (the benchmarks' comparison).
    void SetParallel(bool parallel) { m_bParallel = parallel; }
    /// The bands the last picture was read in; 1 when it was read whole.
    int LastBands() const { return m_nLastBands; }
    /// A picture of more pixels is read in horizontal strips of at most as many, one after
    /// the other, so that the layout analysis never holds the whole of a very large one.
    void SetStripPixels(qint64 pixels) { m_nStripPixels = pixels; }
    /// The strips the last picture was read in; 1 when it was read whole.
    int LastStrips() const { return m_nLastStrips; }

    /// Tesseract's text made tidy: lines end without blanks, no blank lines at the end.
    static QString TidyText(const QString& text);
    /// Finds the words Tesseract read, in reading order, in the tidied text they make up.
    /// Each is looked for after the one before, where it stands on its own between blanks;
    /// one that is not there is left out.
    static QList<SWord> PlaceWords(const QString& text,
                                   const QList<std::pair<QString, float>>& words);
    /// The same for words that come with their boxes, lines and blocks (their ranges are
    /// what is found).
    static QList<SWord> PlaceWords(const QString& text,
                                   const QList<std::pair<QString, SWord>>& words);

private:
    struct SRead;
    using Spare = std::shared_ptr<tesseract::TessBaseAPI>;

    CTesseractApi(QString languages, QString dataPath, Variables variables);
    static std::unique_ptr<tesseract::TessBaseAPI>
    NewInstance(const QString& languages, const QString& dataPath, const Variables& variables);
    /// The other instances asked for, loaded or loading; each one's value is null when it
    /// failed to load.
    QList<std::shared_future<Spare>> Spares();
    /// Reads the picture in bands on all instances when it is worth it and the layout
    /// allows; false when it read nothing, so the caller reads it whole (*analysed: with the
    /// picture set on m_pApi and its layout analysed already).
    bool ReadInBands(const QImage& grey, int dpi, const std::function<bool()>& cancelled,
                     bool* analysed, HRESULT* hr, SRead* read);
    /// The lines of the picture for cutting it into bands: found at half the size where it
    /// is large and magnified (m_pApi is cleared then), else on the picture set on m_pApi
    /// and analysed there (*analysed set).
    QList<STextLine> FindPageLines(const QImage& grey, int dpi, bool* analysed);
    /// Reads the bands on m_pApi and the spares at once, each instance taking the next band
    /// left; (*reads)[i] and (*results)[i] are band i's.
    void ReadBands(const QImage& grey, int dpi, const QList<SBand>& bands,
                   const QList<std::shared_future<Spare>>& spares,
                   const std::function<bool()>& cancelled, QList<SRead>* reads,
                   QList<HRESULT>* results);
    /// Reads one picture, in bands where ReadInBands can, else whole.
    HRESULT ReadPicture(const QImage& grey, int dpi, const std::function<bool()>& cancelled,
                        SRead* read);
    /// Reads the picture as mode asks: whole on m_pApi, or as a page in strips, each in bands
    /// where it pays (see ERead).
    HRESULT ReadAsAsked(const QImage& grey, int dpi, const std::function<bool()>& cancelled,
                        ERead mode, SRead* read);
    /// Reads again, each as a block of its own, the lines of the reading taller than
    /// several of its others and taller than wide: a gutter's column of numbers the layout
    /// took for one line, which read as a line gives letters of vertical text. *changed:
    /// whether any was read again.
    HRESULT RereadTallLines(const QImage& grey, int dpi, const std::function<bool()>& cancelled,
                            SRead* read, bool* changed);

    const QString m_strLanguages;
    const QString m_strDataPath;
    const Variables m_variables;
    std::unique_ptr<tesseract::TessBaseAPI> m_pApi;
    // Documents may be used from more than one thread; one instance reads one image at a time.
    std::mutex m_mutex;
    std::mutex m_mutexSpare;
    QList<std::shared_future<Spare>> m_spares; // guarded by m_mutexSpare
    int m_nInstances;                          // guarded by m_mutexSpare
    bool m_bParallel = true;
    int m_nLastBands = 1;
    qint64 m_nStripPixels;
    int m_nLastStrips = 1;
};

} // namespace Ocr
