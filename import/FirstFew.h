#pragma once

#include <cstddef>
#include <vector>

namespace sumire {

// The first few items of a list that may be long, and how many there were in all: a message names the
// first ones and counts the rest.
template <typename T> class FirstFew {
public:
    static constexpr std::size_t kKept = 20;

    void add(T item)
    {
        if (m_items.size() < kKept) {
            m_items.push_back(std::move(item));
        }
        ++m_count;
    }

    const std::vector<T>& items() const { return m_items; }
    std::size_t count() const { return m_count; }
    // How many were not kept.
    std::size_t rest() const { return m_count - m_items.size(); }
    bool empty() const { return m_count == 0; }

private:
    std::vector<T> m_items;
    std::size_t m_count = 0;
};

} // namespace sumire
