#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace Ocr {

/// Sets of the numbers 0, 1, 2... joined as pieces of a picture are found to touch: each
/// set is named by its smallest member, so that sets keep the order their first members
/// came in.
class CUnionFind
{
public:
    /// A new set of one, the next number.
    int Add()
    {
        m_parent.push_back(int(m_parent.size()));
        return m_parent.back();
    }
    /// The smallest member of i's set.
    int Find(int i)
    {
        // Each step points a member at its grandparent, which keeps the paths short.
        while (m_parent[size_t(i)] != i) {
            m_parent[size_t(i)] = m_parent[size_t(m_parent[size_t(i)])];
            i = m_parent[size_t(i)];
        }
        return i;
    }
    /// Joins the sets of a and b.
    void Unite(int a, int b)
    {
        a = Find(a);
        b = Find(b);
        if (a != b)
            m_parent[size_t(std::max(a, b))] = std::min(a, b);
    }
    /// How many numbers were added.
    size_t Size() const { return m_parent.size(); }

private:
    std::vector<int> m_parent;
};

} // namespace Ocr
