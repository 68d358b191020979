#pragma once
// The books' shared steps (host-internal): the session's books, book files and file identity.

#include "host/base/HostTypes.h"
#include "host/base/IDFile.h"

#include <filesystem>
#include <string>
#include <vector>

namespace hs {
class IDataBase;
}

namespace hs::books {

// The session database, where books and chapters live.
IDataBase* SessionDataBase();
// The same file: std::filesystem::equivalent when both exist, else equal after weakly_canonical.
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b);
// The open book of the file; kInvalidUID when none.
UID FindOpenBook(const std::filesystem::path& file);
// The chapters' document paths, in book order.
std::vector<std::filesystem::path> ChapterFiles(IDataBase* db, UID book);

// The book file holds "HSBOOK 1" and one absolute document path per line. False with error when
// the file cannot be read or written, or its content is anything else.
bool ReadBookFile(const std::filesystem::path& file, std::vector<std::filesystem::path>& chapters, std::string& error);
bool WriteBookFile(const std::filesystem::path& file, const std::vector<std::filesystem::path>& chapters,
                   std::string& error);

// A new chapter object for the document (not yet in any book).
UID NewChapter(IDataBase* db, const std::filesystem::path& document);

inline constexpr std::uintmax_t kMaxBookFileBytes = 16u << 20;

}  // namespace hs::books
