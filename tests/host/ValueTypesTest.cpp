// The host's value types: strings, files, URIs, UID lists, geometry.

#include "host/base/FileUtils.h"
#include "host/base/PMRect.h"
#include "host/base/PMString.h"
#include "host/base/UIDList.h"
#include "host/base/URI.h"
#include "host/base/WideString.h"
#include "host/framework/PlugIn.h"
#include "host/testing/TestHost.h"

#include <gtest/gtest.h>

#include <bit>
#include <clocale>
#include <locale>
#include <sstream>

namespace {

using namespace hs;

// Checks the host's value types through their public calls: text conversion and number formatting,
// file URLs, wide paths, URI parts, UID lists and rectangles. Most cases need no host; the
// translation test starts one, because its strings come from a loaded plug-in's table. Expected
// results are written out as literals, often as raw UTF-8 bytes, so they do not depend on the
// conversions under test. The test of real numbers changes the process locale and puts it back
// before it ends.
TEST(PMString, ConvertsBetweenUtf8WideAndUtf16) {
  const std::string utf8 = "Añadir \xF0\x9F\x93\x84";
  PMString s(utf8);
  EXPECT_EQ(s.CharCount(), 9) << "the emoji takes two UTF-16 code units";
  EXPECT_EQ(s.GetUTF8String(), utf8);
  EXPECT_EQ(s.GetWString(), std::wstring(L"Añadir \U0001F4C4"));
  EXPECT_EQ(PMString(std::wstring(L"Añadir \U0001F4C4")), s);
  EXPECT_EQ(WideString(s).GetUTF8String(), utf8);
  // 0xC3 opens a two-byte sequence, but the string ends there. The stray byte is replaced by one
  // U+FFFD, whose UTF-8 form is EF BF BD, and the text before it is kept.
  EXPECT_EQ(PMString("bad \xC3").GetUTF8String(), "bad \xEF\xBF\xBD") << "invalid UTF-8 becomes U+FFFD";
}

TEST(PMString, ComparesSearchesAndAppendsNumbers) {
  // The second argument says whether case counts: with kFalse the two spellings are equal, with
  // kTrue they differ.
  EXPECT_TRUE(PMString("Zel").IsEqual(PMString("zEL"), kFalse));
  EXPECT_FALSE(PMString("Zel").IsEqual(PMString("zEL"), kTrue));
  EXPECT_TRUE(PMString("file:///a/b.indd").Contains(PMString("b.indd"), 0));
  // The search starts at index 1, past the only "a".
  EXPECT_FALSE(PMString("abc").Contains(PMString("a"), 1));
  PMString counter("Page ");
  counter.AppendNumber(-12);
  EXPECT_EQ(counter, PMString("Page -12"));
}

// Reals are written in the shortest fixed form that reads back exactly with a "C"-locale parse,
// whatever the process locale says about decimal points and grouping.
TEST(PMString, AppendsRealsInTheShortestFixedFormThatReadsBackExactly) {
  struct Row {
    double value;
    const char* text;
  };
  // The rows cover the edges of the format: negative zero loses its sign, very small and very
  // large values are written without an exponent, and whole numbers get no decimal point.
  const Row rows[] = {{0.1, "0.1"},
                      {100.0, "100"},
                      {-0.0, "0"},
                      {1e-7, "0.0000001"},
                      {123456.5, "123456.5"},
                      {1.0 / 3.0, "0.3333333333333333"},
                      {1e21, "1000000000000000000000"},
                      {-12.25, "-12.25"},
                      {72.0 * 1.1, "79.2"}};
  const auto check = [&rows](const char* under) {
    for (const Row& row : rows) {
      PMString text;
      text.AppendNumber(row.value, -1, kFalse, kFalse);
      EXPECT_EQ(text.GetUTF8String(), row.text) << row.value << " under " << under;
      std::istringstream in(text.GetUTF8String());
      // A new stream takes the global C++ locale, which is Spanish in the second pass. The classic
      // locale keeps the parse the same in both.
      in.imbue(std::locale::classic());
      // Reading from an empty text would leave this value untouched, so it starts at 1.0 to keep
      // the zero row from passing by accident.
      double back = 1.0;
      in >> back;
      // Reaching the end without a failure means the whole text was one number, with nothing left
      // behind it.
      EXPECT_TRUE(in.eof() && !in.fail()) << row.text;
      // Comparing bits catches a difference in the last digit and tells 0.0 from -0.0. Since -0.0
      // == 0.0 holds, the negative zero row expects positive zero, matching its text "0".
      EXPECT_EQ(std::bit_cast<uint64>(back), std::bit_cast<uint64>(row.value == 0.0 ? 0.0 : row.value)) << row.text;
    }
  };
  check("the default locale");
  // A locale with a decimal comma and grouping changes nothing.
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  // The skip comes after the first pass, so the default locale is checked even where the Spanish
  // one is not installed. A failed setlocale changes nothing, so there is nothing to restore.
  if (std::setlocale(LC_ALL, "es_ES.UTF-8") == nullptr) GTEST_SKIP() << "es_ES.UTF-8 is not installed";
  const std::locale previousGlobal = std::locale::global(std::locale("es_ES.UTF-8"));
  check("es_ES.UTF-8");
  std::locale::global(previousGlobal);
  // std::locale::global also sets the C locale when its argument has a name, so the saved C locale
  // is put back last.
  std::setlocale(LC_ALL, previous.c_str());
}

TEST(PMString, TranslatesKeysThroughTheOwningPlugInsTable) {
  PlugInResources resources;
  resources.id = PluginID(0x186200);
  resources.strings = {{"0x186200kHelloKey", "Hola"}};
  PlugIn plugin(&resources);
  TestHost host;
  ASSERT_TRUE(host.LoadPlugIn(&plugin));
  struct Row {
    const char* key;
    const char* shown;
  };
  // Only the first key is in the table. The second differs in the case of one letter, the third
  // has another number in front and the last is plain text, so these three show as they are.
  for (const Row& row : {Row{"0x186200kHelloKey", "Hola"}, Row{"0x186200KHelloKey", "0x186200KHelloKey"},
                         Row{"0xc1a00kHelloKey", "0xc1a00kHelloKey"}, Row{"Plain text", "Plain text"}}) {
    PMString text(row.key);
    EXPECT_EQ(text.GetDisplayString().GetUTF8String(), row.shown) << row.key;
    // Once marked as not translatable, even the key with a table entry shows as its raw text.
    text.SetTranslatable(kFalse);
    EXPECT_EQ(text.GetDisplayString().GetUTF8String(), row.key);
  }
}

TEST(FileUtils, FileUrlsArePercentEncodedAbsolutePaths) {
  struct Row {
    const char* path;
    const char* url;
  };
  // Spaces, parentheses and "#" are escaped, and "ñ" becomes its two UTF-8 bytes, %C3%B1. Slashes,
  // dots and hyphens stay as they are.
  for (const Row& row : {Row{"/tmp/a b/p1(00012).indd", "file:///tmp/a%20b/p1%2800012%29.indd"},
                         Row{"/srv/Zel-LOCAL/Añadir#1.indd", "file:///srv/Zel-LOCAL/A%C3%B1adir%231.indd"}}) {
    EXPECT_EQ(FileUtils::SysFileToFileURL(IDFile(std::filesystem::path(row.path))).GetUTF8String(), row.url);
  }
  IDFile relative(std::filesystem::path("rel/x.indd"));
  std::string url = FileUtils::SysFileToFileURL(relative).GetUTF8String();
  // A relative path is made absolute first, and the result depends on the directory the test runs
  // in. So only the beginning of the URL and the known last part are checked.
  EXPECT_EQ(url.rfind("file:///", 0), 0u);
  EXPECT_NE(url.find("/rel/x.indd"), std::string::npos);
}

TEST(IDFile, WidePathsAreUtf8OnDiskWhateverTheLocale) {
  // The process runs in the "C" locale, where the standard library cannot convert non-ASCII wide
  // paths on its own.
  const std::wstring wide = L"/tmp/Zel-LOCAL/A\u00f1adir \U0001F4C4.indd";
  IDFile file(wide);
  // The literal is split after \xB1 because a hex escape takes in every hex digit that follows:
  // the "ad" of "adir" would become part of it.
  EXPECT_EQ(file.GetPath().native(), "/tmp/Zel-LOCAL/A\xC3\xB1" "adir \xF0\x9F\x93\x84.indd");
  EXPECT_EQ(file.GetFullPath(), wide);
  EXPECT_EQ(file.GetFileName().GetUTF8String(), "A\xC3\xB1" "adir \xF0\x9F\x93\x84.indd");
}

TEST(URI, ComponentsOfAFileUri) {
  URI uri = URI::FromFile(IDFile(std::filesystem::path("/tmp/a b/c.jpg")));
  EXPECT_EQ(uri.GetURI(), "file:///tmp/a%20b/c.jpg");
  EXPECT_EQ(uri.GetComponent(URI::kScheme).GetUTF8String(), "file");
  // The path component comes back decoded, with a space where the URI itself has %20.
  EXPECT_EQ(uri.GetComponent(URI::kPath).GetUTF8String(), "/tmp/a b/c.jpg");
  EXPECT_EQ(uri, URI(uri.GetURI()));
  EXPECT_EQ(URI("http://host:8/x?y=1#z").GetComponent(URI::kAuthority).GetUTF8String(), "host:8");
}

TEST(UIDList, KeepsOneDatabaseAndOrder) {
  // A made-up address stands for the database. It may be stored and compared but not followed, so
  // the list calls below must work without touching the database.
  auto* db = reinterpret_cast<IDataBase*>(0x1000);
  UIDList list(UIDRef(db, 7));
  // A bare UID joins the database the list already has, so GetRef(1) gives a full reference to 3
  // in db.
  list.Append(3);
  list.Append(UIDRef(db, 9));
  EXPECT_EQ(list.Length(), 3);
  EXPECT_EQ(list.GetRef(1), UIDRef(db, 3));
  EXPECT_EQ(list.Location(9), 2);
  EXPECT_FALSE(list.Contains(4));
  // Takes a position, not a UID: it removes 7 from the front, and the others move up in order.
  list.Remove(0);
  EXPECT_EQ(list.GetUIDs(), (std::vector<UID>{3, 9}));
  EXPECT_TRUE(UIDRef::gNull.IsNull());
}

TEST(PMRect, UnionSizeAndCentre) {
  PMRect a{0, 0, 10, 20};
  PMRect b{-5, 5, 5, 30};
  // The union takes the smaller left and top and the larger right and bottom: -5 and 0 from the
  // pairs (0, -5) and (0, 5), then 10 and 30 from (10, 5) and (20, 30).
  EXPECT_EQ(a.Union(b), (PMRect{-5, 0, 10, 30}));
  EXPECT_EQ(a.Width(), 10);
  EXPECT_EQ(a.Height(), 20);
  EXPECT_EQ(a.GetCenter(), (PMPoint{5, 10}));
}

}  // namespace
