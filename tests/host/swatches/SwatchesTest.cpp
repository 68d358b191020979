// Swatches: creating and adding a colour, a taken name, colour conversion, the fill command, item
// visibility and what the name interface answers for objects that are not swatches.

#include "../layout/LayoutTestPlugIn.h"

#include "host/commands/CmdUtils.h"
#include "host/commands/ErrorUtils.h"
#include "host/commands/ICommand.h"
#include "host/commands/data/IUIDData.h"
#include "host/database/IDataBase.h"
#include "host/documents/IDocument.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/UtilsBoss.h"
#include "host/swatches/IColorData.h"
#include "host/swatches/IColorUtils.h"
#include "host/swatches/IFillCmdData.h"
#include "host/swatches/IFillData.h"
#include "host/swatches/IItemVisibility.h"
#include "host/swatches/INamedObject.h"
#include "host/swatches/ISwatchList.h"
#include "host/swatches/ISwatchReference.h"
#include "host/swatches/ISwatchUtils.h"

#include <gtest/gtest.h>

#include <cmath>

namespace swatchestest {
namespace {

using namespace hs;

// fixture_ is declared before doc_, so the host exists before the document is built and outlives
// it.
class Swatches : public ::testing::Test {
protected:
  // Gives the document workspace, the object that holds the swatch list and that both swatch
  // commands are pointed at.
  UIDRef Workspace() { return InterfacePtr<IDocument>(doc_.builder.GetDocument(), IID_IDOCUMENT)->GetDocWorkSpace(); }
  InterfacePtr<ISwatchList> List() { return InterfacePtr<ISwatchList>(Workspace(), IID_ISWATCHLIST); }

  // Create-colour then add-swatch, as the plug-ins do: the colour's UID, or 0 when creating failed;
  // addResult receives the add-swatch command's result.
  UID CreateSwatch(const std::string& name, const std::vector<PMReal>& rgb, ErrorCode* addResult) {
    InterfacePtr<ICommand> create(CmdUtils::CreateCommand(kCreateColorCmdBoss));
    InterfacePtr<IUIDData>(create, IID_IUIDDATA)->Set(Workspace());
    InterfacePtr<INamedObject>(create, IID_INAMEDOBJECT)->SetName(PMString(name));
    InterfacePtr<IColorData>(create, IID_ICOLORDATA)->SetColorData(kColorSpaceRGB, rgb);
    // On this early return addResult is not written, so a caller sees the value it put there
    // itself.
    if (CmdUtils::ProcessCommand(create) != kSuccess) return kInvalidUID;
    // The create command leaves the new colour in its own item list, which can be read only after
    // it was processed. The add command then takes that UID as its item.
    const UID color = create->GetItemList()->At(0);
    InterfacePtr<ICommand> add(CmdUtils::CreateCommand(kAddSwatchCmdBoss));
    InterfacePtr<IUIDData>(add, IID_IUIDDATA)->Set(Workspace());
    add->SetItemList(UIDList(UIDRef(doc_.db, color)));
    add->SetName(PMString("Add Swatch"));
    *addResult = CmdUtils::ProcessCommand(add);
    // A refused add is reported through addResult alone; resetting the global error keeps it from
    // carrying over into the commands a test processes next.
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return color;
  }

  layouttest::LayoutFixture fixture_;
  layouttest::LayoutDocument doc_;
};

TEST_F(Swatches, ANameIsAddedOnce) {
  // Each variable starts with the opposite of what is expected, so a CreateSwatch that returned
  // early without writing it would fail the checks.
  ErrorCode first = kFailure, second = kSuccess;
  const UID red = CreateSwatch("Ostrand #7F0000", {0.5, 0, 0}, &first);
  EXPECT_EQ(first, kSuccess);
  ASSERT_EQ(List()->GetNumSwatches(), 1);
  EXPECT_EQ(List()->GetNthSwatch(0), red);
  EXPECT_EQ(List()->FindSwatch(PMString("Ostrand #7F0000")), red);
  EXPECT_EQ(doc_.db->GetClass(red), kColorSwatchBoss);
  // A colour swatch refers to itself as its colour, so the reference gives back the same UID.
  EXPECT_EQ(InterfacePtr<ISwatchReference>(UIDRef(doc_.db, red), IID_ISWATCHREFERENCE)->GetColorUID(), red);

  // The same name with a different colour. The list must keep one entry and go on finding the
  // first colour, so a taken name neither replaces nor duplicates the swatch.
  CreateSwatch("Ostrand #7F0000", {0, 0, 1}, &second);
  EXPECT_NE(second, kSuccess) << "the name is taken";
  EXPECT_EQ(List()->GetNumSwatches(), 1);
  EXPECT_EQ(List()->FindSwatch(PMString("Ostrand #7F0000")), red);
  EXPECT_EQ(List()->FindSwatch(PMString("ostrand #7F0000")), kInvalidUID) << "names compare exactly";
}

// Querying an object that is no swatch, or a UID the document does not hold, gives a null
// interface, so callers can use the query itself as the test. The second document has no swatches
// although the first has just received one.
TEST_F(Swatches, TheNameInterfaceAnswersOnlyForNamedObjects) {
  const UID swatch = doc_.builder.AddSwatch("Paper", kColorSpaceCMYK, {0, 0, 0, 0});
  EXPECT_TRUE(InterfacePtr<INamedObject>(UIDRef(doc_.db, swatch), IID_INAMEDOBJECT));
  EXPECT_FALSE(InterfacePtr<INamedObject>(UIDRef(doc_.db, doc_.a), IID_INAMEDOBJECT)) << "a frame does not exist as a swatch";
  EXPECT_FALSE(InterfacePtr<INamedObject>(UIDRef(doc_.db, 99999), IID_INAMEDOBJECT));
  layouttest::LayoutDocument other;
  EXPECT_EQ(InterfacePtr<ISwatchList>(InterfacePtr<IDocument>(other.builder.GetDocument(), IID_IDOCUMENT)->GetDocWorkSpace(),
                                      IID_ISWATCHLIST)
                ->GetNumSwatches(),
            0)
      << "swatches are per document";
}

// One colour and the RGB expected for it. A red of -1 stands for a refused conversion, and green
// and blue are then not looked at.
struct Conversion {
  int32 space;
  std::vector<PMReal> components;
  int32 red, green, blue;  // 0..255 after truncation; -1: not converted
};

class Converting : public ::testing::TestWithParam<Conversion> {};

TEST_P(Converting, GivesRgb) {
  layouttest::LayoutFixture fixture;
  const Conversion& c = GetParam();
  InterfacePtr<IColorUtils> utils(UtilsBoss::QueryUtils<IColorUtils>());
  std::vector<PMReal> rgb;
  // The null reference means no workspace is supplied, so these conversions have to work from the
  // components alone.
  const bool16 converted = utils->ConvertToRGB(c.space, c.components, UIDRef(), rgb);
  if (c.red < 0) {
    EXPECT_FALSE(converted);
    return;
  }
  ASSERT_TRUE(converted);
  // The cast truncates and does not round: 0.5 * 255 is 127.5 and becomes 127. A channel even
  // slightly below 1.0 would give 254, so the cases expecting 255 need the full value.
  EXPECT_EQ(static_cast<int32>(rgb[0] * 255), c.red);
  EXPECT_EQ(static_cast<int32>(rgb[1] * 255), c.green);
  EXPECT_EQ(static_cast<int32>(rgb[2] * 255), c.blue);
}

// Half black in CMYK leaves 0.5 in each channel, hence 127. Gray counts ink, so 1 is black and 0
// is white. The Lab components are scaled to 0..1: 128/255 times 255, less 128, gives 0 for a and
// b. Input that is already RGB is refused, not passed through, and so is space 3.
INSTANTIATE_TEST_SUITE_P(Codes, Converting,
                         ::testing::Values(Conversion{kColorSpaceCMYK, {0, 1, 1, 0}, 255, 0, 0},
                                           Conversion{kColorSpaceCMYK, {0, 0, 0, 0.5}, 127, 127, 127},
                                           Conversion{kColorSpaceGray, {1}, 0, 0, 0},
                                           Conversion{kColorSpaceGray, {0}, 255, 255, 255},
                                           // Lab white (L 100, a = b = 0) is sRGB white.
                                           Conversion{kColorSpaceLab, {1, 128.0 / 255, 128.0 / 255}, 255, 255, 255},
                                           Conversion{kColorSpaceRGB, {1, 0, 0}, -1, 0, 0},
                                           Conversion{3, {1, 1, 1}, -1, 0, 0}));

// Fills frame a, undoes that, then hides and shows frame b, so neither half depends on the state
// the other left.
TEST_F(Swatches, TheFillCommandSetsTheFillAndHideShowsItems) {
  const UID swatch = doc_.builder.AddSwatch("Ostrand #FF0000", kColorSpaceRGB, {1, 0, 0});
  InterfacePtr<ISwatchUtils> utils(UtilsBoss::QueryUtils<ISwatchUtils>());
  InterfacePtr<IPMUnknown> render(utils->QueryRenderObject(doc_.db, swatch));
  ASSERT_TRUE(render);
  EXPECT_FALSE(InterfacePtr<IPMUnknown>(utils->QueryRenderObject(doc_.db, doc_.a))) << "not a swatch";
  InterfacePtr<ICommand> fill(CmdUtils::CreateCommand(kFillCmdBoss));
  fill->SetItemList(UIDList(UIDRef(doc_.db, doc_.a)));
  // The swatch reaches the command as a render object, not as a UID, while the frame to fill goes
  // in the item list. Both must be set before the command is processed.
  InterfacePtr<IFillCmdData>(fill, IID_IFILLCMDDATA)->SetRenderObject(render);
  ASSERT_EQ(CmdUtils::ProcessCommand(fill), kSuccess);
  EXPECT_EQ(InterfacePtr<IFillData>(UIDRef(doc_.db, doc_.a), IID_IFILLDATA)->GetFillSwatch(), swatch);
  // The fill is the last undoable step here, so one undo brings the frame back to having no fill
  // swatch, which reads as kInvalidUID.
  ASSERT_TRUE(fixture_.Undo(doc_.db));
  EXPECT_EQ(InterfacePtr<IFillData>(UIDRef(doc_.db, doc_.a), IID_IFILLDATA)->GetFillSwatch(), kInvalidUID);

  // The utility only creates the command; visibility changes when the caller processes it. The
  // flag is queried from the item anew after each command.
  InterfacePtr<ICommand> hide(utils->CreateHideCommand(UIDList(UIDRef(doc_.db, doc_.b))));
  ASSERT_EQ(CmdUtils::ProcessCommand(hide), kSuccess);
  EXPECT_TRUE(InterfacePtr<IItemVisibility>(UIDRef(doc_.db, doc_.b), IID_IITEMVISIBILITY)->IsHidden());
  InterfacePtr<ICommand> show(utils->CreateShowCommand(UIDList(UIDRef(doc_.db, doc_.b))));
  ASSERT_EQ(CmdUtils::ProcessCommand(show), kSuccess);
  EXPECT_FALSE(InterfacePtr<IItemVisibility>(UIDRef(doc_.db, doc_.b), IID_IITEMVISIBILITY)->IsHidden());
}

}  // namespace
}  // namespace swatchestest
