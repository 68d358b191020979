// Fonts: faces by name and by family and style, missing fonts, metrics, font families of a
// document.

#include "host/documents/IDocument.h"
#include "host/fonts/IFontFamily.h"
#include "host/fonts/IFontGroupList.h"
#include "host/fonts/IFontInstance.h"
#include "host/fonts/IFontMgr.h"
#include "host/fonts/IGlyphUtils.h"
#include "host/fonts/IPMFont.h"
#include "host/geometry/PMMatrix.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/UtilsBoss.h"
#include "host/session/ISession.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/TestHost.h"

#include <gtest/gtest.h>

namespace {

using namespace hs;

InterfacePtr<IFontMgr> Fonts() { return InterfacePtr<IFontMgr>(GetExecutionContextSession(), IID_IFONTMGR); }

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
  for (const Row& row : {Row{"Arial", "Arial/Regular"}, Row{"Arial Bold Italic", "Arial/Bold Italic"},
                         Row{"Times New Roman Italic", "Times New Roman/Italic"}, Row{"Myriad Pro Bold", "Myriad Pro/Bold"},
                         Row{"Arial Condensed", "none"}, Row{"Helvetica", "none"}, Row{"arial", "none"}, Row{"", "none"}})
    EXPECT_EQ(Face(fonts->QueryFont(PMString(row.name), 0, kFontMgrFlags, kFontMgrHinting, 0)), row.face) << row.name;
  EXPECT_EQ(Face(fonts->QueryFont(PMString("Arial"), PMString("Bold"))), "Arial/Bold");

  // A font a document declares missing is not found; the default font name still answers.
  DocBuilder doc;
  doc.AddFont("Myriad Pro", true);
  EXPECT_EQ(Face(fonts->QueryFont(PMString("Myriad Pro"), 0, kFontMgrFlags, kFontMgrHinting, 0)), "none");
  EXPECT_FALSE(fonts->IsFontAvailable(PMString("Myriad Pro Bold")));
  EXPECT_TRUE(fonts->IsFontAvailable(PMString("Arial")));
  EXPECT_EQ(fonts->GetDefaultFontName(), PMString("Times New Roman"));
  EXPECT_EQ(Face(fonts->QueryFont(fonts->GetDefaultFontName(), 0, kFontMgrFlags, kFontMgrHinting, 0)), "Times New Roman/Regular");
}

TEST(Fonts, MetricsAndGlyphs) {
  TestHost host;
  InterfacePtr<IPMFont> face(Fonts()->QueryFont(PMString("Arial")));
  ASSERT_TRUE(face);
  InterfacePtr<IFontInstance> at10(face->QueryFontInstance(PMMatrix::Scaling(10, 10)));
  ASSERT_TRUE(at10);
  EXPECT_DOUBLE_EQ(at10->GetAdvanceWidth(u"Ab1"), 16.0) << "5 + 5 + 6";
  EXPECT_DOUBLE_EQ(at10->GetAdvanceWidth(u""), 0.0);
  EXPECT_DOUBLE_EQ(at10->GetAscent(), 7.5);
  EXPECT_DOUBLE_EQ(at10->GetDescent(), 2.5);
  InterfacePtr<IGlyphUtils> glyphs(UtilsBoss::QueryUtils<IGlyphUtils>());
  ASSERT_TRUE(glyphs);
  EXPECT_EQ(glyphs->GetGlyphID(face, 0x41), 0x41);
  EXPECT_EQ(glyphs->GetGlyphID(nullptr, 0x41), 0);
}

TEST(Fonts, FamiliesAreAddedOncePerDocument) {
  TestHost host;
  DocBuilder doc;
  InterfacePtr<IDocument> document(doc.GetDocument(), IID_IDOCUMENT);
  InterfacePtr<IFontGroupList> families(document->GetDocWorkSpace(), IID_IFONTGROUPLIST);
  ASSERT_TRUE(families);
  InterfacePtr<IPMFont> bold(Fonts()->QueryFont(PMString("Arial Bold")));
  EXPECT_EQ(families->GetFontGroupUID(bold, kFalse), kInvalidUID) << "not added without the flag";
  const UID arial = families->GetFontGroupUID(bold, kTrue);
  ASSERT_NE(arial, kInvalidUID);
  EXPECT_EQ(families->GetFontGroupUID(PMString("Arial"), PMString("Italic"), kTrue), arial);
  EXPECT_EQ(families->GetFamilyCount(), 1);
  const UID missing = families->GetFontGroupUID(PMString("Lost Sans"), PMString("Regular"), kTrue);
  EXPECT_NE(missing, arial) << "a family the machine lacks still gets a UID";

  InterfacePtr<IFontFamily> family(UIDRef(doc.GetDataBase(), arial), IID_IFONTFAMILY);
  EXPECT_EQ(family->GetFamilyName(), PMString("Arial"));
  EXPECT_EQ(Face(family->QueryFace(PMString("Bold Italic"))), "Arial/Bold Italic");
  EXPECT_EQ(family->GetFaceName(3), PMString("Bold Italic"));
  EXPECT_EQ(family->GetFaceName(2), PMString("Bold"));
  EXPECT_EQ(family->GetFaceName(1), PMString("Italic"));
  EXPECT_EQ(family->GetFaceName(4), PMString());
  InterfacePtr<IFontFamily> lost(UIDRef(doc.GetDataBase(), missing), IID_IFONTFAMILY);
  EXPECT_EQ(Face(lost->QueryFace(PMString("Regular"))), "none");
}

}  // namespace
