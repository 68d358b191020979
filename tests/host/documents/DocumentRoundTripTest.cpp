// A document with black-box blocks, page and story blobs, an annotation layer and a chunk of a
// plug-in that is not loaded goes through save, close and reopen unchanged.

#include "DocumentTestPlugIn.h"

#include "host/blackbox/IBlackBoxData.h"
#include "host/database/DataBase.h"
#include "host/database/Dump.h"
#include "host/documents/file/DocumentFile.h"
#include "host/objects/InterfacePtr.h"
#include "host/testing/DocBuilder.h"

#include <gtest/gtest.h>

namespace doctest {
namespace {

// An implementation that no loaded plug-in provides; the database can only carry its bytes along.
constexpr ImplementationID kUnloadedImpl{0x7E91FF};
constexpr BlackBoxKey kDocKey{0xC1A00};
constexpr BlackBoxKey kItemKey{0xC1A01};
constexpr BlackBoxKey kMathKey{0xC1A14};

// Parses the file straight into its contents without opening a document, so that the tests can
// look at the stored chunks themselves. A parse error is recorded but not fatal, and the contents
// come back as far as they were filled.
DocumentFile::Contents ReadFile(const IDFile& file) {
  const std::string text = TestTemporaryHome::ReadFile(file.GetPath());
  DocumentFile::Contents contents;
  std::string error;
  EXPECT_TRUE(DocumentFile::Read(std::vector<uchar>(text.begin(), text.end()), contents, error)) << error;
  return contents;
}

// Fills a document with each kind of data before every test, so that the tests only save, close,
// reopen and compare.
class DocumentRoundTrip : public ::testing::Test {
protected:
  // Facing pages: spreads [page 1] and [pages 2, 3].
  DocumentRoundTrip() : builder_(DocumentSetup{612, 792, true, 3}) {
    pages_ = builder_.GetPages();
    spreads_ = builder_.GetSpreads();
    frame_ = builder_.AddFrame();
    stories_ = {builder_.AddStory(), builder_.AddStory()};
    builder_.SetBlackBox(Doc().GetUID(), kDocKey, Record({1, 2, 3}));
    builder_.SetBlackBox(pages_[0], kDocKey, Record({4}));
    builder_.SetBlackBox(frame_, kItemKey, Record({5, 6}));
    builder_.SetBlackBox(frame_, kMathKey, Record({7}));
    // The three page blobs are the three cases to tell apart: a header with data, no bytes at all,
    // and a header with no data after it.
    Blob(kPageBlobIID, pages_[0])->SetData(Record({9, 9}));
    Blob(kPageBlobIID, pages_[1])->SetData({});
    Blob(kPageBlobIID, pages_[2])->SetData(Record({}));
    Blob(kStoryBlobIID, stories_[0])->SetData(Record({8}));
    Blob(kStoryBlobIID, stories_[1])->SetData({});
    InterfacePtr<IAnnotLayer> layer(UIDRef(Db(), spreads_[1]), kAnnotIID);
    layer->AddShape(7);
    layer->AddShape(8);
    InterfacePtr<ITransientData>(Doc(), kTransientIID)->Set(42);
    // A chunk of a plug-in that is not loaded, as a document made elsewhere carries it.
    auto& db = static_cast<DataBase&>(*Db());
    // The chunk is added to a captured state that is then put back as a whole, since no loaded
    // code could write it through an interface.
    ObjectState frame = db.CaptureObject(frame_);
    frame.chunks[kUnloadedImpl] = {0xDE, 0xAD, 0xBE, 0xEF};
    db.RestoreObject(frame_, frame);
  }

  IDataBase* Db() { return builder_.GetDataBase(); }
  UIDRef Doc() { return builder_.GetDocument(); }
  // Without a database this means the builder's own. Once that document has been closed, the
  // reopened database has to be passed in.
  InterfacePtr<IBlob> Blob(PMIID iid, UID uid, IDataBase* db = nullptr) {
    return InterfacePtr<IBlob>(UIDRef(db ? db : Db(), uid), iid);
  }

  // Declared before builder_, so it is set up before the document is built and torn down after the
  // builder.
  DocumentFixture fixture_;
  DocBuilder builder_;
  std::vector<UID> pages_;
  std::vector<UID> spreads_;
  UID frame_ = kInvalidUID;
  std::vector<UID> stories_;
};

TEST_F(DocumentRoundTrip, SaveCloseReopenGivesTheSameDump) {
  const IDFile file = fixture_.File("round.hsd");
  ASSERT_EQ(fixture_.Documents().SaveAs(Doc(), file), kSuccess);
  // Taken after the save, because the dump shows the modified mark. A dump from before it would
  // differ from the reopened document in that mark alone.
  const std::string saved = Dump(*Db());
  EXPECT_EQ(saved.find(" modified"), std::string::npos);
  ASSERT_EQ(fixture_.Documents().Close(Doc()), kSuccess);

  UIDRef reopened;
  ASSERT_EQ(fixture_.Documents().Open(file, true, &reopened), kSuccess);
  EXPECT_EQ(Dump(*reopened.GetDataBase()), saved);

  // Loading the annotation layer clears and refills it through PreDirty: the document stays unmodified.
  InterfacePtr<IAnnotLayer> layer(UIDRef(reopened.GetDataBase(), spreads_[1]), kAnnotIID);
  EXPECT_EQ(layer->GetShapes(), (std::vector<int32>{7, 8}));
  // Reading the shapes is what loads the layer, so the check has to come after it; it is repeated
  // below once the blobs have been loaded as well.
  EXPECT_FALSE(reopened.GetDataBase()->IsModified());

  // Blobs: the header-only one reopens empty; transient data is not saved.
  EXPECT_EQ(Blob(kPageBlobIID, pages_[0], reopened.GetDataBase())->GetData(), Record({9, 9}));
  EXPECT_TRUE(Blob(kPageBlobIID, pages_[1], reopened.GetDataBase())->GetData().empty());
  EXPECT_TRUE(Blob(kPageBlobIID, pages_[2], reopened.GetDataBase())->GetData().empty());
  EXPECT_EQ(Blob(kStoryBlobIID, stories_[0], reopened.GetDataBase())->GetData(), Record({8}));
  EXPECT_EQ(InterfacePtr<ITransientData>(reopened, kTransientIID)->Get(), 0);
  EXPECT_FALSE(reopened.GetDataBase()->IsModified());

  // A block is read twice: its header, then the whole of it.
  InterfacePtr<IBlackBoxData> frameData(UIDRef(reopened.GetDataBase(), frame_), IID_IBLACKBOXDATA);
  // The header is 8 bytes and byte 4 holds the length of the data, here 2, so the second read asks
  // for 8 + 2 = 10 bytes. Read returns the number of bytes it copied, and 0 for a key that has no
  // block.
  uchar header[8] = {};
  ASSERT_EQ(frameData->Read(kItemKey, header, 8), 8);
  EXPECT_EQ(header[4], 2);
  std::vector<uchar> whole(8 + header[4]);
  EXPECT_EQ(frameData->Read(kItemKey, whole.data(), static_cast<int32>(whole.size())), 10);
  EXPECT_EQ(whole, Record({5, 6}));
  EXPECT_EQ(frameData->Read(BlackBoxKey(0xC1A13), header, 8), 0);
}

TEST_F(DocumentRoundTrip, EmptyBlobsWriteNoBytesAndUnknownChunksTravelUnchanged) {
  const IDFile file = fixture_.File("chunks.hsd");
  ASSERT_EQ(fixture_.Documents().SaveAs(Doc(), file), kSuccess);
  DocumentFile::Contents first = ReadFile(file);
  EXPECT_EQ(first.version, DocumentFile::kCurrentVersion);
  EXPECT_EQ(first.objects.at(pages_[1]).chunks.at(kPageBlobImpl).size(), 0u) << "an empty blob writes 0 bytes";
  // In the file the header-only blob keeps its 8 bytes and so differs from the empty one, although
  // both give empty data once reopened.
  EXPECT_EQ(first.objects.at(pages_[2]).chunks.at(kPageBlobImpl).size(), 8u) << "a header-only blob is saved as 8 bytes";
  EXPECT_EQ(first.objects.at(stories_[1]).chunks.at(kStoryBlobImpl).size(), 0u);
  EXPECT_FALSE(first.objects.at(Doc().GetUID()).chunks.count(kTransientImpl)) << "transient data is never saved";
  const std::vector<uchar> unknown = first.objects.at(frame_).chunks.at(kUnloadedImpl);
  ASSERT_EQ(fixture_.Documents().Close(Doc()), kSuccess);

  // Reopen, change something else and save again: the unknown chunk is written back byte for byte.
  UIDRef reopened;
  ASSERT_EQ(fixture_.Documents().Open(file, true, &reopened), kSuccess);
  // Changes the document object and not the frame, so the frame's chunks have to survive a save
  // that was caused by something else.
  InterfacePtr<IBlackBoxData>(reopened, IID_IBLACKBOXDATA)->Write(kDocKey, "x", 1);
  ASSERT_EQ(fixture_.Documents().Save(reopened), kSuccess);
  DocumentFile::Contents second = ReadFile(file);
  // Compared with the bytes kept from the first save, since the second save has written over the
  // file.
  EXPECT_EQ(second.objects.at(frame_).chunks.at(kUnloadedImpl), unknown);
  EXPECT_EQ(second.objects.at(pages_[2]).chunks.at(kPageBlobImpl), first.objects.at(pages_[2]).chunks.at(kPageBlobImpl));
}

}  // namespace
}  // namespace doctest
