// File names the server gives for styles, library and binary downloads: only one plain name
// component ever becomes part of a local path, in the attachment and in the answer's name fields.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "soap/Commands/ExchangeTable.h"
#include "soap/Commands/SCCheckOutBinaries.h"
#include "soap/Commands/SCCheckoutDocStyles.h"
#include "soap/Commands/SCCheckoutLibraries.h"
#include "soap/Commands/SCDownloadBinThumbnails.h"
#include "soap/Commands/SCDownloadDocStyles.h"

namespace {

using namespace exchange_table;

/// A download command: how its sender makes it, where its answer carries the file, and the reader of
/// the name field that the caller moves the file by (none for thumbnails, which stay where they land).
struct DownloadCommand
{
    const char* name;
    int code;
    std::function<std::unique_ptr<SoapCommand>()> make;
    std::function<SimAnswer(SimValue file)> answer;
    std::function<std::wstring(const SoapCommand&)> nameField;
};

std::vector<DownloadCommand> DownloadCommands()
{
    return {
        {"CheckoutDocStyles", 136,
         [] {
             auto command = std::make_unique<SCCheckoutDocStyles>();
             command->AddIntParam0(7);
             return std::unique_ptr<SoapCommand>(std::move(command));
         },
         [](SimValue file) { return SimAnswer::Data({A({Row(6, {{0, I(7)}, {2, std::move(file)}})})}); },
         [](const SoapCommand& command) {
             SDDocStyle style;
             return static_cast<const SCCheckoutDocStyles&>(command).GetDocStyle(0, style) ? style.GetFileNameField2()
                                                                                            : L"(no row)";
         }},
        {"DownloadDocStyles", 140,
         [] {
             auto command = std::make_unique<SCDownloadDocStyles>();
             command->AddIntParam0(4711);
             return std::unique_ptr<SoapCommand>(std::move(command));
         },
         [](SimValue file) { return SimAnswer::Data({A({Row(6, {{0, I(7)}, {2, std::move(file)}})})}); },
         [](const SoapCommand& command) {
             SDDocStyle style;
             return static_cast<const SCDownloadDocStyles&>(command).GetDocStyle(0, style) ? style.GetFileNameField2()
                                                                                            : L"(no row)";
         }},
        {"CheckoutLibraries", 160,
         [] {
             auto command = std::make_unique<SCCheckoutLibraries>();
             command->AddIntParam0(12);
             command->SetBoolParam1(false);
             return std::unique_ptr<SoapCommand>(std::move(command));
         },
         [](SimValue file) { return SimAnswer::Data({A({Row(3, {{0, I(12)}, {2, std::move(file)}})})}); },
         [](const SoapCommand& command) {
             SDLibrary library;
             return static_cast<const SCCheckoutLibraries&>(command).GetLibrary(0, library)
                        ? library.GetFileNameField2()
                        : L"(no row)";
         }},
        {"CheckOutBinaries", 78,
         [] {
             auto command = std::make_unique<SCCheckOutBinaries>();
             command->AddIntParam0(501);
             command->SetBoolParam1(false);
             command->SetIntParam2(-1);
             return std::unique_ptr<SoapCommand>(std::move(command));
         },
         [](SimValue file) {
             return SimAnswer::Data({A({Row(SDInfoBinaries::kFieldCount, {{0, I(501)}, {3, std::move(file)}})})});
         },
         [](const SoapCommand& command) {
             SDInfoBinaries binary;
             return command.GetInfoBinaries(0, binary) ? binary.GetFileNameField3() : L"(no row)";
         }},
        {"DownloadBinThumbnails", 83,
         [] {
             auto command = std::make_unique<SCDownloadBinThumbnails>();
             SDInfoBinaries binary;
             binary.SetIntField0(501);
             command->AddRecordParam0(binary);
             return std::unique_ptr<SoapCommand>(std::move(command));
         },
         [](SimValue file) { return SimAnswer::Data({std::move(file)}); }, {}},
    };
}

const std::vector<std::string>& BadNames()
{
    static const std::vector<std::string> names = {"../x", "/x/y", "a/b", "a\\b", "", ".", ".."};
    return names;
}

struct NameCase
{
    std::size_t command;
    std::size_t name;
};

/// Every bad name for every download command, or only for those with a name field.
std::vector<NameCase> NameCases(bool withNameFieldOnly)
{
    const std::vector<DownloadCommand> commands = DownloadCommands();
    std::vector<NameCase> cases;
    for (std::size_t command = 0; command < commands.size(); ++command) {
        if (withNameFieldOnly && !commands[command].nameField)
            continue;
        for (std::size_t name = 0; name < BadNames().size(); ++name)
            cases.push_back({command, name});
    }
    return cases;
}

std::string CaseName(const NameCase& c)
{
    static const char* const labels[] = {"ParentFolder", "AbsolutePath", "SubFolder", "Backslash", "Empty", "Dot", "DotDot"};
    return std::string(DownloadCommands()[c.command].name) + "_" + labels[c.name];
}

class DownloadNameTest : public ExchangeTableTest, public ::testing::WithParamInterface<NameCase>
{
protected:
    void ExpectNothingOutsideTheDownloadFolder() const
    {
        for (const fs::path& file : ReceivedFiles())
            EXPECT_EQ(file.parent_path(), folders_.downloads) << file;
        EXPECT_FALSE(fs::exists("/x/y"));
        EXPECT_FALSE(fs::exists(folders_.downloads.parent_path() / "x"));
        if (!strayBesideHome_) {
            EXPECT_FALSE(fs::exists(home_.Path().parent_path() / "x"));
        }
    }

    // An "x" the machine's temporary folder already holds is not this test's doing.
    const bool strayBesideHome_ = fs::exists(home_.Path().parent_path() / "x");
};

/// The attachment itself is named so: the call fails and nothing is written anywhere.
class DownloadAttachmentNameTest : public DownloadNameTest
{
};

TEST_P(DownloadAttachmentNameTest, FailsTheCommandAndWritesNothing)
{
    const DownloadCommand download = DownloadCommands()[GetParam().command];
    const std::string& name = BadNames()[GetParam().name];
    const std::string bytes = BytesOf(name);
    server_.SetAnswer(download.code, download.answer(SimValue::File("BinariesFile", name + ":" + std::to_string(bytes.size()),
                                                                    bytes, std::wstring(name.begin(), name.end()))));
    ZelServerCall call;
    std::unique_ptr<SoapCommand> command = download.make();
    EXPECT_FALSE(call.Execute(*command, &context_, true));
    EXPECT_EQ(command->GetResponse(), nullptr);
    EXPECT_EQ(reporter_.Reports().size(), 1u) << "the failure is reported";
    EXPECT_TRUE(ReceivedFiles().empty());
    ExpectNothingOutsideTheDownloadFolder();
}

/// The attachment has a plain name but the name field that the caller moves the file by does not:
/// the reader gives no name, so the caller fails without moving anything, and the file stays in the
/// download folder.
class DownloadNameFieldTest : public DownloadNameTest
{
};

TEST_P(DownloadNameFieldTest, GivesNoNameToMoveBy)
{
    const DownloadCommand download = DownloadCommands()[GetParam().command];
    const std::string& name = BadNames()[GetParam().name];
    const std::string bytes = BytesOf("safe.bin");
    server_.SetAnswer(download.code, download.answer(SimValue::File("BinariesFile", "safe.bin:" + std::to_string(bytes.size()),
                                                                    bytes, std::wstring(name.begin(), name.end()))));
    ZelServerCall call;
    std::unique_ptr<SoapCommand> command = download.make();
    ASSERT_TRUE(call.Execute(*command, &context_, true));
    EXPECT_EQ(download.nameField(*command), L"");
    if (download.code == 78) {
        // The check-out tells a refused name from an absent one (which means the item's own name).
        SDInfoBinaries binary;
        ASSERT_TRUE(command->GetInfoBinaries(0, binary));
        EXPECT_EQ(binary.IsFileNameField3Refused(), !name.empty());
    }
    EXPECT_TRUE(server_call_test::ReadFile(folders_.downloads / "safe.bin") == bytes);
    EXPECT_EQ(ReceivedFiles().size(), 1u);
    ExpectNothingOutsideTheDownloadFolder();
}

INSTANTIATE_TEST_SUITE_P(Names, DownloadAttachmentNameTest, ::testing::ValuesIn(NameCases(false)),
                         [](const ::testing::TestParamInfo<NameCase>& info) { return CaseName(info.param); });
INSTANTIATE_TEST_SUITE_P(Names, DownloadNameFieldTest, ::testing::ValuesIn(NameCases(true)),
                         [](const ::testing::TestParamInfo<NameCase>& info) { return CaseName(info.param); });

} // namespace
