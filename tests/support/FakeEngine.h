#pragma once

#include "engine/OcrEngine.h"

#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

/// A scriptable stand-in for the OCR engine, for tests of everything that drives the engine's
/// object model. It hands out one document, image collection, image and layout per
/// CreateDocument, can fail any call with any HRESULT (or throw std::bad_alloc from it), and
/// keeps one log of every reference taken and dropped, so a test can pin the release order.
namespace Test {

/// The engine calls that can be scripted.
enum class EFakeStep
{
    CreateDocument,
    Create,
    GetImages,
    GetCount,
    GetItem,
    OCR,
    GetLayout,
    GetNumChars,
    GetText,
    GetDoubtfulWords,
};

class CFakeEngine : public Ocr::IEngine
{
public:
    CFakeEngine() = default;
    explicit CFakeEngine(QString text) : m_strText(std::move(text)) {}
    CFakeEngine(const CFakeEngine&) = delete;
    CFakeEngine& operator=(const CFakeEngine&) = delete;

    // --- Script -------------------------------------------------------------------------

    /// The text the layout returns.
    void SetText(const QString& text) { m_strText = text; }
    /// The ranges the layout reports as doubtful words (none by default).
    void SetDoubtful(const QList<Ocr::SRange>& ranges) { m_doubtful = ranges; }
    /// The words with their boxes the layout reports; none set: it cannot tell (E_NOTIMPL).
    void SetWords(const QList<Ocr::SLayoutWord>& words) { m_words = words; }
    /// The character count the layout reports; by default the text's length.
    void SetNumChars(std::int32_t count) { m_nNumChars = count; }
    /// The number of images the collection holds (1 by default).
    void SetImageCount(std::int32_t count) { m_nImageCount = count; }
    /// Makes the step return hr. A failing hr leaves the out value null/untouched; a
    /// succeeding one (for example 1, S_FALSE) lets the step work and return that code.
    void FailAt(EFakeStep step, Ocr::HRESULT hr) { m_results[step] = hr; }
    /// Makes OCR take this long, as a large page would, unless CancelRecognition comes
    /// first; OCR then fails with E_ABORT.
    void SetOcrTime(int milliseconds) { m_nOcrMs = milliseconds; }
    bool CancelRequested() const { return m_bCancel.load(); }
    /// Makes the step throw std::bad_alloc, as an allocation inside the engine would.
    void ThrowBadAllocAt(EFakeStep step) { m_throwAt = step; }
    /// Runs before every scripted step, for a test that must change the world mid-run.
    void OnStep(std::function<void(EFakeStep)> hook) { m_onStep = std::move(hook); }

    // --- What happened ------------------------------------------------------------------

    /// Every AddRef and Release in call order, as "AddRef Document" / "Release Layout".
    /// Handing an object out counts as its first AddRef.
    const QStringList& RefLog() const { return m_log; }
    /// Objects in the order they were handed out ("Document", "Images", "Image", "Layout").
    const QStringList& Acquired() const { return m_acquired; }
    /// Objects in the order their last reference went.
    const QStringList& Freed() const { return m_freed; }
    /// Misuse seen: a Release after the last one, a call on a freed object.
    const QStringList& Faults() const { return m_faults; }
    /// Every object handed out has been freed, and nothing was misused.
    bool AllReleased() const
    {
        if (!m_faults.isEmpty())
            return false;
        for (const auto& object : m_objects)
            if (object->RefCount() != 0)
                return false;
        return true;
    }
    /// Each object freed exactly once, in reverse order of acquisition.
    bool ReleasedInReverseOrder() const
    {
        QStringList expected;
        for (auto it = m_acquired.crbegin(); it != m_acquired.crend(); ++it)
            expected.append(*it);
        return AllReleased() && m_freed == expected;
    }
    /// Engine calls in order, by method name ("CreateDocument", "Create", "OCR", ...).
    const QStringList& Calls() const { return m_calls; }
    bool TextRequested() const { return m_calls.contains(QStringLiteral("get_Text")); }
    /// The path given to the document's Create, and the file's size at that moment
    /// (-1 when there was no such file).
    const QString& CreatePath() const { return m_strCreatePath; }
    qint64 CreateFileSize() const { return m_nCreateFileSize; }
    /// The arguments of the last OCR call.
    std::int32_t OcrLanguage() const { return m_nOcrLanguage; }

    // --- Ocr::IEngine --------------------------------------------------------------------

    Ocr::HRESULT CreateDocument(Ocr::IDocument** document) override
    {
        const Ocr::HRESULT hr = Step(EFakeStep::CreateDocument, "CreateDocument");
        if (Ocr::Failed(hr))
            return hr;
        if (document == nullptr)
            return Ocr::E_POINTER;
        *document = HandOut(std::make_unique<CDocument>(*this));
        return hr;
    }

    void CancelRecognition() override { m_bCancel.store(true); }

private:
    class CObject
    {
    public:
        CObject(CFakeEngine& engine, QString name) : m_engine(engine), m_strName(std::move(name)) {}
        virtual ~CObject() = default;
        long RefCount() const { return m_nRefs; }
        const QString& Name() const { return m_strName; }

        unsigned long DoAddRef()
        {
            m_engine.m_log.append(QStringLiteral("AddRef ") + m_strName);
            if (m_nRefs == 0)
                m_engine.m_faults.append(QStringLiteral("AddRef on freed ") + m_strName);
            return static_cast<unsigned long>(++m_nRefs);
        }
        unsigned long DoRelease()
        {
            m_engine.m_log.append(QStringLiteral("Release ") + m_strName);
            if (m_nRefs == 0) {
                m_engine.m_faults.append(QStringLiteral("Release on freed ") + m_strName);
                return 0;
            }
            if (--m_nRefs == 0)
                m_engine.m_freed.append(m_strName);
            return static_cast<unsigned long>(m_nRefs);
        }
        /// Logs the call and returns its scripted result; notes a call on a freed object.
        Ocr::HRESULT Call(EFakeStep step, const char* method)
        {
            if (m_nRefs == 0)
                m_engine.m_faults.append(QLatin1String(method) + QStringLiteral(" on freed ") +
                                         m_strName);
            return m_engine.Step(step, method);
        }

    protected:
        CFakeEngine& m_engine;

    private:
        QString m_strName;
        long m_nRefs = 1;
    };

    class CLayout : public Ocr::ILayout, public CObject
    {
    public:
        explicit CLayout(CFakeEngine& engine) : CObject(engine, QStringLiteral("Layout")) {}
        unsigned long AddRef() override { return DoAddRef(); }
        unsigned long Release() override { return DoRelease(); }
        Ocr::HRESULT get_NumChars(std::int32_t* count) override
        {
            const Ocr::HRESULT hr = Call(EFakeStep::GetNumChars, "get_NumChars");
            if (Ocr::Failed(hr))
                return hr;
            if (count == nullptr)
                return Ocr::E_POINTER;
            *count =
                m_engine.m_nNumChars.value_or(static_cast<std::int32_t>(m_engine.m_strText.size()));
            return hr;
        }
        Ocr::HRESULT get_Text(QString* text) override
        {
            const Ocr::HRESULT hr = Call(EFakeStep::GetText, "get_Text");
            if (Ocr::Failed(hr))
                return hr;
            if (text == nullptr)
                return Ocr::E_POINTER;
            *text = m_engine.m_strText;
            return hr;
        }
        Ocr::HRESULT get_DoubtfulWords(QList<Ocr::SRange>* ranges) override
        {
            const Ocr::HRESULT hr = Call(EFakeStep::GetDoubtfulWords, "get_DoubtfulWords");
            if (Ocr::Failed(hr))
                return hr;
            if (ranges == nullptr)
                return Ocr::E_POINTER;
            *ranges = m_engine.m_doubtful;
            return hr;
        }
        // Not a step of its own: the calls the tests expect stay as they were.
        Ocr::HRESULT get_Words(QList<Ocr::SLayoutWord>* words) override
        {
            if (words == nullptr)
                return Ocr::E_POINTER;
            if (!m_engine.m_words)
                return Ocr::ILayout::get_Words(words);
            *words = *m_engine.m_words;
            return Ocr::S_OK;
        }
    };

    class CImage : public Ocr::IImage, public CObject
    {
    public:
        explicit CImage(CFakeEngine& engine) : CObject(engine, QStringLiteral("Image")) {}
        unsigned long AddRef() override { return DoAddRef(); }
        unsigned long Release() override { return DoRelease(); }
        Ocr::HRESULT OCR(std::int32_t language) override
        {
            m_engine.m_nOcrLanguage = language;
            const Ocr::HRESULT hr = Call(EFakeStep::OCR, "OCR");
            if (Ocr::Succeeded(hr))
                m_bRecognised = true;
            return hr;
        }
        Ocr::HRESULT get_Layout(Ocr::ILayout** layout) override
        {
            Ocr::HRESULT hr = Call(EFakeStep::GetLayout, "get_Layout");
            if (Ocr::Succeeded(hr) && !m_bRecognised)
                hr = Ocr::E_FAIL;
            if (Ocr::Failed(hr))
                return hr;
            if (layout == nullptr)
                return Ocr::E_POINTER;
            *layout = m_engine.HandOut(std::make_unique<CLayout>(m_engine));
            return hr;
        }

    private:
        bool m_bRecognised = false;
    };

    class CImages : public Ocr::IImages, public CObject
    {
    public:
        explicit CImages(CFakeEngine& engine) : CObject(engine, QStringLiteral("Images")) {}
        unsigned long AddRef() override { return DoAddRef(); }
        unsigned long Release() override { return DoRelease(); }
        Ocr::HRESULT get_Count(std::int32_t* count) override
        {
            const Ocr::HRESULT hr = Call(EFakeStep::GetCount, "get_Count");
            if (Ocr::Failed(hr))
                return hr;
            if (count == nullptr)
                return Ocr::E_POINTER;
            *count = m_engine.m_nImageCount;
            return hr;
        }
        Ocr::HRESULT get_Item(std::int32_t index, Ocr::IImage** image) override
        {
            Ocr::HRESULT hr = Call(EFakeStep::GetItem, "get_Item");
            if (Ocr::Succeeded(hr) && (index < 0 || index >= m_engine.m_nImageCount))
                hr = Ocr::E_BOUNDS;
            if (Ocr::Failed(hr))
                return hr;
            if (image == nullptr)
                return Ocr::E_POINTER;
            *image = m_engine.HandOut(std::make_unique<CImage>(m_engine));
            return hr;
        }
    };

    class CDocument : public Ocr::IDocument, public CObject
    {
    public:
        explicit CDocument(CFakeEngine& engine) : CObject(engine, QStringLiteral("Document")) {}
        unsigned long AddRef() override { return DoAddRef(); }
        unsigned long Release() override { return DoRelease(); }
        Ocr::HRESULT Create(const QString& fileName) override
        {
            m_engine.m_strCreatePath = fileName;
            const QFileInfo info(fileName);
            m_engine.m_nCreateFileSize = info.exists() ? info.size() : -1;
            return Call(EFakeStep::Create, "Create");
        }
        Ocr::HRESULT get_Images(Ocr::IImages** images) override
        {
            const Ocr::HRESULT hr = Call(EFakeStep::GetImages, "get_Images");
            if (Ocr::Failed(hr))
                return hr;
            if (images == nullptr)
                return Ocr::E_POINTER;
            *images = m_engine.HandOut(std::make_unique<CImages>(m_engine));
            return hr;
        }
    };

    Ocr::HRESULT Step(EFakeStep step, const char* method)
    {
        m_calls.append(QLatin1String(method));
        if (m_onStep)
            m_onStep(step);
        if (m_throwAt == step)
            throw std::bad_alloc();
        if (step == EFakeStep::OCR && m_nOcrMs > 0) {
            m_bCancel.store(false);
            const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_nOcrMs);
            while (std::chrono::steady_clock::now() < end) {
                if (m_bCancel.load())
                    return Ocr::E_ABORT;
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }
        const auto it = m_results.find(step);
        return it == m_results.end() ? Ocr::S_OK : it->second;
    }

    template <class T> T* HandOut(std::unique_ptr<T> object)
    {
        T* raw = object.get();
        m_log.append(QStringLiteral("AddRef ") + raw->Name());
        m_acquired.append(raw->Name());
        m_objects.push_back(std::move(object));
        return raw;
    }

    QString m_strText;
    std::optional<QList<Ocr::SLayoutWord>> m_words;
    QList<Ocr::SRange> m_doubtful;
    std::optional<std::int32_t> m_nNumChars;
    std::int32_t m_nImageCount = 1;
    std::map<EFakeStep, Ocr::HRESULT> m_results;
    std::optional<EFakeStep> m_throwAt;
    std::function<void(EFakeStep)> m_onStep;
    int m_nOcrMs = 0;
    std::atomic<bool> m_bCancel{false};

    // Objects stay allocated until the engine goes, so a stray Release is logged, not a crash.
    std::vector<std::unique_ptr<CObject>> m_objects;
    QStringList m_log;
    QStringList m_acquired;
    QStringList m_freed;
    QStringList m_faults;
    QStringList m_calls;
    QString m_strCreatePath;
    qint64 m_nCreateFileSize = -1;
    std::int32_t m_nOcrLanguage = 0;
};

} // namespace Test
