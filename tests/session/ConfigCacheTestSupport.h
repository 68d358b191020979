#pragma once
// Test support for the configuration caches: short value builders and a fixture whose simulated
// server is running before the first cache use.

#include <string>
#include <utility>
#include <vector>

#include "session/ServerCallTestSupport.h"
#include "soap/Commands/ExchangeTable.h"

namespace config_cache_test {

// The same short value builders as the exchange tables', so that a test may use both namespaces.
using exchange_table::B;
using exchange_table::I;
using exchange_table::S;

inline SimValue ValueRow(std::vector<SimValue> items)
{
    return SimValue::Array(std::move(items));
}

/// An answer whose data slot 0 holds the rows, and `more` after it (slot 1 ...).
inline SimAnswer ListAnswer(std::vector<SimValue> rows, std::vector<SimValue> more = {})
{
    std::vector<SimValue> slots{SimValue::Array(std::move(rows))};
    for (SimValue& value : more)
        slots.push_back(std::move(value));
    return SimAnswer::Data(std::move(slots));
}

/// An answer whose data itself holds the rows (a flat list).
inline SimAnswer FlatAnswer(std::vector<SimValue> rows)
{
    return SimAnswer::Data(std::move(rows));
}

inline SimAnswer ServerError()
{
    return SimAnswer::Error(12, L"no configuration for you");
}

/// The requests of one command code, in the order the server finished them.
inline std::vector<SimRequest> RequestsFor(SimulatedServer& server, int code)
{
    std::vector<SimRequest> found;
    for (SimRequest& request : server.Journal().Requests()) {
        if (request.operation == "ExecCommand" && request.commandType == code)
            found.push_back(std::move(request));
    }
    return found;
}

/// The caches are process singletons and each test case runs in its own process: the server runs
/// and the configuration points at it before a test's first cache use.
class ConfigCacheTest : public server_call_test::ServerCallTest
{
protected:
    void SetUp() override
    {
        ServerCallTest::SetUp();
        StartServer();
    }

    int Count(int code) { return server_.Journal().CountForCode(code); }
};

} // namespace config_cache_test
