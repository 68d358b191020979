#pragma once
// The presets dialog's and the preset editor's test set-up: the simulated content server keeping a
// small preset store, and the host stand-in's preset list.

#include "host/base/IDFile.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ICommand.h"
#include "host/export/IPDFExportPrefs.h"
#include "host/export/IPDFPresetCmdData.h"
#include "host/export/IPDFPresetList.h"
#include "host/journal/Journal.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/session/ISession.h"
#include "host/testing/TestHost.h"
#include "session/ServerCallTestSupport.h"

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace preset_test {

using namespace server_call_test;

constexpr int kGetPresets = 113;
constexpr int kSetPresets = 114;

/** A preset as the simulated server keeps it. */
struct StoredPreset
{
    int id = 0;
    std::wstring name;
    int version = 0;
    std::string bytes;
};

/**
    ServerCallTest with a host session whose workspace holds the preset list, and a simulated server
    that answers the preset commands from a store: SCGetPresets lists every preset (id 0) or one,
    with the files unless the listing form is asked for; SCSetPresets adds a preset (id 0, version 1)
    or replaces one's file and raises its version.
*/
class PresetServerTest : public ServerCallTest
{
protected:
    void SetUp() override
    {
        ServerCallTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartServer());
        hs::InterfacePtr<hs::IPMUnknown> workspace(hs::GetExecutionContextSession()->QueryWorkspace());
        workspace_ = hs::GetUIDRef(workspace.get());
        server_.SetScript(kGetPresets, [this](const SimRequest& request) { return AnswerGet(request); });
        server_.SetScript(kSetPresets, [this](const SimRequest& request) { return AnswerSet(request); });
    }

    void StorePreset(int id, const std::wstring& name, int version, const std::string& bytes = {})
    {
        std::lock_guard<std::mutex> lock(storeMutex_);
        store_.push_back({id, name, version, bytes});
    }
    std::vector<StoredPreset> Store()
    {
        std::lock_guard<std::mutex> lock(storeMutex_);
        return store_;
    }

    hs::InterfacePtr<hs::IPDFPresetList> List()
    {
        return hs::InterfacePtr<hs::IPDFPresetList>(workspace_, hs::IID_IPDFPRESETLIST);
    }
    std::wstring DescriptionAt(int index)
    {
        hs::PMString description;
        hs::InterfacePtr<hs::IPDFExportPrefs>(List()->GetNthPresetRef(index), hs::IID_IPDFEXPORTPREFS)
            ->GetDescription(description, 1);
        return description.GetWString();
    }
    // A host preset added as the host's own dialog would (flagged as the user's own), then given
    // the flags.
    void AddHostPreset(const std::string& name, const std::string& description, bool flagged = true)
    {
        const std::filesystem::path file = home_.Path() / "host.joboptions";
        TestTemporaryHome::WriteFile(file, "Name=" + name + "\nDescription=" + description + "\n");
        hs::InterfacePtr<hs::ICommand> add(hs::CmdUtils::CreateCommand(hs::kAddPDFPresetCmdBoss));
        hs::InterfacePtr<hs::IPDFPresetCmdData> data(add.get(), hs::IID_IPDFPRESETCMDDATA);
        data->SetTarget(workspace_);
        data->SetName(hs::PMString(name));
        data->SetIndex(-2);
        hs::InterfacePtr<hs::IPDFExportPrefs> prefs(add.get(), hs::IID_IPDFEXPORTPREFS);
        ASSERT_EQ(prefs->ReadFromFile(hs::IDFile(file)), 0);
        prefs->SetName(hs::PMString(name));
        ASSERT_EQ(hs::CmdUtils::ProcessCommand(add.get()), hs::kSuccess);
        std::filesystem::remove(file);
        const int index = List()->GetNumPresets() - 1;
        List()->SetNthPresetFlags(index, flagged ? hs::kTrue : hs::kFalse, hs::kFalse);
    }
    std::vector<SimRequest> Requests(int code)
    {
        std::vector<SimRequest> found;
        for (const SimRequest& request : server_.Journal().Requests())
            if (request.commandType == code)
                found.push_back(request);
        return found;
    }

    hs::TestHost host_;
    hs::UIDRef workspace_;

private:
    SimAnswer AnswerGet(const SimRequest& request)
    {
        const int id = request.IntParam(0);
        const bool listing = request.params && request.params->items.size() > 1 && request.params->items[1].number != 0;
        std::vector<SimValue> rows;
        for (const StoredPreset& preset : Store())
            if (id == 0 || preset.id == id)
                rows.push_back(SimValue::Array({SimValue::Int(preset.id), SimValue::String(preset.name),
                                                SimValue::Int(preset.version),
                                                SimValue::Base64(listing ? std::string() : preset.bytes)}));
        return SimAnswer::Data({SimValue::Array(rows)});
    }

    SimAnswer AnswerSet(const SimRequest& request)
    {
        const int id = request.IntParam(0);
        const std::wstring name = request.StringParam(1);
        const std::string bytes =
            request.params && request.params->items.size() > 2 ? request.params->items[2].bytes : "";
        std::lock_guard<std::mutex> lock(storeMutex_);
        if (id == 0) {
            int next = 1;
            for (const StoredPreset& preset : store_)
                next = std::max(next, preset.id + 1);
            store_.push_back({next, name, 1, bytes});
            return SimAnswer::Data({});
        }
        for (StoredPreset& preset : store_)
            if (preset.id == id) {
                preset.name = name;
                preset.bytes = bytes;
                ++preset.version;
                return SimAnswer::Data({});
            }
        return SimAnswer::Error(12, L"no such preset");
    }

    std::mutex storeMutex_;
    std::vector<StoredPreset> store_;
};

} // namespace preset_test
