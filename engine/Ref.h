#pragma once

#include <utility>

namespace Ocr {

/// Holds one reference to an engine object (an IObject) and gives it back with Release()
/// when it goes. Declared in the order of acquisition, several holders release in the
/// reverse order on every path, an exception's included. Movable, not copyable: a second
/// holder of the same object would need a reference of its own.
template <class T> class Ref
{
public:
    Ref() = default;
    /// Takes over the reference that object already carries (no AddRef).
    explicit Ref(T* object) noexcept : m_p(object) {}
    Ref(Ref&& other) noexcept : m_p(std::exchange(other.m_p, nullptr)) {}
    Ref& operator=(Ref&& other) noexcept
    {
        Ref taken(std::move(other));
        std::swap(m_p, taken.m_p);
        return *this;
    }
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    ~Ref() { Reset(); }

    /// For an out parameter that hands out a reference: gives back what is held, then
    /// offers the empty place to be filled.
    T** Out()
    {
        Reset();
        return &m_p;
    }
    /// Gives the reference back now; the holder is empty afterwards.
    void Reset()
    {
        if (T* object = std::exchange(m_p, nullptr))
            object->Release();
    }

    T* Get() const { return m_p; }
    T* operator->() const { return m_p; }
    T& operator*() const { return *m_p; }
    explicit operator bool() const { return m_p != nullptr; }

private:
    T* m_p = nullptr;
};

} // namespace Ocr
