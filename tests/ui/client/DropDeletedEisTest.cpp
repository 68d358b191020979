// Dropping from a document the EIs that the server deleted, against the simulated content server:
// the EIs of the document's map are asked for, exactly the ones the server answers are detached,
// and insertion points whose EI has no frame stay (the check-out's clean-up removes those).

#include "ui/client/ZelDocumentOperations.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "FakeModelUtils.h"
#include "InDesignModel/Interfaces/IZelInsPointDataAttr.h"
#include "WorkspaceFake.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelPage.h"
#include "commonZi/KelPageItem.h"
#include "commonZi/KelTestBlobs.h"
#include "commonZi/VyZiPageData.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/runtime/Host.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/InstallAddIn.h"
#include "host/testing/TestHost.h"
#include "host/testing/TextBuilder.h"
#include "host/text/ITextModel.h"
#include "session/ServerCallTestSupport.h"
#include "testing/model/FakeZelInsPointDataAttr.h"
#include "testing/model/FakeZelTagUtils.h"

namespace drop_deleted_eis_test {

// Builds a small document in memory, runs one of two clean-up functions on it, and compares the
// ids asked of the simulated server and the state left in the document with what is expected.
// SetUp prepares the frames, the map entries, the text and the server's answer. The parameterised
// test takes the function and its expected results from a DropRow, while the plain test first
// replaces the answer with an error. The two functions are told apart by the ids they ask for and
// by what happens to the insertion point.
constexpr int kCheckDeletedObjects = 143;
constexpr hs::ClassID kInsPointClass{0xC1A5B};
constexpr int kOrphanPoint = 77;

struct DropRow
{
  const char* name;
  std::function<void(KelDocument&)> run;
  // Compared as a vector with Asked(), so the order counts as well as the ids.
  std::vector<int> asked;
  bool orphanPointKept;
};

// GoogleTest finds this overload by argument-dependent lookup; without it a failing case would be
// printed as raw bytes.
void PrintTo(const DropRow& row, std::ostream* out)
{
  *out << row.name;
}

/// Page 1 with its own EI 900; frames of EI 12 and 30 on the first spread and of EI 7 on the master;
/// map entries 12, 30 and 44; a story "ab" followed by an insertion point of EI 77, which no frame
/// carries. The server reports 12 and 44 deleted.
class DeletedEisDocument : public server_call_test::ServerCallTest
{
 protected:
  // Members are initialised in declaration order, so builder_ has to stay declared before text_.
  DeletedEisDocument() : text_(builder_) {}

  void SetUp() override
  {
    ServerCallTest::SetUp();
    StartServer();
    InstallTestBlobs();
    InstallWorkspaceFake<FakeModelUtils>();
    tags_ = InstallWorkspaceFake<FakeZelTagUtils>();
    hs::Host::Get()->GetClasses().Define({kInsPointClass, {}}, 0);
    // Gives objects of this class the interface that CreateObject2 asks for below, and makes the
    // cast to the fake valid.
    hs::InstallAddIn(kInsPointClass, IZelInsPointDataAttr::kDefaultIID,
                     [](hs::IPMUnknown* boss) { return new FakeZelInsPointDataAttr(boss); });
    builder_.AddSpread(1);
    document_ = KelDocument(builder_.GetDocument());
    document_.SetDocumentId(5);

    // The three bytes are one character, U+FEFF in UTF-8, so "a" is at index 0, "b" at 1 and the
    // insertion point at 2.
    story_ = text_.AddStory("ab\xEF\xBB\xBF");
    point_.reset(hs::CreateObject2<IZelInsPointDataAttr>(kInsPointClass));
    static_cast<FakeZelInsPointDataAttr*>(point_.get())->getIdAnswer = kOrphanPoint;
    text_.ApplyAttribute(story_, 2, 1, point_.get());
    tags_->queryInsPointAttributeHook = [this](hs::ITextModel*, hs::int32 index) -> IZelInsPointDataAttr* {
      if (index != 2)
        return nullptr;
      // The caller gets a reference of its own; releasing it leaves the one held by point_ intact.
      point_->AddRef();
      return point_.get();
    };

    VyZiPageData(KelPage(Ref(builder_.GetPages().front()))).SetEiId(900);
    deletedFrame_ = Frame(builder_.GetSpreads().front(), 12);
    keptFrame_ = Frame(builder_.GetSpreads().front(), 30);
    Frame(builder_.GetMasterSpreads().front(), 7);
    // EI 44 has no frame and EI 7 on the master has no entry, so the ids asked for show whether a
    // function reads the map alone or the frames too.
    for (const int ei : {12, 30, 44})
      document_.SetEiInfo(ei, 0, 0, true, true);
    server_.SetAnswer(kCheckDeletedObjects,
                      SimAnswer::Data({SimValue::Array({DeletedRow(12), DeletedRow(44)})}));
  }

  void TearDown() override
  {
    // The hook captures this fixture and hands out point_, so it is removed before point_ is
    // released.
    tags_->queryInsPointAttributeHook = nullptr;
    point_.reset();
    ServerCallTest::TearDown();
  }

  hs::UIDRef Ref(hs::UID uid) const { return hs::UIDRef(builder_.GetDataBase(), uid); }

  KelPageItem Frame(hs::UID spread, int eiId)
  {
    KelPageItem frame(Ref(builder_.AddFrame(spread, {10, 10, 100, 100})));
    frame.SetEiId(eiId);
    // Differs from the type 1 expected after the drop, so the test can see the change.
    frame.SetEiType(3);
    frame.SetTagObjectType(6);
    frame.SetTagObjectId(eiId);
    return frame;
  }

  // Id and kind stand in the same first two columns that Asked() reads from the request.
  static SimValue DeletedRow(int id)
  {
    return SimValue::Array({SimValue::Int(id), SimValue::Int(6), SimValue::Empty(), SimValue::Int(14)});
  }

  /// The ids of the rows of the one deleted-objects request.
  std::vector<int> Asked()
  {
    const std::vector<SimRequest> requests = server_.Journal().RequestsForCode(kCheckDeletedObjects);
    EXPECT_EQ(requests.size(), 1u);
    std::vector<int> ids;
    // EXPECT_EQ does not end the function, so a missing request is caught here; the empty list
    // then fails the caller's comparison too.
    if (requests.empty() || !requests[0].params || requests[0].params->items.empty())
      return ids;
    for (const SimValue& row : requests[0].params->items[0].items) {
      EXPECT_EQ(row.items.at(1).number, 6) << "kind editorial item";
      ids.push_back(static_cast<int>(row.items.at(0).number));
    }
    return ids;
  }

  hs::TestHost host_;
  hs::DocBuilder builder_;
  hs::TextBuilder text_;
  FakeZelTagUtils* tags_ = nullptr;
  hs::InterfacePtr<IZelInsPointDataAttr> point_;
  hs::UID story_ = hs::kInvalidUID;
  KelDocument document_;
  KelPageItem deletedFrame_;
  KelPageItem keptFrame_;
};

// Kept apart from the fixture so that the TEST_F below can use the same document without a
// parameter.
class DroppingDeletedEis : public DeletedEisDocument, public ::testing::WithParamInterface<DropRow>
{
};

TEST_P(DroppingDeletedEis, DetachesExactlyTheAnsweredEis)
{
  const DropRow& row = GetParam();
  row.run(document_);

  EXPECT_EQ(Asked(), row.asked);
  EXPECT_EQ(deletedFrame_.GetStoredEiId(), 900) << "the deleted EI's frame goes to its page's EI";
  EXPECT_EQ(deletedFrame_.GetEiType(), 1);
  EXPECT_EQ(deletedFrame_.GetTagObjectId(), 0);
  EXPECT_EQ(keptFrame_.GetStoredEiId(), 30);
  EXPECT_FALSE(document_.HasEiInfo(12));
  EXPECT_FALSE(document_.HasEiInfo(44)) << "an entry without frames goes too";
  EXPECT_TRUE(document_.HasEiInfo(30));
  // Length 4 is "a", "b", the point and the end of text; any other length counts as the point
  // being gone.
  EXPECT_EQ(text_.Model(story_)->TotalLength() == 4, row.orphanPointKept)
      << "the story with its insertion point of EI 77 and the end of text";
}

// The last argument turns the row names into test name suffixes, so they must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, DroppingDeletedEis,
    ::testing::Values(DropRow{"DropDeletedEis", [](KelDocument& document) { ::DropDeletedEis(document); }, {12, 30, 44}, true},
                      // The check-out's clean-up, for contrast: it also asks for frame ids and removes the point.
                      DropRow{"CheckDeletedEis", [](KelDocument& document) { document.CheckDeletedEis(); },
                              {7, 12, 30, 44}, false}),
    [](const ::testing::TestParamInfo<DropRow>& info) { return std::string(info.param.name); });

TEST_F(DeletedEisDocument, ARefusedCheckChangesNothing)
{
  // Takes the place of the rows set in SetUp, so the function gets an error instead of a list of
  // deleted EIs.
  server_.SetAnswer(kCheckDeletedObjects, SimAnswer::Error(36, L"refused"));
  ::DropDeletedEis(document_);
  EXPECT_EQ(reporter_.Reports().size(), 1u) << "the failure is reported";
  EXPECT_EQ(deletedFrame_.GetStoredEiId(), 12);
  EXPECT_TRUE(document_.HasEiInfo(12));
  EXPECT_TRUE(document_.HasEiInfo(44));
}

} // namespace drop_deleted_eis_test
