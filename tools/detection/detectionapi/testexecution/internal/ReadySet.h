#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Detection
{
namespace TestExecutionInternal
{
/// A set of numbers below a fixed bound that hands out its smallest member first: a tree of bit
/// words, 64 children per word, so that inserting, erasing and finding the smallest member each
/// cost one word per level (three levels up to 262,144 numbers) instead of the comparisons of a
/// binary heap.
class ReadySet
{
public:
    /// An empty set for the numbers 0 to bound - 1.
    explicit ReadySet(std::size_t bound)
    {
        std::size_t words = bound / 64 + 1;
        for (;;)
        {
            m_Levels.emplace_back(words, 0);
            if (words == 1)
                break;
            words = (words + 63) / 64;
        }
    }

    bool IsEmpty() const { return m_Levels.back()[0] == 0; }

    void Insert(std::size_t value)
    {
        for (std::vector<std::uint64_t>& level : m_Levels)
        {
            level[value / 64] |= std::uint64_t{1} << (value % 64);
            value /= 64;
        }
    }

    /// The smallest member; the set must not be empty.
    std::size_t Smallest() const
    {
        std::size_t value = 0;
        for (std::size_t level = m_Levels.size(); level-- > 0;)
            value = value * 64 + LowestBit(m_Levels[level][value]);
        return value;
    }

    void Erase(std::size_t value)
    {
        for (std::vector<std::uint64_t>& level : m_Levels)
        {
            level[value / 64] &= ~(std::uint64_t{1} << (value % 64));
            if (level[value / 64] != 0)
                return;
            value /= 64;
        }
    }

private:
    // The position of the lowest set bit of a non-zero word, by a de Bruijn sequence: the
    // lowest bit alone, times the sequence, leaves a distinct pattern in the top six bits.
    static std::size_t LowestBit(std::uint64_t word)
    {
        static const unsigned char positions[64] = {
            0,  1,  48, 2,  57, 49, 28, 3,  61, 58, 50, 42, 38, 29, 17, 4,  62, 55, 59, 36, 53, 51,
            43, 22, 45, 39, 33, 30, 24, 18, 12, 5,  63, 47, 56, 27, 60, 41, 37, 16, 54, 35, 52, 21,
            44, 32, 23, 11, 46, 26, 40, 15, 34, 20, 31, 10, 25, 14, 19, 9,  13, 8,  7,  6};
        const std::uint64_t lowest = word & (~word + 1);
        return positions[(lowest * 0x03F79D71B4CB0A89ull) >> 58];
    }

    std::vector<std::vector<std::uint64_t>> m_Levels;  // the bits first, the single root word last
};
}  // namespace TestExecutionInternal
}  // namespace Detection
