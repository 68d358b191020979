// A font the user installs that a PDF could not embed: a face whose file claims a gigabyte (a
// sparse file, a few hundred kilobytes on the disk) and faces damaged in their tables (FreeType
// still reads them, HarfBuzz cannot subset them). Text set in their family is set in the
// family's intact face instead, and its PDF exports as ever: the text reads back from it, its font
// embedded as a subset, and what the export holds stays far below the file's claim.

#include "CommandOutput.h"
#include "TestTemporaryHome.h"

#include "host/export/detail/RenderOutput.h"
#include "host/fonts/detail/FontFace.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/objects/InterfacePtr.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/StyleBuilder.h"
#include "host/testing/TestHost.h"
#include "host/testing/TextBuilder.h"
#include "host/text/IFrameList.h"
#include "host/text/detail/Composer.h"
#include "host/textattrs/ITextAttrValue.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <regex>
#include <string>

namespace pdffontfilestest {
namespace {

using namespace hs;
namespace fs = std::filesystem;

constexpr uint32 kFontStyle = 0x1B02;
constexpr uint32 kFontFamily = 0x1B2B;
const fs::path kIntact = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const std::string kText = "Damaged faces";

// What the user installed in place of the family's regular face: a file of the same family and
// style, which the family's faces list before the machine's own. The damaged files are ones whose
// PDF export failed ("cannot subset the font") before text in a damaged face went to another.
struct Installed {
  std::string name;
  // 0: the intact file made a gigabyte long; otherwise the seed of bytes changed in its first
  // 2,000 (its table directory and first tables).
  int seed;
};

void PrintTo(const Installed& installed, std::ostream* out) { *out << installed.name; }

std::string Damaged(std::string bytes, int seed) {
  std::mt19937 random(static_cast<std::mt19937::result_type>(seed));
  const int changes = 1 + static_cast<int>(random() % 8);
  for (int i = 0; i < changes; ++i) {
    const std::size_t at = random() % 2000;
    bytes[at] = static_cast<char>(random());
  }
  return bytes;
}

class PdfFontFilesTest : public ::testing::TestWithParam<Installed> {
protected:
  // The profile with the font installed first: fontconfig reads it once, at the host's first face.
  static fs::path Install(const TestTemporaryHome& home) {
    home.UseAsHome();
    const fs::path file = home.Path() / ".fonts" / "DejaVuSans-Installed.ttf";
    fs::create_directories(file.parent_path());
    const std::string intact = TestTemporaryHome::ReadFile(kIntact);
    if (GetParam().seed == 0) {
      TestTemporaryHome::WriteFile(file, intact);
      EXPECT_EQ(::truncate(file.c_str(), off_t{1} << 30), 0);
    } else {
      TestTemporaryHome::WriteFile(file, Damaged(intact, GetParam().seed));
    }
    return file;
  }

  const TestTemporaryHome home_;
  const fs::path installed_ = Install(home_);
  TestHost host_;
  DocBuilder doc_;
};

TEST_P(PdfFontFilesTest, TextInItsFamilyIsSetInTheIntactFaceAndExports) {
  TextBuilder text(doc_);
  StyleBuilder styles(doc_);
  IDataBase* db = doc_.GetDataBase();
  const UID story = text.AddStory(kText);
  text.AddTextFrame(doc_.GetSpreads().at(0), {72, 100, 540, 200}, story);
  const int32 length = static_cast<int32>(kText.size());
  text.ApplyAttribute(story, 0, length, StyleBuilder::Attribute<ITextAttrUID>(kFontFamily, styles.FontFamily("DejaVu Sans")).get());
  text.ApplyAttribute(story, 0, length, StyleBuilder::Attribute<ITextAttrFontStyle>(kFontStyle, PMString("Book")).get());
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  const long peakBefore = usage.ru_maxrss;

  InterfacePtr<IFrameList> frames(UIDRef(db, story), IID_IFRAMELIST);
  const text::Composition& composition = frames->GetComposition();
  ASSERT_EQ(composition.lines.size(), 1u);
  ASSERT_FALSE(composition.lines[0].runs.empty());
  EXPECT_EQ(composition.lines[0].runs[0].face->File(), kIntact.string());

  const fs::path pdf = home_.Path() / "page.pdf";
  const UID page = doc_.GetPages().at(0);
  const exporting::Scene scene{db, layout::SpreadOf(db, page), kInvalidUID, layout::BoundsInSpread(db, page)};
  std::string error;
  ASSERT_TRUE(exporting::WritePdf(pdf, {scene}, {}, error)) << error;
  EXPECT_EQ(CommandOutput("pdftotext '" + pdf.string() + "' - 2>&1"), kText + "\n\n\f");
  const std::string fonts = CommandOutput("pdffonts '" + pdf.string() + "' 2>&1");
  EXPECT_TRUE(std::regex_search(fonts, std::regex(R"re([A-Z]{6}\+DejaVuSans\s.*\syes\s+yes\s+yes\s)re"))) << fonts;
  EXPECT_LT(fs::file_size(pdf), 40000u) << "a subset, not the whole font";
  ::getrusage(RUSAGE_SELF, &usage);
  EXPECT_LT(usage.ru_maxrss - peakBefore, 64 * 1024) << "KiB more at the peak";
}

INSTANTIATE_TEST_SUITE_P(Installed, PdfFontFilesTest,
                         ::testing::Values(Installed{"AGigabyteFile", 0}, Installed{"DamagedTables26", 26},
                                           Installed{"DamagedTables28", 28}, Installed{"DamagedTables44", 44},
                                           Installed{"DamagedTables53", 53}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace pdffontfilestest
