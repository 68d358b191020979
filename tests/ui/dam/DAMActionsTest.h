#pragma once
// The fixture of the asset actions' tests: the simulated server, the logged-in user, the user's
// privileges, scripted dialogs and binaries made from server rows.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "DamServerTestSupport.h"
#include "WorkspaceFake.h"
#include "common/VyLocalDataFolder.h"
#include "session/KelRepositorioLocal.h"
#include "soap/Commands/SDInfoBinaries.h"
#include "testing/SimServerRow.h"
#include "testing/ui/ScriptedModalService.h"
#include "ui/browser/list/ItemsQueryTest.h"

namespace dam_actions_test {

namespace fs = std::filesystem;

constexpr int kCheckOutBinaries = 78;
constexpr int kUndoCheckoutBinaries = 79;
constexpr int kGetBinaryInfo = 91;
constexpr int kDeleteBinaries = 98;
constexpr int kUserId = items_query_test::kItemsQueryUserId;
// A lock-holder answer: the server's error instead of a user id.
constexpr int kFailedQuery = -2;

/// The user "ana" (id kUserId) is logged in without privileges; the lock holder of every binary is
/// answered from `holders` (0 when not listed; an id in `failingHolderQueries` gets a server error).
class DAMActionsTest : public items_query_test::ItemsQueryTest
{
protected:
    void SetUp() override
    {
        ItemsQueryTest::SetUp();
        login_->loginName = L"ana";
        dam_test::grantedPrivileges.clear();
        ASSERT_NE(nullptr, InstallWorkspaceFake<dam_test::DamFakePrivileges>());
        server_.SetScript(kGetBinaryInfo, [this](const SimRequest& request) {
            const int id = FirstParam(request);
            if (failingHolderQueries.count(id) > 0)
                return SimAnswer::Error(36, L"no info");
            return SimAnswer::Data({SimValue::Int(holders.count(id) > 0 ? holders.at(id) : 0)});
        });
    }

    /// The lock holder answered for the binary: a user id, 0 for nobody, or kFailedQuery.
    void SetHolder(int id, int holder)
    {
        if (holder == kFailedQuery)
            failingHolderQueries.insert(id);
        else
            holders[id] = holder;
    }

    /// A binary of the cache with the file name (field 5).
    ZelItem* Binary(int id, const std::wstring& fileName)
    {
        return CachedItem(SimServerRow::ServerObject(16, id).Text(3, L"asset").Text(5, fileName));
    }

    fs::path BinariesFolder() const
    {
        return fs::path(KelRepositorioLocal(GetLocalDataFolder(L"ana")).GetBinariesPath(false));
    }

    /// The check-out answers one row whose field 3 attaches the bytes, saved under `savedName` and
    /// named `fieldName` in the row.
    void ServeCheckOut(const std::string& savedName, const std::wstring& fieldName, const std::string& bytes)
    {
        const SimValue file =
            SimValue::File("BinariesFile", savedName + ":" + std::to_string(bytes.size()), bytes, fieldName);
        server_.SetScript(kCheckOutBinaries, [file](const SimRequest& request) {
            const SimValue ids = request.params->items.at(0);
            const int id = ids.items.empty() ? 0 : static_cast<int>(ids.items.at(0).number);
            return SimAnswer::Data(
                {SimValue::Array({SimServerRow(SDInfoBinaries::kFieldCount).Int(0, id).Value(3, file).ToValue()})});
        });
    }

    /// Param 0 of the request as a number: a single value or the first of a list.
    static int FirstParam(const SimRequest& request)
    {
        if (!request.params || request.params->items.empty())
            return 0;
        const SimValue& first = request.params->items.at(0);
        if (first.kind == SimValue::Kind::Array)
            return first.items.empty() ? 0 : static_cast<int>(first.items.at(0).number);
        return static_cast<int>(first.number);
    }

    /// Param 0 of each request of the code, in order.
    std::vector<int> SentIds(int code)
    {
        std::vector<int> ids;
        for (const SimRequest& request : server_.Journal().RequestsForCode(code))
            ids.push_back(FirstParam(request));
        return ids;
    }

    std::map<int, int> holders;
    std::set<int> failingHolderQueries;
};

} // namespace dam_actions_test
