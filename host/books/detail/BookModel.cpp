/*
 * Shared steps under the book commands and the opening of books: finding the session database,
 * matching files to open books, and moving chapter paths between objects and the book file.
 * Reading yields paths only; callers make the objects through NewChapter and hand their UIDs to
 * the content list themselves.
 */
#include "host/books/detail/BookModel.h"

#include "host/books/IBook.h"
#include "host/books/IBookChapter.h"
#include "host/books/IBookContentMgr.h"
#include "host/books/IBookManager.h"
#include "host/database/IDataBase.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/session/ISession.h"

#include <fstream>
#include <sstream>
#include <system_error>

namespace hs::books {

namespace {

// The first line must equal this exactly; the file is read in binary mode, so a trailing carriage
// return counts as a difference.
constexpr std::string_view kBookHeader = "HSBOOK 1";

}  // namespace

IDataBase* SessionDataBase() {
  ISession* session = GetExecutionContextSession();
  InterfacePtr<IPMUnknown> workspace(session ? session->QueryWorkspace() : nullptr);
  return workspace ? GetDataBase(workspace) : nullptr;
}

bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code ec;
  // When both files exist the file system decides, so two spellings or links to one file match.
  if (std::filesystem::exists(a, ec) && std::filesystem::exists(b, ec)) {
    const bool same = std::filesystem::equivalent(a, b, ec);
    if (!ec) return same;
  }
  // Otherwise the normalized paths are compared: a missing /b/./c equals /b/c.
  const std::filesystem::path ca = std::filesystem::weakly_canonical(a, ec);
  if (ec) return a == b;
  const std::filesystem::path cb = std::filesystem::weakly_canonical(b, ec);
  return !ec && ca == cb;
}

UID FindOpenBook(const std::filesystem::path& file) {
  ISession* session = GetExecutionContextSession();
  InterfacePtr<IBookManager> manager(session, IID_IBOOKMANAGER);
  // An empty path names no book, so it ends here and never reaches the comparison.
  if (!manager || file.empty()) return kInvalidUID;
  for (int32 i = 0; i < manager->GetBookCount(); ++i) {
    IBook* book = manager->GetNthBook(i);
    if (book && SameFile(book->GetBookFile().GetPath(), file)) return GetUID(book);
  }
  return kInvalidUID;
}

std::vector<std::filesystem::path> ChapterFiles(IDataBase* db, UID book) {
  std::vector<std::filesystem::path> files;
  InterfacePtr<IBookContentMgr> contents(UIDRef(db, book), IID_IBOOKCONTENTMGR);
  if (!contents) return files;
  for (UID chapter : contents->GetContents()) {
    // An entry without the chapter interface is skipped, so positions here need not match those in
    // the content list.
    if (InterfacePtr<IBookChapter> entry{UIDRef(db, chapter), IID_IBOOKCHAPTER})
      files.push_back(entry->GetDocumentFile().GetPath());
  }
  return files;
}

bool ReadBookFile(const std::filesystem::path& file, std::vector<std::filesystem::path>& chapters, std::string& error) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  // The size is checked before the buffer is allocated; a file of exactly 16,777,216 bytes still
  // passes.
  if (ec || size > kMaxBookFileBytes) {
    error = ec ? "cannot read the book file " + file.string() + ": " + ec.message()
               : "the book file " + file.string() + " is too large";
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  if (!in || !in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
    error = "cannot read the book file " + file.string();
    return false;
  }
  std::istringstream lines(bytes);
  std::string line;
  if (!std::getline(lines, line) || line != kBookHeader) {
    error = "not a book file: " + file.string();
    return false;
  }
  // Collected apart from the output, so the caller's list stays unchanged when a later line is
  // bad.
  std::vector<std::filesystem::path> read;
  while (std::getline(lines, line)) {
    const std::filesystem::path chapter(line);
    if (line.empty() || !chapter.is_absolute() || line.find('\0') != std::string::npos) {
      error = "the book file " + file.string() + " is damaged (line " + std::to_string(read.size() + 2) + ")";
      return false;
    }
    read.push_back(chapter);
  }
  chapters = std::move(read);
  return true;
}

bool WriteBookFile(const std::filesystem::path& file, const std::vector<std::filesystem::path>& chapters,
                   std::string& error) {
  std::string text(kBookHeader);
  text += '\n';
  // Each path ends its own line, so two chapters give three lines with the header; the last
  // newline adds no empty line on reading.
  for (const std::filesystem::path& chapter : chapters) text += chapter.string() + '\n';
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  // The flush brings out errors of buffered data before success is reported.
  if (!out || !out.write(text.data(), static_cast<std::streamsize>(text.size())) || !out.flush()) {
    error = "cannot write the book file " + file.string();
    return false;
  }
  return true;
}

UID NewChapter(IDataBase* db, const std::filesystem::path& document) {
  const UID chapter = layout::NewObject(db, kBookChapterBoss);
  // The path is set at once, but no book knows the chapter until its UID goes into a content list.
  InterfacePtr<IBookChapter>(UIDRef(db, chapter), IID_IBOOKCHAPTER)->SetDocumentFile(IDFile(document));
  return chapter;
}

}  // namespace hs::books
