// What saving and closing write, the read-only and busy states, current and opened-from files,
// and the conversion of files of an older format.

#include "DocumentTestPlugIn.h"

#include "host/blackbox/IBlackBoxData.h"
#include "host/database/DataBase.h"
#include "host/database/Dump.h"
#include "host/documents/IDocument.h"
#include "host/documents/utils/IBackgroundTaskList.h"
#include "host/documents/utils/IBackgroundTasks.h"
#include "host/journal/Faults.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/UtilsBoss.h"
#include "host/testing/DocBuilder.h"

#include <gtest/gtest.h>

#include <chrono>

namespace doctest {
namespace {

using Clock = std::filesystem::file_time_type::clock;

// Each test gets its own instance, so the fixture, the file and the snapshot start fresh. OpenOld
// must run before FileUntouched, because it records the time and bytes that FileUntouched compares
// with. The snapshot is taken before the open, so a write made by the open itself would show up
// too.
class DocumentSaveClose : public ::testing::Test {
protected:
  // Opens a document file written an hour ago (so that a rewrite would change its time).
  UIDRef OpenOld(const std::string& name) {
    file_ = fixture_.File(name);
    {
      // The builder's document is closed here, so the later open reads the file from disk and the
      // open count starts at zero.
      DocBuilder builder;
      EXPECT_TRUE(builder.WriteFile(file_));
      fixture_.Documents().Close(builder.GetDocument());
    }
    // Without the hour's shift a rewrite could land on the same clock tick as the first write and
    // look like no write at all.
    std::filesystem::last_write_time(file_.GetPath(), Clock::now() - std::chrono::hours(1));
    // The time is read back, since the file system may store it more coarsely than the value just
    // set.
    written_ = std::filesystem::last_write_time(file_.GetPath());
    bytes_ = TestTemporaryHome::ReadFile(file_.GetPath());
    UIDRef document;
    EXPECT_EQ(fixture_.Documents().Open(file_, true, &document), kSuccess);
    // The open raises signals of its own; clearing them lets a test expect an empty list after a
    // save that does nothing.
    fixture_.ClearJournal();
    return document;
  }

  // Both halves count: the time shows a rewrite with equal content, the bytes show changed
  // content.
  bool FileUntouched() const {
    return std::filesystem::last_write_time(file_.GetPath()) == written_ &&
           TestTemporaryHome::ReadFile(file_.GetPath()) == bytes_;
  }

  // Writes a 7-byte block, without the terminating zero, into the document's black box. That is
  // enough to mark the database modified, and it is a change that can be looked for after a
  // reopen.
  static void Change(const UIDRef& document) {
    InterfacePtr<IBlackBoxData>(document, IID_IBLACKBOXDATA)->Write(BlackBoxKey(0xC1A00), "changed", 7);
  }

  DocumentFixture fixture_;
  IDFile file_;
  std::filesystem::file_time_type written_;
  std::string bytes_;
};

TEST_F(DocumentSaveClose, SavingAnUnchangedDocumentWritesNothing) {
  const UIDRef document = OpenOld("unchanged.hsd");
  // Nothing changed since the open, so Save reports success but neither touches the file nor
  // raises a signal.
  EXPECT_EQ(fixture_.Documents().Save(document), kSuccess);
  EXPECT_TRUE(FileUntouched());
  EXPECT_TRUE(fixture_.Texts("doc-signal").empty());
  EXPECT_TRUE(fixture_.Texts("file-written").empty());

  Change(document);
  EXPECT_EQ(fixture_.Documents().Save(document), kSuccess);
  EXPECT_FALSE(FileUntouched());
  EXPECT_FALSE(document.GetDataBase()->IsModified());
  // The comparison is for equality, so any right for the group or for others fails the test, not
  // just a missing owner right.
  EXPECT_EQ(std::filesystem::status(file_.GetPath()).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
      << "a document may carry passwords";
}

TEST_F(DocumentSaveClose, AChangedReadOnlyDocumentDoesNotSave) {
  const UIDRef document = OpenOld("readonly.hsd");
  InterfacePtr<IDocument> doc(document, IID_IDOCUMENT);
  doc->SetReadOnly(kTrue);
  EXPECT_TRUE(doc->IsReadOnly());
  // The change itself is accepted in memory; read-only takes effect when something tries to save.
  Change(document);
  EXPECT_NE(fixture_.Documents().Save(document), kSuccess);
  // Naming the target explicitly is no way round the read-only state, even when the target is the
  // document's own file.
  EXPECT_NE(fixture_.Documents().SaveTo(document, file_), kSuccess);
  EXPECT_TRUE(FileUntouched());
  EXPECT_TRUE(fixture_.Texts("doc-signal").empty());
  // A refused save leaves the modified mark set, so the change still counts as unsaved.
  EXPECT_TRUE(document.GetDataBase()->IsModified());
}

TEST_F(DocumentSaveClose, ClosingAChangedDocumentDiscardsTheChanges) {
  const UIDRef document = OpenOld("discard.hsd");
  Change(document);
  // Close succeeds although the database is modified, and it does not save first.
  EXPECT_EQ(fixture_.Documents().Close(document), kSuccess);
  EXPECT_TRUE(FileUntouched());
  EXPECT_EQ(fixture_.Documents().GetCount(), 0);
  UIDRef reopened;
  ASSERT_EQ(fixture_.Documents().Open(file_, true, &reopened), kSuccess);
  // The reopened document is read from disk, so zero blocks proves that the one from Change
  // existed only in memory.
  EXPECT_EQ(InterfacePtr<IBlackBoxData>(reopened, IID_IBLACKBOXDATA)->GetBlockCount(), 0);
}

TEST_F(DocumentSaveClose, AnUntitledDocumentHasNoFileToSaveTo) {
  DocBuilder builder;
  const UIDRef document = builder.GetDocument();
  EXPECT_EQ(InterfacePtr<IDocument>(document, IID_IDOCUMENT)->GetName(), PMString("Untitled-1"));
  EXPECT_EQ(document.GetDataBase()->GetSysFile(), nullptr);
  EXPECT_EQ(document.GetDataBase()->GetOpenedFromFile(), nullptr);
  Change(document);
  EXPECT_NE(fixture_.Documents().Save(document), kSuccess);
  // The journal is not cleared in this test, so the signal from the builder's new document is
  // still there. A count of one shows that the failed save added none.
  EXPECT_TRUE(fixture_.Texts("doc-signal").size() == 1) << "only the new-document signal";

  const IDFile file = fixture_.File("named.hsd");
  ASSERT_EQ(fixture_.Documents().SaveAs(document, file), kSuccess);
  EXPECT_EQ(InterfacePtr<IDocument>(document, IID_IDOCUMENT)->GetName(), PMString("named.hsd"));
  EXPECT_EQ(*document.GetDataBase()->GetSysFile(), file);
  // The two files are separate: save-as sets the current file, while the opened-from file is set
  // by an open and stays null here.
  EXPECT_EQ(document.GetDataBase()->GetOpenedFromFile(), nullptr) << "a saved new document was opened from nothing";
}

TEST_F(DocumentSaveClose, ADocumentKeptBusyAnswersBusyForThatManyPolls) {
  const UIDRef document = OpenOld("busy.hsd");
  fixture_.Host()->GetFaults().KeepDocumentBusy(document.GetDataBase(), 3);
  InterfacePtr<IBackgroundTasks> tasks(UtilsBoss::QueryUtils<IBackgroundTasks>());
  InterfacePtr<IBackgroundTaskList> running(UtilsBoss::QueryUtils<IBackgroundTaskList>());
  std::vector<bool> answers;
  std::vector<std::size_t> listed;
  for (int poll = 0; poll < 5; ++poll) {
    // The poll comes before the listing, and only the poll uses up the count. From 3 it goes to 2,
    // 1 and 0 with a true answer each time, then the answers are false. The listing sees what is
    // left after each poll, so it shows a task for 2 and 1 and none for 0, one round before the
    // answers change.
    answers.push_back(tasks->IsDocumentInUse(document, 0) != kFalse);
    K2Vector<PMString> names;
    running->GetRunningTasks(names);
    listed.push_back(names.size());
  }
  EXPECT_EQ(answers, (std::vector<bool>{true, true, true, false, false}));
  EXPECT_EQ(listed, (std::vector<std::size_t>{1, 1, 0, 0, 0}));
}

TEST_F(DocumentSaveClose, AnOlderFileOpensConvertedAndSavesOverTheFileItCameFrom) {
  const IDFile file = fixture_.File("old.hsd");
  UID page = kInvalidUID;
  {
    DocBuilder builder;
    page = builder.GetPages().front();
    const UID story = builder.AddStory();
    // The page and the story each get a 9-byte record under different implementation numbers, so
    // the conversion can drop one and keep the other.
    InterfacePtr<IBlob>(UIDRef(builder.GetDataBase(), page), kPageBlobIID)->SetData(Record({1}));
    InterfacePtr<IBlob>(UIDRef(builder.GetDataBase(), story), kStoryBlobIID)->SetData(Record({2}));
    // Writing the file as version 5.1 makes the later open look for a conversion; the plug-in's
    // provider offers exactly 5.1 to 5.2.
    ASSERT_TRUE(builder.WriteFile(file, DocumentFile::Version{5, 1}));
    fixture_.Documents().Close(builder.GetDocument());
  }
  fixture_.ClearJournal();

  UIDRef document;
  ASSERT_EQ(fixture_.Documents().Open(file, true, &document), kSuccess);
  InterfacePtr<IDocument> doc(document, IID_IDOCUMENT);
  EXPECT_TRUE(doc->IsConverted());
  EXPECT_EQ(doc->GetName(), PMString("old.hsd"));
  EXPECT_EQ(document.GetDataBase()->GetSysFile(), nullptr) << "a converted document has no current file";
  ASSERT_NE(document.GetDataBase()->GetOpenedFromFile(), nullptr);
  EXPECT_EQ(*document.GetDataBase()->GetOpenedFromFile(), file);
  const std::vector<std::string> conversion = fixture_.Texts("conversion");
  ASSERT_EQ(conversion.size(), 3u);
  EXPECT_EQ(conversion[0], "file format 5.1");
  EXPECT_EQ(conversion[1], "provider 0x7E9011 converts 0x7E9000 data 5.1 -> 5.2");
  // The converter answers that the page blob's implementation must be removed, and the journal
  // names the page that lost it. For the story blob it answers that there is nothing to convert,
  // so only the question is journaled.
  EXPECT_EQ(conversion[2], "dropped 0x7E9101 of object " + std::to_string(page));
  EXPECT_TRUE(fixture_.Host().GetJournal().Contains("test", "asked about 0x7E9102"));
  EXPECT_EQ(Dump(*document.GetDataBase()).find("0x7E9101"), std::string::npos) << "the page blob is gone";
  EXPECT_NE(Dump(*document.GetDataBase()).find("0x7E9102"), std::string::npos) << "the story blob stays";

  // Saving goes to the file it was opened from; the document is then current and not converted.
  Change(document);
  EXPECT_NE(fixture_.Documents().Save(document), kSuccess) << "there is no current file";
  ASSERT_EQ(fixture_.Documents().SaveTo(document, *document.GetDataBase()->GetOpenedFromFile()), kSuccess);
  EXPECT_FALSE(doc->IsConverted());
  EXPECT_EQ(*document.GetDataBase()->GetSysFile(), file);
  // The interface belongs to the document, so it is let go before the close takes the document
  // away.
  doc.reset();
  fixture_.Documents().Close(document);
  fixture_.ClearJournal();
  // The file now holds the current format, so a second open finds nothing to convert.
  ASSERT_EQ(fixture_.Documents().Open(file, true, &document), kSuccess);
  EXPECT_FALSE(InterfacePtr<IDocument>(document, IID_IDOCUMENT)->IsConverted());
  EXPECT_TRUE(fixture_.Texts("conversion").empty());
}

TEST_F(DocumentSaveClose, OpenAndSaveAsCanBeFaulted) {
  const UIDRef document = OpenOld("faulted.hsd");
  fixture_.Host()->GetFaults().FailSaveAs(true);
  EXPECT_NE(fixture_.Documents().SaveAs(document, fixture_.File("other.hsd")), kSuccess);
  EXPECT_FALSE(fixture_.File("other.hsd").Exists());
  fixture_.Host()->GetFaults().FailOpen(true);
  UIDRef again;
  // The file from OpenOld still exists and is intact, so only the fault can make this open fail.
  EXPECT_NE(fixture_.Documents().Open(file_, true, &again), kSuccess);
  EXPECT_TRUE(again.IsNull());
  // Both refusals come before the first signal, so responders never hear of an operation that did
  // not start.
  EXPECT_TRUE(fixture_.Texts("doc-signal").empty());
}

}  // namespace
}  // namespace doctest
