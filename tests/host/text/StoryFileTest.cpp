// Stories in the document file: text, runs, tables, inline frames and footnotes come back as
// they were saved; a story whose stored text claims more than it holds keeps the file from
// opening.

#include "TextTestPlugIn.h"

#include "host/commands/CommandProcessor.h"
#include "host/commands/ErrorUtils.h"
#include "host/database/DataBase.h"
#include "host/database/Dump.h"
#include "host/documents/file/DocumentFile.h"
#include "host/runtime/Host.h"
#include "host/text/TextIDs.h"

#include <gtest/gtest.h>

#include <functional>

namespace texttest {
namespace {

class StoryFileTest : public ::testing::Test {
protected:
  StoryFileTest() : text_(doc_), db_(doc_.GetDataBase()) {}

  DocumentManager& Documents() { return fixture_.Host()->GetDocuments(); }

  TextFixture fixture_;
  DocBuilder doc_;
  TextBuilder text_;
  IDataBase* db_;
};

TEST_F(StoryFileTest, ADocumentWithTextTablesInlinesAndFootnotesReopensTheSame) {
  const UID frame = text_.AddTextFrame(doc_.GetSpreads().at(0), {0, 0, 200, 200});
  const UID story = text_.StoryOf(frame);
  text_.Insert(story, 0, "Head\rBody text");
  text_.ApplyAttribute(story, 0, 4, TextFixture::Tag("headline", 1));
  text_.ApplyAttribute(story, 5, 4, TextBuilder::IntAttribute(kTextAttrColorBoss, 9));
  const UID table = text_.AddTable(story, 5, 2, 2, 1);
  text_.SetCellText(table, {1, 1}, "cell");
  text_.AddGraphicCell(table, {0, 0}, {0, 0, 5, 5});
  text_.AddInline(story, 2, {0, 0, 10, 10});
  text_.AddFootnote(story, 8, "note");
  const std::string saved = ObjectsOf(*db_);

  const IDFile file = fixture_.File("text.hsdb");
  ASSERT_TRUE(doc_.WriteFile(file));
  UIDRef reopened;
  ASSERT_EQ(Documents().Open(file, false, &reopened), kSuccess);
  EXPECT_EQ(ObjectsOf(*reopened.GetDataBase()), saved);
}

// Rewrites the story's stored text in a copy of the file (checksum made good again).
void Damage(const IDFile& from, const IDFile& to, UID story, const std::function<void(std::vector<uchar>&)>& change) {
  std::vector<uchar> bytes;
  std::string error;
  ASSERT_TRUE(DocumentFile::ReadFromFile(from, bytes, error));
  DocumentFile::Contents contents;
  ASSERT_TRUE(DocumentFile::Read(bytes, contents, error)) << error;
  change(contents.objects.at(story).chunks.at(kTextModelImpl));
  ASSERT_TRUE(DocumentFile::WriteToFile(to, DocumentFile::Write(contents), error));
}

void PutUInt32(std::vector<uchar>& bytes, std::size_t at, uint32 value) {
  for (int i = 0; i < 4; ++i) bytes.at(at + static_cast<std::size_t>(i)) = static_cast<uchar>(value >> (8 * i));
}

TEST_F(StoryFileTest, AStoryClaimingMoreThanItHoldsFailsTheOpen) {
  // "abc" with no overrides: version, 4 units, one thread (20 bytes), one run per strand, no owned
  // items; the character runs' count sits after the thread, the owned-item count at the end.
  const UID story = text_.AddStory("abc");
  const IDFile file = fixture_.File("sound.hsdb");
  ASSERT_TRUE(doc_.WriteFile(file));
  struct Case {
    const char* what;
    std::function<void(std::vector<uchar>&)> change;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"units", [](std::vector<uchar>& b) { PutUInt32(b, 4, 4000); }, "claims 4000 units"},
      {"units near 2^32", [](std::vector<uchar>& b) { PutUInt32(b, 4, 0xFFFFFFF0u); }, "units"},
      {"threads", [](std::vector<uchar>& b) { PutUInt32(b, 16, 9); }, "claims 9 threads"},
      {"runs", [](std::vector<uchar>& b) { PutUInt32(b, 40, 7); }, "claims 7 character runs"},
      {"owned items", [](std::vector<uchar>& b) { PutUInt32(b, b.size() - 4, 3); }, "claims 3 owned items"},
      {"a run too long", [](std::vector<uchar>& b) { PutUInt32(b, 44, 9); }, "do not cover"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const IDFile damaged = fixture_.File(std::string("damaged-") + c.what + ".hsdb");
    Damage(file, damaged, story, c.change);
    fixture_.Host().GetJournal().Clear();
    UIDRef opened;
    EXPECT_NE(Documents().Open(damaged, false, &opened), kSuccess);
    EXPECT_TRUE(opened.IsNull());
    const std::string message = fixture_.Host()->GetCommands().GetErrorMessage().GetUTF8String();
    EXPECT_NE(message.find("story " + std::to_string(story)), std::string::npos) << message;
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
    EXPECT_TRUE(fixture_.Texts("doc-signal").empty()) << "no signal for a file that does not open";
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
  }
}

}  // namespace
}  // namespace texttest
