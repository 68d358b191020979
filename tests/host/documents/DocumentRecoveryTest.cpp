// Recovery copies of changed documents: written on the main loop's timer only while a document is
// changed, whole (what a save would write), gone once the changes are saved or closed away, and
// offered at the next start: reopened as the document's own file with the changes, or discarded.

#include "DocumentTestPlugIn.h"

#include "host/blackbox/IBlackBoxData.h"
#include "host/database/DataBase.h"
#include "host/documents/IDocument.h"
#include "host/documents/file/DocumentFile.h"
#include "host/idle/HostClock.h"
#include "host/objects/InterfacePtr.h"
#include "host/runner/DocumentRecovery.h"
#include "host/testing/DocBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace doctest {
namespace {

class DocumentRecoveryTest : public ::testing::Test {
protected:
  DocumentRecoveryTest() { fixture_.Host()->GetClock().UseFakeTime(1000000); }

  // A document written to the file, opened, then changed.
  UIDRef OpenChanged(const std::string& name, const std::string& change) {
    const IDFile file = fixture_.File(name);
    {
      DocBuilder builder;
      EXPECT_TRUE(builder.WriteFile(file));
      fixture_.Documents().Close(builder.GetDocument());
    }
    UIDRef document;
    EXPECT_EQ(fixture_.Documents().Open(file, true, &document), kSuccess);
    Change(document, change);
    return document;
  }
  static void Change(const UIDRef& document, const std::string& text) {
    InterfacePtr<IBlackBoxData>(document, IID_IBLACKBOXDATA)->Write(BlackBoxKey(0xC1A00), text.data(), int32(text.size()));
  }
  // What saving the document now would write: a copy saved beside it.
  std::string SavedBytes(const UIDRef& document) {
    const IDFile copy = fixture_.File("saved-" + std::to_string(++copies_) + ".indd");
    EXPECT_EQ(fixture_.Documents().SaveACopy(document, &copy), kSuccess);
    return TestTemporaryHome::ReadFile(copy.GetPath());
  }
  std::vector<std::string> FolderFiles() const {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(Folder(), error)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  std::filesystem::path Folder() const { return fixture_.File("recovery").GetPath(); }
  std::unique_ptr<DocumentRecovery> NewRecovery() {
    return std::make_unique<DocumentRecovery>(fixture_.Documents(), fixture_.Host()->GetMainLoop(), fixture_.Host()->GetClock(),
                                              Folder());
  }
  void Advance(uint64 milliseconds) { fixture_.Host()->GetClock().Advance(milliseconds); }

  DocumentFixture fixture_;
  int copies_ = 0;
};

TEST_F(DocumentRecoveryTest, ACopyIsWrittenOnTheTimerOnlyWhileADocumentIsChangedAndGoesWhenSaved) {
  auto recovery = NewRecovery();
  const IDFile file = fixture_.File("Unchanged.indd");
  {
    DocBuilder builder;
    ASSERT_TRUE(builder.WriteFile(file));
    fixture_.Documents().Close(builder.GetDocument());
  }
  UIDRef unchanged;
  ASSERT_EQ(fixture_.Documents().Open(file, true, &unchanged), kSuccess);
  // Nothing changed: no copy, however long the host runs.
  for (int turn = 0; turn < 3; ++turn) {
    recovery->Turn();
    Advance(DocumentRecovery::kIntervalMilliseconds);
  }
  recovery->Turn();
  EXPECT_TRUE(FolderFiles().empty());

  const UIDRef changed = OpenChanged("Changed.indd", "typed");
  const std::string original = TestTemporaryHome::ReadFile(fixture_.File("Changed.indd").GetPath());
  recovery->Turn();  // the first change seen: the timer starts
  Advance(DocumentRecovery::kIntervalMilliseconds - 1);
  recovery->Turn();
  EXPECT_TRUE(FolderFiles().empty()) << "written before the interval passed";
  Advance(1);
  recovery->Turn();
  const std::optional<std::filesystem::path> copy = recovery->CopyOf(changed.GetDataBase());
  ASSERT_TRUE(copy);
  EXPECT_EQ(FolderFiles().size(), 2u);  // the copy and its description
  EXPECT_EQ(TestTemporaryHome::ReadFile(*copy), SavedBytes(changed)) << "the copy is what a save writes";
  EXPECT_FALSE(recovery->CopyOf(unchanged.GetDataBase()));
  EXPECT_EQ(TestTemporaryHome::ReadFile(fixture_.File("Changed.indd").GetPath()), original) << "the document's file untouched";
  EXPECT_EQ(std::filesystem::status(*copy).permissions(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

  // Unchanged since: not written again; changed again: the next turn after the interval has it.
  fixture_.ClearJournal();
  Advance(DocumentRecovery::kIntervalMilliseconds);
  recovery->Turn();
  EXPECT_TRUE(fixture_.Texts("recovery").empty());
  Change(changed, "typed more");
  Advance(DocumentRecovery::kIntervalMilliseconds);
  recovery->Turn();
  EXPECT_EQ(TestTemporaryHome::ReadFile(*copy), SavedBytes(changed));

  // Saved: the copy goes.
  ASSERT_EQ(fixture_.Documents().Save(changed), kSuccess);
  EXPECT_TRUE(FolderFiles().empty());

  // A read-only document is never copied.
  InterfacePtr<IDocument>(changed, IID_IDOCUMENT)->SetReadOnly(kTrue);
  Change(changed, "read only");
  Advance(DocumentRecovery::kIntervalMilliseconds);
  EXPECT_EQ(recovery->WriteAll(), 0);
  EXPECT_TRUE(FolderFiles().empty());
}

// A copy left by a session that ended on a signal, offered at the next start: Reopen restores the
// changes into the document opened as its own file (which stays as it was until saved); Discard
// removes the copy. A document closed without its changes loses its copy.
TEST_F(DocumentRecoveryTest, ALeftOverCopyIsReopenedAsItsDocumentOrDiscarded) {
  struct Case {
    const char* name;
    int16 answer;  // 1 Discard, 2 Reopen
  };
  for (const Case& c : {Case{"Reopened", 2}, Case{"Discarded", 1}}) {
    SCOPED_TRACE(c.name);
    const std::string name = std::string(c.name) + ".indd";
    const IDFile file = fixture_.File(name);
    std::string expected, original;
    {
      // The session that ended on a signal.
      auto recovery = NewRecovery();
      const UIDRef document = OpenChanged(name, std::string("changes to ") + c.name);
      original = TestTemporaryHome::ReadFile(file.GetPath());
      EXPECT_EQ(recovery->WriteAll(), 1);
      expected = SavedBytes(document);
      recovery->Keep();
      fixture_.Documents().CloseAllSilently();
    }
    EXPECT_EQ(FolderFiles().size(), 2u);

    auto recovery = NewRecovery();
    const std::vector<DocumentRecovery::LeftOver> left = recovery->FindLeftOver();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].name, name);
    EXPECT_EQ(left[0].file, file.GetPath());
    fixture_.ClearJournal();
    fixture_.Host()->GetAlerts().PushAnswer(c.answer);
    recovery->Turn();
    const std::vector<std::string> alerts = fixture_.Texts("alert");
    ASSERT_FALSE(alerts.empty());
    EXPECT_NE(alerts.front().find("The changes to \"" + name + "\" were not saved"), std::string::npos) << alerts.front();
    EXPECT_EQ(TestTemporaryHome::ReadFile(file.GetPath()), original) << "the document's own file is not overwritten";
    if (c.answer == 1) {
      EXPECT_TRUE(FolderFiles().empty());
      EXPECT_EQ(fixture_.Documents().GetCount(), 0);
      continue;
    }
    ASSERT_EQ(fixture_.Documents().GetCount(), 1);
    const UIDRef reopened = fixture_.Documents().GetFront();
    ASSERT_TRUE(reopened.GetDataBase());
    ASSERT_TRUE(reopened.GetDataBase()->GetSysFile());
    EXPECT_EQ(reopened.GetDataBase()->GetSysFile()->GetPath(), file.GetPath());
    EXPECT_TRUE(reopened.GetDataBase()->IsModified()) << "the changes are still to be saved";
    EXPECT_EQ(FolderFiles().size(), 2u) << "the copy stays until the changes are saved";
    // Saved: the document's file holds the recovered changes, the copy is gone.
    ASSERT_EQ(fixture_.Documents().Save(reopened), kSuccess);
    EXPECT_EQ(TestTemporaryHome::ReadFile(file.GetPath()), expected);
    EXPECT_TRUE(FolderFiles().empty());

    // Changed again, copied, then closed without saving: the copy goes with the changes.
    Change(reopened, "thrown away");
    recovery->WriteAll();
    EXPECT_EQ(FolderFiles().size(), 2u);
    fixture_.Documents().Close(reopened);
    EXPECT_TRUE(FolderFiles().empty());
  }
}

}  // namespace
}  // namespace doctest
