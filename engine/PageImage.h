#pragma once

#include "engine/LanguageModels.h"
#include "engine/Page.h"
#include "engine/ReadingChoice.h"
#include "engine/RefCounted.h"

#include <QImage>

#include <functional>
#include <memory>
#include <optional>

namespace Ocr {

/// One page of a document; OCR() reads it in place, the layout then holds the text.
class CPageImage final : public CRefCounted<IImage>
{
public:
    CPageImage(std::shared_ptr<CLanguageModels> models, std::shared_ptr<CPage> page);

    /// autoRotate and straighten are accepted and ignored: Tesseract's layout analysis
    /// copes with the slight skew a screen picture can have, and screen text is upright.
    HRESULT OCR(std::int32_t language, bool autoRotate, bool straighten) override;
    HRESULT get_Layout(ILayout** layout) override;

private:
    /// Reads the picture (the page or one of its panes), and a doubtful reading again
    /// another way. part: the same pane of another picture prepared from the page; empty
    /// for the whole page.
    HRESULT ReadPicture(CTesseractApi& api, const QImage& picture, int wholeWidth, int dpi,
                        const std::function<bool()>& cancelled,
                        const std::function<QImage(const QImage&)>& part, SReading* reading) const;
    /// Reads a doubtful reading's picture again another way and keeps the surer reading;
    /// a sure one that left letters out (leftOut) only as one block, kept when it is fuller.
    HRESULT LookAgain(CTesseractApi& api, const QImage& prepared, int wholeWidth, int dpi,
                      const std::function<bool()>& cancelled, bool leftOut,
                      const std::function<QImage(const QImage&)>& part, SReading* reading) const;

    /// Reads a picture prepared from the page, or a pane of one (its offset tells where the
    /// pane starts in the whole, wholeWidth wide), with the words' boxes in the page's pixels.
    HRESULT Recognize(CTesseractApi& api, const QImage& picture, int wholeWidth, int dpi,
                      const std::function<bool()>& cancelled, SReading* reading,
                      bool singleBlock = false, bool* leftOut = nullptr) const;

    std::shared_ptr<CLanguageModels> m_pModels;
    std::shared_ptr<CPage> m_pPage;
    std::optional<QString> m_strText;
    QList<SWord> m_words;
};

} // namespace Ocr
