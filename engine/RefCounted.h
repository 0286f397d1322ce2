#pragma once

#include "engine/OcrEngine.h"

#include <atomic>

namespace Ocr {

/// Reference counting for the engine's objects: made with one reference, freed by the
/// Release() that drops the last one.
template <class Interface> class CRefCounted : public Interface
{
public:
    unsigned long AddRef() override { return ++m_nRefs; }
    unsigned long Release() override
    {
        const unsigned long refs = --m_nRefs;
        if (refs == 0)
            delete this;
        return refs;
    }

protected:
    CRefCounted() = default;
    ~CRefCounted() override = default;

private:
    std::atomic<unsigned long> m_nRefs{1};
};

} // namespace Ocr
