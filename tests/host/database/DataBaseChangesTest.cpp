// The database's account of the objects changed since a count: what is worked out from a few
// objects (a view's item index and pictures) is brought up to date from it.

#include "host/database/DataBase.h"
#include "host/objects/InterfacePtr.h"
#include "host/swatches/IFillData.h"
#include "host/swatches/SwatchIDs.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/TestHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using namespace hs;

class DataBaseChangesTest : public ::testing::Test {
protected:
  DataBase& Db() { return *static_cast<DataBase*>(builder_.GetDataBase()); }
  void Fill(UID frame, UID swatch) { InterfacePtr<IFillData>(UIDRef(&Db(), frame), IID_IFILLDATA)->SetFillSwatch(swatch); }
  std::vector<UID> Since(uint64 count, bool& known) {
    std::vector<UID> uids;
    known = Db().ChangesSince(count, uids);
    std::sort(uids.begin(), uids.end());
    uids.erase(std::unique(uids.begin(), uids.end()), uids.end());
    return uids;
  }

  TestHost host_;
  DocBuilder builder_;
};

TEST_F(DataBaseChangesTest, NamesTheObjectsChangedSinceACountUntilItIsTooOld) {
  const UID spread = builder_.GetSpreads().at(0);
  const UID a = builder_.AddFrame(spread, {10, 10, 50, 50}, 1);
  const UID b = builder_.AddFrame(spread, {60, 10, 90, 50}, 1);
  const UID c = builder_.AddFrame(spread, {100, 10, 150, 50}, 1);
  const UID red = builder_.AddSwatch("Red", kColorSpaceRGB, {1, 0, 0});
  bool known = false;

  const uint64 start = Db().GetChangeCount();
  EXPECT_EQ(Since(start, known), std::vector<UID>{});
  EXPECT_TRUE(known);
  Fill(a, red);
  Fill(a, red);
  Fill(c, red);
  const uint64 middle = Db().GetChangeCount();
  Fill(b, red);
  EXPECT_EQ(Since(start, known), (std::vector<UID>{a, b, c}));
  EXPECT_TRUE(known);
  EXPECT_EQ(Since(middle, known), std::vector<UID>{b});
  EXPECT_TRUE(known);
  Since(Db().GetChangeCount() + 1, known);
  EXPECT_FALSE(known) << "a count not reached yet";

  // Many changes later the early ones are forgotten; the latest are still named.
  for (int32 i = 0; i < 5000; ++i) Fill(i % 2 ? a : b, red);
  const uint64 late = Db().GetChangeCount();
  Since(start, known);
  EXPECT_FALSE(known) << "too old";
  Fill(c, red);
  EXPECT_EQ(Since(late, known), std::vector<UID>{c});
  EXPECT_TRUE(known);

  // A deleted object is named; a change of every object names none.
  const uint64 beforeDelete = Db().GetChangeCount();
  ASSERT_TRUE(Db().DeleteUID(red));
  EXPECT_EQ(Since(beforeDelete, known), std::vector<UID>{red});
  EXPECT_TRUE(known);
  const uint64 beforeLoad = Db().GetChangeCount();
  std::string error;
  ASSERT_TRUE(Db().Load(Db().Save(), error)) << error;
  Since(beforeLoad, known);
  EXPECT_FALSE(known) << "a load replaces every object";
  EXPECT_EQ(Since(Db().GetChangeCount(), known), std::vector<UID>{});
  EXPECT_TRUE(known);
}

}  // namespace
