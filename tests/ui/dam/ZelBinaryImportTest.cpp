// The import request of the asset store against the simulated content server: the asset record's
// fields and files, the previews sent with it, transactions, and the file-type list.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/VyLocalDataFolder.h"
#include "session/KelRepositorioLocal.h"
#include "ui/dam/DamServerTestSupport.h"
#include "ui/dam/ZelBinaryImport.h"

namespace binary_import_test {

using namespace dam_test;

// Follows an import from the call to the record the server receives. ImportBinary checks the
// files, makes two previews in the temp folder, sends everything in one record, deletes the
// previews and returns the asset id from the answer, or 0 on failure. ImportFileAsBinary reaches
// the same request from a single file, and GetBinaryFileTypes keeps a list loaded by its first
// call. Tests that import several times clear the journal before each pass, so the one request
// found belongs to that pass.
constexpr int kNewId = 4321;

class BinaryImportTest : public DamServerTest
{
protected:
    fs::path TempFolder() const { return KelRepositorioLocal(GetLocalDataFolder(L"ana")).GetTempPath(); }

    bool TempFolderHoldsPreviews() const
    {
        // With the error code, a temp folder that does not exist gives an empty iteration instead
        // of an exception, and so counts as holding no previews.
        std::error_code ignored;
        for (const auto& entry : fs::directory_iterator(TempFolder(), ignored))
            if (entry.path().extension() == ".png")
                return true;
        return false;
    }
};

// Checks that the field holds the attached file of the path, sent under its name.
void ExpectAttached(const SimValue& record, int field, const fs::path& path)
{
    SCOPED_TRACE("field " + std::to_string(field));
    const SimValue& value = record.items.at(field);
    ASSERT_EQ(value.kind, SimValue::Kind::File);
    EXPECT_EQ(value.attachmentType, "BinariesFile");
    EXPECT_EQ(value.text, path.filename().wstring());
    // Compares the whole content, so a truncated file or one attached to the wrong field would
    // fail.
    EXPECT_EQ(value.bytes, server_call_test::ReadFile(path));
}

// Checks the previews at 14 and 15 (names at 12 and 13): PNGs of 200 and 500 pixels made from an
// image of the colour and named after the stem.
void ExpectPreviews(const SimValue& record, const std::wstring& stem, juce::Colour colour)
{
    const struct
    {
        int nameField;
        int fileField;
        const wchar_t* suffix;
        int size;
    } previews[] = {{12, 14, L"_small.png", 200}, {13, 15, L"_medium.png", 500}};
    for (const auto& preview : previews) {
        SCOPED_TRACE(preview.size);
        EXPECT_EQ(record.items.at(preview.nameField).text, stem + preview.suffix);
        const SimValue& file = record.items.at(preview.fileField);
        ASSERT_EQ(file.kind, SimValue::Kind::File);
        EXPECT_EQ(file.attachmentType, "BinariesFile");
        EXPECT_EQ(file.text, stem + preview.suffix);
        // Decoded from the bytes in the request, because the preview files themselves are deleted
        // by the time the import returns.
        const juce::Image image = juce::ImageFileFormat::loadFrom(file.bytes.data(), file.bytes.size());
        ASSERT_TRUE(image.isValid());
        // Both previews have a fixed size whatever the source: a 300 pixel image is scaled down to
        // 200 and up to 500.
        EXPECT_EQ(image.getBounds(), juce::Rectangle<int>(preview.size, preview.size));
        // The sources are of one colour, so scaling does not change the centre pixel, and its
        // colour tells which file the preview was made from.
        EXPECT_EQ(image.getPixelAt(preview.size / 2, preview.size / 2).getARGB(), colour.getARGB());
    }
}

// Not fatal, so one run names each field that is unexpectedly filled.
void ExpectEmpty(const SimValue& record, std::initializer_list<int> fields)
{
    for (const int field : fields)
        EXPECT_EQ(record.items.at(field).kind, SimValue::Kind::Empty) << "field " << field;
}

TEST_F(BinaryImportTest, RecordCarriesTheFilesAndPreviewsOfEachKindOfImport)
{
    const fs::path editable = WritePng("cover.png", 300, juce::Colours::red);
    const fs::path exchange = WritePng("cover web.png", 300, juce::Colours::blue);
    struct Case
    {
        const char* label;
        int assetId;
        const fs::path* editablePath;
        const fs::path* exchangePath;
        bool checkIn;
        bool exchangeIsEditable;
        bool requestFlag;
        // The file the previews are made from; none when no preview goes.
        const fs::path* previewSource;
    };
    // Previews come from the file that serves for exchange: the exchange file if there is one,
    // otherwise the editable file when the flag says it doubles as that. An editable file alone
    // gives none, as in the first case.
    const Case cases[] = {
        {"new asset with its editable file only", 0, &editable, nullptr, false, false, false, nullptr},
        {"check-in whose exchange file is the editable one", 5, &editable, nullptr, true, true, true, &editable},
        {"separate exchange file", 0, &editable, &exchange, false, false, false, &exchange},
        {"exchange file only", 6, nullptr, &exchange, true, false, true, &exchange},
    };
    int answered = kNewId;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.label);
        server_.Journal().Clear();
        // The id grows with each case, from 4322 to 4325, so a result left over from an earlier
        // import cannot pass.
        server_.SetAnswer(kImportBinaries, ImportedAs(++answered));
        const std::wstring editablePath = test.editablePath != nullptr ? test.editablePath->wstring() : L"";
        const std::wstring exchangePath = test.exchangePath != nullptr ? test.exchangePath->wstring() : L"";

        EXPECT_EQ(ImportBinary(test.assetId, L"Cover", editablePath, kImages, kImageDone, exchangePath, test.checkIn,
                               test.exchangeIsEditable, test.requestFlag, 0, 0),
                  answered);

        const std::vector<SimRequest> sent = Sent(kImportBinaries);
        ASSERT_EQ(sent.size(), 1u);
        ASSERT_TRUE(sent[0].params.has_value());
        ASSERT_EQ(sent[0].params->items.at(0).items.size(), 1u) << "one record";
        EXPECT_EQ(sent[0].params->items.at(1).number, test.requestFlag ? 1 : 0);
        EXPECT_EQ(sent[0].transaction, 0);
        const SimValue& record = RecordOf(sent[0]);
        // Fatal, since the checks below index the record without bounds checks.
        ASSERT_EQ(record.items.size(), 20u);
        EXPECT_EQ(record.items[0].number, test.assetId);
        EXPECT_EQ(record.items[2].text, L"Cover");
        EXPECT_EQ(record.items[10].number, kImages);
        EXPECT_EQ(record.items[19].number, kImageDone);
        EXPECT_EQ(record.items[16].number, test.checkIn ? 1 : 0);
        EXPECT_EQ(record.items[18].number, test.exchangeIsEditable ? 1 : 0);
        if (test.editablePath != nullptr)
            ExpectAttached(record, 3, *test.editablePath);
        else
            ExpectEmpty(record, {3});
        if (test.exchangePath != nullptr)
            ExpectAttached(record, 9, *test.exchangePath);
        else
            ExpectEmpty(record, {9});
        if (test.previewSource != nullptr)
            ExpectPreviews(record, test.previewSource->stem().wstring(),
                           test.previewSource == &editable ? juce::Colours::red : juce::Colours::blue);
        else
            ExpectEmpty(record, {12, 13, 14, 15});
        // Together with the fields checked above, this accounts for all 20.
        ExpectEmpty(record, {1, 4, 5, 6, 7, 8, 11, 17});
        // The four cases give 1, 3, 4 and 3 attachments: the files sent plus two previews where
        // there is a source for them.
        EXPECT_EQ(sent[0].attachments.size(), (test.editablePath ? 1u : 0u) + (test.exchangePath ? 1u : 0u) +
                                                  (test.previewSource ? 2u : 0u));
        EXPECT_FALSE(TempFolderHoldsPreviews()) << "the previews are deleted once sent";
    }
    EXPECT_TRUE(reporter_.Reports().empty());
}

TEST_F(BinaryImportTest, MissingFileSendsNothingAndAFailedImportAnswersZeroWithItsPreviewsDeleted)
{
    const fs::path exchange = WritePng("poster.png", 120);
    const std::wstring missing = (files_ / "gone.psd").wstring();
    // The exchange file exists here, but a single missing file is enough to stop the whole import
    // before anything is sent.
    EXPECT_EQ(ImportBinary(0, L"Poster", missing, kImages, kImageNew, exchange.wstring(), false, false, false, 0, 0), 0);
    EXPECT_EQ(ImportBinary(0, L"Poster", L"", kImages, kImageNew, missing, false, false, false, 0, 0), 0);
    EXPECT_EQ(ImportBinary(0, L"Poster", files_.wstring(), kImages, kImageNew, L"", false, false, false, 0, 0), 0)
        << "a folder is no file";
    EXPECT_EQ(Count(kImportBinaries), 0);

    server_.SetAnswer(kImportBinaries, SimAnswer::Error(61, L"store full"));
    EXPECT_EQ(ImportBinary(0, L"Poster", L"", kImages, kImageNew, exchange.wstring(), false, false, false, 0, 0), 0);
    ASSERT_EQ(Count(kImportBinaries), 1);
    // Shows that previews really were made and sent, without which the empty temp folder checked
    // next would prove nothing.
    EXPECT_EQ(RecordOf(Sent(kImportBinaries)[0]).items.at(14).kind, SimValue::Kind::File);
    EXPECT_FALSE(TempFolderHoldsPreviews());
    ASSERT_EQ(reporter_.Reports().size(), 1u) << "the server call reports the refusal";

    // The call succeeds this time, but the list of rows, the second value, is empty. Still there
    // is no id to return, so the result is 0.
    server_.SetAnswer(kImportBinaries, SimAnswer::Data({SimValue::Empty(), SimValue::Array({})}));
    EXPECT_EQ(ImportBinary(0, L"Poster", L"", kImages, kImageNew, exchange.wstring(), false, false, false, 0, 0), 0)
        << "an answer without rows names no asset";
}

TEST_F(BinaryImportTest, TransactionTypesOneToThreeSetTheRequestsTransaction)
{
    const fs::path file = WritePng("logo.png", 40);
    server_.SetAnswer(kImportBinaries, ImportedAs(kNewId));
    const struct
    {
        int type;
        int id;
        int sentType;
        int sentId;
    } cases[] = {{0, 55, 0, 0}, {1, 55, 1, 0}, {2, 56, 2, 56}, {3, 57, 3, 57}, {9, 58, 0, 0}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.type);
        server_.Journal().Clear();
        ASSERT_EQ(ImportBinary(0, L"Logo", L"", kImages, kImageNew, file.wstring(), true, false, false, test.type, test.id),
                  kNewId);
        const std::vector<SimRequest> sent = Sent(kImportBinaries);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].transaction, test.sentType);
        EXPECT_EQ(sent[0].transactionId, test.sentId);
    }
}

// Both passes import the same file and differ only in the editable flag, which moves it between
// fields 3 and 9.
TEST_F(BinaryImportTest, ImportFileAsBinaryNamesTheAssetAfterTheFileAndUsesItAsEditableOnlyWhenAsked)
{
    const fs::path file = WritePng("photo.final.png", 60, juce::Colours::green);
    server_.SetAnswer(kImportBinaries, ImportedAs(kNewId));
    for (const bool editable : {false, true}) {
        SCOPED_TRACE(editable);
        server_.Journal().Clear();
        // The last three arguments are the asset id, 9, followed by the transaction type and id.
        EXPECT_EQ(ImportFileAsBinary(L"photo.final.png", file.wstring(), kVideos, kVideoNew, editable, 9, 1, 0), kNewId);
        const std::vector<SimRequest> sent = Sent(kImportBinaries);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].params->items.at(1).number, 0) << "no request flag";
        EXPECT_EQ(sent[0].transaction, 1);
        const SimValue& record = RecordOf(sent[0]);
        EXPECT_EQ(record.items[0].number, 9);
        // Only the last extension goes, so photo.final.png becomes photo.final; the previews are
        // named after that stem too.
        EXPECT_EQ(record.items[2].text, L"photo.final");
        EXPECT_EQ(record.items[10].number, kVideos);
        EXPECT_EQ(record.items[19].number, kVideoNew);
        EXPECT_EQ(record.items[16].number, 1) << "sent as a check-in";
        EXPECT_EQ(record.items[18].number, editable ? 1 : 0);
        if (editable) {
            ExpectAttached(record, 3, file);
            ExpectEmpty(record, {9});
        } else {
            ExpectAttached(record, 9, file);
            ExpectEmpty(record, {3});
        }
        // Previews go out in both passes, since an editable file is flagged at 18 as the exchange
        // file as well.
        ExpectPreviews(record, L"photo.final", juce::Colours::green);
    }
}

TEST_F(BinaryImportTest, FileTypesAreLoadedOnceInTheServersOrder)
{
    const std::vector<ZelBinaryFileType>& types = GetBinaryFileTypes();
    ASSERT_EQ(types.size(), 2u);
    EXPECT_EQ(types[0].id, kImages);
    EXPECT_EQ(types[0].name, L"Images");
    EXPECT_EQ(types[1].id, kVideos);
    EXPECT_EQ(types[1].name, L"Videos");
    // The same address shows that callers share one list and do not each get a copy, so a
    // reference to it stays usable across calls.
    EXPECT_EQ(&GetBinaryFileTypes(), &types);
    EXPECT_EQ(GetBinaryFileTypes().size(), 2u);
    // Three calls so far but a single request. This needs the list to be still unloaded when the
    // test starts.
    EXPECT_EQ(Count(kGetFileTypes), 1);
    const SimRequest request = Sent(kGetFileTypes).at(0);
    ASSERT_TRUE(request.params.has_value());
    for (const SimValue& slot : request.params->items)
        EXPECT_EQ(slot.kind, SimValue::Kind::Empty) << "its one parameter stays unset";
}

TEST_F(BinaryImportTest, AFailedFirstLoadLeavesTheFileTypesEmptyForGood)
{
    server_.SetAnswer(kGetFileTypes, SimAnswer::Error(12, L"no types"));
    // The first call counts as the load even though it fails, and leaves the list empty.
    EXPECT_TRUE(GetBinaryFileTypes().empty());
    // A good answer is now ready, so an empty list after this can only mean that the server was
    // not asked again.
    server_.SetAnswer(kGetFileTypes, ListAnswer({FileTypeRow(kImages, L"Images")}));
    EXPECT_TRUE(GetBinaryFileTypes().empty());
    EXPECT_EQ(Count(kGetFileTypes), 1);
}

} // namespace binary_import_test
