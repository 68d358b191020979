// Books: making a book of two documents, saving, closing and reopening it, removing chapters (and
// a removal that is faulted), undo, and book files that cannot be opened.

#include "../layout/LayoutTestPlugIn.h"

#include "host/books/IBook.h"
#include "host/books/IBookChapter.h"
#include "host/books/IBookContentCmdData.h"
#include "host/books/IBookContentMgr.h"
#include "host/books/IBookManager.h"
#include "host/books/IBookUtils.h"
#include "host/books/INewBookCmdData.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ErrorUtils.h"
#include "host/commands/ICommand.h"
#include "host/journal/Faults.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/objects/UtilsBoss.h"
#include "host/session/ISession.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace bookstest {
namespace {

using namespace hs;

// Runs book operations as commands on files in the fixture's Temp folder, then checks the open
// book's chapters and the bytes of the book file. The Books helpers each build a command, fill in
// its data and hand it to Process, so a test reads as a sequence of steps. CreateAndOpen has to
// come first, because the later helpers find the book by its file or by the reference it returns.
// Slurp reads in binary, so line ends and order are compared exactly; a file that cannot be opened
// gives an empty string.
std::string Slurp(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

class Books : public ::testing::Test {
protected:
  Books() {
    temp_ = fixture_.File("Temp").GetPath();
    std::filesystem::create_directories(temp_);
    // The folder has to exist by now, as an ofstream fails silently without it. The documents hold
    // only a word of text, which is enough for them to be added as chapters.
    for (const char* name : {"alpha.indd", "beta.indd"}) std::ofstream(temp_ / name) << "document";
    bookFile_ = temp_ / "Sunday.indb";
  }

  InterfacePtr<IBookManager> Manager() { return InterfacePtr<IBookManager>(GetExecutionContextSession(), IID_IBOOKMANAGER); }
  static std::vector<std::filesystem::path> Chapters(const UIDRef& book);

  // Takes the result before clearing the global error code, so a failure a test expects does not
  // stay set for the commands after it.
  ErrorCode Process(ICommand* command) {
    const ErrorCode result = CmdUtils::ProcessCommand(command);
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return result;
  }

  // Create-book, list it, open it through the utilities (as the book order does).
  UIDRef CreateAndOpen() {
    InterfacePtr<ICommand> create(CmdUtils::CreateCommand(kNewBookCmdBoss));
    InterfacePtr<INewBookCmdData>(create, IID_INEWBOOKCMDDATA)->SetBookFile(IDFile(bookFile_));
    if (Process(create) != kSuccess) return UIDRef();
    // The processed command leaves the new book as the first item of its list. Listing it here and
    // then opening it by file must still leave one entry in the manager.
    Manager()->AddBook(InterfacePtr<IBook>(create->GetItemList()->GetRef(0), IID_IBOOK));
    UIDRef opened;
    InterfacePtr<IBookUtils> utils(UtilsBoss::QueryUtils<IBookUtils>());
    return utils->OpenBook(IDFile(bookFile_), opened) == kSuccess ? opened : UIDRef();
  }

  // Works in two commands: the first turns the files into chapters and leaves them in its item
  // list, the second adds that list to the book. A failure of the first is returned before the
  // second is built. The order of the names becomes the order of the chapters.
  ErrorCode AddDocuments(const std::vector<std::string>& names) {
    InterfacePtr<ICommand> create(CmdUtils::CreateCommand(kCreateChaptersCmdBoss));
    InterfacePtr<IBookContentCmdData> data(create, IID_IBOOKCONTENTCMDDATA);
    K2Vector<IDFile> files;
    for (const std::string& name : names) files.push_back(IDFile(temp_ / name));
    data->SetContentFiles(files);
    data->SetTargetBook(IDFile(bookFile_));
    if (const ErrorCode result = Process(create); result != kSuccess) return result;
    InterfacePtr<ICommand> add(CmdUtils::CreateCommand(kAddChaptersCmdBoss));
    InterfacePtr<IBookContentCmdData> addData(add, IID_IBOOKCONTENTCMDDATA);
    addData->SetTargetBook(IDFile(bookFile_));
    addData->SetContentList(*create->GetItemList());
    return Process(add);
  }

  // Looks up the chapter at index 0 on every call, so repeated calls work through the book from
  // the front: with alpha and beta, the first call removes alpha and the next aims at beta. The
  // book must have a chapter.
  ErrorCode RemoveFirst(const UIDRef& book) {
    InterfacePtr<ICommand> remove(CmdUtils::CreateCommand(kRemoveChaptersCmdBoss));
    InterfacePtr<IBookContentCmdData> data(remove, IID_IBOOKCONTENTCMDDATA);
    data->SetTargetBook(IDFile(bookFile_));
    UIDList first(book.GetDataBase());
    first.Append(InterfacePtr<IBookContentMgr>(book, IID_IBOOKCONTENTMGR)->GetNthContent(0));
    data->SetContentList(first);
    return Process(remove);
  }

  // The book goes in as the command's item list, not as a target file like in the chapter
  // commands.
  ErrorCode Save(const UIDRef& book) {
    InterfacePtr<ICommand> save(CmdUtils::CreateCommand(kSaveBookCmdBoss));
    save->SetItemList(UIDList(book));
    return Process(save);
  }

  // Declared first, so the host is up before the other members and is torn down after them.
  layouttest::LayoutFixture fixture_;
  std::filesystem::path temp_;
  std::filesystem::path bookFile_;
};

// Collects the files by index, so comparing the vectors checks the order as well as the content. A
// book without chapters gives an empty vector.
std::vector<std::filesystem::path> Books::Chapters(const UIDRef& book) {
  std::vector<std::filesystem::path> files;
  InterfacePtr<IBookContentMgr> contents(book, IID_IBOOKCONTENTMGR);
  for (int32 i = 0; i < contents->GetContentCount(); ++i) {
    files.push_back(InterfacePtr<IBookChapter>(UIDRef(book.GetDataBase(), contents->GetNthContent(i)), IID_IBOOKCHAPTER)
                        ->GetDocumentFile()
                        .GetPath());
  }
  return files;
}

TEST_F(Books, ABookOfTwoDocumentsIsSavedAndReopenedInOrder) {
  const UIDRef book = CreateAndOpen();
  ASSERT_FALSE(book.IsNull());
  ASSERT_EQ(Manager()->GetBookCount(), 1) << "listed once although opened after creating";
  EXPECT_EQ(GetUID(Manager()->GetNthBook(0)), book.GetUID());
  // A new book's file holds the header line alone; the saved chapters follow it, one full path to
  // a line.
  EXPECT_EQ(Slurp(bookFile_), "HSBOOK 1\n");
  Manager()->SetCurrentBook(Manager()->GetNthBook(0));

  // Beta goes before alpha so that a book sorted by name would not pass.
  ASSERT_EQ(AddDocuments({"beta.indd", "alpha.indd"}), kSuccess);
  ASSERT_EQ(Save(book), kSuccess);
  EXPECT_EQ(Slurp(bookFile_), "HSBOOK 1\n" + (temp_ / "beta.indd").string() + "\n" + (temp_ / "alpha.indd").string() + "\n");
  EXPECT_NE(AddDocuments({"alpha.indd"}), kSuccess) << "the book has that document";

  Manager()->CloseBook(Manager()->GetNthBook(0));
  EXPECT_EQ(Manager()->GetBookCount(), 0);
  UIDRef reopened, again;
  InterfacePtr<IBookUtils> utils(UtilsBoss::QueryUtils<IBookUtils>());
  ASSERT_EQ(utils->OpenBook(IDFile(bookFile_), reopened), kSuccess);
  // The extra "." spells the path differently for the same file, so comparing the path text alone
  // would open the book a second time.
  ASSERT_EQ(utils->OpenBook(IDFile(temp_ / "." / "Sunday.indb"), again), kSuccess);
  EXPECT_EQ(again, reopened) << "the same file, not opened twice";
  ASSERT_EQ(Manager()->GetBookCount(), 1);
  EXPECT_EQ(Chapters(reopened), (std::vector<std::filesystem::path>{temp_ / "beta.indd", temp_ / "alpha.indd"}));
  EXPECT_EQ(Manager()->GetNthBook(0)->GetBookFile().GetPath(), bookFile_);
  EXPECT_EQ(fixture_.Texts("book").at(1), "current " + bookFile_.string());
}

TEST_F(Books, ChaptersAreRemovedOneByOneAndAFaultedRemovalLeavesTheChapter) {
  const UIDRef book = CreateAndOpen();
  ASSERT_EQ(AddDocuments({"alpha.indd", "beta.indd"}), kSuccess);
  ASSERT_EQ(RemoveFirst(book), kSuccess);
  EXPECT_EQ(Chapters(book), (std::vector<std::filesystem::path>{temp_ / "beta.indd"}));

  // Set only after the first removal has succeeded, so the fault hits the second one.
  fixture_.Host()->GetFaults().FailCommandClass(kRemoveChaptersCmdBoss);
  EXPECT_NE(RemoveFirst(book), kSuccess);
  EXPECT_EQ(Chapters(book), (std::vector<std::filesystem::path>{temp_ / "beta.indd"})) << "the chapter stays";

  // A single undo brings alpha back at the front, from [beta] to [alpha, beta], so the failed
  // removal left no undo step of its own in between.
  ASSERT_TRUE(fixture_.Undo(book.GetDataBase()));
  EXPECT_EQ(Chapters(book), (std::vector<std::filesystem::path>{temp_ / "alpha.indd", temp_ / "beta.indd"}))
      << "undo puts the removed chapter back";
}

TEST_F(Books, AMissingDocumentMakesNoChapters) {
  const UIDRef book = CreateAndOpen();
  // Alpha exists, but one missing file fails the whole request and alpha is not added either.
  EXPECT_NE(AddDocuments({"alpha.indd", "gone.indd"}), kSuccess);
  EXPECT_TRUE(Chapters(book).empty());
}

TEST_F(Books, ABookFileThatIsNoBookFailsToOpen) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  InterfacePtr<IBookUtils> utils(UtilsBoss::QueryUtils<IBookUtils>());
  // Each case breaks one rule of the format: the exact header, full paths, no empty lines. The
  // binary case gives its length of 10 because a string built from the literal alone would stop at
  // the first zero byte.
  for (const Case& c : {Case{"empty", ""}, Case{"another header", "HSBOOK 2\n/a.indd\n"},
                        Case{"a relative chapter", "HSBOOK 1\nalpha.indd\n"}, Case{"an empty line", "HSBOOK 1\n\n"},
                        Case{"binary", std::string("\x89PNG\r\n\x1a\n\0\0", 10)}}) {
    const std::filesystem::path file = temp_ / "damaged.indb";
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // OpenBook reads it. Truncating keeps a longer earlier case from leaving a tail.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
    UIDRef book;
    EXPECT_NE(utils->OpenBook(IDFile(file), book), kSuccess) << c.what;
    EXPECT_FALSE(ErrorUtils::PMGetGlobalErrorString().IsEmpty()) << c.what;
    // Cleared so that the error of one case cannot satisfy the check of the next.
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    EXPECT_TRUE(book.IsNull()) << c.what;
  }
  UIDRef book;
  EXPECT_NE(utils->OpenBook(IDFile(temp_ / "missing.indb"), book), kSuccess);
  ErrorUtils::PMSetGlobalErrorCode(kSuccess);
  // None of the failed opens may leave a book in the manager's list.
  EXPECT_EQ(Manager()->GetBookCount(), 0);
}

}  // namespace
}  // namespace bookstest
