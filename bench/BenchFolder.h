#pragma once
// A new folder of the benchmark's own under the system's temporary folder.

#include <cstdlib>
#include <filesystem>
#include <string>

#include <stdlib.h>

// Makes "zel-bench-XXXXXX" there; an empty path when it cannot.
inline std::filesystem::path NewBenchFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "zel-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        return {};
    return pattern;
}

// A new folder as above made the profile folder (HOME); an empty path when it cannot be made.
inline std::filesystem::path NewBenchProfile()
{
    std::filesystem::path home = NewBenchFolder();
    if (!home.empty())
        ::setenv("HOME", home.c_str(), 1);
    return home;
}
