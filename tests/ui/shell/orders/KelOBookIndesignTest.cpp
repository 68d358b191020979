// The book order on the stand-in's books: the book file's name, emptying an open book, the chapter
// order, documents that are not open, a removal that fails, and the BookInDesign request's order.

#include "ui/shell/orders/KelOBookIndesign.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "commonZi/KelDocument.h"
#include "commonZi/VyZiPageData.h"
#include "host/base/HostIDs.h"
#include "host/base/IDFile.h"
#include "host/books/IBook.h"
#include "host/books/IBookContentCmdData.h"
#include "host/books/IBookContentMgr.h"
#include "host/books/IBookManager.h"
#include "host/books/IBookUtils.h"
#include "host/books/INewBookCmdData.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ICommand.h"
#include "host/journal/Faults.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/UtilsBoss.h"
#include "host/runtime/Host.h"
#include "host/session/ISession.h"
#include "soapH.h"
#include "ui/shell/orders/KelBookInDesignHandler.h"
#include "ui/shell/orders/OrderServerFixture.h"

namespace book_indesign_test {

namespace fs = std::filesystem;

// A fixture that opens page documents, may seed an open book, runs one order and compares the
// resulting .indb file byte for byte with BookText. The order finds its pages through the
// documents that are open at that moment, so OpenPageDocument has to come before Run.
class BookIndesign : public orders_test::OrderServerTest
{
 protected:
  void TearDown() override
  {
    // The page documents stay open after a test, so they are closed while the base fixture is
    // still whole.
    CloseOpenDocuments();
    OrderServerTest::TearDown();
  }

  fs::path Temp() const { return home_.Path() / "Zel-LOCAL" / "ana" / "Temp"; }

  /// Page document `id` open from its folder, its pages carrying (page id, order) in page order.
  fs::path OpenPageDocument(int id, const std::vector<std::pair<int, int>>& pages)
  {
    // Each document gets the same file name, and the id folder keeps them apart: id 10 becomes
    // Paginas/10/doc.indd.
    const fs::path file = home_.Path() / "Zel-LOCAL" / "ana" / "Paginas" / std::to_string(id) / "doc.indd";
    WriteDocument(file, static_cast<int>(pages.size()));
    // The local handle goes out of scope at the end while the document itself stays open, which is
    // what lets the order find it later by its id.
    KelDocument document;
    EXPECT_TRUE(document.Open(file.wstring(), true));
    document.SetDocumentId(id);
    document.SetDocType(1);
    // The file was written with one page per pair, so each index exists: {{100, 5}, {101, 1}}
    // makes page 0 carry id 100 with order 5 and page 1 id 101 with order 1.
    for (std::size_t i = 0; i < pages.size(); ++i) {
      VyZiPageData data(document.GetPageByIndex(static_cast<int>(i)));
      data.SetPageId(pages[i].first);
      data.SetOrder(pages[i].second);
    }
    return file;
  }

  /// An open book at the path with a chapter for each file.
  static void OpenBookWithChapters(const fs::path& bookFile, const std::vector<fs::path>& documents)
  {
    // The book takes three commands: create the book, create chapters from the files, add those
    // chapters to the book. The new book is also handed to the book manager, which is what makes
    // it an open book.
    const hs::InterfacePtr<hs::ICommand> create(hs::CmdUtils::CreateCommand(hs::kNewBookCmdBoss));
    hs::InterfacePtr<hs::INewBookCmdData>(create, hs::IID_INEWBOOKCMDDATA)->SetBookFile(hs::IDFile(bookFile));
    ASSERT_EQ(hs::CmdUtils::ProcessCommand(create.get()), hs::kSuccess);
    hs::InterfacePtr<hs::IBookManager>(hs::GetExecutionContextSession(), hs::IID_IBOOKMANAGER)
        ->AddBook(hs::InterfacePtr<hs::IBook>(create->GetItemList()->GetRef(0), hs::IID_IBOOK).get());
    const hs::InterfacePtr<hs::ICommand> chapters(hs::CmdUtils::CreateCommand(hs::kCreateChaptersCmdBoss));
    const hs::InterfacePtr<hs::IBookContentCmdData> data(chapters, hs::IID_IBOOKCONTENTCMDDATA);
    hs::K2Vector<hs::IDFile> files;
    for (const fs::path& document : documents)
      files.push_back(hs::IDFile(document));
    data->SetContentFiles(files);
    data->SetTargetBook(hs::IDFile(bookFile));
    ASSERT_EQ(hs::CmdUtils::ProcessCommand(chapters.get()), hs::kSuccess);
    // The add command takes the chapters from the item list of the create command, which is
    // therefore processed first.
    const hs::InterfacePtr<hs::ICommand> add(hs::CmdUtils::CreateCommand(hs::kAddChaptersCmdBoss));
    const hs::InterfacePtr<hs::IBookContentCmdData> addData(add, hs::IID_IBOOKCONTENTCMDDATA);
    addData->SetTargetBook(hs::IDFile(bookFile));
    addData->SetContentList(*chapters->GetItemList());
    ASSERT_EQ(hs::CmdUtils::ProcessCommand(add.get()), hs::kSuccess);
  }

  /// How often the host began a command of the class.
  int CommandsBegun(hs::ClassID command)
  {
    const std::vector<std::string> lines = host_.GetJournal().Texts("command");
    // The space after the id keeps a longer id that starts with the same digits from matching.
    // Commands that begin and then fail are counted as well.
    const std::string begun = "begin " + hs::ToHex(command) + " ";
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [&](const std::string& line) { return line.rfind(begun, 0) == 0; }));
  }

  std::string BookText(const std::vector<fs::path>& chapters) const
  {
    // The comparison covers the whole text, so a chapter too many, one missing or two swapped all
    // show up.
    std::string text = "HSBOOK 1\n";
    for (const fs::path& chapter : chapters)
      text += chapter.string() + "\n";
    return text;
  }
};

TEST_F(BookIndesign, ChaptersFollowTheSmallestRequestedPageOrder)
{
  // Document 10 (B) has a requested page of order 5; document 20 (A) pages of order 7 and 3.
  const fs::path b = OpenPageDocument(10, {{100, 5}, {101, 1}});
  const fs::path a = OpenPageDocument(20, {{200, 7}, {201, 3}, {202, 1}});

  // Both spellings must lead to Sunday.indb. The second pass meets the file left by the first and
  // must still end with two chapters, not four.
  for (const wchar_t* name : {L"Sunday", L"Sunday.indd"}) {
    KelOBookIndesign order(false);
    order.SetBookFileName(name);
    // Pages outside the request must not count. Document 10 has the key 5 from page 100, not 1
    // from page 101; document 20 has min(7, 3) = 3, not 1 from page 202. Had all pages counted,
    // both keys would be 1.
    order.AddPage(10, 100);
    order.AddPage(20, 200);
    order.AddPage(20, 201);
    order.AddPage(30, 300); // not open: left out without an error
    order.Run();

    EXPECT_FALSE(order.HasError()) << order.GetErrorText();
    EXPECT_EQ(ReadBytes(Temp() / "Sunday.indb"), BookText({a, b})) << "A (key 3) before B (key 5)";
  }
  // Three documents: six tasks.
  const std::vector<std::string> progress = host_.GetJournal().Texts("progress");
  // The total includes document 30, although it is not open and gets no chapter.
  const bool sixTasks = std::any_of(progress.begin(), progress.end(), [](const std::string& line) {
    return line.find("Book Indesign") != std::string::npos && line.find('6') != std::string::npos;
  });
  EXPECT_TRUE(sixTasks) << ::testing::PrintToString(progress);
}

TEST_F(BookIndesign, OpenBookOfThatNameIsEmptiedChapterByChapterAndRefilled)
{
  const fs::path a = OpenPageDocument(20, {{200, 2}});
  std::vector<fs::path> old;
  for (const char* name : {"w.indd", "x.indd", "y.indd", "z.indd"}) {
    old.push_back(Temp() / name);
    WriteDocument(old.back());
  }
  OpenBookWithChapters(Temp() / "Sunday.indb", old);

  KelOBookIndesign order(false);
  // The name differs from the open book in case and extension and must still find it, so no second
  // book is created and the text lands in Sunday.indb.
  order.SetBookFileName(L"SUNDAY");
  order.AddPage(20, 200);
  order.Run();

  EXPECT_FALSE(order.HasError()) << order.GetErrorText();
  EXPECT_EQ(CommandsBegun(hs::kRemoveChaptersCmdBoss), 4) << "one removal per chapter";
  EXPECT_EQ(CommandsBegun(hs::kNewBookCmdBoss), 1) << "only the test's own book";
  EXPECT_EQ(ReadBytes(Temp() / "Sunday.indb"), BookText({a}));
}

TEST_F(BookIndesign, FailedRemovalEndsTheOrderWithTheEmptyingError)
{
  OpenPageDocument(20, {{200, 2}});
  const fs::path old = Temp() / "w.indd";
  WriteDocument(old);
  OpenBookWithChapters(Temp() / "Sunday.indb", {old});
  // The seeding above uses the new, create and add commands, so this fault reaches just the
  // order's own removal.
  hs::Host::Get()->GetFaults().FailCommandClass(hs::kRemoveChaptersCmdBoss);

  KelOBookIndesign order(false);
  order.SetBookFileName(L"Sunday");
  order.AddPage(20, 200);
  order.Run();

  EXPECT_EQ(order.GetErrorCode(), 36);
  EXPECT_EQ(order.GetErrorText(), L"The book could not be emptied.");
  EXPECT_EQ(CommandsBegun(hs::kAddChaptersCmdBoss), 1) << "only the test's own chapters";
}

TEST_F(BookIndesign, BookNameThatIsNotPlainIsRefused)
{
  // The refusal precedes any new-book command, as the zero count after the loop shows.
  for (const wchar_t* name : {L"../Sunday", L"a/b", L""}) {
    KelOBookIndesign order(false);
    order.SetBookFileName(name);
    order.Run();
    EXPECT_EQ(order.GetErrorCode(), 36) << name;
    EXPECT_EQ(order.GetErrorText(), std::wstring(L"Invalid file name: ") + name);
  }
  EXPECT_EQ(CommandsBegun(hs::kNewBookCmdBoss), 0);
}

TEST_F(BookIndesign, RequestPagesGoToTheOrderPerDocument)
{
  soap* context = soap_new();
  auto* request = soap_new_mkel__BookInDesign_Request(context);
  request->m_filename = L"Sunday";
  mkel__InfoBookInDesign* entries[2] = {soap_new_mkel__InfoBookInDesign(context),
                                        soap_new_mkel__InfoBookInDesign(context)};
  int first[] = {7, 7};
  int second[] = {9};
  entries[0]->m_DocumentId = 20;
  entries[0]->__sizePages = 2;
  entries[0]->m_Pages = first;
  entries[1]->m_DocumentId = 10;
  entries[1]->__sizePages = 1;
  entries[1]->m_Pages = second;
  request->__sizeInfoBookInDesign = 2;
  request->m_InfoBookInDesign = entries;
  const auto order = KelBookInDesignHandler::BuildOrder(*request);
  // The entry list and page arrays are on the test's stack. Sizes and pointers are cleared so that
  // the soap cleanup cannot reach them; the order is read after that cleanup and so must hold its
  // own copies.
  for (mkel__InfoBookInDesign* entry : entries) {
    entry->__sizePages = 0;
    entry->m_Pages = nullptr;
  }
  request->__sizeInfoBookInDesign = 0;
  request->m_InfoBookInDesign = nullptr;
  soap_destroy(context);
  soap_end(context);
  soap_free(context);

  EXPECT_EQ(order->GetKind(), KelOrden::kBookIndesign);
  EXPECT_EQ(order->GetBookFileName(), L"Sunday");
  EXPECT_EQ(order->GetDocuments().at(20), (std::vector<int>{7, 7})) << "a page given twice is listed twice";
  EXPECT_EQ(order->GetDocuments().at(10), std::vector<int>{9});
}

} // namespace book_indesign_test
