#pragma once

#include <cstddef>
#include <utility>

// The order that the test manager gives its deferred tests. The comparison "a depends directly on
// b" is not a strict weak ordering, so no library sort may see it (they may read past the range
// when the comparison contradicts itself). These routines compare only positions inside the range
// they were given, whatever the comparison answers, and always leave a permutation of it.
namespace Detection
{
namespace TestExecutionInternal
{
/// Ranges of up to this many tests are finished by insertion by rotation.
constexpr std::ptrdiff_t RotationLimit = 32;

/// Insertion by rotation over [first, last): each element from the second on moves to the front
/// when it depends on the element now at the front, stays when it does not depend on the element
/// just before it, and otherwise moves in front of the unbroken run of elements before it on each
/// of which it depends. A test is thus only ever compared with the first element and with the
/// elements immediately before it.
template <typename Iterator, typename DependsOn>
void SortByRotation(Iterator first, Iterator last, DependsOn&& dependsOn)
{
    if (last - first < 2)
        return;
    for (Iterator current = first + 1; current != last; ++current)
    {
        auto moving = std::move(*current);
        Iterator hole = current;
        if (dependsOn(moving, *first))
        {
            for (; hole != first; --hole)
                *hole = std::move(*(hole - 1));
        }
        else
        {
            // The front element ends every run: it was just found not to be depended on, and the
            // bound keeps the walk inside the range even if a comparison answers otherwise later.
            while (hole - 1 != first && dependsOn(moving, *(hole - 1)))
            {
                *hole = std::move(*(hole - 1));
                --hole;
            }
        }
        *hole = std::move(moving);
    }
}

/// Restores the heap property below position root of the heap [first, first + size).
template <typename Iterator, typename DependsOn>
void SiftDown(Iterator first, std::ptrdiff_t root, std::ptrdiff_t size, DependsOn& dependsOn)
{
    for (;;)
    {
        std::ptrdiff_t largest = root;
        const std::ptrdiff_t left = 2 * root + 1;
        const std::ptrdiff_t right = left + 1;
        if (left < size && dependsOn(first[largest], first[left]))
            largest = left;
        if (right < size && dependsOn(first[largest], first[right]))
            largest = right;
        if (largest == root)
            return;
        std::swap(first[root], first[largest]);
        root = largest;
    }
}

/// Heap sort of [first, last) with the comparison.
template <typename Iterator, typename DependsOn>
void SortByHeap(Iterator first, Iterator last, DependsOn& dependsOn)
{
    const std::ptrdiff_t size = last - first;
    for (std::ptrdiff_t root = size / 2; root-- > 0;)
        SiftDown(first, root, size, dependsOn);
    for (std::ptrdiff_t end = size - 1; end > 0; --end)
    {
        std::swap(first[0], first[end]);
        SiftDown(first, 0, end, dependsOn);
    }
}

/// Partitions [first, last) (at least three elements) around a median-of-three pivot and returns
/// the pivot's final position; the elements before it and after it form two strictly shorter
/// ranges. The scans are bounded by the range, not by the pivot, so a comparison that contradicts
/// itself cannot lead them out of it.
template <typename Iterator, typename DependsOn>
Iterator Partition(Iterator first, Iterator last, DependsOn& dependsOn)
{
    Iterator middle = first + (last - first) / 2;
    Iterator back = last - 1;
    if (dependsOn(*middle, *first))
        std::swap(*middle, *first);
    if (dependsOn(*back, *middle))
    {
        std::swap(*back, *middle);
        if (dependsOn(*middle, *first))
            std::swap(*middle, *first);
    }
    std::swap(*first, *middle);  // the median waits at the front while the rest is split

    Iterator low = first;
    Iterator high = last;
    for (;;)
    {
        do
            ++low;
        while (low != last && dependsOn(*low, *first));
        do
            --high;
        while (high != first && dependsOn(*first, *high));
        if (low >= high)
            break;
        std::swap(*low, *high);
    }
    std::swap(*first, *high);
    return high;
}

/// The introspective sort of SortDeferred over [first, last) with the budget that is left.
template <typename Iterator, typename DependsOn>
void SortWithBudget(Iterator first, Iterator last, std::ptrdiff_t budget, DependsOn& dependsOn)
{
    while (last - first > RotationLimit && budget > 0)
    {
        const Iterator pivot = Partition(first, last, dependsOn);
        budget = budget / 2 + budget / 4;
        // The shorter side is sorted by a nested call and the longer one by this loop, which
        // bounds the nesting by the logarithm of the length.
        if (pivot - first < last - (pivot + 1))
        {
            SortWithBudget(first, pivot, budget, dependsOn);
            first = pivot + 1;
        }
        else
        {
            SortWithBudget(pivot + 1, last, budget, dependsOn);
            last = pivot;
        }
    }
    if (last - first > RotationLimit)
        SortByHeap(first, last, dependsOn);
    else
        SortByRotation(first, last, dependsOn);
}

/// Introspective sort of [first, last): partitioning under a budget that starts at the number of
/// elements and shrinks to a half plus a quarter of itself at each partition; a range still longer
/// than RotationLimit once the budget is spent is heap sorted, and every range of 2 to
/// RotationLimit elements is finished by SortByRotation. Ranges of at most RotationLimit elements
/// are thus ordered by SortByRotation alone.
template <typename Iterator, typename DependsOn>
void SortDeferred(Iterator first, Iterator last, DependsOn dependsOn)
{
    SortWithBudget(first, last, last - first, dependsOn);
}
}  // namespace TestExecutionInternal
}  // namespace Detection
