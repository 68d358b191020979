/*
 * Makes an InDesign book from documents that are open in the host. Ejecutar looks for an open book
 * of the requested name and empties it, or else creates and opens one in the temp folder; FillBook
 * then adds the documents as chapters, sorted by page order, and saves the book. The changes to
 * chapters and the save go through host commands, which name the book by its file path, so the
 * path and the book reference travel together. Failures end up as the order's error, and the
 * progress task is closed on each path.
 */
#include "ui/shell/orders/KelOBookIndesign.h"

#include <algorithm>
#include <climits>
#include <cwctype>
#include <filesystem>
#include <fmt/xchar.h>

#include "common/VyFileUtils.h"
#include "common/VyLogger.h"
#include "common/VyTextUtils.h"
#include "common/VyTranslations.h"
#include "common/VyUserRepository.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelPage.h"
#include "commonZi/ServerTypeCodes.h"
#include "host/base/IDFile.h"
#include "host/base/UIDList.h"
#include "host/books/IBook.h"
#include "host/books/IBookContentCmdData.h"
#include "host/books/IBookContentMgr.h"
#include "host/books/IBookManager.h"
#include "host/books/IBookUtils.h"
#include "host/books/INewBookCmdData.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ErrorUtils.h"
#include "host/commands/ICommand.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/objects/UtilsBoss.h"
#include "host/session/ISession.h"
#include "session/KelRepositorioLocal.h"
#include "ui/shell/orders/OrderSupport.h"
#include "ui/toolkit/VyProgressManager.h"

namespace book_indesign {

namespace fs = std::filesystem;

// Sort key of a document in which none of the requested pages was found; being the largest int, it
// puts that document behind the others.
constexpr int kNoPageOrder = INT_MAX;

// Lower-cases a copy, character by character, for comparing file names without regard to case.
std::wstring Lower(std::wstring text)
{
  std::transform(text.begin(), text.end(), text.begin(), [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
  return text;
}

/// Processes the command; a failure's global error is cleared so that it does not block later commands.
bool Process(hs::ICommand* command)
{
  // A null command counts as a failure, so the result of CreateCommand can be passed without a
  // check.
  if (command != nullptr && hs::CmdUtils::ProcessCommand(command) == hs::kSuccess)
    return true;
  hs::ErrorUtils::PMSetGlobalErrorCode(hs::kSuccess);
  return false;
}

// The book commands and OpenBook take the host's file type, while this class keeps paths as wide
// strings.
hs::IDFile BookFile(const std::wstring& path)
{
  return hs::IDFile(fs::path(path));
}

} // namespace book_indesign

KelOBookIndesign::KelOBookIndesign(bool notifyOnDone) : KelOrden(kBookIndesign, notifyOnDone) {}

KelOBookIndesign::~KelOBookIndesign() = default;

void KelOBookIndesign::Ejecutar()
{
  // The total is one step per document plus three: the start, the emptying or opening of the book,
  // and the appending. Two documents make five steps.
  VyProgressManager::StartTask(Translate(L"Book Indesign"), static_cast<int>(documents_.size()) + 3, false, false);
  VyProgressManager::SetTaskStatus(Translate(L"Creating the book"));
  VyProgressManager::AdvanceTask();
  const hs::InterfacePtr<hs::IBookManager> manager(hs::GetExecutionContextSession(), hs::IID_IBOOKMANAGER);
  // The name is checked before it is joined to the temp folder: joining an absolute path would
  // discard the folder.
  if (!IsPlainFileName(bookFileName_)) {
    SetError(kOrderFailedCode, TranslateWith(L"Invalid file name: {}", bookFileName_));
  } else if (!manager) {
    SetError(kOrderFailedCode, Translate(L"This session cannot make books."));
  } else {
    const KelRepositorioLocal repository = UserRepository();
    // Whatever extension was asked for is replaced, so "Sunday.indd" becomes Sunday.indb in the
    // temp folder.
    std::wstring bookPath =
        (book_indesign::fs::path(repository.GetTempPath()) / book_indesign::fs::path(bookFileName_).replace_extension(L"indb"))
            .wstring();
    hs::UIDRef book = FindOpenBook(*manager);
    if (!book.IsNull()) {
      // The open book's own file: its name may differ from the request's in case.
      bookPath = hs::InterfacePtr<hs::IBook>(book, hs::IID_IBOOK)->GetBookFile().GetPath().wstring();
      VyProgressManager::SetTaskStatus(Translate(L"Erase content of book"));
      VyProgressManager::AdvanceTask();
      if (!EmptyBook(book, bookPath)) {
        SetError(kOrderFailedCode, Translate(L"The book could not be emptied."));
        // A null reference marks the failure, so that the test below skips the filling.
        book = hs::UIDRef();
      }
    } else {
      book = CreateAndOpenBook(*manager, bookPath);
      if (book.IsNull())
        SetError(kOrderFailedCode, Translate(L"The book could not be created or opened."));
    }
    if (!book.IsNull())
      FillBook(*manager, book, bookPath);
  }
  // The branches above run on to here and do not return early, so the progress task is also ended
  // after an error.
  VyProgressManager::EndAll();
}

// Compares only the stems of the file names, without case or folder, and returns the first match
// in the manager's order, or a null reference.
hs::UIDRef KelOBookIndesign::FindOpenBook(hs::IBookManager& manager) const
{
  // "Sunday" and "Sunday.indd" both make Sunday.indb: both refill it when it is open.
  const std::wstring wanted = book_indesign::Lower(book_indesign::fs::path(bookFileName_).stem().wstring());
  for (hs::int32 i = 0; i < manager.GetBookCount(); ++i) {
    const hs::IBook* book = manager.GetNthBook(i);
    if (book != nullptr && book_indesign::Lower(book->GetBookFile().GetPath().stem().wstring()) == wanted)
      return hs::GetUIDRef(book);
  }
  return {};
}

// Removes the chapters one at a time, taking the first each time until the count reaches zero.
// With three chapters the command runs three times, always on index 0, because the ones behind it
// move up.
bool KelOBookIndesign::EmptyBook(const hs::UIDRef& book, const std::wstring& bookPath)
{
  const hs::InterfacePtr<hs::IBookContentMgr> contents(book, hs::IID_IBOOKCONTENTMGR);
  while (contents && contents->GetContentCount() > 0) {
    const hs::InterfacePtr<hs::ICommand> remove(hs::CmdUtils::CreateCommand(hs::kRemoveChaptersCmdBoss));
    const hs::InterfacePtr<hs::IBookContentCmdData> data(remove, hs::IID_IBOOKCONTENTCMDDATA);
    if (!data)
      return false;
    data->SetTargetBook(book_indesign::BookFile(bookPath));
    // The list needs the book's database, since a content ID means something only within it.
    hs::UIDList first(book.GetDataBase());
    first.Append(contents->GetNthContent(0));
    data->SetContentList(first);
    // A removal that fails leaves the chapter: the loop would not end.
    if (!book_indesign::Process(remove.get()))
      return false;
  }
  return true;
}

// Works in two stages: a command creates the book file, then the host's book utilities open it by
// path. The result of the first stage is not returned; whether the open succeeds decides.
hs::UIDRef KelOBookIndesign::CreateAndOpenBook(hs::IBookManager& manager, const std::wstring& bookPath)
{
  {
    const hs::InterfacePtr<hs::ICommand> create(hs::CmdUtils::CreateCommand(hs::kNewBookCmdBoss));
    if (const hs::InterfacePtr<hs::INewBookCmdData> data(create, hs::IID_INEWBOOKCMDDATA); data) {
      data->SetBookFile(book_indesign::BookFile(bookPath));
      // The command's item list is where the new book is found, so it is read only after the
      // command has succeeded and only when it is not empty.
      if (book_indesign::Process(create.get()) && create->GetItemList() != nullptr &&
          create->GetItemList()->Length() > 0) {
        if (const hs::InterfacePtr<hs::IBook> made(create->GetItemList()->GetRef(0), hs::IID_IBOOK); made)
          manager.AddBook(made.get());
      }
    }
  }
  VyProgressManager::SetTaskStatus(Translate(L"Opening the book"));
  VyProgressManager::AdvanceTask();
  const hs::InterfacePtr<hs::IBookUtils> utils(hs::UtilsBoss::QueryUtils<hs::IBookUtils>());
  hs::UIDRef book;
  if (!utils || utils->OpenBook(book_indesign::BookFile(bookPath), book) != hs::kSuccess) {
    // Clears the error left by a failed open, for the same reason as in Process: later commands
    // must not be blocked by it.
    hs::ErrorUtils::PMSetGlobalErrorCode(hs::kSuccess);
    return {};
  }
  // The reference is handed on only if it really leads to a book, because the callers use its
  // IBook interface.
  if (!hs::InterfacePtr<hs::IBook>(book, hs::IID_IBOOK))
    return {};
  return book;
}

// Collects the documents first and adds them afterwards, because their order in the book is known
// only when each one's key has been worked out.
void KelOBookIndesign::FillBook(hs::IBookManager& manager, const hs::UIDRef& book, const std::wstring& bookPath)
{
  manager.SetCurrentBook(hs::InterfacePtr<hs::IBook>(book, hs::IID_IBOOK).get());
  std::vector<Chapter> chapters;
  for (const auto& [documentId, pageIds] : documents_) {
    std::wstring status = Translate(L"Processing the document with Id: {:d}");
    // The placeholder is replaced as plain text after translation, so document 42 shows its number
    // in the translated sentence.
    ReplaceAll(status, L"{:d}", std::to_wstring(documentId));
    VyProgressManager::SetTaskStatus(status);
    VyProgressManager::AdvanceTask();
    const KelDocument document = KelDocument::FindOpenDocument(documentId, kPageDocumentType);
    std::wstring path;
    // A chapter is made from a file, so a document needs a path as well as being open. One skipped
    // here is logged; the order's error text names only chapters that could not be added.
    if (!document.IsValid() || !document.GetFilePath(path) || path.empty()) {
      VyLogger::GetInstance().Log(VyLogLevel::kInfo,
                                  fmt::format("book: document {} is not open and is left out", documentId));
      continue;
    }
    // The key is the lowest order among the document's requested pages. If those stand at 5 and 3,
    // the key is 3, and a document with a requested page at 1 comes before it.
    int key = book_indesign::kNoPageOrder;
    std::vector<KelPage> pages;
    document.GetPages(pages);
    for (const KelPage& page : pages) {
      if (std::find(pageIds.begin(), pageIds.end(), page.GetPageId()) != pageIds.end())
        key = std::min(key, page.GetOrder());
    }
    chapters.push_back({key, documentId, path});
  }

  VyProgressManager::SetTaskStatus(Translate(L"Append content to the book"));
  VyProgressManager::AdvanceTask();
  // The stable sort keeps documents with equal keys, such as those without a matching page, in the
  // order in which they were collected.
  std::stable_sort(chapters.begin(), chapters.end(), [](const Chapter& a, const Chapter& b) { return a.key < b.key; });
  std::wstring leftOut;
  for (const Chapter& chapter : chapters) {
    // One failed chapter does not stop the rest; its document ID is kept for the message, as in
    // "12, 15".
    if (!AddChapter(chapter.path, bookPath))
      leftOut += (leftOut.empty() ? L"" : L", ") + std::to_wstring(chapter.documentId);
  }
  // The save also runs when chapters were left out, so the file keeps those that went in.
  const hs::InterfacePtr<hs::ICommand> save(hs::CmdUtils::CreateCommand(hs::kSaveBookCmdBoss));
  if (save) {
    save->SetItemList(hs::UIDList(book));
    book_indesign::Process(save.get());
  }
  if (!leftOut.empty())
    SetError(kOrderFailedCode, Translate(L"Documents left out of the book: ") + leftOut);
}

// Adding takes two commands: the first makes chapter content from the document's file, and the
// second puts that content into the book. A failure in either returns false.
bool KelOBookIndesign::AddChapter(const std::wstring& documentPath, const std::wstring& bookPath)
{
  const hs::InterfacePtr<hs::ICommand> create(hs::CmdUtils::CreateCommand(hs::kCreateChaptersCmdBoss));
  const hs::InterfacePtr<hs::IBookContentCmdData> createData(create, hs::IID_IBOOKCONTENTCMDDATA);
  if (!createData)
    return false;
  hs::K2Vector<hs::IDFile> files;
  files.push_back(hs::IDFile(book_indesign::fs::path(documentPath)));
  createData->SetContentFiles(files);
  createData->SetTargetBook(book_indesign::BookFile(bookPath));
  if (!book_indesign::Process(create.get()) || create->GetItemList() == nullptr)
    return false;
  const hs::InterfacePtr<hs::ICommand> add(hs::CmdUtils::CreateCommand(hs::kAddChaptersCmdBoss));
  const hs::InterfacePtr<hs::IBookContentCmdData> addData(add, hs::IID_IBOOKCONTENTCMDDATA);
  if (!addData)
    return false;
  addData->SetTargetBook(book_indesign::BookFile(bookPath));
  // The first command's item list is the input of the second, so the first must stay alive until
  // here.
  addData->SetContentList(*create->GetItemList());
  return book_indesign::Process(add.get());
}
