// Installing and uploading PDF export presets between the simulated content server and the host
// stand-in's preset list.

#include "commonclient/Presets/VyPresetSync.h"

#include "host/base/IDFile.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ErrorUtils.h"
#include "host/commands/ICommand.h"
#include "host/export/IPDFExportPrefs.h"
#include "host/export/IPDFPresetCmdData.h"
#include "host/export/IPDFPresetList.h"
#include "host/objects/ObjectModel.h"
#include "host/session/ISession.h"
#include "host/testing/TestHost.h"
#include "session/ServerCallTestSupport.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace server_call_test;
namespace fs = std::filesystem;

// Runs the preset sync between a simulated server and a test host and checks both ends: the host's
// preset list and the requests in the server's journal. Installing asks for a preset with request
// 113, writes it to a temporary file and adds it to the host, with its version stored in the
// description. Uploading goes the other way, exporting a host preset to a file and sending it with
// request 114. The fixture starts the server before each test, and helpers plant host presets and
// list leftover temporary files. Error texts, and the choice of a default preset, are tested last.
constexpr char kServerPresetFile[] = "Name=Inside The File\nDescription=From the server\nCompatibility=1.4\n";

// The answer is nested three deep: the data holds one table, the table one row, and the row the
// id, name, version and file bytes in Base64.
SimAnswer PresetRows(int id, const std::wstring& name, int version, const std::string& bytes)
{
    return SimAnswer::Data({SimValue::Array({SimValue::Array(
        {SimValue::Int(id), SimValue::String(name), SimValue::Int(version), SimValue::Base64(bytes)})})});
}

class VyPresetSyncTest : public ServerCallTest
{
protected:
    void SetUp() override
    {
        // The base set-up has to come first, since StartServer and the home folder belong to it.
        ServerCallTest::SetUp();
        StartServer();
        hs::InterfacePtr<hs::IPMUnknown> workspace(hs::GetExecutionContextSession()->QueryWorkspace());
        workspace_ = hs::GetUIDRef(workspace.get());
    }

    hs::InterfacePtr<hs::IPDFPresetList> List()
    {
        // The list is queried anew on each call through the stored workspace reference, so no test
        // holds on to an interface across commands.
        return hs::InterfacePtr<hs::IPDFPresetList>(workspace_, hs::IID_IPDFPRESETLIST);
    }
    std::wstring NameAt(int index)
    {
        hs::PMString name;
        List()->GetNthPresetName(index, name);
        return name.GetWString();
    }
    std::wstring DescriptionAt(int index)
    {
        hs::PMString description;
        hs::InterfacePtr<hs::IPDFExportPrefs>(List()->GetNthPresetRef(index), hs::IID_IPDFEXPORTPREFS)
            ->GetDescription(description, 1);
        return description.GetWString();
    }
    // A host preset added as the host's own dialog would, with the description as it is.
    void AddHostPreset(const std::string& name, const std::string& description)
    {
        const fs::path file = home_.Path() / "host.joboptions";
        TestTemporaryHome::WriteFile(file, "Name=" + name + "\nDescription=" + description + "\n");
        hs::InterfacePtr<hs::ICommand> add(hs::CmdUtils::CreateCommand(hs::kAddPDFPresetCmdBoss));
        hs::InterfacePtr<hs::IPDFPresetCmdData> data(add.get(), hs::IID_IPDFPRESETCMDDATA);
        data->SetTarget(workspace_);
        data->SetName(hs::PMString(name));
        data->SetIndex(-2);
        hs::InterfacePtr<hs::IPDFExportPrefs> prefs(add.get(), hs::IID_IPDFEXPORTPREFS);
        // ReadFromFile answers 0 for success.
        ASSERT_EQ(prefs->ReadFromFile(hs::IDFile(file)), 0);
        prefs->SetName(hs::PMString(name));
        ASSERT_EQ(hs::CmdUtils::ProcessCommand(add.get()), hs::kSuccess);
        fs::remove(file);
    }
    // Returns copies in journal order, counted from the start of the test. Later checks in a test
    // therefore expect running totals, not the requests since the last check.
    std::vector<SimRequest> Requests(int code)
    {
        std::vector<SimRequest> found;
        for (const SimRequest& request : server_.Journal().Requests()) {
            if (request.commandType == code)
                found.push_back(request);
        }
        return found;
    }
    // Everything left in the repository's Temp folder.
    std::vector<std::string> TempFiles()
    {
        std::vector<std::string> names;
        const fs::path temp = home_.Path() / "Zel-LOCAL" / "_" / "Temp";
        // A folder that was never created counts as empty, so tests that write no temporary file
        // pass as well.
        if (fs::exists(temp)) {
            for (const auto& entry : fs::directory_iterator(temp))
                names.push_back(entry.path().filename().string());
        }
        return names;
    }

    // Constructed with the fixture, before SetUp runs, so the session that SetUp asks for its
    // workspace already exists.
    hs::TestHost host_;
    hs::UIDRef workspace_;
};

TEST_F(VyPresetSyncTest, InstallsTheServersPresetUnderTheServersNameWithItsVersion)
{
    server_.SetAnswer(113, PresetRows(31, L"Prensa", 4, kServerPresetFile));
    VyPresetSync sync;
    ASSERT_TRUE(sync.InstallPreset(31, L"Prensa", 4)) << sync.GetErrorText();
    ASSERT_EQ(List()->GetNumPresets(), 1);
    EXPECT_EQ(NameAt(0), L"Prensa") << "the server's name, not the file's";
    EXPECT_EQ(DescriptionAt(0), L"From the server\nversion:4");
    EXPECT_EQ(sync.GetInstalledVersion(), 4);
    const std::vector<SimRequest> gets = Requests(113);
    ASSERT_EQ(gets.size(), 1u);
    EXPECT_EQ(gets[0].IntParam(0), 31);
    // The parameters are the preset's id and a flag; false is what an install sends when it needs
    // the file's bytes.
    EXPECT_EQ(*gets[0].params, SimValue::Array({SimValue::Int(31), SimValue::Bool(false)}));
    EXPECT_TRUE(TempFiles().empty()) << "the temporary file is gone after success";

    // The same version again: nothing is downloaded.
    VyPresetSync again;
    // The description now carries version:4, which equals the requested version, so the call
    // succeeds without another request.
    EXPECT_TRUE(again.InstallPreset(31, L"Prensa", 4));
    EXPECT_EQ(Requests(113).size(), 1u);
}

TEST_F(VyPresetSyncTest, AnInstalledPresetOfAnotherOrNoVersionIsReplaced)
{
    AddHostPreset("Prensa", "Made by hand");
    // The preset file keeps a line feed in a description as a backslash and an n, hence the
    // doubled backslash here.
    AddHostPreset("Other", "x\\nversion:2");
    server_.SetAnswer(113, PresetRows(31, L"Prensa", 5, "Name=x\r\nDescription=Second\r\nMarks=crop\r\n"));
    VyPresetSync sync(L"Prensa");
    EXPECT_EQ(sync.GetInstalledVersion(), -1) << "no marker";
    ASSERT_TRUE(sync.InstallPreset(31, L"Prensa", 5)) << sync.GetErrorText();
    ASSERT_EQ(List()->GetNumPresets(), 2);
    // Replacing means removing the old preset and adding the new one at the end, so Prensa moves
    // from index 0 to 1. Other keeps its place in the list although it has a version marker too.
    EXPECT_EQ(NameAt(0), L"Other");
    EXPECT_EQ(NameAt(1), L"Prensa");
    // The server's CR LF reaches the disk as CR CR LF, so the host reads a CR at the line's end.
    EXPECT_EQ(DescriptionAt(1), L"Second\r\nversion:5");
    EXPECT_EQ(Requests(113).size(), 1u);
}

TEST_F(VyPresetSyncTest, SyncPresetTakesNameAndVersionFromTheServer)
{
    server_.SetScript(113, [](const SimRequest& request) {
        // The bytes are left out when the flag is set. An install that used this first answer
        // would have no file to read, so the test needs the second request to succeed.
        return PresetRows(8, L"a.b.c", 2, request.params->items[1].number != 0 ? "" : kServerPresetFile);
    });
    VyPresetSync sync;
    ASSERT_TRUE(sync.SyncPreset(8)) << sync.GetErrorText();
    EXPECT_EQ(NameAt(0), L"a.b.c");
    const std::vector<SimRequest> gets = Requests(113);
    // The first request, with true, fetches the name and version; the second, with false, fetches
    // the file for the install.
    ASSERT_EQ(gets.size(), 2u);
    EXPECT_EQ(*gets[0].params, SimValue::Array({SimValue::Int(8), SimValue::Bool(true)}));
    EXPECT_EQ(*gets[1].params, SimValue::Array({SimValue::Int(8), SimValue::Bool(false)}));

    // No row: nothing to install.
    server_.SetAnswer(113, SimAnswer::Data({SimValue::Array({})}));
    VyPresetSync none;
    EXPECT_FALSE(none.SyncPreset(9));
    EXPECT_EQ(none.GetErrorText(), L"Error adding preset to Indesign.");
    // One more than the two before: without a row the sync stops after its first question and does
    // not ask for a file.
    EXPECT_EQ(Requests(113).size(), 3u);
}

TEST_F(VyPresetSyncTest, UploadSendsTheExportedFileAndMarksANewPresetVersionOne)
{
    AddHostPreset("Mine", "Own settings");
    VyPresetSync sync;
    ASSERT_TRUE(sync.UploadPreset(0, 0, L"Mine")) << sync.GetErrorText();
    // The marker is written into the host's own preset before the export, so the uploaded file
    // below already contains version:1.
    EXPECT_EQ(DescriptionAt(0), L"Own settings\nversion:1");
    const std::vector<SimRequest> sets = Requests(114);
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(*sets[0].params, SimValue::Array({SimValue::Int(0), SimValue::String(L"Mine"),
                                                SimValue::Base64("Name=Mine\nDescription=Own settings\\nversion:1\n")}));
    EXPECT_TRUE(TempFiles().empty());

    // A preset the server knows keeps its marker; UploadCurrentPreset uses what InstallPreset stored.
    server_.SetAnswer(113, PresetRows(12, L"Mine", 1, "Name=Mine\nDescription=Own settings\n"));
    VyPresetSync current;
    // Although nothing is downloaded, the call still stores the id 12 and the name, and
    // UploadCurrentPreset sends both.
    ASSERT_TRUE(current.InstallPreset(12, L"Mine", 1));
    EXPECT_EQ(Requests(113).size(), 0u) << "installed at version 1 already";
    ASSERT_TRUE(current.UploadCurrentPreset());
    ASSERT_EQ(Requests(114).size(), 2u);
    EXPECT_EQ(Requests(114)[1].IntParam(0), 12);
    EXPECT_EQ(Requests(114)[1].StringParam(1), L"Mine");

    VyPresetSync missing(L"Absent");
    EXPECT_FALSE(missing.UploadCurrentPreset());
    // Here true means failure, the reverse of InstallPreset and UploadPreset. The host has one
    // preset, so index 7 does not exist.
    EXPECT_TRUE(VyPresetSync::ExportPresetToFile(7, (home_.Path() / "x").wstring())) << "no entry: failure";
}

TEST_F(VyPresetSyncTest, AFailedUploadKeepsTheTemporaryFile)
{
    AddHostPreset("a.b.c", "d");
    server_.SetAnswer(114, SimAnswer::Error(7, L"no rights"));
    VyPresetSync sync;
    EXPECT_FALSE(sync.UploadPreset(0, 3, L"a.b.c"));
    EXPECT_EQ(sync.GetErrorText(), L"Error 7: no rights");
    // The name loses its last part, as "a.b.c" becomes "a.b", before the extension is added. The
    // file stays after a failed upload, whereas the install tests find the folder empty after
    // success and failure alike.
    EXPECT_EQ(TempFiles(), std::vector<std::string>{"a.b.joboptions"});
}

TEST_F(VyPresetSyncTest, ErrorTexts)
{
    VyPresetSync unnamed;
    // The file does not exist either, but the missing name is reported, so the name is checked
    // before the file is read. These calls return 1 for failure.
    EXPECT_EQ(unnamed.AddPresetFromFile(L"/nowhere.joboptions", 1), 1);
    EXPECT_EQ(unnamed.GetErrorText(), L"No hay nombre en addpreset.");
    EXPECT_EQ(unnamed.RemovePreset(), 1);
    EXPECT_EQ(unnamed.GetErrorText(), L"No hay nombre en removepreset.");

    VyPresetSync absent(L"Absent");
    EXPECT_EQ(absent.RemovePreset(), 1) << "the host refuses to delete index -1";
    EXPECT_EQ(absent.GetErrorText(), L"Error procesando comando para borrar preset en InDesign");

    AddHostPreset("Taken", "t");
    const fs::path file = home_.Path() / "taken.joboptions";
    TestTemporaryHome::WriteFile(file, "Name=Taken\nDescription=t\n");
    // The file itself is readable; what fails is the host's add command, because a preset of that
    // name is already in the list.
    VyPresetSync taken(L"Taken");
    EXPECT_EQ(taken.AddPresetFromFile(file.wstring(), 1), 1) << "the host refuses a taken name";
    EXPECT_EQ(taken.GetErrorText(), L"Error procesando comando para a\u00f1adir preset a InDesign");

    // The download succeeds, but the second line has no key and value, so the failure arises when
    // the host reads the file.
    server_.SetAnswer(113, PresetRows(5, L"Bad", 1, "Name=Bad\nno description line\n"));
    VyPresetSync unreadable;
    EXPECT_FALSE(unreadable.InstallPreset(5, L"Bad", 1));
    EXPECT_EQ(unreadable.GetErrorText(), L"Error leyendo archivo JobOptions del disco.");
    EXPECT_TRUE(TempFiles().empty()) << "the temporary file is gone after a failure";

    // An error answered by the server appears with its number and message, while the communication
    // fault below gives one fixed text without the server's words.
    server_.SetAnswer(113, SimAnswer::Error(42, L"unknown preset"));
    VyPresetSync serverError;
    EXPECT_FALSE(serverError.SyncPreset(5));
    EXPECT_EQ(serverError.GetErrorText(), L"Error 42: unknown preset");

    server_.SetAnswer(113, SimAnswer::Fault(SimFault::Side::Receiver, "", "down", ""));
    VyPresetSync fault;
    EXPECT_FALSE(fault.InstallPreset(5, L"Bad", 1));
    EXPECT_EQ(fault.GetErrorText(), L"Error de comunicacion con el server");
    EXPECT_TRUE(reporter_.Reports().empty()) << "preset calls show no errors themselves";

    // A later success keeps the last failure's text.
    server_.SetAnswer(113, PresetRows(6, L"Good", 1, kServerPresetFile));
    EXPECT_TRUE(fault.InstallPreset(6, L"Good", 1));
    // Callers have to judge by the return value; a non-empty error text does not mean that the
    // last call failed.
    EXPECT_EQ(fault.GetErrorText(), L"Error de comunicacion con el server");
}

TEST_F(VyPresetSyncTest, DefaultPresetNamePrefersFlaggedPresets)
{
    // With no presets at all, the list and the default name are both empty and nothing fails.
    EXPECT_TRUE(VyPresetSync::CollectPresetNames(true).empty());
    EXPECT_EQ(VyPresetSync::GetDefaultPresetName(), L"");
    AddHostPreset("One", "1");
    AddHostPreset("Two", "2");
    AddHostPreset("Three", "3");
    // Both flags are cleared explicitly so that the result does not depend on what a newly added
    // preset starts with.
    for (int i = 0; i < 3; ++i)
        List()->SetNthPresetFlags(i, hs::kFalse, hs::kFalse);
    // With true the names of all presets are collected; with false, just those that have a flag
    // set.
    EXPECT_EQ(VyPresetSync::CollectPresetNames(true), (std::vector<std::wstring>{L"One", L"Two", L"Three"}));
    EXPECT_TRUE(VyPresetSync::CollectPresetNames(false).empty());
    EXPECT_EQ(VyPresetSync::GetDefaultPresetName(), L"One") << "none flagged: the first of all";
    // Either flag is enough: Three gets the second and Two the first. Three is flagged before Two,
    // yet Two becomes the default because the order of the list decides.
    List()->SetNthPresetFlags(2, hs::kFalse, hs::kTrue);
    List()->SetNthPresetFlags(1, hs::kTrue, hs::kFalse);
    EXPECT_EQ(VyPresetSync::CollectPresetNames(false), (std::vector<std::wstring>{L"Two", L"Three"}));
    EXPECT_EQ(VyPresetSync::GetDefaultPresetName(), L"Two");
}

} // namespace
