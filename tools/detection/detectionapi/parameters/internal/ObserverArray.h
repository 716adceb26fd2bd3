#pragma once

#include <algorithm>
#include <vector>

// The registration rules parameters and lists share for their observers.
namespace ParametersInternal
{
// Appends the observer; null and an observer already registered are ignored.
template <class Observer>
void AddObserver(std::vector<Observer*>& observers, Observer* observer)
{
    if (observer == nullptr || std::find(observers.begin(), observers.end(), observer) != observers.end())
        return;
    observers.push_back(observer);
}

// Removes the observer by moving the last one into its place; unknown observers are ignored.
template <class Observer>
void RemoveObserver(std::vector<Observer*>& observers, Observer* observer)
{
    auto found = std::find(observers.begin(), observers.end(), observer);
    if (found == observers.end())
        return;
    *found = observers.back();
    observers.pop_back();
}
}
