#pragma once

#include "engine/OcrEngine.h"

#include <QString>

/// A failing engine call, holding its HRESULT.
class CEngineException
{
public:
    explicit CEngineException(Ocr::HRESULT hr) : m_hr(hr) {}
    Ocr::HRESULT Code() const { return m_hr; }

private:
    Ocr::HRESULT m_hr;
};

/// A failure of the platform (file, memory, clipboard) with the text the user sees.
class CPlatformException
{
public:
    explicit CPlatformException(QString message) : m_strMessage(std::move(message)) {}
    const QString& Message() const { return m_strMessage; }

private:
    QString m_strMessage;
};
