#pragma once

#include "engine/RefCounted.h"

#include <QString>

namespace Ocr {

/// The text read from one image.
class CLayout final : public CRefCounted<ILayout>
{
public:
    explicit CLayout(QString text) : m_strText(std::move(text)) {}

    HRESULT get_NumChars(std::int32_t* count) override;
    HRESULT get_Text(QString* text) override;

private:
    QString m_strText;
};

} // namespace Ocr
