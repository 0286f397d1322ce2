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

    /// Neither turned nor straightened first: Tesseract's layout analysis copes with the
    /// slight skew a screen picture can have, and screen text is upright.
    HRESULT OCR(std::int32_t language) override;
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
    /// LookAgain's first look: the picture read as one block of lines, kept when it is surer
    /// (or fuller), else, with leftOut on a picture read whole (not a part), the words it
    /// read surely where the page's layout read nothing put in.
    HRESULT LookAsBlock(CTesseractApi& api, const QImage& prepared, int wholeWidth, int dpi,
                        const std::function<bool()>& cancelled, bool leftOut, bool whole,
                        SReading* reading) const;

    /// Weighs a reading the engine is unsure of against what Tesseract makes of the picture
    /// as it stands: as a page, and magnified twice as one block; the best of them is kept.
    /// Where it may pay (the reading doubtful or letters left out), puts back the words the
    /// reading lost that Tesseract's reading of the picture as it stands has (not for a page
    /// read in panes).
    HRESULT WeighAgainstPlain(CTesseractApi& api, const std::function<bool()>& cancelled,
                              bool panes, SReading* reading) const;
    /// Reads a picture prepared from the page, or a pane of one (its offset tells where the
    /// pane starts in the whole, wholeWidth wide), with the words' and lines' boxes in the
    /// page's pixels.
    HRESULT Read(CTesseractApi& api, const QImage& picture, int wholeWidth, int dpi,
                 const std::function<bool()>& cancelled, ERead mode, SReading* reading,
                 bool* leftOut = nullptr) const;

    std::shared_ptr<CLanguageModels> m_pModels;
    std::shared_ptr<CPage> m_pPage;
    std::optional<QString> m_strText;
    QList<SWord> m_words;
};

} // namespace Ocr
