#pragma once
// The simulated server's user preferences as a store, for tests of saved component statuses.

#include "testing/SimulatedServer.h"

#include <map>
#include <string>
#include <vector>

namespace sim_preference_store
{

constexpr int kGetPreference = 95;
constexpr int kSetPreference = 96;

/// Scripts the server so that a preference write keeps its text under its key in `store` and a read
/// answers the text kept under the key (no row when none). The store must outlive the server's use.
inline void ServePreferences(SimulatedServer& server, std::map<std::wstring, std::wstring>& store)
{
    server.SetScript(kSetPreference, [&store](const SimRequest& request) {
        const SimValue& record = request.params->items.at(0).items.at(0);
        store[record.items.at(11).text] = record.items.at(6).text;
        return SimAnswer::Data({});
    });
    server.SetScript(kGetPreference, [&store](const SimRequest& request) {
        const std::wstring key = request.params->items.at(1).items.at(0).items.at(3).text;
        const auto found = store.find(key);
        if (found == store.end())
            return SimAnswer::Data({SimValue::Array({})});
        std::vector<SimValue> row(12, SimValue::Empty());
        row[0] = SimValue::Int(39);
        row[6] = SimValue::String(found->second);
        row[9] = SimValue::Int(0);
        row[10] = SimValue::Int(0);
        row[11] = SimValue::String(key);
        return SimAnswer::Data({SimValue::Array({SimValue::Array(row)})});
    });
}

} // namespace sim_preference_store
