// Damaged document files fail to open with a clear error and no signal; objects loaded at open are
// not reported to database observers, objects created by commands are.

#include "DocumentTestPlugIn.h"

#include "host/commands/CmdUtils.h"
#include "host/commands/ErrorUtils.h"
#include "host/commands/ICommand.h"
#include "host/commands/ICommandHistory.h"
#include "host/database/DataBase.h"
#include "host/database/IDatabaseObserver.h"
#include "host/documents/commands/INewUIDCmdData.h"
#include "host/documents/file/DocumentFile.h"
#include "host/objects/InterfacePtr.h"
#include "host/session/ISession.h"
#include "host/testing/DocBuilder.h"

#include <gtest/gtest.h>

#include <functional>

namespace doctest {
namespace {

using Bytes = std::vector<uchar>;

// Offsets in a file whose first object is the document: the object count, then the document's
// UID, class and host-state length.
constexpr std::size_t kFormatMajorAt = 4;
// Follows from the layout with 4-byte fields: the count fills bytes 24 to 27, the document's UID
// 28 to 31 and its class 32 to 35, so the state length starts at 36. A change to the header or to
// the order of the object fields must be carried over to these offsets, or the damages below hit
// other fields.
constexpr std::size_t kObjectCountAt = 24;
constexpr std::size_t kStateLengthAt = 36;

// Writes the low byte first, so 0x7FFFFFF0 becomes F0 FF FF 7F. It overwrites in place and does
// not grow the vector: at + 4 must not exceed the size.
void PutUInt32(Bytes& bytes, std::size_t at, uint32 value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uchar>(value >> (8 * i));
}

// Seals the bytes again, so that the damage is found by the length checks, not the checksum.
void Reseal(Bytes& bytes) {
  // The checksum sits in the last four bytes and covers all the bytes before them. It has to be
  // worked out after the damage and after any change of size, because its place is counted from
  // the end.
  PutUInt32(bytes, bytes.size() - 4, DocumentFile::Checksum(bytes.data(), bytes.size() - 4));
}

// One way to spoil a well-formed file. The name is also the key by which the reason test finds the
// entry, apply changes the bytes in place, and complaint is a piece of text that the error must
// contain.
struct Damage {
  const char* name;
  std::function<void(Bytes&)> apply;
  const char* complaint;
};

const Damage kDamages[] = {
    {"a chunk length past the end",
     [](Bytes& b) {
       // A length of nearly 2 GB, far more than the bytes that follow it.
       PutUInt32(b, kStateLengthAt, 0x7FFFFFF0);
       Reseal(b);
     },
     "runs past the end of the file"},
    {"an object count larger than the file",
     [](Bytes& b) {
       // Claims 16,777,215 objects, which a file this small cannot hold.
       PutUInt32(b, kObjectCountAt, 0x00FFFFFF);
       Reseal(b);
     },
     "is larger than the"},
    {"a bad CRC", [](Bytes& b) { b[b.size() / 2] ^= 0x01; }, "checksum"},
    {"a file cut short",
     [](Bytes& b) {
       // Drops two bytes, then Reseal writes over the last four that remain: two bytes of the old
       // checksum and the last two of the contents. The contents therefore end two bytes early
       // under a checksum that matches.
       b.resize(b.size() - 2);
       Reseal(b);
     },
     "end of the file"},
    {"bytes left over",
     [](Bytes& b) {
       // The three zero bytes go in before the checksum, so they count as contents that no object
       // accounts for.
       b.insert(b.end() - 4, 3, 0);
       Reseal(b);
     },
     "left over"},
    {"too short for a header", [](Bytes& b) { b.resize(12); }, "too short"},
    {"not a document file", [](Bytes& b) { b.assign({'%', 'P', 'D', 'F', '-', '1', '.', '7'}); }, "too short"},
    {"another file kind", [](Bytes& b) { std::fill(b.begin(), b.begin() + 4, 'X'); }, "no HSDB header"},
    {"a format of a newer version",
     [](Bytes& b) {
       // Only the major number is raised and the file is sealed again, so the version is the one
       // thing wrong with it.
       PutUInt32(b, kFormatMajorAt, DocumentFile::kCurrentVersion.major + 1);
       Reseal(b);
     },
     "was made by a newer version of this program"},
};

// The reason each damage gives the user, after "cannot open <file>: ", in words.
TEST(DocumentFile, TheReasonAFileDoesNotOpenIsToldInWords) {
  // Each reason is matched as the beginning of the failure text. Reasons that go on with a number
  // that depends on the file, such as the byte position, stop just before it. The format numbers
  // 7.0 and 6 are written out, so they have to change together with kCurrentVersion.
  const struct {
    const char* damage;
    const char* reason;
  } cases[] = {
      {"another file kind", "the file is not a document of this program (no HSDB header)"},
      {"not a document file", "the file is not a document of this program: it is too short to be one (8 bytes)"},
      {"a format of a newer version", "the file was made by a newer version of this program (file format 7.0; this one reads format 6 and older)"},
      {"bytes left over", "the file is damaged at byte "},
      {"a bad CRC", "the file is damaged: its contents do not match their checksum ("},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.damage);
    const Damage* damage = nullptr;
    // The names are compared as strings, since comparing the char pointers would compare
    // addresses. A name that matches no damage leaves the pointer null and the assertion ends the
    // test.
    for (const Damage& d : kDamages)
      if (std::string(d.name) == c.damage) damage = &d;
    ASSERT_NE(damage, nullptr);
    DocumentFixture fixture;
    const IDFile file = fixture.File("reason.hsd");
    {
      // The document is written and closed before its file is damaged, so the open below has to
      // read the file from disk.
      DocBuilder builder;
      ASSERT_TRUE(builder.WriteFile(file));
      fixture.Documents().Close(builder.GetDocument());
    }
    const std::string text = TestTemporaryHome::ReadFile(file.GetPath());
    Bytes bytes(text.begin(), text.end());
    damage->apply(bytes);
    TestTemporaryHome::WriteFile(file.GetPath(), std::string(bytes.begin(), bytes.end()));
    EXPECT_NE(fixture.Documents().Open(file, true, nullptr), kSuccess);
    // Searching backwards from position 0 can match only at the very start, so a reason found
    // further on in the text fails too.
    EXPECT_EQ(fixture.Documents().GetLastOpenFailure().rfind(c.reason, 0), 0u) << fixture.Documents().GetLastOpenFailure();
    // A failed open leaves the global error code set; it is cleared so that it does not carry over
    // into the next case.
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
  }
}

TEST(DocumentFile, DamagedFilesFailToOpenWithAClearErrorAndNoSignal) {
  for (const Damage& damage : kDamages) {
    SCOPED_TRACE(damage.name);
    DocumentFixture fixture;
    const IDFile file = fixture.File("damaged.hsd");
    {
      // Four facing pages with a block on the last one, so the damaged file holds more objects
      // than the document alone.
      DocBuilder builder(DocumentSetup{500, 700, true, 4});
      builder.SetBlackBox(builder.GetPages().back(), BlackBoxKey(0xC1A00), Record({1, 2, 3}));
      ASSERT_TRUE(builder.WriteFile(file));
      fixture.Documents().Close(builder.GetDocument());
    }
    const std::string text = TestTemporaryHome::ReadFile(file.GetPath());
    Bytes bytes(text.begin(), text.end());
    damage.apply(bytes);
    TestTemporaryHome::WriteFile(file.GetPath(), std::string(bytes.begin(), bytes.end()));
    // Building and closing the document may have left entries of their own; from here on the
    // journal holds just what the failed open adds.
    fixture.ClearJournal();

    UIDRef document;
    EXPECT_NE(fixture.Documents().Open(file, true, &document), kSuccess);
    // A failed open must hand back no half-loaded document: the reference stays null and the list
    // stays empty.
    EXPECT_TRUE(document.IsNull());
    EXPECT_EQ(fixture.Documents().GetCount(), 0);
    EXPECT_TRUE(fixture.Texts("doc-signal").empty());
    EXPECT_TRUE(fixture.Texts("test").empty());
    EXPECT_NE(ErrorUtils::PMGetGlobalErrorCode(), kSuccess);
    const std::string message = ErrorUtils::PMGetGlobalErrorString().GetUTF8String();
    // The user's message has to name both the damage and the file it was found in.
    EXPECT_NE(message.find(damage.complaint), std::string::npos) << message;
    EXPECT_NE(message.find("damaged.hsd"), std::string::npos) << message;
  }
}

TEST(DocumentFile, ALibraryFileDoesNotOpenAsADocument) {
  DocumentFixture fixture;
  DocBuilder builder;
  // The contents are captured from an ordinary document and only the kind differs, so the bytes
  // are well formed and the refusal comes from the kind alone.
  DocumentFile::Contents contents =
      DocumentFile::Capture(static_cast<DataBase&>(*builder.GetDataBase()), DocumentFile::Kind::kLibrary);
  const Bytes bytes = DocumentFile::Write(contents);
  const IDFile file = fixture.File("library.hsd");
  TestTemporaryHome::WriteFile(file.GetPath(), std::string(bytes.begin(), bytes.end()));
  UIDRef document;
  EXPECT_NE(fixture.Documents().Open(file, true, &document), kSuccess);
  EXPECT_TRUE(ErrorUtils::PMGetGlobalErrorString().Contains(PMString("library")));
}

// Opens file_ with an observer attached and creates frames through the command, so that the
// journal shows which objects the observer was told about.
class DatabaseObservers : public ::testing::Test {
protected:
  // The observer is an interface of the document itself, so it can be registered only once Open
  // has returned, after the objects of the file are loaded.
  UIDRef OpenWithObserver() {
    UIDRef document;
    EXPECT_EQ(fixture_.Documents().Open(file_, true, &document), kSuccess);
    InterfacePtr<IDatabaseObserver> observer(document, kDbObserverIID);
    document.GetDataBase()->AddObserver(observer);
    return document;
  }

  // Creates the frame through the command, the route whose objects are reported. The new UID can
  // be read from the command's item list only after the command has been processed.
  UID NewFrame(const UIDRef& document) {
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kNewUIDCmdBoss));
    InterfacePtr<INewUIDCmdData>(command, IID_INEWUIDCMDDATA)->Set(document.GetDataBase(), kFrameItemBoss);
    EXPECT_EQ(CmdUtils::ProcessCommand(command), kSuccess);
    return command->GetItemList()->At(0);
  }

  DocumentFixture fixture_;
  // Built from fixture_, so it must stay declared after it: members are initialised in the order
  // of declaration.
  IDFile file_ = fixture_.File("observed.hsd");
};

TEST_F(DatabaseObservers, OnlyObjectsMadeAfterRegistrationAreReported) {
  {
    DocBuilder builder;
    builder.AddFrame();
    builder.AddStory();
    ASSERT_TRUE(builder.WriteFile(file_));
    fixture_.Documents().Close(builder.GetDocument());
  }
  fixture_.ClearJournal();
  const UIDRef document = OpenWithObserver();
  EXPECT_TRUE(fixture_.Texts("test").size() == 2) << "only the open signals, no object loaded at open";

  fixture_.ClearJournal();
  const UID frame = NewFrame(document);
  EXPECT_EQ(fixture_.Texts("test"),
            (std::vector<std::string>{"ObjectCreated uid " + std::to_string(frame) + " class 0x6201"}));

  // The creation is one undo step; undoing it neither reports nor keeps the frame.
  InterfacePtr<IPMUnknown> processor(GetExecutionContextSession()->QueryCommandProcessor());
  InterfacePtr<ICommandHistory> history(processor, IID_ICOMMANDHISTORY);
  ASSERT_TRUE(history->Undo(document.GetDataBase()));
  EXPECT_FALSE(document.GetDataBase()->IsValidUID(frame));

  // Save with the new frame, reopen and register again: the loaded frame is not reported.
  history->Redo(document.GetDataBase());
  // The redo has brought the frame back under the same UID, so this save puts it into the file.
  // Without the redo the reopened database would not know the UID, and the missing report would
  // prove nothing.
  ASSERT_EQ(fixture_.Documents().Save(document), kSuccess);
  fixture_.Documents().Close(document);
  fixture_.ClearJournal();
  const UIDRef reopened = OpenWithObserver();
  EXPECT_TRUE(reopened.GetDataBase()->IsValidUID(frame));
  EXPECT_FALSE(fixture_.Host().GetJournal().Contains("test", "ObjectCreated"));
}

}  // namespace
}  // namespace doctest
