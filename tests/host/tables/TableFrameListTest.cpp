// The frames a table runs through: its anchored table frame first, then the ones a step adds;
// the list is kept in the document file.

#include "host/text/TextTestPlugIn.h"

#include "host/database/DataBase.h"
#include "host/objects/InterfacePtr.h"
#include "host/runtime/Host.h"
#include "host/tables/ITableFrame.h"
#include "host/tables/ITableFrameList.h"
#include "host/tables/ITableModel.h"
#include "host/tables/TableIDs.h"

#include <gtest/gtest.h>

#include <vector>

namespace texttest {
namespace {

// Follows one table's frame list from its first frame, through an added one, to a written and
// reopened document. The first entry has to be the frame the table model names, and the order has
// to survive the file.
TEST(TableFrameListTest, FirstFrameThenTheFollowingOnesAlsoAfterReopening)
{
  TextFixture fixture;
  DocBuilder doc;
  TextBuilder text(doc);
  const UID story = text.StoryOf(text.AddTextFrame(doc.GetSpreads().at(0), {0, 0, 200, 200}));
  const UID table = text.AddTable(story, 0, 1, 1);
  const UIDRef tableRef(doc.GetDataBase(), table);
  const UID first = InterfacePtr<ITableModel>(tableRef, IID_ITABLEMODEL)->GetTableFrameUID();
  InterfacePtr<ITableFrameList> list(tableRef, IID_ITABLEFRAMELIST);
  ASSERT_TRUE(list);
  EXPECT_EQ(list->GetFrames(), std::vector<UID>{first});

  // SetFollowingFrames takes only the frames after the first, and GetFrames puts the model's frame
  // in front: setting {second} reads back as {first, second}.
  const UID second = doc.AddObject(kTableFrameBoss);
  list->SetFollowingFrames({second});
  EXPECT_EQ(list->GetFrames(), (std::vector<UID>{first, second}));

  const IDFile file = fixture.File("frames.hsdb");
  ASSERT_TRUE(doc.WriteFile(file));
  UIDRef reopened;
  ASSERT_EQ(fixture.Host()->GetDocuments().Open(file, false, &reopened), kSuccess);
  // Queried anew from the reopened database under the same table UID, so the answer comes from the
  // file and not from the list object above.
  const InterfacePtr<ITableFrameList> read(UIDRef(reopened.GetDataBase(), table), IID_ITABLEFRAMELIST);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->GetFrames(), (std::vector<UID>{first, second}));
}

}  // namespace
}  // namespace texttest
