// The document signals of each document operation, in order, with what the responders see.

#include "DocumentTestPlugIn.h"

#include "host/commands/CmdUtils.h"
#include "host/commands/ErrorUtils.h"
#include "host/commands/ICommand.h"
#include "host/commands/data/ISysFileData.h"
#include "host/database/IDataBase.h"
#include "host/documents/IDocumentList.h"
#include "host/documents/IDocumentViewList.h"
#include "host/documents/utils/IDocFileHandler.h"
#include "host/documents/utils/IDocumentCommands.h"
#include "host/documents/utils/IDocumentUtils.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/UtilsBoss.h"
#include "host/runner/MainLoop.h"
#include "host/testing/DocBuilder.h"

#include <gtest/gtest.h>

#include <functional>

namespace doctest {
namespace {

// A document file "a.hsd" made by the fixture builder; the journal starts empty after it.
IDFile SavedFile(DocumentFixture& fixture) {
  const IDFile file = fixture.File("a.hsd");
  DocBuilder builder;
  EXPECT_TRUE(builder.WriteFile(file));
  // Closing brings the open count back to zero, which the rows rely on when they expect "open 0"
  // before an open.
  fixture.Documents().Close(builder.GetDocument());
  fixture.ClearJournal();
  return file;
}

// Leaves "a.hsd" open with an empty journal, so a row's lists hold only the signals of the
// operation it tests. With a view the document can be closed through its view list; without one it
// is closed through the file handler.
UIDRef OpenSaved(DocumentFixture& fixture, bool withView) {
  const IDFile file = SavedFile(fixture);
  UIDRef document;
  EXPECT_EQ(fixture.Documents().Open(file, withView, &document), kSuccess);
  fixture.ClearJournal();
  return document;
}

// T cannot be deduced and must be named by the caller. The returned pointer object holds the
// interface until the end of the calling expression, long enough for a single call through it.
template <class T>
InterfacePtr<T> Utils() {
  return InterfacePtr<T>(UtilsBoss::QueryUtils<T>());
}

// The run function does its own setup and checks whatever needs the live objects. The two lists
// are compared afterwards by the test loop, and both must match in content, order and length.
struct Row {
  const char* operation;
  std::function<void(DocumentFixture&)> run;
  std::vector<std::string> signals;
  // What the test responder journals for each signal.
  std::vector<std::string> seen;
};

// Each text in the last list shows the state at the moment of the signal. Before an open there is
// no document yet, so it reads "doc null" and "open 0" although the file is known; after the open
// it reads "doc 1 alive" and "open 1". A close shows the same in reverse.
const Row kRows[] = {
    {"new",
     [](DocumentFixture&) { DocBuilder builder; },
     {"0xE0C"},
     {"0xE0C doc 1 alive file none open 1"}},
    {"open with a view",
     [](DocumentFixture& f) {
       const IDFile file = SavedFile(f);
       UIDRef document;
       EXPECT_EQ(Utils<IDocumentCommands>()->Open(&document, file, 0, 0, 0, kTrue, 0), kSuccess);
       // Opening with a view makes the document the front one; the next row opens without a view
       // and expects no front document.
       EXPECT_EQ(f.Documents().GetFront(), document);
       EXPECT_EQ(InterfacePtr<IDocumentViewList>(document, IID_IDOCUMENTVIEWLIST)->GetViewCount(), 1);
     },
     {"0xE0D", "0xE0F"},
     {"0xE0D doc null file a.hsd open 0", "0xE0F doc 1 alive file a.hsd open 1"}},
    {"open without a view",
     [](DocumentFixture& f) {
       const IDFile file = SavedFile(f);
       UIDRef document;
       EXPECT_EQ(Utils<IDocumentCommands>()->Open(&document, file, 0, 0, 0, kFalse, 0), kSuccess);
       EXPECT_TRUE(f.Documents().GetFront().IsNull());
       EXPECT_EQ(InterfacePtr<IDocumentViewList>(document, IID_IDOCUMENTVIEWLIST)->GetViewCount(), 0);
     },
     {"0xE0D", "0xE0F"},
     {"0xE0D doc null file a.hsd open 0", "0xE0F doc 1 alive file a.hsd open 1"}},
    {"save",
     [](DocumentFixture& f) {
       const UIDRef document = OpenSaved(f, true);
       // A save of an unmodified document succeeds without writing or signalling, so the mark is
       // set to get the two signals.
       document.GetDataBase()->SetModified(kTrue);
       EXPECT_EQ(Utils<IDocumentCommands>()->Save(document, 0), kSuccess);
     },
     {"0xE10", "0xE11"},
     {"0xE10 doc 1 alive file a.hsd open 1", "0xE11 doc 1 alive file a.hsd open 1"}},
    {"save-as",
     [](DocumentFixture& f) {
       const UIDRef document = OpenSaved(f, true);
       // The command needs both inputs before it is processed: the document in its item list and
       // the new file in its file data.
       InterfacePtr<ICommand> saveAs(Utils<IDocumentCommands>()->CreateSaveAsCommand());
       saveAs->SetItemList(UIDList(document));
       InterfacePtr<ISysFileData>(saveAs, IID_ISYSFILEDATA)->Set(f.File("b.hsd"));
       EXPECT_EQ(CmdUtils::ProcessCommand(saveAs), kSuccess);
       // The current file changes between the two signals, so the first sees a.hsd and the second
       // b.hsd. The closing signal is the same 0xE11 that a plain save raises.
       EXPECT_EQ(*document.GetDataBase()->GetSysFile(), f.File("b.hsd")) << "the new file becomes current";
       EXPECT_EQ(*document.GetDataBase()->GetOpenedFromFile(), f.File("a.hsd"));
     },
     {"0xE12", "0xE11"},
     {"0xE12 doc 1 alive file a.hsd open 1", "0xE11 doc 1 alive file b.hsd open 1"}},
    {"save a copy (0x15F slot 6)",
     [](DocumentFixture& f) {
       const UIDRef document = OpenSaved(f, true);
       EXPECT_EQ(Utils<IDocumentUtils>()->DoSaveACopy(document, 0), kSuccess);
       // The copy's name is derived from the document's file: "a.hsd" gives "a copy.hsd" in the
       // same folder. Both signals carry it as the target next to the document's own file.
       EXPECT_TRUE(f.File("a copy.hsd").Exists());
       EXPECT_EQ(*document.GetDataBase()->GetSysFile(), f.File("a.hsd")) << "the document keeps its own file";
     },
     {"0xE14", "0xE16"},
     {"0xE14 doc 1 alive file a.hsd target a copy.hsd open 1", "0xE16 doc 1 alive file a.hsd target a copy.hsd open 1"}},
    {"close through the view list",
     [](DocumentFixture& f) {
       const UIDRef document = OpenSaved(f, true);
       InterfacePtr<IDocumentViewList> views(document, IID_IDOCUMENTVIEWLIST);
       // The document has a single view; once it is closed the document goes too, without a
       // separate close call.
       views->CloseAll();
       EXPECT_EQ(f.Documents().GetCount(), 0);
     },
     {"0xE19", "0xE1A"},
     {"0xE19 doc 1 alive file a.hsd open 1", "0xE1A doc null file a.hsd open 0"}},
    {"close through the file handler",
     [](DocumentFixture& f) {
       const UIDRef document = OpenSaved(f, false);
       InterfacePtr<IDocFileHandler> handler(Utils<IDocumentUtils>()->QueryDocFileHandler(document));
       // A failed ASSERT leaves only this lambda, which must therefore return void; the loop still
       // compares the journal afterwards.
       ASSERT_TRUE(handler->CanClose(document));
       handler->Close(document, 0, kFalse, 1);
       // The reference now names a closed document, and the handler answers false for it.
       EXPECT_FALSE(handler->CanClose(document));
       EXPECT_EQ(f.Documents().GetCount(), 0);
     },
     {"0xE19", "0xE1A"},
     {"0xE19 doc 1 alive file a.hsd open 1", "0xE1A doc null file a.hsd open 0"}},
    {"failed open: no such file",
     [](DocumentFixture& f) {
       UIDRef document;
       // The open fails before its first signal, so both lists are empty. The failure is reported
       // through the return value and the global error, whose text names the file.
       EXPECT_NE(Utils<IDocumentCommands>()->Open(&document, f.File("missing.hsd"), 0, 0, 0, kTrue, 0), kSuccess);
       EXPECT_TRUE(document.IsNull());
       EXPECT_NE(ErrorUtils::PMGetGlobalErrorCode(), kSuccess);
       EXPECT_TRUE(ErrorUtils::PMGetGlobalErrorString().Contains(PMString("missing.hsd")));
     },
     {},
     {}},
    {"failed open: bad CRC",
     [](DocumentFixture& f) {
       const IDFile file = SavedFile(f);
       std::string bytes = TestTemporaryHome::ReadFile(file.GetPath());
       // Flips one bit of the middle byte, for example 0x01 to 0x41. The length stays the same, so
       // the file is complete but its content no longer fits its checksum.
       bytes[bytes.size() / 2] ^= 0x40;
       TestTemporaryHome::WriteFile(file.GetPath(), bytes);
       UIDRef document;
       EXPECT_NE(Utils<IDocumentCommands>()->Open(&document, file, 0, 0, 0, kTrue, 0), kSuccess);
       EXPECT_NE(ErrorUtils::PMGetGlobalErrorCode(), kSuccess);
       EXPECT_TRUE(ErrorUtils::PMGetGlobalErrorString().Contains(PMString("checksum")));
       EXPECT_EQ(f.Documents().GetCount(), 0);
     },
     {},
     {}},
};

TEST(DocumentSignals, EachOperationRaisesItsSignalsInOrder) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.operation);
    // A new fixture for each row gives an empty journal, no open documents and cleared responder
    // switches, so rows do not depend on their order.
    DocumentFixture fixture;
    row.run(fixture);
    // The plug-in's responder writes the "test" entries; the "doc-signal" entries do not come from
    // it. Comparing both shows that each signal was raised and also reached the responder.
    EXPECT_EQ(fixture.Texts("doc-signal"), row.signals);
    EXPECT_EQ(fixture.Texts("test"), row.seen);
  }
}

TEST(DocumentSignals, ASaveAsScheduledWhenADocumentOpensRunsAfterTheOpen) {
  DocumentFixture fixture;
  const IDFile file = SavedFile(fixture);
  // The switch is set after the fixture exists, because the fixture's constructor resets it.
  Switches().saveAsAfterOpen = fixture.File("repository.hsd");
  UIDRef document;
  ASSERT_EQ(fixture.Documents().Open(file, true, &document), kSuccess);
  EXPECT_FALSE(fixture.File("repository.hsd").Exists()) << "not while the open runs";
  EXPECT_EQ(fixture.Texts("doc-signal"), (std::vector<std::string>{"0xE0D", "0xE0F"}));

  // The responder only scheduled the command during the open; this call lets the main loop run it.
  fixture.Host()->GetMainLoop().RunDispatch();
  EXPECT_TRUE(fixture.File("repository.hsd").Exists());
  // The journal was not cleared in between, so the list holds the open's two signals followed by
  // the two of the save-as.
  EXPECT_EQ(fixture.Texts("doc-signal"), (std::vector<std::string>{"0xE0D", "0xE0F", "0xE12", "0xE11"}));
  EXPECT_EQ(*document.GetDataBase()->GetSysFile(), fixture.File("repository.hsd"));
  EXPECT_EQ(fixture.Texts("alert"), std::vector<std::string>());
}

}  // namespace
}  // namespace doctest
