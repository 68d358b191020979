// Fonts: faces by name and by family and style, missing fonts, metrics, font families of a
// document.

#include "host/documents/IDocument.h"
#include "host/fonts/IFontFamily.h"
#include "host/fonts/IFontGroupList.h"
#include "host/fonts/IFontInstance.h"
#include "host/fonts/IFontMgr.h"
#include "host/fonts/IGlyphUtils.h"
#include "host/fonts/IPMFont.h"
#include "host/fonts/FontMetricsFixture.h"
#include "host/fonts/detail/FontFace.h"
#include "host/geometry/PMMatrix.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/UtilsBoss.h"
#include "host/session/ISession.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/StyleBuilder.h"
#include "host/testing/TestHost.h"
#include "host/testing/TextBuilder.h"
#include "host/documents/IUsedFontList.h"
#include "host/journal/Journal.h"
#include "host/text/detail/Composer.h"
#include "host/textattrs/ITextAttrValue.h"

#include <gtest/gtest.h>

namespace {

using namespace hs;

// Asks the current session for the manager, which is why each test here builds its TestHost before
// the first call.
InterfacePtr<IFontMgr> Fonts() { return InterfacePtr<IFontMgr>(GetExecutionContextSession(), IID_IFONTMGR); }

// Takes the pointer of a Query call straight into an InterfacePtr, which holds it while the text
// is built. Null gives "none", so a font that is not found fits into the same comparison as one
// that is, such as "Arial/Bold".
std::string Face(IPMFont* font) {
  InterfacePtr<IPMFont> held(font);
  return held ? held->GetFamilyName().GetUTF8String() + "/" + held->GetStyleName().GetUTF8String() : "none";
}

TEST(Fonts, FacesByNameAndMissingFonts) {
  TestHost host;
  InterfacePtr<IFontMgr> fonts = Fonts();
  ASSERT_TRUE(fonts);
  struct Row {
    const char* name;
    const char* face;
  };
  // The base font names in their URW faces, the machine's own families (fonts-dejavu-core) in the
  // styles they have; families the machine lacks, and styles a family lacks, are not found.
  for (const Row& row : {Row{"Arial", "Arial/Regular"}, Row{"Arial Bold Italic", "Arial/Bold Italic"},
                         Row{"Times New Roman Italic", "Times New Roman/Italic"}, Row{"Helvetica", "Helvetica/Regular"},
                         Row{"Nimbus Sans Bold", "Nimbus Sans/Bold"}, Row{"DejaVu Sans", "DejaVu Sans/Regular"},
                         Row{"Arial Heavy", "none"}, Row{"DejaVu Sans Book", "DejaVu Sans/Book"}, Row{"Myriad Pro Bold", "none"},
                         Row{"Lost Sans", "none"}, Row{"", "none"}})
    EXPECT_EQ(Face(fonts->QueryFont(PMString(row.name), 0, kFontMgrFlags, kFontMgrHinting, 0)), row.face) << row.name;
  // The overload with two names takes family and style apart and must reach the same face as the
  // single name "Arial Bold" would.
  EXPECT_EQ(Face(fonts->QueryFont(PMString("Arial"), PMString("Bold"))), "Arial/Bold");

  // A font a document declares missing is not found; the default font name still answers.
  DocBuilder doc;
  // The second argument declares the family missing. The declaration covers its styles too, so
  // "Courier New Bold" is unavailable below, while Arial, which is not declared, stays available.
  doc.AddFont("Courier New", true);
  EXPECT_EQ(Face(fonts->QueryFont(PMString("Courier New"), 0, kFontMgrFlags, kFontMgrHinting, 0)), "none");
  EXPECT_FALSE(fonts->IsFontAvailable(PMString("Courier New Bold")));
  EXPECT_TRUE(fonts->IsFontAvailable(PMString("Arial")));
  EXPECT_EQ(fonts->GetDefaultFontName(), PMString("Times New Roman"));
  // The default name carries no style, so it resolves to the Regular face of its family.
  EXPECT_EQ(Face(fonts->QueryFont(fonts->GetDefaultFontName(), 0, kFontMgrFlags, kFontMgrHinting, 0)), "Times New Roman/Regular");
}

TEST(Fonts, MetricsAreTheFacesOwnWithKerningAndLigatures) {
  TestHost host;
  InterfacePtr<IPMFont> face(Fonts()->QueryFont(PMString("Arial")));
  ASSERT_TRUE(face);
  ASSERT_TRUE(face->GetFace());
  // The family answers to the name Arial, but the face behind it is the URW one, and the widths
  // checked below are read from that face.
  EXPECT_EQ(face->GetFace()->PostScriptName(), "NimbusSans-Regular");
  // Scaling by 10 makes the em 10 units, so a width of 556 thousandths comes out as 5.56.
  InterfacePtr<IFontInstance> at10(face->QueryFontInstance(PMMatrix::Scaling(10, 10)));
  ASSERT_TRUE(at10);
  // Helvetica's widths in thousandths of an em (A 667, V 667, b 556, 1 556), kerned: "AV" closes
  // up, "Ab" opens by 4.
  EXPECT_NEAR(at10->GetAdvanceWidth(u"1"), 5.56, 1e-9);
  // A 6.67, the kerning 0.04, b 5.56 and 1 5.56 add up to 17.83. Without kerning the sum would be
  // 17.79, far outside the tolerance.
  EXPECT_NEAR(at10->GetAdvanceWidth(u"Ab1"), 6.67 + 0.04 + 5.56 + 5.56, 1e-9);
  // Only the direction of the kerning is checked here: the pair must be narrower than 13.34, by
  // whatever amount the face says.
  EXPECT_LT(at10->GetAdvanceWidth(u"AV"), 2 * 6.67);
  EXPECT_DOUBLE_EQ(at10->GetAdvanceWidth(u""), 0.0);
  // Ascent 7.29 and descent 2.71 fill the em of 10 exactly. The descent is a positive distance,
  // not a negative coordinate.
  EXPECT_NEAR(at10->GetAscent(), 7.29, 1e-9);
  EXPECT_NEAR(at10->GetDescent(), 2.71, 1e-9);
  // "ffi" is one glyph, as wide as the ligature.
  const std::vector<fonts::ShapedGlyph> office = face->GetFace()->Shape(u"office");
  // Six characters give four glyphs: o, ffi, c, e. A cluster is the index of the first character a
  // glyph stands for, so the ligature has 1 and the c after it has 4.
  ASSERT_EQ(office.size(), 4u);
  EXPECT_EQ(office[1].cluster, 1);
  EXPECT_EQ(office[2].cluster, 4);
  // A test may set the vertical metrics, and reset them to the face's.
  SetFontVerticalMetrics(0.75, 0.25);
  // The instance is made while the set metrics are in force, and 0.75 of 10 gives 7.5. After the
  // reset the same instance answers 7.29, so it looks the metrics up when asked and does not keep
  // those it was made with.
  InterfacePtr<IFontInstance> fixture(face->QueryFontInstance(PMMatrix::Scaling(10, 10)));
  EXPECT_DOUBLE_EQ(fixture->GetAscent(), 7.5);
  ResetFontVerticalMetrics();
  EXPECT_NEAR(fixture->GetAscent(), 7.29, 1e-9);
  InterfacePtr<IGlyphUtils> glyphs(UtilsBoss::QueryUtils<IGlyphUtils>());
  ASSERT_TRUE(glyphs);
  EXPECT_EQ(glyphs->GetGlyphID(face, 0x41), 0x41);
  // Without a font the answer is glyph 0, not a failure.
  EXPECT_EQ(glyphs->GetGlyphID(nullptr, 0x41), 0);
}

TEST(Fonts, FamiliesAreAddedOncePerDocument) {
  TestHost host;
  DocBuilder doc;
  InterfacePtr<IDocument> document(doc.GetDocument(), IID_IDOCUMENT);
  // The list of families belongs to the document's workspace, not to the document object itself.
  InterfacePtr<IFontGroupList> families(document->GetDocWorkSpace(), IID_IFONTGROUPLIST);
  ASSERT_TRUE(families);
  InterfacePtr<IPMFont> bold(Fonts()->QueryFont(PMString("Arial Bold")));
  // With kFalse the call is a plain lookup. It has to come before the adding call below, or the
  // family would already be there.
  EXPECT_EQ(families->GetFontGroupUID(bold, kFalse), kInvalidUID) << "not added without the flag";
  const UID arial = families->GetFontGroupUID(bold, kTrue);
  ASSERT_NE(arial, kInvalidUID);
  // The lookup goes by family: Italic asked for by name finds the entry that Arial Bold created,
  // so the count stays at 1.
  EXPECT_EQ(families->GetFontGroupUID(PMString("Arial"), PMString("Italic"), kTrue), arial);
  EXPECT_EQ(families->GetFamilyCount(), 1);
  const UID missing = families->GetFontGroupUID(PMString("Lost Sans"), PMString("Regular"), kTrue);
  EXPECT_NE(missing, arial) << "a family the machine lacks still gets a UID";

  InterfacePtr<IFontFamily> family(UIDRef(doc.GetDataBase(), arial), IID_IFONTFAMILY);
  EXPECT_EQ(family->GetFamilyName(), PMString("Arial"));
  EXPECT_EQ(Face(family->QueryFace(PMString("Bold Italic"))), "Arial/Bold Italic");
  // The faces checked are 1 Italic, 2 Bold and 3 Bold Italic. The number 4 names no face and gives
  // an empty name.
  EXPECT_EQ(family->GetFaceName(3), PMString("Bold Italic"));
  EXPECT_EQ(family->GetFaceName(2), PMString("Bold"));
  EXPECT_EQ(family->GetFaceName(1), PMString("Italic"));
  EXPECT_EQ(family->GetFaceName(4), PMString());
  InterfacePtr<IFontFamily> lost(UIDRef(doc.GetDataBase(), missing), IID_IFONTFAMILY);
  // The family object exists for the missing font, but it has no face to give.
  EXPECT_EQ(Face(lost->QueryFace(PMString("Regular"))), "none");
}

TEST(Fonts, AFamilyTheMachineLacksIsSetInTheDefaultFaceOfItsStyleJournaledAndReportedMissing) {
  TestHost host;
  DocBuilder doc;
  TextBuilder text(doc);
  StyleBuilder styles(doc);
  const UID story = text.AddStory("Lost words");
  text.AddTextFrame(doc.GetSpreads().at(0), {0, 0, 300, 100}, story);
  // The ranges are a start and a length: 0, 5 covers "Lost " and 5, 5 covers "words", all ten
  // characters together.
  text.ApplyAttribute(story, 0, 5, StyleBuilder::Attribute<ITextAttrUID>(0x1B2B, styles.FontFamily("Lost Sans")).get());
  // Family and style are separate attributes, the one a UID and the other a name. Only together do
  // they ask for "Lost Sans Bold".
  text.ApplyAttribute(story, 0, 5, StyleBuilder::Attribute<ITextAttrFontStyle>(0x1B02, PMString("Bold")).get());
  text.ApplyAttribute(story, 5, 5, StyleBuilder::Attribute<ITextAttrUID>(0x1B2B, styles.FontFamily("Arial")).get());
  InterfacePtr<IUsedFontList> used(doc.GetDocument(), IID_IUSEDFONTLIST);
  ASSERT_TRUE(used);
  EXPECT_EQ(used->GetFontCount(IUsedFontList::kAllFonts), 2);
  EXPECT_EQ(used->GetFontCount(IUsedFontList::kMissingFonts), 1) << "Lost Sans";
  EXPECT_TRUE(used->IsFontMissing(PMString("Lost Sans")));
  EXPECT_FALSE(used->IsFontMissing(PMString("Arial")));

  const text::Composition composition = text::ComposeStory(doc.GetDataBase(), story);
  ASSERT_EQ(composition.lines.size(), 1u);
  std::vector<std::string> faces;
  for (const text::GlyphRun& run : composition.lines[0].runs) faces.push_back(run.face->PostScriptName());
  // The run with the missing family keeps its Bold and takes only the family from the default,
  // Times New Roman. The Arial run next to it is not affected.
  EXPECT_EQ(faces, (std::vector<std::string>{"NimbusRoman-Bold", "NimbusSans-Regular"}));
  // Composing again meets the same missing font a second time, which must not add a second journal
  // entry.
  text::ComposeStory(doc.GetDataBase(), story);
  EXPECT_EQ(host.GetJournal().Texts("font"),
            (std::vector<std::string>{"\"Lost Sans Bold\" is missing: set in \"Nimbus Roman Bold\" (Times New Roman)"}))
      << "journaled once";
  // A declaration answers as declared.
  doc.AddFont("Lost Sans", false);
  // The list was queried before the declaration and still sees it, so the missing fonts are worked
  // out anew and not fixed at the first count.
  EXPECT_EQ(used->GetFontCount(IUsedFontList::kMissingFonts), 0);
}

}  // namespace
