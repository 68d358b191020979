// Document-style, library, preset and schema-translation commands against the simulated content
// server: the slots each sender fills, the answers, and the files that travel both ways.

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/MsgfmtCatalogue.h"
#include "common/VyTranslations.h"
#include "soap/Commands/ExchangeTable.h"
#include "soap/Commands/SCCheckinDocStyles.h"
#include "soap/Commands/SCCheckinLibraries.h"
#include "soap/Commands/SCCheckoutDocStyles.h"
#include "soap/Commands/SCCheckoutLibraries.h"
#include "soap/Commands/SCDeleteLibraries.h"
#include "soap/Commands/SCDownloadDocStyles.h"
#include "soap/Commands/SCGetAutoloadLibrary.h"
#include "soap/Commands/SCGetPresets.h"
#include "soap/Commands/SCGetSchemasTrans.h"
#include "soap/Commands/SCImportDocStyles.h"
#include "soap/Commands/SCImportLibraries.h"
#include "soap/Commands/SCSetPresets.h"

namespace {

using namespace exchange_table;

// The text holds a two-byte UTF-8 character (C2 A9) and line ends. The preset rows compare it
// after a trip through base64, so a conversion of the text on the way would show as a difference.
const std::string kJobOptions = "/Description << /ENU (Screen \xC2\xA9) >>\n/ColorConversionStrategy /sRGB\n";

/// The update group of an answer that changed one item (kind, id).
std::vector<SimValue> UpdateGroupOf(int kind, int id)
{
    // The item sits in the first of three lists and the other two stay empty. UpdateGroupOf(8, 12)
    // gives one row of three slots with 8 at 0, 12 at 1 and nothing set at 2.
    return {A({Row(3, {{0, I(kind)}, {1, I(id)}})}), A({}), A({})};
}

// Takes the answer by value, so a row can pass a temporary such as SimAnswer::Data({}) and get it
// back with the group added and its data part as it was.
SimAnswer WithResourceUpdateGroup(SimAnswer answer, int kind, int id)
{
    answer.updateGroup = UpdateGroupOf(kind, id);
    return answer;
}

// Checks that the group is there and has its three lists, but not which kind and id it names. A
// failed ASSERT leaves only this helper, so the calling check goes on after it.
void ExpectResourceUpdateGroup(const SoapCommand& command)
{
    const vys__array* group = command.GetUpdateGroup();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->__sizeitem, 3);
}

// The name serves twice: as the path below the download folder and as the key from which BytesOf
// derives the expected content. The server's Download entry therefore has to use the same name.
void ExpectReceived(const Folders& folders, const std::string& name)
{
    const fs::path file = folders.downloads / name;
    ASSERT_TRUE(fs::exists(file)) << file;
    // Comparing inside EXPECT_TRUE keeps gtest from printing both byte sequences when they differ;
    // the message names the file instead.
    EXPECT_TRUE(server_call_test::ReadFile(file) == BytesOf(name)) << file << ": the bytes differ";
}

// Builds the row expected for one pair of AddStyleNames: the shown name in slot 0, the plain one
// in slot 1, in a row as wide as the record itself.
SimValue StyleNames(const std::wstring& shown, const std::wstring& plain)
{
    return Row(SDCharacterStyleInfo::kFieldCount, {{0, S(shown)}, {1, S(plain)}});
}

// The callback hides which method takes the record, since check-in adds it to parameter 3 and
// import to parameter 2. The pairs and their order are repeated in the StyleNames lists of those
// rows, so a change here has to be made there too.
void AddStyleNames(std::function<void(SDCharacterStyleInfo&)> add)
{
    const std::vector<std::pair<std::wstring, std::wstring>> names = {{L"Título", L"Titulo"}, {L"Body", L"[Body]"}};
    for (const auto& [shown, plain] : names) {
        SDCharacterStyleInfo style;
        // The record is new in each round, so no slot of the first pair can carry over into the
        // second.
        style.SetStringField0(shown);
        style.SetStringField1(plain);
        add(style);
    }
}

// Each entry gives a lambda that fills the command, the slots expected in the request, the
// prepared answer and, in most rows, a check run on the command. WithFolder and Uploading act on
// rows.back(), so they must directly follow the push_back of the row they belong to.
std::vector<Exchange> ResourceExchanges()
{
    std::vector<Exchange> rows;

    rows.push_back(Make<SCCheckoutDocStyles>(
        "CheckoutDocStyles", 136, true,
        [](SCCheckoutDocStyles& c, const Folders&) {
            // Each call adds one entry to the list in slot 0, so the two calls are expected as {7,
            // 8} in that order.
            c.AddIntParam0(7);
            c.AddIntParam0(8);
        },
        Slots(1, {{0, A({I(7), I(8)})}}),
        SimAnswer::Data({A({Row(6, {{0, I(7)}, {2, Download("DocumentStyles", "styles7.indd")}}),
                            Row(6, {{0, I(8)}, {2, Download("DocumentStyles", "styles8.indd")}})})}),
        [](const SCCheckoutDocStyles& c, const Folders& folders) {
            SDDocStyle style;
            // Indexes start at 0, so 1 is the second answered row. The ASSERT stops the check
            // before fields are read from a record that was not filled.
            ASSERT_TRUE(c.GetDocStyle(1, style));
            EXPECT_EQ(style.GetIntField0(), 8);
            EXPECT_EQ(style.GetFileNameField2(), L"styles8.indd");
            // The answer has two rows, so 2 is the first index past the end and must be refused.
            EXPECT_FALSE(c.GetDocStyle(2, style));
            ExpectReceived(folders, "styles7.indd");
            ExpectReceived(folders, "styles8.indd");
        }));
    // The rows whose answers carry Download entries ask for a folder; ExpectReceived looks for the
    // files there.
    rows.back().WithFolder();

    rows.push_back(Make<SCCheckinDocStyles>(
        "CheckinDocStyles", 137, true,
        [](SCCheckinDocStyles& c, const Folders& folders) {
            SDDocStyle style;
            style.SetIntField0(7);
            // The same file name appears in the expected slot 2 and in the Uploading list below.
            // All three have to agree.
            style.SetStylesFile(folders.OpenUpload("styles7.indd"), L"");
            c.AddRecordParam0(style);
            c.SetBoolParam1(false);
            c.SetBoolParam2(true);
            AddStyleNames([&c](SDCharacterStyleInfo& names) { c.AddRecordParam3(names); });
        },
        Slots(4, {{0, A({Row(6, {{0, I(7)}, {2, Upload("DocumentStyles", "styles7.indd")}})})},
                  {1, B(false)},
                  {2, B(true)},
                  {3, A({StyleNames(L"Título", L"Titulo"), StyleNames(L"Body", L"[Body]")})}}),
        SimAnswer::Data({}),
        [](const SCCheckinDocStyles& c, const Folders&) { EXPECT_FALSE(c.HasError()); }));
    rows.back().Uploading({"styles7.indd"});

    // The same command class as the check-in above, told apart by true in parameter 1. The record
    // carries only its id and no file, and parameters 2 and 3 are not set, yet the request is
    // still expected to be four slots wide.
    rows.push_back(Make<SCCheckinDocStyles>(
        "UndoCheckoutDocStyles", 137, true,
        [](SCCheckinDocStyles& c, const Folders&) {
            SDDocStyle style;
            style.SetIntField0(7);
            c.AddRecordParam0(style);
            c.SetBoolParam1(true);
        },
        Slots(4, {{0, A({Row(6, {{0, I(7)}})})}, {1, B(true)}}), SimAnswer::Data({})));

    // The id asked for is 4711 while the answered row carries 7, so the check rests on what the
    // answer holds and not on the id that was sent.
    rows.push_back(Make<SCDownloadDocStyles>(
        "DownloadDocStyles", 140, true, [](SCDownloadDocStyles& c, const Folders&) { c.AddIntParam0(4711); },
        Slots(1, {{0, A({I(4711)})}}),
        SimAnswer::Data({A({Row(6, {{0, I(7)}, {2, Download("DocumentStyles", "styles7.indd")}})})}),
        [](const SCDownloadDocStyles& c, const Folders& folders) {
            SDDocStyle style;
            ASSERT_TRUE(c.GetDocStyle(0, style));
            EXPECT_EQ(style.GetFileNameField2(), L"styles7.indd");
            ExpectReceived(folders, "styles7.indd");
        }));
    rows.back().WithFolder();

    rows.push_back(Make<SCImportDocStyles>(
        "ImportDocStyles", 134, true,
        [](SCImportDocStyles& c, const Folders& folders) {
            // The name travels in slot 0 as a text of its own, beside the file in slot 1. The
            // blank in it has to come through unchanged in both.
            c.SetStringParam0(L"House styles.indd");
            c.SetFile(folders.UploadFile("House styles.indd"), L"");
            AddStyleNames([&c](SDCharacterStyleInfo& names) { c.AddRecordParam2(names); });
        },
        Slots(3, {{0, S(L"House styles.indd")},
                  {1, Upload("DocumentStyles", "House styles.indd")},
                  {2, A({StyleNames(L"Título", L"Titulo"), StyleNames(L"Body", L"[Body]")})}}),
        SimAnswer::Data({})));
    rows.back().Uploading({"House styles.indd"});

    // Library rows are three slots wide, against six for document styles, but the id and the file
    // keep their places at 0 and 2.
    rows.push_back(Make<SCCheckoutLibraries>(
        "CheckoutLibraries", 160, true,
        [](SCCheckoutLibraries& c, const Folders&) {
            c.AddIntParam0(12);
            c.AddIntParam0(13);
            c.SetBoolParam1(true);
        },
        Slots(2, {{0, A({I(12), I(13)})}, {1, B(true)}}),
        SimAnswer::Data({A({Row(3, {{0, I(12)}, {2, Download("LibraryFile", "x(12).indl")}}),
                            Row(3, {{0, I(13)}, {2, Download("LibraryFile", "Ads(13).indl")}})})}),
        [](const SCCheckoutLibraries& c, const Folders& folders) {
            SDLibrary library;
            ASSERT_TRUE(c.GetLibrary(0, library));
            EXPECT_EQ(library.GetIntField0(), 12);
            EXPECT_EQ(library.GetFileNameField2(), L"x(12).indl");
            // The record of the first read is used again, so this read has to replace its values:
            // field 2 goes from x(12).indl to Ads(13).indl.
            ASSERT_TRUE(c.GetLibrary(1, library));
            EXPECT_EQ(library.GetFileNameField2(), L"Ads(13).indl");
            ExpectReceived(folders, "x(12).indl");
            ExpectReceived(folders, "Ads(13).indl");
        }));
    rows.back().WithFolder();

    // The answer has no data of its own. What the check looks at is the update group that travels
    // beside it.
    rows.push_back(Make<SCCheckinLibraries>(
        "CheckinLibraries", 161, true,
        [](SCCheckinLibraries& c, const Folders& folders) {
            SDLibrary library;
            library.SetIntField0(12);
            library.SetLibraryFile(folders.OpenUpload("x.indl"), L"");
            c.AddRecordParam0(library);
            c.SetBoolParam1(false);
            c.SetBoolParam2(false);
        },
        Slots(3, {{0, A({Row(3, {{0, I(12)}, {2, Upload("LibraryFile", "x.indl")}})})}, {1, B(false)}, {2, B(false)}}),
        WithResourceUpdateGroup(SimAnswer::Data({}), 8, 12),
        [](const SCCheckinLibraries& c, const Folders&) { ExpectResourceUpdateGroup(c); }));
    rows.back().Uploading({"x.indl"});

    // Two libraries are released in one request, each by a row with only its id. The update group
    // names just 12, which is enough here because the helper looks only at the number of lists.
    rows.push_back(Make<SCCheckinLibraries>(
        "UndoCheckoutLibraries", 161, true,
        [](SCCheckinLibraries& c, const Folders&) {
            for (const int id : {12, 13}) {
                SDLibrary library;
                library.SetIntField0(id);
                c.AddRecordParam0(library);
            }
            c.SetBoolParam1(true);
            c.SetBoolParam2(false);
        },
        Slots(3, {{0, A({Row(3, {{0, I(12)}}), Row(3, {{0, I(13)}})})}, {1, B(true)}, {2, B(false)}}),
        WithResourceUpdateGroup(SimAnswer::Data({}), 8, 12),
        [](const SCCheckinLibraries& c, const Folders&) { ExpectResourceUpdateGroup(c); }));

    rows.push_back(Make<SCDeleteLibraries>(
        "DeleteLibraries", 162, true, [](SCDeleteLibraries& c, const Folders&) { c.AddIntParam0(12); },
        Slots(1, {{0, A({I(12)})}}), WithResourceUpdateGroup(SimAnswer::Data({}), 8, 12)));

    // The records set a name and a file but no id, so the expected rows fill slots 1 and 2 and
    // leave 0 out.
    rows.push_back(Make<SCImportLibraries>(
        "ImportLibraries", 158, true,
        [](SCImportLibraries& c, const Folders& folders) {
            for (const char* name : {"Ads", "Logos"}) {
                SDLibrary library;
                // Widens the name char by char, which is right only for ASCII names such as these
                // two. Another name would need a real conversion.
                library.SetStringField1(std::wstring(name, name + std::char_traits<char>::length(name)));
                library.SetLibraryFile(folders.OpenUpload(std::string(name) + ".indl"), L"");
                c.AddRecordParam0(library);
            }
        },
        Slots(1, {{0, A({Row(3, {{1, S(L"Ads")}, {2, Upload("LibraryFile", "Ads.indl")}}),
                         Row(3, {{1, S(L"Logos")}, {2, Upload("LibraryFile", "Logos.indl")}})})}}),
        WithResourceUpdateGroup(SimAnswer::Data({}), 8, 14),
        [](const SCImportLibraries& c, const Folders&) { ExpectResourceUpdateGroup(c); }));
    rows.back().Uploading({"Ads.indl", "Logos.indl"});

    // The answer is a plain list of numbers, not of rows, and the ids are read from it by index.
    // An index outside the list gives 0 and no error, so callers have to treat 0 as "no library".
    rows.push_back(Make<SCGetAutoloadLibrary>(
        "GetAutoloadLibrary", 289, true, [](SCGetAutoloadLibrary& c, const Folders&) { c.SetIntParam0(17); },
        Slots(1, {{0, I(17)}}), SimAnswer::Data({A({I(12), I(13)})}),
        [](const SCGetAutoloadLibrary& c, const Folders&) {
            EXPECT_EQ(c.GetLibraryId(0), 12);
            EXPECT_EQ(c.GetLibraryId(1), 13);
            EXPECT_EQ(c.GetLibraryId(2), 0) << "past the end";
            EXPECT_EQ(c.GetLibraryId(-1), 0);
        }));

    // With true in parameter 1 the prepared answer leaves out slot 3, the content. The record must
    // still be readable and report the missing content as a null pointer with length 0.
    rows.push_back(Make<SCGetPresets>(
        "GetAllPresetsNamesOnly", 113, true,
        [](SCGetPresets& c, const Folders&) {
            c.SetIntParam0(0);
            c.SetBoolParam1(true);
        },
        Slots(2, {{0, I(0)}, {1, B(true)}}),
        SimAnswer::Data({A({Row(5, {{0, I(1)}, {1, S(L"Press")}}), Row(5, {{0, I(2)}, {1, S(L"Screen")}})})}),
        [](const SCGetPresets& c, const Folders&) {
            EXPECT_EQ(c.GetResultCount0(), 2);
            SDPresetInfo preset;
            ASSERT_TRUE(c.GetPreset(1, preset));
            EXPECT_EQ(preset.GetIntField0(), 2);
            EXPECT_EQ(preset.GetStringField1(), L"Screen");
            // Starts at -1 so that the 0 expected below can only have been written by the
            // accessor.
            int length = -1;
            EXPECT_EQ(preset.GetBase64Field3(length), nullptr);
            EXPECT_EQ(length, 0);
        }));

    // The counterpart with false in parameter 1: slot 3 now carries the content, which must come
    // back byte for byte.
    rows.push_back(Make<SCGetPresets>(
        "GetAllPresetsWithContent", 113, true,
        [](SCGetPresets& c, const Folders&) {
            c.SetIntParam0(0);
            c.SetBoolParam1(false);
        },
        Slots(2, {{0, I(0)}, {1, B(false)}}),
        SimAnswer::Data({A({Row(5, {{0, I(2)}, {1, S(L"Screen")}, {3, SimValue::Base64(kJobOptions)}})})}),
        [](const SCGetPresets& c, const Folders&) {
            SDPresetInfo preset;
            ASSERT_TRUE(c.GetPreset(0, preset));
            int length = 0;
            const unsigned char* bytes = preset.GetBase64Field3(length);
            // Stops here on null, because the next line builds a string from the pointer.
            ASSERT_NE(bytes, nullptr);
            // The string is built from pointer and length, so the comparison does not depend on a
            // terminating zero and also covers the size.
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes), length), kJobOptions);
        }));

    // Asks with 2 in parameter 0 where the two rows above send 0, and is answered with that one
    // preset. Index 1 is therefore already past the end.
    rows.push_back(Make<SCGetPresets>(
        "GetOnePresetSilently", 113, false,
        [](SCGetPresets& c, const Folders&) {
            c.SetIntParam0(2);
            c.SetBoolParam1(false);
        },
        Slots(2, {{0, I(2)}, {1, B(false)}}),
        SimAnswer::Data({A({Row(5, {{0, I(2)}, {1, S(L"Screen")}, {3, SimValue::Base64(kJobOptions)}})})}),
        [](const SCGetPresets& c, const Folders&) {
            SDPresetInfo preset;
            ASSERT_TRUE(c.GetPreset(0, preset));
            EXPECT_EQ(preset.GetIntField0(), 2);
            EXPECT_FALSE(c.GetPreset(1, preset));
        }));

    rows.push_back(Make<SCSetPresets>(
        "SetPresets", 114, false,
        [](SCSetPresets& c, const Folders&) {
            c.SetIntParam0(2);
            c.SetStringParam1(L"Screen ©");
            // The data goes in as pointer and byte count. kJobOptions lives as long as the
            // program, so the pointer stays valid whenever the command reads it.
            c.SetPresetData(reinterpret_cast<const unsigned char*>(kJobOptions.data()),
                            static_cast<int>(kJobOptions.size()));
        },
        Slots(3, {{0, I(2)}, {1, S(L"Screen ©")}, {2, SimValue::Base64(kJobOptions)}}), SimAnswer::Data({})));

    return rows;
}

EXCHANGE_TABLE_TEST(ResourceExchangeTest, ResourceExchanges);

/// The schema-name catalogue: a .po with entries in the context "element", compiled by msgfmt.
std::string SchemaCatalogueSource()
{
    // The entry with the empty msgid is the .po header, and its charset tells msgfmt how to read
    // the texts. The raw string keeps \n as a backslash and an n, as the .po syntax needs inside
    // quotes.
    return R"(msgid ""
msgstr ""
"Content-Type: text/plain; charset=UTF-8\n"

msgctxt "element"
msgid "Headline"
msgstr "Titular"

msgctxt "element"
msgid "Byline"
msgstr "Firma del autor"
)";
}

// A binding of "xsd" outlasts the call that made it, which the second test relies on. For the same
// reason it has to be dropped after each test, or the next one would start with translations
// already in place.
class SchemaTranslationTest : public ExchangeTableTest
{
protected:
    void TearDown() override
    {
        ForgetDomain("xsd");
        ExchangeTableTest::TearDown();
    }

    /// Runs command 319 for "es" answered with `catalogue`, binding a non-empty answer as "xsd" the
    /// way the start-up does.
    void FetchAndBind(const std::vector<std::uint8_t>& catalogue)
    {
        // An empty vector gives an empty base64 value, so the same helper also plays a server that
        // has no catalogue to offer.
        server_.SetAnswer(319, SimAnswer::Data({SimValue::Base64(std::string(catalogue.begin(), catalogue.end()))}));
        ZelServerCall call;
        SCGetSchemasTrans command;
        command.SetCStringParam0("es");
        ASSERT_TRUE(call.Execute(command, nullptr, true));
        int length = -1;
        const unsigned char* bytes = command.GetCatalogue(length);
        // Only a positive length leads to a binding. With an empty answer the method ends here and
        // an earlier binding stays in force.
        if (length > 0) {
            ASSERT_NE(bytes, nullptr);
            EXPECT_TRUE(std::vector<std::uint8_t>(bytes, bytes + length) == catalogue);
            // The tests translate after this method has returned and `command` is gone, so the
            // binding must not depend on the command's buffer.
            BindDomainToMemory("xsd", bytes, static_cast<std::size_t>(length));
        }
    }
};

// Follows a little-endian catalogue from the answer to the lookups, and checks that the request
// carried "es" as its only parameter.
TEST_F(SchemaTranslationTest, TheServedCatalogueTranslatesElementNames)
{
    const std::vector<std::uint8_t> catalogue =
        CompileCatalogue(SchemaCatalogueSource(), "little", home_.Path() / "po" / "xsd.mo");
    FetchAndBind(catalogue);

    const std::vector<SimRequest> requests = server_.Journal().Requests();
    // Both ASSERTs guard the line after them: the first the index 0, the second the access to the
    // optional parameters.
    ASSERT_EQ(requests.size(), 1u);
    ASSERT_TRUE(requests[0].params.has_value());
    ExpectSlots(requests[0].params->items, {C("es")});
    EXPECT_EQ(TranslateInDomain("xsd", L"element", L"Headline"), L"Titular");
    EXPECT_EQ(TranslateInDomain("xsd", L"element", L"Byline"), L"Firma del autor");
    EXPECT_EQ(TranslateInDomain("xsd", nullptr, L"Headline"), L"Headline") << "only the context holds it";
    // "Body" has no entry in the catalogue, so the lookup hands back the text it was given.
    EXPECT_EQ(TranslateInDomain("xsd", L"element", L"Body"), L"Body");
}

// Uses a big-endian catalogue, so the last lookup also shows that this byte order is read
// correctly.
TEST_F(SchemaTranslationTest, AnEmptyAnswerLeavesTheDomainAsItWas)
{
    FetchAndBind(CompileCatalogue(SchemaCatalogueSource(), "big", home_.Path() / "po" / "xsd.mo"));
    // Forgets the first fetch, so the count of 1 below belongs to the empty one alone; without
    // this it would be 2.
    server_.Journal().Clear();

    FetchAndBind({});

    EXPECT_EQ(server_.Journal().CountForCode(319), 1);
    EXPECT_EQ(TranslateInDomain("xsd", L"element", L"Headline"), L"Titular");
}

} // namespace
