#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QScreen;
class QWidget;

/// What the program needs of the desktop beyond Qt: a picture of the screen, the window in
/// front, bringing our window forward and keeping the clipboard after exit. One
/// implementation per windowing system; Desktop() picks it once, from the platform that Qt
/// runs on, and nothing else in the program asks which one it got.
namespace Platform {

/// Why a picture of the screen could not be had.
struct SGrabError
{
    enum class Kind
    {
        None,       ///< nothing to tell (the screen simply gave no picture)
        NoPortal,   ///< the desktop offers no Screenshot portal
        Refused,    ///< the desktop refused or the user cancelled
        TimedOut,   ///< no answer in time (the desktop may wait for a permission)
        Unreadable, ///< the picture the desktop wrote could not be read; detail says why
    };
    Kind kind = Kind::None;
    QString detail;
};

/// A picture taken from the clipboard.
struct SClipboardPicture
{
    QImage image;
    /// The picture's size when it was too large to read (image is null then).
    QSize refused;
    /// The type of a picture offered that could not be read (damaged, or of a kind no image
    /// plugin reads), when no other was read; image is null then.
    QString unreadable;
};

/// The largest picture read, in pixels: an A4 page at 600 dpi (35 megapixels) and an 8000 x
/// 6000 capture (48) fit; its decoding and preparation stay within a few hundred megabytes.
/// What each step of the reading takes on at once is in engine/PixelBudgets.h.
inline constexpr qint64 kMaxPicturePixels = 50'000'000;

/// Decodes a picture file's bytes, refusing one above kMaxPicturePixels before decoding it;
/// mimeType, when given, tells the decoder the type of those without a signature (TGA).
/// Deep pictures (16 bits a channel) come as 8 bits a channel. One that cannot be read has
/// unreadable set to mimeType (or to "image").
SClipboardPicture DecodePicture(const QByteArray& data, const QByteArray& mimeType = {});

/// The picture from the types a clipboard offers (fetch gives a type's bytes): the first
/// that reads; else one refused as too large; else the first picture type, named as
/// unreadable; else nothing.
SClipboardPicture PictureOfTypes(const QStringList& types,
                                 const std::function<QByteArray(const QString&)>& fetch);

/// A PNG file up to the first chunk that claims more bytes than the file has left; any other
/// file as it is. The PNG library reserves a chunk's claimed length before it reads it, so a
/// few bytes claiming two gigabytes would reserve them; it fails at that chunk either way,
/// and the file cut there fails in the same place without the reservation.
QByteArray WithoutOversizedChunk(const QByteArray& data);

/// The foreground window as a source: where it is (then the caller cuts it from a picture
/// of the screen), or its picture (where the desktop only hands out pictures), or an
/// error to show; none of them when there is no window to read.
struct SForeground
{
    std::optional<QRect> frame; ///< in physical root coordinates, frame included
    QImage picture;
    SGrabError error;
};

class IDesktop
{
public:
    virtual ~IDesktop() = default;

    /// The area (Qt's logical coordinates, on the screen) that a selection covers, for a
    /// dialog whose own work area is workArea.
    virtual QRect CaptureArea(const QWidget& dialog, const QRect& workArea) const = 0;
    /// The pixels of the logical area as physical pixels with the screen's device-pixel
    /// ratio set; a null image and (where there is something to say) error on failure.
    virtual QImage GrabScreen(QScreen& screen, const QRect& area, SGrabError* error) = 0;
    /// The window in front other than ownWindow.
    virtual SForeground ForegroundWindow(const QWidget& ownWindow) = 0;
    /// Brings the window (with its open modal window) to the front, restored if minimised.
    virtual void BringToFront(QWidget& window, const QByteArray& activationToken) = 0;
    /// Shows a selection overlay over the whole area.
    virtual void ShowCovering(QWidget& window, const QRect& area) = 0;
    /// The helper that keeps our clipboard text after exit (program first, then its
    /// arguments; it reads the text on its standard input); empty when the desktop's
    /// clipboard keeps it by itself.
    virtual QStringList ClipboardKeeperCommand() const = 0;
    /// The picture on the clipboard; a null image when it holds none, or one too large to
    /// read (then the result's size tells its size).
    virtual SClipboardPicture ClipboardPicture() = 0;
    /// Puts the text on the clipboard; false when the desktop did not take it.
    virtual bool SetClipboardText(const QString& text) = 0;
    /// The same with an HTML form beside the plain text (a table's cells), where the
    /// desktop lets the program offer both; else the plain text alone. html empty: the text.
    virtual bool SetClipboardTextAndHtml(const QString& text, const QString& html)
    {
        Q_UNUSED(html);
        return SetClipboardText(text);
    }
};

/// The implementation for the platform Qt runs on; the first call chooses it.
IDesktop& Desktop();

/// A picture of the logical area through Qt's own screen grab (X11 and offscreen).
QImage GrabWithQt(QScreen& screen, const QRect& area);

} // namespace Platform
