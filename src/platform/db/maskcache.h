#pragma once

#include <QString>

#include <unordered_map>

// Parsed masks by their text, so that a mask used for many values is read once. Masks come
// from report files and expressions, so the cache stays small whatever they hold: it keeps at
// most `Capacity` masks of at most `MaxMaskLength` characters and starts afresh when full.
// One cache per thread (the formatting functions keep no lock); the masks are immutable.
template <class Mask> class TMaskCache
{
public:
    static constexpr std::size_t Capacity = 64;
    static constexpr qsizetype MaxMaskLength = 256;

    // The parsed form of `text`, valid until the next call; nullptr for a text too long to keep.
    const Mask* Find(const QString& text)
    {
        if (text.size() > MaxMaskLength)
            return nullptr;
        auto it = m_masks.find(text);
        if (it == m_masks.end()) {
            if (m_masks.size() >= Capacity)
                m_masks.clear();
            it = m_masks.try_emplace(text, text).first;
        }
        return &it->second;
    }

    std::size_t Size() const { return m_masks.size(); }

private:
    std::unordered_map<QString, Mask> m_masks;
};
