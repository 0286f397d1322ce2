#include "recognition/Reading.h"

#include "engine/CodeReader.h"
#include "engine/PixelBudgets.h"
#include "recognition/Adapter.h"
#include "recognition/Exceptions.h"
#include "res/Texts.h"
#include "vob/TempFile.h"

#include <QDir>
#include <QPainter>

#include <functional>
#include <future>

#include <sys/resource.h>
#include <unistd.h>

namespace {

// How far the reading threads step back (nice steps) for the window's thread.
constexpr int kReadingNice = 5;

/// The picture with the codes painted over in the colour around them: the engine would only
/// read their modules as a line of symbols.
QImage WithoutCodes(const QImage& bitmap, const QList<Ocr::SCode>& codes)
{
    QImage picture = bitmap.convertToFormat(QImage::Format_RGB32);
    picture.setDevicePixelRatio(bitmap.devicePixelRatio());
    QPainter painter(&picture);
    for (const Ocr::SCode& code : codes) {
        const int margin = std::max(4, std::max(code.box.width(), code.box.height()) / 10);
        const QRect area =
            code.box.adjusted(-margin, -margin, margin, margin).intersected(picture.rect());
        // The quiet zone around a code has the ground's colour.
        const QPoint outside(std::clamp(code.box.left() - 2, 0, picture.width() - 1),
                             std::clamp(code.box.top() - 2, 0, picture.height() - 1));
        painter.fillRect(area, picture.pixelColor(outside));
    }
    return picture;
}

} // namespace

CReading::CReading(Ocr::IEngine& engine, QImage picture, bool wantDoubtful) : m_engine(engine)
{
    m_thread = std::thread([this, picture = std::move(picture), wantDoubtful]() mutable {
        // Behind the window's own thread: a page read on both cores must not keep the
        // windows and the clipboard waiting. The engine's second thread inherits it.
        ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), kReadingNice);
        Run(std::move(picture), wantDoubtful);
        m_bFinished.store(true);
        QMetaObject::invokeMethod(this, &CReading::Finished, Qt::QueuedConnection);
    });
}

CReading::~CReading()
{
    if (!IsFinished())
        Cancel();
    m_thread.join();
}

void CReading::Cancel()
{
    m_bCancelled = true;
    if (!IsFinished())
        m_engine.CancelRecognition();
}

namespace {

using ReadPictureFile = std::function<void(QImage)>;

/// Reads the picture while its codes are looked for, and again without them where there
/// are some (*result cleared first); the codes.
QList<Ocr::SCode> ReadWhileLookingForCodes(QImage picture, const ReadPictureFile& read,
                                           const std::function<bool()>& isCancelled,
                                           SPictureReading* result)
{
    std::future<QList<Ocr::SCode>> looking =
        std::async(std::launch::async, [copy = picture] { return Ocr::ReadCodes(copy); });
    std::exception_ptr failed;
    try {
        read(picture);
    } catch (const CEngineException&) {
        failed = std::current_exception();
    }
    QList<Ocr::SCode> codes = looking.get();
    if (!codes.isEmpty() && !isCancelled()) {
        result->strText.clear();
        result->doubtful.clear();
        result->words.clear();
        failed = nullptr;
        try {
            read(WithoutCodes(picture, codes));
        } catch (const CEngineException&) {
            // A code alone is a result: its picture need not hold any text.
        }
    }
    if (failed)
        std::rethrow_exception(failed);
    return codes;
}

/// Looks for the picture's codes first, then reads it without them, so that the picture
/// goes once it is written; the codes.
QList<Ocr::SCode> ReadWithoutCodes(QImage picture, const ReadPictureFile& read)
{
    const QList<Ocr::SCode> codes = Ocr::ReadCodes(picture);
    QImage written = codes.isEmpty() ? std::move(picture) : WithoutCodes(picture, codes);
    picture = QImage();
    try {
        read(std::move(written));
    } catch (const CEngineException&) {
        if (codes.isEmpty())
            throw;
    }
    return codes;
}

} // namespace

SPictureReading ReadPicture(Ocr::IEngine& engine, QImage picture, bool wantDoubtful, bool wantWords,
                            const std::atomic<bool>* cancelled)
{
    SPictureReading result;
    const auto isCancelled = [cancelled] { return cancelled && cancelled->load(); };
    Vob::CTempFile file;
    QString folder, reason;
    if (!file.Create(&folder, &reason))
        throw CPlatformException(Res::LoadString(Res::IDS_TEMP_FOLDER_FAILED)
                                     .arg(QDir::toNativeSeparators(folder), reason));
    // Codes are rare on a screen: a screen-sized picture is read while they are looked
    // for (a twentieth of a second on a full screen), and read again without them only
    // where there are some. A larger one is looked at first, so that the picture
    // (hundreds of megabytes at 8000 x 6000) goes once it is written, before the engine
    // loads its own copy.
    const bool alongside = qint64(picture.width()) * picture.height() <= Ocr::kCodesAlongsidePixels;
    const auto read = [&](QImage written) {
        SaveBitmapAsTiff(std::move(written), file.Descriptor(), file.Path());
        result.strText =
            RecognizeFile(engine, file.Path(), wantDoubtful ? &result.doubtful : nullptr,
                          ETokenRule::All, wantWords ? &result.words : nullptr);
    };
    QList<Ocr::SCode> codes =
        alongside ? ReadWhileLookingForCodes(std::move(picture), read, isCancelled, &result)
                  : ReadWithoutCodes(std::move(picture), read);
    result.codes = std::move(codes);
    if (!file.Remove(&reason))
        throw CPlatformException(Res::LoadString(Res::IDS_TEMP_REMOVE_FAILED)
                                     .arg(QDir::toNativeSeparators(file.Path()), reason));
    return result;
}

void CReading::Run(QImage picture, bool wantDoubtful)
{
    try {
        m_size = picture.size();
        // The words' boxes cost nothing more: the engine has them anyway.
        SPictureReading read =
            ReadPicture(m_engine, std::move(picture), wantDoubtful, true, &m_bCancelled);
        m_strText = std::move(read.strText);
        m_doubtful = std::move(read.doubtful);
        m_words = std::move(read.words);
        for (const Ocr::SCode& code : read.codes)
            m_codes.append(code.text);
        m_codeBoxes = std::move(read.codes);
    } catch (...) {
        m_error = std::current_exception();
    }
}
