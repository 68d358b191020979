#pragma once
// Shared by the property sheets' tests: a host with fake privileges and login data, the simulated
// server for the configuration caches and the searches, items built from server rows and a
// readable form of a property list.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "FakeLoginData.h"
#include "InDesignModel/Interfaces/IZelPrivileges.h"
#include "WorkspaceFake.h"
#include "common/VyTextUtils.h"
#include "host/framework/CPMUnknown.h"
#include "host/testing/TestHost.h"
#include "session/ConfigCacheTestSupport.h"
#include "session/ServerCallTestSupport.h"
#include "session/ZelLoginData.h"
#include "soap/Commands/SOBase.h"
#include "soapH.h"
#include "testing/SimServerRow.h"
#include "ui/browser/ZelItem.h"
#include "ui/properties/ZelProperty.h"

namespace sheet_test {

using config_cache_test::B;
using config_cache_test::FlatAnswer;
using config_cache_test::I;
using config_cache_test::ListAnswer;
using config_cache_test::S;
using config_cache_test::ValueRow;

// Command codes of the configuration lists the sheets read.
constexpr int kGetUsers = 32;
constexpr int kGetSchemas = 76;
constexpr int kGetIPStages = 157;
constexpr int kGetDefAuxPublicity = 181;
constexpr int kGetGIStages = 206;
constexpr int kGetObjFuncStages = 249;
constexpr int kGetObjFuncClasses = 250;
constexpr int kGetTaskNames = 251;
constexpr int kGetDocNames = 252;
constexpr int kGetBinaryFileTypes = 296;
constexpr int kGetBinaryStages = 297;
constexpr int kGetDummyLayouts = 302;

// The privileges the fake grants, as (privilege, CE id, privilege group id).
using Grant = std::tuple<int, int, int>;
inline std::set<Grant> granted;

inline void GrantGeneral(std::initializer_list<int> privileges)
{
    for (int privilege : privileges)
        granted.emplace(privilege, 0, 0);
}

class SheetPrivileges final : public hs::CPMUnknown<IZelPrivileges>
{
public:
    explicit SheetPrivileges(hs::IPMUnknown* boss) : CPMUnknown(boss) {}

    void LoadPrivileges() override {}
    bool HasObjectPrivilege(hs::int32, hs::int32, hs::int32, hs::int32) const override { return false; }
    bool HasPrivilege(hs::int32 privilegeId, hs::int32 configUnitId, hs::int32 scopeId) const override
    {
        return granted.count({privilegeId, configUnitId, scopeId}) > 0;
    }
};

// One auxiliary value of an item's record: definition id, label, value type, visible and editable
// flags, the value, list id and sort flag.
inline SimServerRow AuxValue(int definition, std::wstring label, int type, bool visible, bool editable, SimValue value,
                             int listId = 0, bool sortChoices = false)
{
    return SimServerRow(12)
        .Int(0, definition)
        .Text(1, std::move(label))
        .Int(2, type)
        .Bool(3, sortChoices)
        .Bool(4, visible)
        .Bool(5, editable)
        .Value(6, std::move(value))
        .Int(8, listId);
}

// One line per property: "key | label | type | value | choices | editable".
inline std::string Describe(const ZelProperty& property)
{
    std::string choices;
    for (const auto& [id, text] : property.GetChoices())
        choices += fmt::format("{}{}={}", choices.empty() ? "" : ",", id, Utf16ToUtf8(text));
    return fmt::format("{} | {} | {} | {} | {} | {}", property.GetKey(), Utf16ToUtf8(property.GetLabel()),
                       property.GetType(), Utf16ToUtf8(property.GetValueText()), choices,
                       property.IsEditable() ? "edit" : "read");
}

inline std::vector<std::string> Describe(const std::vector<ZelProperty>& properties)
{
    std::vector<std::string> lines;
    for (const ZelProperty& property : properties)
        lines.push_back(Describe(property));
    return lines;
}

/**
    A fresh profile folder, the simulated server (configuration caches and searches answer from its
    scripts), the host with fake privileges (granted) and login data (user 27). Items made by Item
    are released at the end. Each test runs in its own process: the caches are process singletons.
*/
class SheetTest : public server_call_test::ServerCallTest
{
protected:
    static constexpr int kLoginUserId = 27;

    void SetUp() override
    {
        ServerCallTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartServer());
        granted.clear();
        ASSERT_NE(InstallWorkspaceFake<SheetPrivileges>(), nullptr);
        login_ = InstallWorkspaceFake<FakeLoginData>();
        ASSERT_NE(login_, nullptr);
        login_->loginName = L"ana";
        login_->userId = kLoginUserId;
        ZelLoginData::GetInstance().Attach();
    }

    void TearDown() override
    {
        ZelItem::ReleaseAll(items_);
        ZelLoginData::GetInstance().Detach();
        ServerCallTest::TearDown();
    }

    // The cached item of the row, refreshed from it; released by the fixture.
    ZelItem* Item(const SimServerRow& row)
    {
        const auto array = row.ToArray();
        const std::unique_ptr<SOBase> object = SOBase::CreateFromRow(array.get());
        EXPECT_NE(object, nullptr);
        if (object == nullptr)
            return nullptr;
        ZelItem* item = ZelItem::CreateFromServerObject(*object, false);
        EXPECT_NE(item, nullptr);
        if (item != nullptr)
            items_.push_back(item);
        return item;
    }

    int Count(int code) { return server_.Journal().CountForCode(code); }

    hs::TestHost host_;
    FakeLoginData* login_ = nullptr;
    std::vector<ZelItem*> items_;
};

} // namespace sheet_test
