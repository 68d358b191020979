#pragma once
// Shared by the property sheets' and the item panel's tests: the simulated server with a small
// configuration (units, stages, transitions, types, schemas, a list), fake privileges and login on
// the session workspace, item rows, and a property table in plain text.

#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "FakeLoginData.h"
#include "InDesignModel/Interfaces/IZelPrivileges.h"
#include "WorkspaceFake.h"
#include "common/VyTextUtils.h"
#include "host/framework/CPMUnknown.h"
#include "host/testing/TestHost.h"
#include "session/ConfigCacheTestSupport.h"
#include "session/ZelLoginData.h"
#include "soap/Commands/SOBase.h"
#include "soapH.h"
#include "testing/SimServerRow.h"
#include "ui/browser/ClientOperationsTestSupport.h"
#include "ui/browser/ZelItem.h"
#include "ui/properties/ZelProperty.h"

namespace property_sheet_test {

using config_cache_test::B;
using config_cache_test::FlatAnswer;
using config_cache_test::I;
using config_cache_test::ListAnswer;
using config_cache_test::S;
using config_cache_test::ValueRow;

constexpr int kSetProperty = 171;
constexpr int kGetEIs = 221;
constexpr int kGetDefAuxDataEI = 222;
constexpr int kGetCE = 7;
constexpr int kPageStages = 145;
constexpr int kEiStages = 168;
constexpr int kValidNextPage = 275;
constexpr int kValidNextEI = 276;
constexpr int kEITypes = 77;
constexpr int kSchemas = 76;
constexpr int kDefAuxDataList = 155;

// Privileges the rules ask for.
constexpr int kEdit = 1007;
constexpr int kChannels = 1093;
constexpr int kEiStage = 1100;
constexpr int kPageStage = 104;

// Units: 3 of type one, 5 of type two.
constexpr int kTypeOneUnit = 3;
constexpr int kOtherUnit = 5;

/** The privileges granted: general ones as (privilege, unit, group), per stage as (privilege,
    stage, unit, group). */
struct Grants
{
    std::set<std::tuple<int, int, int>> general;
    std::set<std::tuple<int, int, int, int>> staged;
};
inline Grants grants;

class SheetFakePrivileges final : public hs::CPMUnknown<IZelPrivileges>
{
public:
    explicit SheetFakePrivileges(hs::IPMUnknown* boss) : CPMUnknown(boss) {}

    void LoadPrivileges() override {}
    bool HasObjectPrivilege(hs::int32 privilege, hs::int32 stage, hs::int32 unit, hs::int32 group) const override
    {
        return grants.staged.contains({privilege, stage, unit, group});
    }
    bool HasPrivilege(hs::int32 privilege, hs::int32 unit, hs::int32 group) const override
    {
        return grants.general.contains({privilege, unit, group});
    }
};

/** One auxiliary-data value of an item row: definition, name, type, visible, editable, value. */
inline SimServerRow AuxValue(int definition, std::wstring name, int type, bool visible, bool editable, SimValue value,
                             int listId = 0)
{
    return SimServerRow(12)
        .Int(0, definition)
        .Text(1, std::move(name))
        .Int(2, type)
        .Bool(3, false)
        .Bool(4, visible)
        .Bool(5, editable)
        .Value(6, std::move(value))
        .Int(8, listId);
}

/** One channel row: id, name, flag. */
inline SimServerRow Channel(int id, std::wstring name, bool on)
{
    return SimServerRow(5).Int(0, id).Text(1, std::move(name)).Bool(2, on);
}

/** An editorial item's row: unit, stage, privilege group 8, type 1, schema 2 and fixed texts. */
inline SimServerRow EiRow(int id, std::wstring name, int unit, int stage)
{
    return SimServerRow::ServerObject(6, id)
        .Text(2, L"obs")
        .Int(3, 1)
        .Int(4, stage)
        .Text(8, std::move(name))
        .Int(10, 8)
        .Int(11, unit)
        .Text(14, L"Lunes")
        .Text(16, L"ana")
        .Text(17, L"bea")
        .Date(18, "2026-12-01")
        .Date(19, "2026-11-30")
        .Int(22, 2)
        .Int(24, 17)
        .Bool(26, true);
}

/** A page's row: unit, stage, privilege group 8, and fixed layout values. */
inline SimServerRow PageRow(int id, int number, int unit, int stage)
{
    return SimServerRow::ServerObject(5, id)
        .Text(2, L"nota")
        .Int(3, stage)
        .Int(7, 900)
        .Int(11, 8)
        .Int(12, unit)
        .Date(13, "2026-12-02")
        .Int(16, number)
        .Int(17, 4)
        .Int(19, 12)
        .Text(21, L"Plantilla")
        .Int(22, 5)
        .Int(23, 8)
        .Int(24, 4500)
        .Int(25, 3000)
        .Text(28, L"ana")
        .Text(29, L"Nacional")
        .Text(34, L"bea")
        .Int(35, 7)
        .Bool(36, true)
        .Text(44, L"doc.indd");
}

/** A stored status row of preference type 39 under the key, as the answer of the preference
    command. */
inline SimAnswer StoredStatus(const std::wstring& key, const std::wstring& text)
{
    std::vector<SimValue> row(12, SimValue::Empty());
    row[0] = I(39);
    row[6] = S(text);
    row[9] = I(0);
    row[10] = I(0);
    row[11] = S(key);
    return SimAnswer::Data({SimValue::Array({SimValue::Array(row)})});
}

/** A property as one line: key | label | type | value text | E or R | choices as id:text. */
inline std::string Describe(const ZelProperty& property)
{
    std::wstring line = Utf8ToUtf16(property.GetBaseKey()) + L" | " + property.GetLabel() + L" | " +
                        std::to_wstring(property.GetType()) + L" | " + property.GetValueText() + L" | " +
                        (property.IsEditable() ? L"E" : L"R");
    if (!property.GetChoices().empty()) {
        line += L" |";
        for (const auto& [id, text] : property.GetChoices())
            line += L" " + std::to_wstring(id) + L":" + text;
    }
    return Utf16ToUtf8(line);
}

inline std::vector<std::string> Describe(const std::vector<ZelProperty>& properties)
{
    std::vector<std::string> lines;
    for (const ZelProperty& property : properties)
        lines.push_back(Describe(property));
    return lines;
}

/**
    The simulated server answers the configuration; fake privileges (none granted at first) and
    login data are installed; items made with Item are released by the fixture. The caches and the
    sheet manager are process singletons: each test case runs in its own process.
*/
class PropertySheetTest : public server_call_test::ServerCallTest
{
protected:
    void SetUp() override
    {
        ServerCallTest::SetUp();
        StartServer(Settings());
        ZelErrorReporter::Register(&recorder_);
        grants = {};
        ASSERT_NE(InstallWorkspaceFake<SheetFakePrivileges>(), nullptr);
        FakeLoginData* login = InstallWorkspaceFake<FakeLoginData>();
        ASSERT_NE(login, nullptr);
        login->loginName = L"ana";
        login->userId = 27;
        ZelLoginData::GetInstance().Attach();
        AnswerConfiguration();
    }

    void TearDown() override
    {
        ZelItem::ReleaseAll(items_);
        ZelLoginData::GetInstance().Detach();
        ServerCallTest::TearDown();
    }

    /** The client configuration's [HOST] settings besides the server's address. */
    virtual server_call_test::HostSettings Settings() { return {}; }

    void AnswerConfiguration()
    {
        server_.SetAnswer(kGetCE, ListAnswer({UnitRow(kTypeOneUnit, 1), UnitRow(kOtherUnit, 2)}));
        server_.SetAnswer(kEiStages, ListAnswer({ValueRow({I(22), S(L"Revisi\u00f3n"), I(0), I(0)}),
                                                 ValueRow({I(21), S(L"Redacci\u00f3n"), I(0), I(0)}),
                                                 ValueRow({I(23), S(L"Cerrada"), I(0), I(0)})}));
        server_.SetAnswer(kValidNextEI, ListAnswer({ValueRow({I(0), I(21), I(23)})}));
        server_.SetAnswer(kEITypes, FlatAnswer({ValueRow({I(4), S(L"Foto"), I(0), B(false), B(false)}),
                                                ValueRow({I(1), S(L"Texto"), I(0), B(false), B(false)})}));
        server_.SetAnswer(kSchemas, ListAnswer({ValueRow({I(9), S(L"Noticia"), I(0), B(false), I(0)}),
                                                ValueRow({I(2), S(L"Breve"), I(0), B(false), I(0)})}));
        server_.SetAnswer(kPageStages, ListAnswer({ValueRow({I(1), S(L"c"), I(0), I(30)}),
                                                   ValueRow({I(2), S(L"a"), I(0), I(10)}),
                                                   ValueRow({I(3), S(L"b"), I(0), I(20)}),
                                                   ValueRow({I(4), S(L"x"), I(0), I(5)})},
                                                  {I(0)}));
        server_.SetAnswer(kValidNextPage, ListAnswer({ValueRow({I(0), I(1), I(2)}), ValueRow({I(0), I(1), I(3)})}));
        server_.SetAnswer(kDefAuxDataList, ListAnswer({ValueRow({I(5), S(L"Uno")}), ValueRow({I(6), S(L"Dos")})}));
    }

    // A unit row of 16 elements: id, name, element 2, type, then plain values.
    static SimValue UnitRow(int id, int type)
    {
        std::vector<SimValue> items{I(id), S(L"unit"), I(0), I(type)};
        for (int element = 4; element <= 15; ++element)
            items.push_back(I(0));
        return ValueRow(std::move(items));
    }

    /** The cached item of the row (refreshed from it); released by the fixture. */
    ZelItem* Item(const SimServerRow& row)
    {
        const auto array = row.ToArray();
        ZelItem* item = ZelItem::CreateFromServerObject(*SOBase::CreateFromRow(array.get()), false);
        EXPECT_NE(item, nullptr);
        if (item != nullptr)
            items_.push_back(item);
        return item;
    }

    static void Grant(int privilege, int unit = 0, int group = 0) { grants.general.insert({privilege, unit, group}); }
    static void GrantStage(int privilege, int stage, int unit, int group)
    {
        grants.staged.insert({privilege, stage, unit, group});
    }

    hs::TestHost host_;
    client_operations_support::CodeRecorder recorder_;
    std::vector<ZelItem*> items_;
};

} // namespace property_sheet_test
