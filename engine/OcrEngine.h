#pragma once

#include <QList>
#include <QRect>
#include <QString>

#include <cstdint>

/// The OCR engine's object model: an engine hands out documents; a document opens one
/// image file and holds its images; an image is recognised in place and then offers its
/// layout with the character count and the text. Every call returns an HRESULT and its
/// result through an out parameter, so a caller can tell exactly which step failed and
/// a test engine can fail any step with any code.
namespace Ocr {

using HRESULT = std::int32_t;

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
inline constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
inline constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
inline constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
/// The file does not exist.
inline constexpr HRESULT E_FILE_NOT_FOUND = static_cast<HRESULT>(0x80070002u);
/// The document holds no image at the requested index.
inline constexpr HRESULT E_BOUNDS = static_cast<HRESULT>(0x8000000Bu);

// The engine's own failures (interface facility, so they never collide with system codes).
/// The language id names no language set, or that set's models cannot be loaded.
inline constexpr HRESULT OCR_E_LANGUAGE = static_cast<HRESULT>(0x80040601u);
/// Tesseract could not recognise the image.
inline constexpr HRESULT OCR_E_RECOGNITION = static_cast<HRESULT>(0x80040602u);
/// The layout was asked for before the image was recognised.
/// The recognition was cancelled (IEngine::CancelRecognition).
inline constexpr HRESULT E_ABORT = static_cast<HRESULT>(0x80004004u);
inline constexpr HRESULT OCR_E_NOT_RECOGNIZED = static_cast<HRESULT>(0x80040603u);

inline constexpr bool Failed(HRESULT hr)
{
    return hr < 0;
}
inline constexpr bool Succeeded(HRESULT hr)
{
    return hr >= 0;
}

/// Language id that means "the user's interface language".
inline constexpr std::int32_t kLanguageSystemDefault = 2048;
/// The Windows primary language id of German, for a caller that asks for it explicitly.
inline constexpr std::int32_t kLanguageGerman = 0x07;

/// Characters [nStart, nEnd) of a text, counted in UTF-16 units as QString counts them.
struct SRange
{
    qsizetype nStart = 0;
    qsizetype nEnd = 0;

    friend bool operator==(const SRange&, const SRange&) = default;
};

/// Reference-counted engine object; Release() frees it with the last reference.
class IObject
{
public:
    virtual unsigned long AddRef() = 0;
    virtual unsigned long Release() = 0;

protected:
    virtual ~IObject() = default;
};

/// A word of get_Text with its place in the picture: its box in the picture's own pixels,
/// the line and the block it belongs to (counted from 0 in reading order), and how sure the
/// engine is of it (0 to 100).
struct SLayoutWord
{
    SRange range;
    QRect box;
    int nLine = 0;
    int nBlock = 0;
    float fConfidence = 0;
};

class ILayout : public IObject
{
public:
    virtual HRESULT get_NumChars(std::int32_t* count) = 0;
    /// The recognised text; lines separated by "\n", trailing white space removed.
    virtual HRESULT get_Text(QString* text) = 0;
    /// The words of get_Text that the engine is unsure of, in text order: the places a
    /// reader should check.
    virtual HRESULT get_DoubtfulWords(QList<SRange>* ranges) = 0;
    /// Every word of get_Text with its box, in text order; E_NOTIMPL where the engine
    /// cannot tell.
    virtual HRESULT get_Words(QList<SLayoutWord>* words)
    {
        if (words)
            words->clear();
        return E_NOTIMPL;
    }
};

class IImage : public IObject
{
public:
    virtual HRESULT OCR(std::int32_t language) = 0;
    /// Available once OCR() has succeeded.
    virtual HRESULT get_Layout(ILayout** layout) = 0;
};

class IImages : public IObject
{
public:
    virtual HRESULT get_Count(std::int32_t* count) = 0;
    virtual HRESULT get_Item(std::int32_t index, IImage** image) = 0;
};

class IDocument : public IObject
{
public:
    /// Opens an image file: E_FILE_NOT_FOUND when it does not exist, E_FAIL when it
    /// cannot be read as an image.
    virtual HRESULT Create(const QString& fileName) = 0;
    virtual HRESULT get_Images(IImages** images) = 0;
};

/// Hands out new documents; the engine's models are loaded once and shared by all.
class IEngine
{
public:
    virtual ~IEngine() = default;
    virtual HRESULT CreateDocument(IDocument** document) = 0;
    /// Asks the recognitions running on other threads to stop soon; their OCR then fails
    /// with E_ABORT. One that starts later is not touched. Safe from any thread.
    virtual void CancelRecognition() {}
    /// A reading may come soon (the user is selecting a region): get ready to read on every
    /// core. Returns at once.
    virtual void WarmUp() {}
    /// Nothing was read for a while: give back the memory that only a reading needs.
    virtual void ReleaseIdle() {}
};

} // namespace Ocr
