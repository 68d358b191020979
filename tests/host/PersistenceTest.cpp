// Persistent implementations, the persistence stream, the object table and its dump.

#include "host/base/PMRect.h"
#include "host/base/PMString.h"
#include "host/database/DataBase.h"
#include "host/database/Dump.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/framework/PlugIn.h"
#include "host/objects/InterfacePtr.h"
#include "host/streams/IPMStream.h"
#include "host/streams/StreamUtil.h"
#include "host/testing/TestHost.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace hs;

// Follows persistent data from an implementation through a stream into an object table and back. A
// blob implementation sits on the root object of a document; the document tests set its bytes,
// save, load the table into a second database and compare. The later tests use the memory streams
// directly and need no host. The blob trusts the length in its own header, so test data is built
// with a helper that keeps header and payload in step.
constexpr ClassID kPersistedDocClass{0x7E2001};
constexpr PMIID kBlobIID{0x7E2002};
constexpr ImplementationID kBlobImpl{0x7E2003};
constexpr ImplementationID kUnknownImpl{0x7E20FF};

// A byte blob stored as an 8-byte header (tag, payload length) and the payload; an empty blob
// writes nothing. Reading calls PreDirty on itself, as loaders that rebuild their state do.
class ITestBlob : public IPMUnknown {
public:
  virtual void SetData(std::vector<uchar> bytes) = 0;
  virtual const std::vector<uchar>& GetData() const = 0;
};

class TestBlob final : public CPMUnknown<ITestBlob> {
public:
  explicit TestBlob(IPMUnknown* boss) : CPMUnknown(boss) {}

  // Takes the bytes as they are, header included, and does not compare the stored length with the
  // size. PreDirty is what reports the change to the database; the assignment alone would not.
  void SetData(std::vector<uchar> bytes) override {
    PreDirty();
    data_ = std::move(bytes);
  }
  const std::vector<uchar>& GetData() const override { return data_; }

  // One method serves both directions and asks the stream which one is meant. Since data_ already
  // starts with its header, writing is a single run of bytes.
  void ReadWrite(IPMStream* stream, ImplementationID) {
    if (stream->IsWriting()) {
      if (!data_.empty()) stream->XferByte(data_.data(), static_cast<int32>(data_.size()));
      return;
    }
    uchar header[8];
    // A chunk of no bytes ends here, and data_ keeps the empty state it was built with.
    if (stream->XferByte(header, 8) < 8) return;
    PreDirty();
    int32 length = 0;
    // Copied rather than cast, because header + 4 is only a byte address with no promise of
    // alignment. The bytes are taken in the machine's own order, which has to be little-endian to
    // match the helper below.
    std::memcpy(&length, header + 4, 4);
    data_.assign(header, header + 8);
    // Catches zero and negative lengths before the cast to an unsigned size. The header is dropped
    // too, so a blob read from 8 header bytes is empty afterwards and would write 0 bytes.
    if (length <= 0) {
      data_.clear();
      return;
    }
    // The payload goes behind the header already copied: a length of 3 makes data_ 11 bytes long
    // and fills positions 8 to 10.
    data_.resize(8 + static_cast<std::size_t>(length));
    stream->XferByte(data_.data() + 8, length);
  }

private:
  std::vector<uchar> data_;
};

HS_REGISTER_PERSISTENT_IMPLEMENTATION(TestBlob, kBlobImpl);

// Builds a blob with tag 1. Only the lowest length byte is set, so the payload may have at most
// 255 bytes. {7, 8, 9} becomes 01 00 00 00 03 00 00 00 07 08 09.
std::vector<uchar> Record(std::vector<uchar> payload) {
  std::vector<uchar> bytes(8 + payload.size());
  bytes[0] = 1;
  bytes[4] = static_cast<uchar>(payload.size());
  std::copy(payload.begin(), payload.end(), bytes.begin() + 8);
  return bytes;
}

class Persistence : public ::testing::Test {
protected:
  Persistence() {
    resources_.id = PluginID(0x7E2000);
    resources_.bosses = {{kPersistedDocClass, {{kBlobIID, kBlobImpl}}}};
    EXPECT_TRUE(host_.LoadPlugIn(&plugin_));
  }

  // Gives the caller a document that holds a root object and counts as unmodified until something
  // calls PreDirty.
  std::unique_ptr<DataBase> NewDocument() {
    auto db = std::make_unique<DataBase>(IDataBase::Kind::kDocument);
    db->CreateRoot(kPersistedDocClass);
    return db;
  }
  // Queries the root again at each call. Used as a temporary, the pointer holds its reference to
  // the end of the full expression, long enough for a comparison with the GetData reference.
  InterfacePtr<ITestBlob> BlobOf(DataBase& db) { return InterfacePtr<ITestBlob>(UIDRef(&db, db.GetRootUID()), kBlobIID); }

  // The host is declared last and so destroyed first, while the plug-in and the tables it points
  // to are still there.
  PlugInResources resources_;
  PlugIn plugin_{&resources_};
  TestHost host_;
};

TEST_F(Persistence, PreDirtyOutsideACommandMarksTheDatabaseModified) {
  auto db = NewDocument();
  EXPECT_FALSE(db->IsModified());
  BlobOf(*db)->SetData(Record({7}));
  EXPECT_TRUE(db->IsModified());
}

TEST_F(Persistence, ReadingFromStoredBytesNeitherDirtiesNorLosesData) {
  auto db = NewDocument();
  BlobOf(*db)->SetData(Record({7, 8, 9}));
  std::vector<uchar> table = db->Save();

  DataBase reopened(IDataBase::Kind::kDocument);
  std::string error;
  ASSERT_TRUE(reopened.Load(table, error)) << error;
  EXPECT_FALSE(reopened.IsModified());
  EXPECT_EQ(BlobOf(reopened)->GetData(), Record({7, 8, 9}));
  // Asked again because the query in between has made the blob and run its ReadWrite, PreDirty
  // call included.
  EXPECT_FALSE(reopened.IsModified()) << "PreDirty inside ReadWrite while reading does nothing";
  EXPECT_EQ(reopened.Save(), table);
}

TEST_F(Persistence, EmptyBlobWritesNoBytesAndHeaderOnlyBlobReopensEmpty) {
  struct Row {
    std::vector<uchar> data;
    std::size_t storedBytes;
  };
  for (const Row& row : {Row{{}, 0}, Row{Record({}), 8}}) {
    auto db = NewDocument();
    BlobOf(*db)->SetData(row.data);
    // at() would throw if the chunk were absent, so the first row also shows that an empty blob
    // still has an entry, with 0 bytes in it.
    EXPECT_EQ(db->CaptureObject(db->GetRootUID()).chunks.at(kBlobImpl).size(), row.storedBytes);
    DataBase reopened(IDataBase::Kind::kDocument);
    std::string error;
    ASSERT_TRUE(reopened.Load(db->Save(), error)) << error;
    EXPECT_TRUE(BlobOf(reopened)->GetData().empty());
  }
}

TEST_F(Persistence, ChunksOfUnknownImplementationsTravelUnchanged) {
  auto db = NewDocument();
  BlobOf(*db)->SetData(Record({1}));
  std::vector<uchar> table = db->Save();
  // Append a chunk of an implementation nobody registered to the root object's chunk list.
  DataBase withForeign(IDataBase::Kind::kDocument);
  std::string error;
  ASSERT_TRUE(withForeign.Load(table, error));
  // The captured state is a separate value: the new chunk reaches the object only through
  // RestoreObject.
  ObjectState state = withForeign.CaptureObject(withForeign.GetRootUID());
  state.chunks[kUnknownImpl] = {0xDE, 0xAD};
  withForeign.RestoreObject(withForeign.GetRootUID(), state);
  std::vector<uchar> foreignTable = withForeign.Save();

  DataBase reopened(IDataBase::Kind::kDocument);
  ASSERT_TRUE(reopened.Load(foreignTable, error)) << error;
  EXPECT_EQ(BlobOf(reopened)->GetData(), Record({1}));
  EXPECT_EQ(reopened.Save(), foreignTable);
  // The 9 bytes of the first chunk are the 8-byte header and the payload byte 01. The foreign
  // chunk follows with its two bytes, untouched although no class could read them.
  EXPECT_EQ(Dump(reopened),
            "database document root 1\n"
            "uid 1 class 0x7E2001\n"
            "  0x7E2003 9:\n    01 00 00 00 01 00 00 00 01\n"
            "  0x7E20FF 2:\n    de ad\n");
}

TEST_F(Persistence, DamagedObjectTablesAreRefused) {
  auto db = NewDocument();
  BlobOf(*db)->SetData(Record({1, 2}));
  const std::vector<uchar> table = db->Save();
  struct Row {
    std::vector<uchar> bytes;
    const char* complaint;
  };
  std::vector<uchar> truncated(table.begin(), table.end() - 1);
  std::vector<uchar> hugeChunk = table;
  // The table ends with the blob's chunk, 4 length bytes and then 10 data bytes (8 header, 2
  // payload). Counting back 14 from the end lands on the low length byte, which held 10.
  hugeChunk[hugeChunk.size() - 10 - 4] = 0xFF;  // the chunk length becomes 255, more than is left
  std::vector<uchar> trailing = table;
  trailing.push_back(0);
  for (const Row& row : {Row{{'X', 'S', 'O', 'T'}, "no HSOT header"}, Row{truncated, "truncated"},
                         Row{hugeChunk, "truncated"}, Row{trailing, "trailing bytes"}}) {
    DataBase reopened(IDataBase::Kind::kDocument);
    std::string error;
    EXPECT_FALSE(reopened.Load(row.bytes, error));
    EXPECT_NE(error.find(row.complaint), std::string::npos) << error;
    // A refused table leaves no objects behind, even when the damage sits at its very end.
    EXPECT_TRUE(reopened.GetUIDs().empty());
  }
}

TEST(PersistenceStream, ShortReadsReturnTheCountAndSetEndOfData) {
  InterfacePtr<IPMStream> stream(StreamUtil::CreateMemoryStreamRead(std::vector<uchar>{1, 2, 3}));
  uchar buffer[8] = {};
  EXPECT_EQ(stream->XferByte(buffer, 8), 3);
  EXPECT_EQ(stream->GetStreamState(), kStreamStateEOF);
  // Seeking back also clears the end-of-data state, which the next transfer depends on.
  EXPECT_EQ(stream->Seek(0, kSeekFromStart), 0u);
  EXPECT_EQ(stream->GetStreamState(), kStreamStateGood);
  // Four bytes are wanted and three are there. Starting from -1 makes even a partial copy of 1, 2,
  // 3 visible.
  int32 value = -1;
  stream->XferInt32(value);
  EXPECT_EQ(value, -1) << "a value that does not fit is left as it was";
  EXPECT_EQ(stream->GetStreamState(), kStreamStateEOF);
  EXPECT_EQ(stream->Seek(0, kSeekFromEnd), 3u);
}

TEST(PersistenceStream, EveryTransferRoundTrips) {
  InterfacePtr<IPMStream> out(StreamUtil::CreateMemoryStreamWrite());
  bool16 flag = kTrue;
  int16 small = -2;
  // Each number needs its full width: -70000 does not fit in 16 bits, 0xFFFFFFFE does not fit in a
  // signed 32-bit value, and the next one does not fit in 32 bits at all. The reals are exact in
  // binary, so plain equality works for them.
  int32 number = -70000;
  uint32 unsignedNumber = 0xFFFFFFFE;
  int64 big = -(int64{1} << 40);
  PMReal real = 2.5;
  PMReal colour[4] = {0, 0.25, 0.5, 1};
  PMRect rect{1, 2, 3, 4};
  PMString text("Añadir \xF0\x9F\x93\x84");
  out->XferBool(flag);
  out->XferInt16(small);
  out->XferInt32(number);
  out->XferUInt32(unsignedNumber);
  out->XferInt64(big);
  out->XferReal(real);
  out->XferReal(colour, 4);
  out->XferRect(rect);
  out->XferString(text);
  std::vector<uchar> bytes = StreamUtil::GetWrittenBytes(out);
  // The string takes a 4-byte count and 9 units of 2 bytes: seven for the letters and the space,
  // two for the last character, which needs a surrogate pair.
  EXPECT_EQ(bytes.size(), 2u + 2 + 4 + 4 + 8 + 8 + 32 + 32 + 4 + 2 * 9);

  InterfacePtr<IPMStream> in(StreamUtil::CreateMemoryStreamRead(bytes));
  bool16 flag2 = kFalse;
  int16 small2 = 0;
  int32 number2 = 0;
  uint32 unsigned2 = 0;
  int64 big2 = 0;
  PMReal real2 = 0;
  PMReal colour2[4] = {};
  PMRect rect2;
  PMString text2;
  // The sizes above leave no room for type marks, so the reads must follow the order of the writes
  // exactly.
  in->XferBool(flag2);
  in->XferInt16(small2);
  in->XferInt32(number2);
  in->XferUInt32(unsigned2);
  in->XferInt64(big2);
  in->XferReal(real2);
  in->XferReal(colour2, 4);
  in->XferRect(rect2);
  in->XferString(text2);
  // Reading up to the last byte is not yet the end-of-data state; only asking for more sets it.
  EXPECT_EQ(in->GetStreamState(), kStreamStateGood);
  EXPECT_EQ(std::tie(flag2, small2, number2, unsigned2, big2, real2), std::tie(flag, small, number, unsignedNumber, big, real));
  EXPECT_EQ(std::vector<PMReal>(colour2, colour2 + 4), std::vector<PMReal>(colour, colour + 4));
  EXPECT_EQ(rect2, rect);
  EXPECT_EQ(text2, text);
}

TEST(PersistenceStream, StringCountBeyondTheDataIsAShortRead) {
  // The count reads as 0x7FFFFFFF, while the data behind it holds a single 2-byte character.
  std::vector<uchar> bytes = {0xFF, 0xFF, 0xFF, 0x7F, 'a', 0};
  InterfacePtr<IPMStream> in(StreamUtil::CreateMemoryStreamRead(bytes));
  PMString text("kept");
  in->XferString(text);
  EXPECT_EQ(text, PMString("kept"));
  EXPECT_EQ(in->GetStreamState(), kStreamStateEOF);
}

// Bytes a plug-in provides; the stream that wraps them deletes them.
class CountingXfer final : public IXferBytes {
public:
  explicit CountingXfer(bool* deleted) : deleted_(deleted) {}
  ~CountingXfer() override { *deleted_ = true; }
  // Hands out at most what is left and flags the end only when more was asked for. A request for 8
  // with 5 left gives 5 and sets eof_; a request for exactly 5 would leave the state good.
  uint32 Read(void* destination, uint32 count) override {
    uint32 n = count < left_ ? count : left_;
    std::memset(destination, 0xAB, n);
    left_ -= n;
    if (n < count) eof_ = true;
    return n;
  }
  uint32 Write(const void*, uint32) override { return 0; }
  uint32 Seek(int32, SeekFromWhere) override { return 0; }
  void Flush() override {}
  StreamState GetStreamState() override { return eof_ ? kStreamStateEOF : kStreamStateGood; }
  uint32 SetEndOfStream() override { return 0; }

private:
  // Points at a flag of the test, which must outlive this object because the destructor writes to
  // it.
  bool* deleted_;
  uint32 left_ = 5;
  bool eof_ = false;
};

TEST(PersistenceStream, PlugInBytesAreWrappedAndOwnedByTheReadStream) {
  bool deleted = false;
  {
    // Ownership passes with the raw pointer, so the test has no delete of its own; leaving the
    // block releases the stream and with it the bytes.
    InterfacePtr<IPMStream> in(StreamUtil::CreateMemoryStreamRead(new CountingXfer(&deleted)));
    uchar buffer[8];
    EXPECT_EQ(in->XferByte(buffer, 8), 5);
    EXPECT_EQ(buffer[4], 0xAB);
    EXPECT_EQ(in->GetStreamState(), kStreamStateEOF);
    EXPECT_FALSE(deleted);
  }
  EXPECT_TRUE(deleted);
}

}  // namespace
