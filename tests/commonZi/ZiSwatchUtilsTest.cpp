/*
 * Exercises turning swatches into "#RRGGBB" texts and finding or making the swatch for such a
 * text. SwatchDocument fills a new document with the swatches of a table row, and the tests
 * compare the returned swatch, its name and the length of the swatch list. The length tells a
 * reused swatch from a new one. The lookup goes from the swatch named after the colour to numbered
 * variants of that name, then to any swatch of that colour, and creates one only when all of these
 * fail.
 */
#include "commonZi/ZiSwatchUtils.h"

#include "host/base/PMString.h"
#include "host/commands/ErrorUtils.h"
#include "host/documents/IDocument.h"
#include "host/journal/Journal.h"
#include "host/objects/InterfacePtr.h"
#include "host/swatches/INamedObject.h"
#include "host/swatches/ISwatchList.h"
#include "host/swatches/SwatchIDs.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/TestHost.h"

#include <gtest/gtest.h>

#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

struct SwatchEntry {
    const char* name;
    hs::int32 space;
    std::vector<hs::PMReal> components;
};

class SwatchDocument {
public:
    // The UIDs are kept in the order of the entries, so At(0) is the first swatch passed in.
    explicit SwatchDocument(const std::vector<SwatchEntry>& swatches = {})
    {
        for (const SwatchEntry& swatch : swatches)
            uids_.push_back(builder_.AddSwatch(swatch.name, swatch.space, swatch.components));
    }

    const hs::UIDRef& Doc() const { return builder_.GetDocument(); }
    hs::UID At(std::size_t index) const { return uids_.at(index); }
    // The swatch list hangs on the document's workspace, not on the document object, hence the two
    // steps.
    hs::InterfacePtr<hs::ISwatchList> List() const
    {
        hs::InterfacePtr<hs::IDocument> doc(Doc(), hs::IID_IDOCUMENT);
        return hs::InterfacePtr<hs::ISwatchList>(doc->GetDocWorkSpace(), hs::IID_ISWATCHLIST);
    }
    std::string NameOf(hs::UID swatch) const
    {
        hs::InterfacePtr<hs::INamedObject> named(hs::UIDRef(Doc().GetDataBase(), swatch), hs::IID_INAMEDOBJECT);
        // The placeholder lets a wrong UID show up as a failed name comparison instead of a null
        // access.
        return named ? named->GetName().GetUTF8String() : "(none)";
    }
    hs::Journal& Journal() { return host_.GetJournal(); }

private:
    // Declared before builder_, which needs a running host to make its document.
    hs::TestHost host_;
    hs::DocBuilder builder_;
    std::vector<hs::UID> uids_;
};

TEST(ZiSwatchUtilsTest, ColourTextOfSwatchesInEveryColourSpace)
{
    // Channels are cut off, not rounded: 0.5 * 255 = 127.5 gives 7F and 0.1 * 255 = 25.5 gives 19.
    // Values outside 0 to 1 are clamped first, so 1.2 gives FF and -0.1 gives 00. A grey component
    // counts ink, so 1 is black. Lab a and b are stored as (value + 128) / 255, which makes 128 /
    // 255 neutral. A colour that cannot be read gives black.
    const struct {
        SwatchEntry swatch;
        const wchar_t* expected;
    } rows[] = {
        {{"grey half", hs::kColorSpaceRGB, {0.5, 0.5, 0.5}}, L"#7F7F7F"},
        {{"rgb", hs::kColorSpaceRGB, {1, 0.1, 0.2}}, L"#FF1933"},
        {{"out of range", hs::kColorSpaceRGB, {1.2, -0.1, 0.5}}, L"#FF007F"},
        {{"cmyk red", hs::kColorSpaceCMYK, {0, 1, 1, 0}}, L"#FF0000"},
        {{"grey black", hs::kColorSpaceGray, {1}}, L"#000000"},
        {{"lab white", hs::kColorSpaceLab, {1, 128.0 / 255, 128.0 / 255}}, L"#FFFFFF"},
        {{"unsupported", 3, {0.2, 0.4, 0.6}}, L"#000000"},
        {{"too few components", hs::kColorSpaceRGB, {1, 1}}, L"#000000"},
    };
    for (const auto& row : rows) {
        SwatchDocument doc({row.swatch});
        EXPECT_EQ(SwatchToHexColor(doc.At(0), doc.Doc()), row.expected) << row.swatch.name;
    }
    SwatchDocument doc;
    EXPECT_EQ(SwatchToHexColor(hs::kInvalidUID, doc.Doc()), L"#000000");
}

TEST(ZiSwatchUtilsTest, AColourOutsideTheRgbGamutStillGivesSixDigits)
{
    // Lab L 50, a +127, b -128: far outside sRGB.
    SwatchDocument doc({{"vivid", hs::kColorSpaceLab, {0.5, 1.0, 0.0}}});
    const std::wstring text = SwatchToHexColor(doc.At(0), doc.Doc());
    // The whole text must match, so a channel that was not clamped, and printed a sign or a third
    // digit, would fail.
    EXPECT_TRUE(std::regex_match(text, std::wregex(L"#[0-9A-F]{6}")));
}

TEST(ZiSwatchUtilsTest, TheSwatchOfAColourTextIsFoundOrMade)
{
    // Blue stored under the name for red plays the swatch whose colour no longer fits its name.
    const std::vector<hs::PMReal> red{1, 0, 0};
    const std::vector<hs::PMReal> blue{0, 0, 1};
    const struct {
        const char* what;
        std::vector<SwatchEntry> swatches;
        const wchar_t* colorText;
        const char* expectedName;  // of the swatch returned
        hs::int32 expectedCount;   // swatches in the list afterwards
    } rows[] = {
        {"made when missing", {}, L"#1A2B3C", "Ostrand #1A2B3C", 1},
        {"found by its name", {{"Ostrand #FF0000", hs::kColorSpaceRGB, red}}, L"#FF0000", "Ostrand #FF0000", 1},
        {"a renamed colour leads to the numbered name",
         {{"Ostrand #FF0000", hs::kColorSpaceRGB, blue}},
         L"#FF0000",
         "Ostrand #FF0000 (1)",
         2},
        {"the numbered names are tried in turn",
         {{"Ostrand #FF0000", hs::kColorSpaceRGB, blue}, {"Ostrand #FF0000 (1)", hs::kColorSpaceRGB, blue}},
         L"#FF0000",
         "Ostrand #FF0000 (2)",
         3},
        {"then any swatch of the colour",
         {{"Ostrand #FF0000", hs::kColorSpaceRGB, blue}, {"Tomato", hs::kColorSpaceRGB, red}},
         L"#FF0000",
         "Tomato",
         2},
        {"a differently named swatch is reused", {{"Signal", hs::kColorSpaceRGB, red}}, L"#FF0000", "Signal", 1},
        {"a CMYK swatch is reused", {{"Process red", hs::kColorSpaceCMYK, {0, 1, 1, 0}}}, L"#FF0000", "Process red", 1},
        {"an unsupported colour space reads black", {{"Spot", 3, {0.3}}}, L"#000000", "Spot", 1},
        {"text that is no colour makes white", {}, L"red", "Ostrand red", 1},
    };
    for (const auto& row : rows) {
        // A new document for each row, because the lookup may add a swatch that would change the
        // count and the matches of the next one.
        SwatchDocument doc(row.swatches);
        const hs::UID found = GetSwatchForColorText(doc.Doc(), row.colorText);
        ASSERT_NE(found, hs::kInvalidUID) << row.what;
        EXPECT_EQ(doc.NameOf(found), row.expectedName) << row.what;
        EXPECT_EQ(doc.List()->GetNumSwatches(), row.expectedCount) << row.what;
        // Text that does not start with # cannot be decoded and yields a white swatch, so its
        // colour reads back as #FFFFFF and not as the text asked for.
        const std::wstring expectedText = row.colorText[0] == L'#' ? row.colorText : L"#FFFFFF";
        EXPECT_EQ(SwatchToHexColor(found, doc.Doc()), expectedText) << row.what;
        // A second lookup must return the same swatch and not add another. In the last row it asks
        // for #FFFFFF, so the swatch made for "red" is found by its colour, its name being of no
        // help.
        EXPECT_EQ(GetSwatchForColorText(doc.Doc(), expectedText), found) << row.what << ": asked again";
        EXPECT_EQ(hs::ErrorUtils::PMGetGlobalErrorCode(), hs::kSuccess) << row.what;
    }
}

TEST(ZiSwatchUtilsTest, RgbValuesAndExistingNames)
{
    // 128.0 / 255 is exactly the channel 80, so the packed value 0x0080FF, red in the high byte
    // and blue in the low one, matches this swatch.
    SwatchDocument doc({{"Ostrand #0080FF", hs::kColorSpaceRGB, {0, 128.0 / 255, 1}}});
    EXPECT_EQ(GetSwatchForRGB(doc.Doc(), 0x0080FF), doc.At(0));
    const hs::UID made = GetSwatchForRGB(doc.Doc(), 0xC0FFEE);
    EXPECT_EQ(doc.NameOf(made), "Ostrand #C0FFEE");
    EXPECT_EQ(FindSwatchByColorText(doc.Doc(), L"#C0FFEE"), made);
    EXPECT_EQ(FindSwatchByColorText(doc.Doc(), L"#c0ffee"), hs::kInvalidUID) << "colour texts compare exactly";

    doc.Journal().Clear();
    // The name decides and the components are ignored: black is passed, yet the swatch keeps
    // C0FFEE, as the last check confirms.
    EXPECT_EQ(CreateRGBSwatch(L"Ostrand #C0FFEE", 0, 0, 0, doc.Doc()), made) << "an existing name is returned";
    EXPECT_EQ(doc.Journal().Count("command"), 0u) << "nothing is created";
    EXPECT_EQ(SwatchToHexColor(made, doc.Doc()), L"#C0FFEE");
}

TEST(ZiSwatchUtilsTest, AColourTextWithoutHexadecimalDigitsRaisesTheDecodeFailure)
{
    SwatchDocument doc;
    try {
        // The leading # sends the text to the hexadecimal decoder, which throws on G; plain text
        // such as "red" never gets that far. The exception comes before a swatch is made, so the
        // list stays empty.
        GetSwatchForColorText(doc.Doc(), L"#GG0000");
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "stream decode failure");
    }
    EXPECT_EQ(doc.List()->GetNumSwatches(), 0);
}

TEST(ZiSwatchUtilsTest, ADocumentWithoutSwatchListGivesNoSwatch)
{
    // A host without a document: the null references lead to no swatch list, and the three calls
    // return the invalid UID instead of failing.
    hs::TestHost host;
    EXPECT_EQ(GetSwatchForColorText(hs::UIDRef(), L"#FF0000"), hs::kInvalidUID);
    EXPECT_EQ(CreateRGBSwatch(L"Ostrand #FF0000", 1, 0, 0, hs::UIDRef()), hs::kInvalidUID);
    // #000000 is also the text that an invalid swatch reads as, but the search must not take that
    // for a match.
    EXPECT_EQ(FindSwatchByColorText(hs::UIDRef(), L"#000000"), hs::kInvalidUID);
}

} // namespace
