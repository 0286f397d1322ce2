/*
 * Hands out a finished reading's text and words through out parameters, changing nothing it holds
 * and answering a null pointer with E_POINTER.
 */
#include "engine/Layout.h"

namespace Ocr {

HRESULT CLayout::get_NumChars(std::int32_t* count)
{
    if (!count)
        return E_POINTER;
    // Characters, not UTF-16 units: a letter outside the basic plane counts once.
    std::int32_t chars = 0;
    for (qsizetype i = 0; i < m_strText.size(); ++i) {
        // A surrogate pair is two units and only its high one counts: "a" and an emoji are three
        // units, two characters.
        if (!m_strText.at(i).isLowSurrogate())
            ++chars;
    }
    *count = chars;
    return S_OK;
}

HRESULT CLayout::get_Text(QString* text)
{
    if (!text)
        return E_POINTER;
    *text = m_strText;
    return S_OK;
}

HRESULT CLayout::get_DoubtfulWords(QList<SRange>* ranges)
{
    if (!ranges)
        return E_POINTER;
    ranges->clear();
    for (const SWord& word : m_words) {
        // Strictly below: a word at exactly 70 is not doubtful.
        if (word.fConfidence < kDoubtfulConfidence)
            ranges->append(word.range);
    }
    return S_OK;
}

HRESULT CLayout::get_Words(QList<SLayoutWord>* words)
{
    if (!words)
        return E_POINTER;
    words->clear();
    for (const SWord& word : m_words)
        words->append({word.range, word.box, word.nLine, word.nBlock, word.fConfidence});
    return S_OK;
}

} // namespace Ocr
