#pragma once
// What every fuzz target sets up once per process.

#include "common/VyLogger.h"

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace zel_fuzz
{

/**
    Once per process: a new empty folder as HOME (the configuration a target reads then starts from
    its defaults and nothing of the user's is read or written; removed at exit) and the log off (a
    damaged input may log on every run). Returns that folder.
*/
inline const std::filesystem::path& PrepareProcess()
{
    static const std::filesystem::path home = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "zel-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        ::setenv("HOME", pattern.c_str(), 1);
        VyLogger::GetInstance().SetLevel(6);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(std::getenv("HOME"), ignored);
        });
        return std::filesystem::path(pattern);
    }();
    return home;
}

} // namespace zel_fuzz
