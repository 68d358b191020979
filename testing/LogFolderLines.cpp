/*
 * Gathers lines of text files in memory. ReadLogFolderLines selects directory entries by name,
 * sorts them and joins what ReadFileLines returns for each; CountLogErrorLines searches that
 * result, using the default empty prefix.
 */
#include "testing/LogFolderLines.h"

#include <algorithm>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

std::vector<std::string> ReadFileLines(const fs::path& file)
{
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::vector<std::string> ReadLogFolderLines(const fs::path& folder, const std::string& prefix)
{
    std::vector<fs::path> files;
    std::error_code error;
    // With the error code given, a missing folder yields an end iterator, so the loop is skipped.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        if (entry.path().filename().string().rfind(prefix, 0) == 0)
            files.push_back(entry.path());
    }
    // Directory iteration has no specified order, so the sort is what makes the line order
    // repeatable.
    std::sort(files.begin(), files.end());
    std::vector<std::string> lines;
    for (const fs::path& file : files) {
        const std::vector<std::string> more = ReadFileLines(file);
        lines.insert(lines.end(), more.begin(), more.end());
    }
    return lines;
}

std::size_t CountLogErrorLines(const fs::path& folder)
{
    const std::vector<std::string> lines = ReadLogFolderLines(folder);
    return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("[ERROR]") != std::string::npos;
    }));
}
