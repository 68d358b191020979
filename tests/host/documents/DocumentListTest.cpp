// The application's document list, the front document, the layout-UI utilities and the pages of a
// new document.

#include "DocumentTestPlugIn.h"

#include "host/commands/CmdUtils.h"
#include "host/commands/ICommand.h"
#include "host/database/IDataBase.h"
#include "host/documents/IDocument.h"
#include "host/documents/IDocumentList.h"
#include "host/documents/IDocumentSetupPrefs.h"
#include "host/documents/IPageStructure.h"
#include "host/documents/IUsedFontList.h"
#include "host/documents/IWorkspace.h"
#include "host/documents/utils/ILayoutUIUtils.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/objects/UtilsBoss.h"
#include "host/base/HostSettings.h"
#include "host/session/IActiveContext.h"
#include "host/session/IApplication.h"
#include "host/session/ISession.h"
#include "host/testing/DocBuilder.h"

#include <gtest/gtest.h>

namespace doctest {
namespace {

// Reaches the list as an interface of the session's application, so the tests see the same list as
// any other caller that asks the application.
InterfacePtr<IDocumentList> DocumentList() {
  InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
  return InterfacePtr<IDocumentList>(application, IID_IDOCUMENTLIST);
}

// Writes the builder's document to a file and opens that file as a second document, leaving the
// builder's own open. Each call therefore adds one document to the list. A failure is recorded but
// does not stop the caller, which may then get a null reference.
UIDRef OpenCopy(DocumentFixture& fixture, const DocBuilder& builder, const std::string& name, bool withView) {
  const IDFile file = fixture.File(name);
  EXPECT_TRUE(builder.WriteFile(file));
  UIDRef document;
  EXPECT_EQ(fixture.Documents().Open(file, withView, &document), kSuccess);
  return document;
}

TEST(DocumentList, DocumentsInOpenOrderAndTheFrontOneByViewDocumentCommandOrTest) {
  DocumentFixture fixture;
  DocBuilder first;
  const UIDRef withView = OpenCopy(fixture, first, "with-view.hsd", true);
  const UIDRef withoutView = OpenCopy(fixture, first, "without-view.hsd", false);
  InterfacePtr<IDocumentList> list = DocumentList();
  // The builder's own document comes first, followed by the two copies in the order they were
  // opened. Index 3 is one past the end and gives a null reference, not an error.
  ASSERT_EQ(list->GetDocCount(), 3);
  EXPECT_EQ(list->GetNthDocRef(0), first.GetDocument());
  EXPECT_EQ(list->GetNthDocRef(1), withView);
  EXPECT_EQ(list->GetNthDocRef(2), withoutView);
  EXPECT_TRUE(list->GetNthDocRef(3).IsNull());
  // The copy without a view was opened later, yet it does not come to the front.
  EXPECT_EQ(list->GetFrontDocRef(), withView) << "the last document opened with a view";
  EXPECT_EQ(InterfacePtr<IDocument>(withoutView, IID_IDOCUMENT)->GetName(), PMString("without-view.hsd"));

  // The document command (0xE0A) makes its document the front document.
  InterfacePtr<ICommand> refresh(CmdUtils::CreateCommand(kDocumentCmdBoss));
  // The command takes the document to bring forward from its item list.
  refresh->SetItemList(UIDList(withoutView));
  ASSERT_EQ(CmdUtils::ExecuteCommand(refresh), kSuccess);
  EXPECT_EQ(list->GetFrontDocRef(), withoutView);
  // The active context and the layout utilities have to follow the list, so that all three give
  // the same front document.
  EXPECT_EQ(GetUIDRef(GetExecutionContextSession()->GetActiveContext()->GetContextDocument()), withoutView);
  InterfacePtr<ILayoutUIUtils> layout(UtilsBoss::QueryUtils<ILayoutUIUtils>());
  EXPECT_EQ(GetUIDRef(layout->GetFrontDocument()), withoutView);

  // Closing the front document brings forward the last other one with a view.
  fixture.Documents().Close(withoutView);
  EXPECT_EQ(list->GetFrontDocRef(), withView);
  // The setting takes precedence over the order of views: the builder's document becomes the front
  // one while the copy with a view is still open.
  fixture.Host()->GetSettings().frontDocument = first.GetDocument();
  EXPECT_EQ(list->GetFrontDocRef(), first.GetDocument()) << "a test may set it";
}

// With facing pages the first page stands alone and the rest go in pairs, with a single page left
// at the end if the number does not come out even: 4 pages give 1, 2, 1 and 5 give 1, 2, 2.
// Without facing pages each page has its own spread. A setup of 0 pages still gives one page.
TEST(DocumentList, ANewDocumentHasItsSetupWorkspaceAndPagesInSpreads) {
  struct Row {
    DocumentSetup setup;
    std::vector<std::size_t> pagesPerSpread;
  };
  for (const Row& row : {Row{{612, 792, false, 3}, {1, 1, 1}}, Row{{500, 700, true, 4}, {1, 2, 1}},
                         Row{{500, 700, true, 5}, {1, 2, 2}}, Row{{100, 100, false, 0}, {1}}}) {
    DocumentFixture fixture;
    DocBuilder builder(row.setup);
    std::vector<std::size_t> pagesPerSpread;
    InterfacePtr<IPageStructure> structure(builder.GetDocument(), IID_IPAGESTRUCTURE);
    // Counts the pages spread by spread, so a wrong number of spreads fails the comparison as well
    // as a wrong split.
    for (int32 i = 0; i < structure->GetSpreadCount(); ++i) pagesPerSpread.push_back(structure->GetPagesOfSpread(i).size());
    EXPECT_EQ(pagesPerSpread, row.pagesPerSpread);
    InterfacePtr<IDocumentSetupPrefs> prefs(builder.GetDocument(), IID_IDOCUMENTSETUPPREFS);
    EXPECT_EQ(prefs->GetPageWidth(), row.setup.pageWidth);
    EXPECT_EQ(prefs->IsFacingPages() != kFalse, row.setup.facingPages);
    // Making the pages and the workspace must not count as a change, or an untouched new document
    // would look as if it needed saving.
    EXPECT_FALSE(builder.GetDataBase()->IsModified());

    InterfacePtr<IDocument> document(builder.GetDocument(), IID_IDOCUMENT);
    InterfacePtr<IWorkspace> workspace(document->GetDocWorkSpace(), IID_IWORKSPACE);
    ASSERT_TRUE(workspace);
    // The link has to hold both ways: the document leads to its workspace, and the workspace leads
    // back to the same document.
    EXPECT_EQ(workspace->GetDocumentRef(), builder.GetDocument());
    EXPECT_TRUE(InterfacePtr<IPMUnknown>(document->GetDocWorkSpace(), IID_ISUBJECT));
  }
}

TEST(DocumentList, TheLayoutUtilitiesAnswerTheFrontDocumentsPages) {
  DocumentFixture fixture;
  InterfacePtr<ILayoutUIUtils> layout(UtilsBoss::QueryUtils<ILayoutUIUtils>());
  UIDList pages;
  // Asked before any document exists: the list stays empty and the front page is the invalid UID.
  layout->GetPageList(pages, 1, 0, kTrue);
  EXPECT_TRUE(pages.IsEmpty());
  EXPECT_EQ(layout->GetFrontLayoutPage(), kInvalidUID);

  DocBuilder builder(DocumentSetup{612, 792, true, 3});
  layout->GetPageList(pages, 1, 0, kTrue);
  // The list passed in has no database of its own at first; the call gives it the one of the front
  // document, to which the UIDs belong.
  EXPECT_EQ(pages.GetDataBase(), builder.GetDataBase());
  EXPECT_EQ(pages.GetUIDs(), builder.GetPages());
  EXPECT_EQ(layout->GetFrontLayoutPage(), builder.GetPages()[0]);
  // Until a current page is set, the first page is the answer. The test sets it directly in the
  // document's record and the utilities pick it up at the next call.
  fixture.Documents().Find(builder.GetDataBase())->currentPage = builder.GetPages()[2];
  EXPECT_EQ(layout->GetFrontLayoutPage(), builder.GetPages()[2]);

  layout->BeginScope();
  layout->InvalidateViews(InterfacePtr<IDocument>(builder.GetDocument(), IID_IDOCUMENT));
  layout->EndScope();
  // The journal keeps the order of the calls, so this also shows that the redraw falls inside the
  // scope. The document was never saved and goes by its untitled name.
  EXPECT_EQ(fixture.Texts("view"), (std::vector<std::string>{"begin scope", "redraw \"Untitled-1\"", "end scope"}));
}

TEST(DocumentList, MissingFontsAreCountedAndSavedWithTheDocument) {
  DocumentFixture fixture;
  DocBuilder builder;
  // The second argument marks the font as missing, so one of the two counts as missing and both
  // count as used. They are read from the reopened copy, which shows that the mark went through
  // the file.
  builder.AddFont("Minion Pro", false);
  builder.AddFont("Lost Sans", true);
  const IDFile file = fixture.File("fonts.hsd");
  ASSERT_TRUE(builder.WriteFile(file));
  UIDRef reopened;
  ASSERT_EQ(fixture.Documents().Open(file, false, &reopened), kSuccess);
  InterfacePtr<IUsedFontList> fonts(reopened, IID_IUSEDFONTLIST);
  EXPECT_EQ(fonts->GetFontCount(IUsedFontList::kMissingFonts), 1);
  EXPECT_EQ(fonts->GetFontCount(IUsedFontList::kAllFonts), 2);
}

TEST(DocumentList, InterfacesHeldAcrossACloseAreReleasedSafely) {
  DocumentFixture fixture;
  DocBuilder builder;
  InterfacePtr<IDocument> document(builder.GetDocument(), IID_IDOCUMENT);
  // The temporary pointer brings a page's boss to life and lets go of it at the end of the
  // statement. It has to come before the live count is taken, so that the close has a boss to drop
  // that nobody holds.
  EXPECT_TRUE(InterfacePtr<IPMUnknown>(UIDRef(builder.GetDataBase(), builder.GetPages()[0]), IID_IBLACKBOXDATA));
  const std::size_t live = GetLiveObjectCount();
  fixture.Documents().Close(builder.GetDocument());
  EXPECT_TRUE(GetUIDRef(document).IsNull()) << "the held boss has lost its database";
  EXPECT_LT(GetLiveObjectCount(), live) << "the bosses nobody holds are gone";
  // Counted again after the close, so that the difference below is due to the last reference
  // alone. Exactly one object may go.
  const std::size_t held = GetLiveObjectCount();
  document.reset();
  EXPECT_EQ(GetLiveObjectCount(), held - 1) << "the held boss goes with its last reference";
}

}  // namespace
}  // namespace doctest
