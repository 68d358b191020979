#pragma once
// Reading the lines a program wrote into text files: a journal, or a folder of log files.

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

/** The lines of the file, without line ends; none when it cannot be read. */
std::vector<std::string> ReadFileLines(const std::filesystem::path& file);

/** The lines of every file in the folder whose name starts with `prefix`, files in name order (a
    log file's name carries its creation time, so oldest first); none without the folder. */
std::vector<std::string> ReadLogFolderLines(const std::filesystem::path& folder, const std::string& prefix = "");

/** How many lines of the log files in the folder carry "[ERROR]". */
std::size_t CountLogErrorLines(const std::filesystem::path& folder);
