// Image-store (binary) commands against the simulated content server: the slots each sender fills,
// the answers in their several shapes, and the files that travel both ways.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "soap/Commands/ExchangeTable.h"
#include "soap/Commands/SCCheckBinaryExist.h"
#include "soap/Commands/SCCheckOutBinaries.h"
#include "soap/Commands/SCDeleteBinaries.h"
#include "soap/Commands/SCDownloadBinThumbnails.h"
#include "soap/Commands/SCGetBinFileProperties.h"
#include "soap/Commands/SCGetBinaryInfo.h"
#include "soap/Commands/SCGetFileTypes.h"
#include "soap/Commands/SCGetQueriesBinaryData.h"
#include "soap/Commands/SCImportBinaries.h"
#include "soap/Commands/SCUndoCheckoutBinaries.h"

namespace {

using namespace exchange_table;

// Each row built below scripts one server answer and states the slots the request must carry.
// ImageStoreExchanges returns the rows, and the table macro turns each into a test that goes
// through Run: write the uploads, script the answer, fill and execute the command, compare the
// journal, then read the answer back if the call succeeded. ImportBinariesTest stands beside the
// table for imports that need a closer look at the attachments or several calls against one
// server. Expected and scripted values share the Row, Upload and Download helpers, so a slot or
// field index has the same meaning on both sides.
constexpr int kBinaryId = 501;
constexpr int kInfoFields = SDInfoBinaries::kFieldCount;

// Adds an update group of three arrays to an answer: the first holds one three-field row (16, 501,
// empty), the other two are empty. The answer is taken and returned by value, so the call can wrap
// SimAnswer::Data inside a row.
SimAnswer WithUpdateGroup(SimAnswer answer)
{
    answer.updateGroup = std::vector<SimValue>{A({Row(3, {{0, I(16)}, {1, I(kBinaryId)}})}), A({}), A({})};
    return answer;
}

// The row has the full field count because value trees are compared whole: a shorter row, or a
// stray value in a field meant to be empty, would not match. It serves as an expected request row
// and as a scripted answer row.
SimValue BinaryIdRow(int id)
{
    return Row(kInfoFields, {{0, I(id)}});
}

// The sender's counterpart of BinaryIdRow: a record with only field 0 set should reach the journal
// as that row.
SDInfoBinaries BinaryIdRecord(int id)
{
    SDInfoBinaries record;
    record.SetIntField0(id);
    return record;
}

// The macro calls this function again for the range, for the test names and inside each test, so
// it must return the same rows in the same order every time. Row names become test names and have
// to be unique and valid as such.
std::vector<Exchange> ImageStoreExchanges()
{
    std::vector<Exchange> rows;

    rows.push_back(Make<SCImportBinaries>(
        "ImportBinaries", 80, true,
        [](SCImportBinaries& c, const Folders& folders) {
            SDInfoBinaries binary = BinaryIdRecord(kBinaryId);
            binary.SetStringField2(L"Portada");
            binary.SetIntField10(3);
            binary.SetBoolField16(true);
            // The file is opened while the fill runs, so it must already be on disk. Run writes
            // the names given to Uploading before it calls make. The journal then has to show the
            // option "portada.jpg:883", since an 11-character name gives 300 + 53 * 11 bytes.
            binary.SetBinaryFile3(folders.OpenUpload("portada.jpg"), "BinariesFile");
            c.AddRecordParam0(binary);
            c.SetBoolParam1(true);
        },
        Slots(2, {{0, A({Row(kInfoFields, {{0, I(kBinaryId)},
                                             {2, S(L"Portada")},
                                             {3, Upload("BinariesFile", "portada.jpg")},
                                             {10, I(3)},
                                             {16, B(true)}})})},
                  {1, B(true)}}),
        WithUpdateGroup(SimAnswer::Data({E(), A({BinaryIdRow(kBinaryId)})})),
        [](const SCImportBinaries& c, const Folders&) {
            // Slot 0 of the scripted answer is empty, so a count of 1 can only come from data slot
            // 1.
            EXPECT_EQ(c.GetResultCount1(), 1);
            SDInfoBinaries imported;
            ASSERT_TRUE(c.GetInfoBinaries(0, imported));
            EXPECT_EQ(imported.GetIntField0(), kBinaryId);
            EXPECT_NE(c.GetUpdateGroup(), nullptr);
        }));
    // Changes the row pushed last, so it has to stay directly behind its own push_back.
    rows.back().Uploading({"portada.jpg"});

    rows.push_back(Make<SCCheckOutBinaries>(
        "CheckOutBinaries", 78, true,
        [](SCCheckOutBinaries& c, const Folders&) {
            c.AddIntParam0(kBinaryId);
            c.SetBoolParam1(false);
            // A negative number is expected in the slot as it is, and the false of parameter 1 as
            // a Bool, not as an empty slot.
            c.SetIntParam2(-1);
        },
        Slots(3, {{0, A({I(kBinaryId)})}, {1, B(false)}, {2, I(-1)}}),
        WithUpdateGroup(SimAnswer::Data(
            {A({Row(kInfoFields, {{0, I(kBinaryId)}, {3, Download("BinariesFile", "portada.psd")}})})})),
        [](const SCCheckOutBinaries& c, const Folders& folders) {
            SDInfoBinaries binary;
            ASSERT_TRUE(c.GetInfoBinaries(0, binary));
            // The attachment's option is "portada.psd:883", but the field must give the bare file
            // name without the size.
            EXPECT_EQ(binary.GetFileNameField3(), L"portada.psd");
            // Comparing inside EXPECT_TRUE keeps the 883 raw bytes out of the failure output,
            // which EXPECT_EQ would print.
            EXPECT_TRUE(server_call_test::ReadFile(folders.downloads / "portada.psd") == BytesOf("portada.psd"));
            EXPECT_NE(c.GetUpdateGroup(), nullptr);
        }));
    // Makes Run pass the user context instead of a null pointer. Its attachment folder is the
    // downloads folder, which is where the read-back looks for the file.
    rows.back().WithFolder();

    // One id still travels as an array, because AddIntParam0 appends to a list. There is no
    // read-back, so the row checks the request and the success of the call.
    rows.push_back(Make<SCUndoCheckoutBinaries>(
        "UndoCheckoutBinaries", 79, true, [](SCUndoCheckoutBinaries& c, const Folders&) { c.AddIntParam0(kBinaryId); },
        Slots(1, {{0, A({I(kBinaryId)})}}), SimAnswer::Data({})));

    // Unlike the undo command, this one sends its id as a plain Int in slot 0, not as a list of
    // one.
    rows.push_back(Make<SCDeleteBinaries>(
        "DeleteBinaries", 98, true, [](SCDeleteBinaries& c, const Folders&) { c.SetIntParam0(kBinaryId); },
        Slots(1, {{0, I(kBinaryId)}}), WithUpdateGroup(SimAnswer::Data({})),
        [](const SCDeleteBinaries& c, const Folders&) { EXPECT_NE(c.GetUpdateGroup(), nullptr); }));

    // The two rows for code 91 differ in parameter 1 and in the shape of the answer: here a single
    // number, in the next row eight slots. Each test scripts its own server, so sharing a code
    // causes no clash.
    rows.push_back(Make<SCGetBinaryInfo>(
        "GetBinaryInfoForEditing", 91, true,
        [](SCGetBinaryInfo& c, const Folders&) {
            c.SetIntParam0(kBinaryId);
            c.SetIntParam1(-1);
        },
        Slots(2, {{0, I(kBinaryId)}, {1, I(-1)}}), SimAnswer::Data({I(17)}),
        [](const SCGetBinaryInfo& c, const Folders&) { EXPECT_EQ(c.GetResultInt0(), 17); }));

    rows.push_back(Make<SCGetBinaryInfo>(
        "GetBinaryInfoForImport", 91, true,
        [](SCGetBinaryInfo& c, const Folders&) {
            c.SetIntParam0(kBinaryId);
            c.SetIntParam1(3);
        },
        Slots(2, {{0, I(kBinaryId)}, {1, I(3)}}),
        SimAnswer::Data({I(0), E(), S(L"Portada"), S(L"portada.psd"), S(L"portada.jpg"), I(3), B(true), I(22)}),
        [](const SCGetBinaryInfo& c, const Folders&) {
            // The results are read by data slot number. Slot 1 is empty in the answer, so the
            // texts begin at slot 2, and a getter that skipped empty slots would return the wrong
            // value.
            EXPECT_EQ(c.GetResultInt0(), 0);
            EXPECT_EQ(c.GetResultString2(), L"Portada");
            EXPECT_EQ(c.GetResultString3(), L"portada.psd");
            EXPECT_EQ(c.GetResultString4(), L"portada.jpg");
            EXPECT_EQ(c.GetResultInt5(), 3);
            EXPECT_TRUE(c.GetResultBool6());
            EXPECT_EQ(c.GetResultInt7(), 22);
        }));

    // The file lies directly in data slot 0, not in a field of a record as in the check-out
    // answer. The command's getters are not used; the received file on disk is the evidence. The
    // report flag is false here.
    rows.push_back(Make<SCDownloadBinThumbnails>(
        "DownloadBinThumbnails", 83, false,
        [](SCDownloadBinThumbnails& c, const Folders&) {
            SDInfoBinaries binary = BinaryIdRecord(kBinaryId);
            c.AddRecordParam0(binary);
        },
        Slots(1, {{0, A({BinaryIdRow(kBinaryId)})}}), SimAnswer::Data({Download("BinariesFile", "501.jpg")}),
        [](const SCDownloadBinThumbnails&, const Folders& folders) {
            EXPECT_TRUE(server_call_test::ReadFile(folders.downloads / "501.jpg") == BytesOf("501.jpg"));
        }));
    rows.back().WithFolder();

    rows.push_back(Make<SCCheckBinaryExist>(
        "CheckBinaryExist", 100, true,
        [](SCCheckBinaryExist& c, const Folders&) {
            for (const int id : {501, 502, 503})
                c.AddIntParam0(id);
        },
        Slots(1, {{0, A({I(501), I(502), I(503)})}}), SimAnswer::Data({A({I(501), I(503)})}),
        [](const SCCheckBinaryExist& c, const Folders&) {
            ASSERT_EQ(c.GetBinaryCount(), 2);
            EXPECT_EQ(c.GetBinaryId(0), 501);
            EXPECT_EQ(c.GetBinaryId(1), 503);
            // The answer holds two ids, so index 2 is past the end and must give 0 instead of
            // failing.
            EXPECT_EQ(c.GetBinaryId(2), 0);
        }));

    // There is no fill, yet the request must carry one empty slot. That differs from a request
    // without mParams and from one whose parameter list has no slots.
    rows.push_back(Make<SCGetFileTypes>(
        "GetFileTypes", 89, true, {}, Slots(1, {}),
        SimAnswer::Data({A({Row(kInfoFields, {{10, I(3)}, {11, S(L"JPEG")}}),
                            Row(kInfoFields, {{10, I(4)}, {11, S(L"Photoshop")}})})}),
        [](const SCGetFileTypes& c, const Folders&) {
            EXPECT_EQ(c.GetResultCount0(), 2);
            SDInfoBinaries type;
            // Reading row 1 and not row 0 shows that the index is honoured. The types arrive in
            // binary-info rows with fields 10 and 11 set and the id field empty.
            ASSERT_TRUE(c.GetInfoBinaries(1, type));
            EXPECT_EQ(type.GetIntField10(), 4);
            EXPECT_EQ(type.GetStringField11(), L"Photoshop");
        }));

    rows.push_back(Make<SCGetBinFileProperties>(
        "GetBinFileProperties", 97, true, [](SCGetBinFileProperties& c, const Folders&) { c.SetIntParam0(3); },
        Slots(1, {{0, I(3)}}),
        SimAnswer::Data({A({Row(5, {{0, I(41)}, {1, S(L"Photographer")}, {2, I(6)}}),
                            Row(5, {{0, I(42)}, {1, S(L"Licence")}, {2, I(7)}, {3, I(33)}})})}),
        [](const SCGetBinFileProperties& c, const Folders&) {
            SDBinFileProperty property;
            ASSERT_TRUE(c.GetBinFileProperty(1, property));
            EXPECT_EQ(property.GetIntField0(), 42);
            EXPECT_EQ(property.GetStringField1(), L"Licence");
            EXPECT_EQ(property.GetIntField2(), 7);
            EXPECT_EQ(property.GetIntField3(), 33);
        }));

    // The empty vector means that mParams is present with zero slots; std::nullopt would mean that
    // it is absent, and Run tells the two apart. The answer is a flat run of id and name pairs, so
    // query 1 is made of items 2 and 3.
    rows.push_back(Make<SCGetQueriesBinaryData>(
        "GetQueriesBinaryData", 82, true, {}, std::vector<SimValue>{},
        SimAnswer::Data({I(1), S(L"Recientes"), I(2), S(L"Mías")}),
        [](const SCGetQueriesBinaryData& c, const Folders&) {
            ASSERT_EQ(c.GetQueryCount(), 2);
            int id = -1;
            std::wstring name;
            c.GetQuery(1, id, name);
            EXPECT_EQ(id, 2);
            EXPECT_EQ(name, L"Mías");
        }));

    rows.push_back(Make<SCGetQueriesBinaryData>(
        "GetQueriesBinaryDataOddCount", 82, true, {}, std::vector<SimValue>{},
        SimAnswer::Data({I(1), S(L"Recientes"), I(2), S(L"Mías"), I(3)}),
        [](const SCGetQueriesBinaryData& c, const Folders&) {
            EXPECT_EQ(c.GetQueryCount(), 2) << "(5 - 1) / 2";
            int id = -1;
            // The name starts with a text of its own so that the test can see it being cleared.
            // Index 2 lies beyond the count of 2, but item 4 still supplies the id 3.
            std::wstring name = L"before";
            c.GetQuery(2, id, name);
            EXPECT_EQ(id, 3);
            EXPECT_EQ(name, L"") << "the unpaired last id has no name";
        }));

    return rows;
}

// Each generated test expects success and an empty reporter, so an exchange that should fail or
// report something does not fit in this table.
EXCHANGE_TABLE_TEST(ImageStoreExchangeTest, ImageStoreExchanges);

class ImportBinariesTest : public ExchangeTableTest
{
};

/// The import of a binary with its four files (original, editable, exchange and preview) in one row.
TEST_F(ImportBinariesTest, SendsFourFilesInOneRowAndReadsDataSlotOne)
{
    // The order matters: it follows the record fields 3, 9, 14 and 15, and the loop at the end
    // compares attachment i with name i.
    const std::vector<std::string> files = {"orig.tif", "edit.psd", "exchange.jpg", "preview.pdf"};
    Exchange row = Make<SCImportBinaries>(
        "ImportFourFiles", 80, true,
        [](SCImportBinaries& c, const Folders& folders) {
            // An id of 0 must arrive as Int 0 in field 0, not as an empty field.
            SDInfoBinaries binary = BinaryIdRecord(0);
            binary.SetStringField2(L"Plano");
            binary.SetBinaryFile3(folders.OpenUpload("orig.tif"), "BinariesFile");
            binary.SetBinaryFile9(folders.OpenUpload("edit.psd"), "BinariesFile");
            // The files of fields 14 and 15 also bring their names along: the expected row has
            // them in fields 12 and 13, which the fill never sets. The files of fields 3 and 9 add
            // no such text.
            binary.SetBinaryFile14(folders.OpenUpload("exchange.jpg"), "BinariesFile");
            binary.SetBinaryFile15(folders.OpenUpload("preview.pdf"), "BinariesFile");
            c.AddRecordParam0(binary);
            c.SetBoolParam1(false);
        },
        Slots(2, {{0, A({Row(kInfoFields, {{0, I(0)},
                                             {2, S(L"Plano")},
                                             {3, Upload("BinariesFile", "orig.tif")},
                                             {9, Upload("BinariesFile", "edit.psd")},
                                             {12, S(L"exchange.jpg")},
                                             {13, S(L"preview.pdf")},
                                             {14, Upload("BinariesFile", "exchange.jpg")},
                                             {15, Upload("BinariesFile", "preview.pdf")}})})},
                  {1, B(false)}}),
        SimAnswer::Data({A({BinaryIdRow(999)}), A({BinaryIdRow(kBinaryId), BinaryIdRow(kBinaryId + 1)})}),
        [](const SCImportBinaries& c, const Folders&) {
            // Slot 0 of the answer holds a decoy row with id 999, so reading the wrong slot gives
            // a wrong id and not just an empty result.
            SDInfoBinaries imported;
            ASSERT_TRUE(c.GetInfoBinaries(0, imported));
            EXPECT_EQ(imported.GetIntField0(), kBinaryId) << "row 0 of data slot 1, not of slot 0";
        });
    row.Uploading(files);
    EXPECT_TRUE(Run(row));

    // Run leaves the journal as it is, so its single request can be examined further here.
    const std::vector<SimRequest> requests = server_.Journal().Requests();
    ASSERT_EQ(requests.size(), 1u);
    ASSERT_EQ(requests[0].attachments.size(), 4u);
    for (std::size_t i = 0; i < files.size(); ++i) {
        const SimAttachment& attachment = requests[0].attachments[i];
        const std::string bytes = BytesOf(files[i]);
        EXPECT_EQ(attachment.type, "BinariesFile");
        EXPECT_EQ(attachment.option, files[i] + ":" + std::to_string(bytes.size()));
        // The size alone cannot tell the first two files apart: "orig.tif" and "edit.psd" both
        // have 8 characters and so 724 bytes. Their contents differ from the first byte on, so a
        // swap shows here.
        EXPECT_TRUE(attachment.bytes == bytes) << files[i];
    }
}

// One case of the transaction test. For kinds 2 and 3 expectedId is also the id handed to the
// command; for kinds 0 and 1 no id is given and 0 is expected.
struct TransactionRow
{
    int kind;
    int expectedTransaction;
    int expectedId;
};

/// A transaction kind of the caller sets the request's transaction fields; kind 0 sets nothing.
TEST_F(ImportBinariesTest, CarriesTheCallersTransaction)
{
    const std::vector<TransactionRow> rows = {{0, 0, 0}, {1, 1, 0}, {2, 2, 4242}, {3, 3, 4243}};
    server_.SetAnswer(80, SimAnswer::Data({E(), A({BinaryIdRow(kBinaryId)})}));
    for (const TransactionRow& row : rows) {
        // Each pass must start with an empty journal, or the check for exactly one request would
        // fail from the second row on. The scripted answer stays set for all four calls.
        server_.Journal().Clear();
        ZelServerCall call;
        // A new command for each row keeps a transaction set by one row from reaching the next.
        SCImportBinaries command;
        SDInfoBinaries binary = BinaryIdRecord(0);
        command.AddRecordParam0(binary);
        command.SetBoolParam1(false);
        if (row.kind == 1)
            command.SetTransaction1();
        if (row.kind == 2)
            command.SetTransaction2(row.expectedId);
        if (row.kind == 3)
            command.SetTransaction3(row.expectedId);
        ASSERT_TRUE(call.Execute(command, nullptr, true));
        const std::vector<SimRequest> requests = server_.Journal().Requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].transaction, row.expectedTransaction) << "kind " << row.kind;
        EXPECT_EQ(requests[0].transactionId, row.expectedId) << "kind " << row.kind;
    }
}

} // namespace
