/*
 * Callers fill textNames and numberNames, call Read, and then find each value at the same index in
 * texts or numbers.
 */
#pragma once

#include "detectionapi/parameters/ParameterList.h"
#include "detectionapi/parameters/RegConfigReader.h"
#include "detectionapi/platform/RegistryKey.h"

#include <string>
#include <vector>

// Reads back a list saved by the interpreter: texts and numbers by name.
struct SavedList
{
    std::vector<std::string> textNames;
    std::vector<std::string> numberNames;
    std::vector<std::string> texts;
    std::vector<int> numbers;

    void Read(const char* path, const char* listName)
    {
        // Both vectors get their full size before the list takes pointers to their elements, as a
        // later resize would leave those pointers dangling. A name with nothing stored keeps its
        // marker.
        texts.assign(textNames.size(), "(not read)");
        numbers.assign(numberNames.size(), -12345);
        ParameterList list;
        list.SetName(listName);
        // Runs on across both loops, so ids start at 1 and none repeats.
        unsigned int id = 0;
        for (std::size_t i = 0; i < textNames.size(); ++i)
            list.AddParameterString(++id, textNames[i], "", &texts[i], nullptr);
        for (std::size_t i = 0; i < numberNames.size(); ++i)
            list.AddParameterInt(++id, numberNames[i], "", &numbers[i], nullptr);
        Detection::RegConfigReader().ReadConfig(HKEY_CURRENT_USER, path, &list);
    }
};
