// The recognition run that ends every source.
#include "control/ScreenOCRDlg.h"

#include "control/MenuButton.h"
#include "engine/CodeReader.h"
#include "platform/Desktop.h"
#include "recognition/Adapter.h"
#include "recognition/Exceptions.h"
#include "recognition/ScanResultDlg.h"
#include "recognition/TextRanges.h"
#include "res/Texts.h"
#include "vob/MessageBox.h"
#include "vob/WaitCursor.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>

#include <QEventLoop>
#include <cerrno>

#include <exception>
#include <new>
#include <thread>

#include <stdlib.h>
#include <unistd.h>

namespace {

/// Shows a status text on a button and gives the button its own text back when it goes.
class CButtonTextGuard
{
public:
    CButtonTextGuard(CMenuButton& button, const QString& text)
        : m_btn(button), m_strSaved(button.text())
    {
        m_btn.setText(text);
    }
    ~CButtonTextGuard() { m_btn.setText(m_strSaved); }
    CButtonTextGuard(const CButtonTextGuard&) = delete;
    CButtonTextGuard& operator=(const CButtonTextGuard&) = delete;

private:
    CMenuButton& m_btn;
    QString m_strSaved;
};

/// A new, empty file of the run's own ("SC" and six random characters, mode 0600) in the
/// temporary folder; it goes with the guard unless Remove() took it away before.
class CTempFile
{
public:
    CTempFile()
    {
        QString folder = QDir::tempPath();
        // Qt resolves the folder and answers nothing when TMPDIR names a missing one.
        if (folder.isEmpty())
            folder = QDir::cleanPath(qEnvironmentVariable("TMPDIR"));
        QByteArray pattern = QFile::encodeName(folder + QStringLiteral("/SCXXXXXX"));
        const int fd = ::mkstemp(pattern.data());
        if (fd < 0) {
            const QString error = qt_error_string(errno);
            throw CPlatformException(Res::LoadString(Res::IDS_TEMP_FOLDER_FAILED)
                                         .arg(QDir::toNativeSeparators(folder), error));
        }
        ::close(fd);
        m_baPath = pattern;
        m_strPath = QFile::decodeName(pattern);
    }
    ~CTempFile()
    {
        if (!m_bRemoved)
            ::unlink(m_baPath.constData());
    }
    CTempFile(const CTempFile&) = delete;
    CTempFile& operator=(const CTempFile&) = delete;

    const QString& Path() const { return m_strPath; }

    /// Throws CPlatformException with the system's reason and the path when it fails.
    void Remove()
    {
        m_bRemoved = true;
        if (::unlink(m_baPath.constData()) != 0) {
            const QString error = qt_error_string(errno);
            throw CPlatformException(QStringLiteral("%1\n%2").arg(m_strPath, error));
        }
    }

private:
    QByteArray m_baPath;
    QString m_strPath;
    bool m_bRemoved = false;
};

/// Puts the text on the clipboard; throws when the clipboard does not take it.
void DeliverText(const QString& text)
{
    if (!Platform::Desktop().SetClipboardText(text))
        throw CPlatformException(QStringLiteral("The text could not be put on the clipboard."));
}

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

void CScreenOCRDlg::ScanBitmap(const QImage& bitmap)
{
    const CButtonTextGuard status(*m_btnSource, Res::LoadString(Res::IDS_PROCESSING));
    // The export and the engine keep this thread busy; the status text must show first.
    repaint();

    try {
        QString text;
        QList<Ocr::SRange> doubtful;
        QStringList codeTexts;
        {
            const CWaitCursor wait;
            // The reading runs on a thread of its own while this one goes on serving the
            // windows and the clipboard; Esc or the button cancel it meanwhile.
            std::exception_ptr error;
            QEventLoop loop;
            const bool wantDoubtful = m_bShowDialog;
            m_bRecognizing = true;
            m_bCancelled = false;
            std::thread worker([&] {
                try {
                    const QList<Ocr::SCode> codes = Ocr::ReadCodes(bitmap);
                    for (const Ocr::SCode& code : codes)
                        codeTexts.append(code.text);
                    CTempFile file;
                    SaveBitmapAsTiff(codes.isEmpty() ? bitmap : WithoutCodes(bitmap, codes),
                                     file.Path());
                    try {
                        // Doubtful words are only shown in the result dialog.
                        text = RecognizeFile(*m_pEngine, file.Path(),
                                             wantDoubtful ? &doubtful : nullptr);
                    } catch (const CEngineException&) {
                        // A code alone is a result: its picture need not hold any text.
                        if (codes.isEmpty())
                            throw;
                    }
                    file.Remove();
                } catch (...) {
                    error = std::current_exception();
                }
                QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
            });
            loop.exec();
            worker.join();
            m_bRecognizing = false;
            if (m_bCancelled)
                return; // nothing delivered, nothing to say
            if (error)
                std::rethrow_exception(error);
        }
        // The same text for the result dialog and the clipboard; a code's content comes
        // first, as it is.
        const SLineBreakRewrite rewrite = RewriteLineBreaks(text, m_eLineBreaks, m_wordCheck);
        text = rewrite.text;
        doubtful = MapRanges(doubtful, rewrite.map);
        if (!codeTexts.isEmpty()) {
            const QString codes =
                codeTexts.join(u'\n') + (text.isEmpty() ? QString() : QStringLiteral("\n"));
            text = codes + text;
            for (Ocr::SRange& range : doubtful) {
                range.nStart += codes.size();
                range.nEnd += codes.size();
            }
        }

        bool deliver = true;
        if (m_bShowDialog) {
            CScanResultDlg dlg(this);
            dlg.m_strText = text;
            dlg.m_doubtful = doubtful;
            deliver = dlg.exec() == QDialog::Accepted;
            text = dlg.m_strText;
        } else if (text.isEmpty()) {
            ShowHint(Res::LoadString(Res::IDS_NO_TEXT_FOUND));
        }

        // Nothing delivered leaves the clipboard as it was: what the user had there (the
        // very picture just read, perhaps) is not ours to throw away.
        if (deliver && !text.isEmpty()) {
            DeliverText(text);
            m_strDelivered = text;
            ShowHint(
                Res::LoadString(codeTexts.isEmpty() ? Res::IDS_TEXT_COPIED : Res::IDS_CODE_COPIED));
        }
    } catch (const CEngineException& e) {
        // Only a failed recognition is worth a word; the engine's other codes end the run.
        if (e.Code() == Ocr::E_FAIL)
            Vob::MessageBox(this, Res::LoadString(Res::IDP_OCR_FAILED), QMessageBox::Warning);
    } catch (const CPlatformException& e) {
        Vob::MessageBox(this, e.Message(), QMessageBox::Warning);
    } catch (const std::bad_alloc&) {
        Vob::MessageBox(this, QStringLiteral("Out of memory."), QMessageBox::Warning);
    } catch (const std::exception& e) {
        Vob::MessageBox(this, QString::fromLocal8Bit(e.what()), QMessageBox::Warning);
    }
}
