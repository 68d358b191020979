// Which peers the engine's listener serves: loopback, the server's addresses and the allowed peers
// (by address or by name), nothing else.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ZelIDEngine/ZelEnginePeerFilter.h"

namespace {

// The socket address of a numeric IPv4 or IPv6 address.
sockaddr_storage Address(const std::string& text)
{
    // Zeroing leaves the port and the other unset fields at 0, so the rows differ only in family
    // and address.
    sockaddr_storage storage{};
    auto* v4 = reinterpret_cast<sockaddr_in*>(&storage);
    if (inet_pton(AF_INET, text.c_str(), &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        return storage;
    }
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&storage);
    // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function
    // returning void. Malformed text fails the test and yields the address "::".
    EXPECT_EQ(inet_pton(AF_INET6, text.c_str(), &v6->sin6_addr), 1) << text;
    v6->sin6_family = AF_INET6;
    return storage;
}

// The result refers into the given storage, so that storage must outlive each use of it; the tests
// keep it in a local variable.
const sockaddr& AsSockaddr(const sockaddr_storage& storage) { return reinterpret_cast<const sockaddr&>(storage); }

TEST(ZelEnginePeerFilter, ServesLoopbackAndTheServerAddressesOnly)
{
    struct Row {
        const char* serverHost;
        const char* peer;
        bool allowed;
        const char* shownAs;
    };
    const Row rows[] = {
        {"192.0.2.10", "127.0.0.1", true, "127.0.0.1"},
        {"192.0.2.10", "127.5.5.5", true, "127.5.5.5"},
        {"192.0.2.10", "::1", true, "::1"},
        {"192.0.2.10", "::ffff:127.0.0.1", true, "127.0.0.1"},
        {"192.0.2.10", "192.0.2.10", true, "192.0.2.10"},
        {"192.0.2.10", "::ffff:192.0.2.10", true, "192.0.2.10"},
        {"192.0.2.10", "192.0.2.11", false, "192.0.2.11"},
        {"192.0.2.10", "198.51.100.7", false, "198.51.100.7"},
        {"192.0.2.10", "::ffff:198.51.100.7", false, "198.51.100.7"},
        {"192.0.2.10", "2001:db8::1", false, "2001:db8::1"},
        {"2001:db8::5", "2001:db8::5", true, "2001:db8::5"},
        {"2001:db8::5", "2001:db8::6", false, "2001:db8::6"},
        {"", "192.0.2.10", false, "192.0.2.10"},
        {"", "127.0.0.1", true, "127.0.0.1"},
    };
    for (const Row& row : rows) {
        // A new filter for each row keeps the addresses of one server host from letting a later
        // row's peer in.
        ZelEnginePeerFilter filter(row.serverHost);
        // Resolve has to come before Allows, or the server's own rows would be refused. It also
        // has to succeed for the empty host, which leaves nothing to look up.
        ASSERT_TRUE(filter.Resolve()) << row.serverHost;
        const sockaddr_storage peer = Address(row.peer);
        EXPECT_EQ(filter.Allows(AsSockaddr(peer)), row.allowed) << row.serverHost << " / " << row.peer;
        EXPECT_EQ(ZelEnginePeerFilter::FormatAddress(AsSockaddr(peer)), row.shownAs);
    }
}

TEST(ZelEnginePeerFilter, ServerAddressesCountOnlyOnceResolved)
{
    ZelEnginePeerFilter filter("192.0.2.10");
    const sockaddr_storage server = Address("192.0.2.10");
    // Even a host given as a numeric address is not served until Resolve has run.
    EXPECT_FALSE(filter.Allows(AsSockaddr(server)));
    ASSERT_TRUE(filter.Resolve());
    EXPECT_TRUE(filter.Allows(AsSockaddr(server)));

    // A socket address of neither IP family holds no address to compare, so it must be refused and
    // shown as a fixed word.
    sockaddr_storage local{};
    local.ss_family = AF_UNIX;
    EXPECT_FALSE(filter.Allows(AsSockaddr(local)));
    EXPECT_EQ(ZelEnginePeerFilter::FormatAddress(AsSockaddr(local)), "unknown");
}

TEST(ZelEnginePeerFilter, AllowedPeersAreServedBesideLoopbackAndTheServer)
{
    // Splitting at the commas gives four pieces, two of them empty. The blanks around the others
    // are trimmed and the empty ones dropped, which leaves two peers.
    const std::vector<std::string> allowed = ZelEnginePeerFilter::SplitList(" 198.51.100.7 ,, 2001:db8::9,");
    ASSERT_EQ(allowed, (std::vector<std::string>{"198.51.100.7", "2001:db8::9"}));
    ZelEnginePeerFilter filter("192.0.2.10", allowed);
    ASSERT_TRUE(filter.Resolve());
    const struct {
        const char* peer;
        bool allowed;
    } rows[] = {{"198.51.100.7", true}, {"::ffff:198.51.100.7", true}, {"2001:db8::9", true},
                {"192.0.2.10", true},   {"127.0.0.1", true},           {"198.51.100.8", false}};
    for (const auto& row : rows) {
        const sockaddr_storage peer = Address(row.peer);
        EXPECT_EQ(filter.Allows(AsSockaddr(peer)), row.allowed) << row.peer;
    }
}

// The server's own addresses (which the listener keeps slots for): those of the server host once
// resolved, not the allowed peers' or loopback; without a server host, loopback.
TEST(ZelEnginePeerFilter, TheServerIsItsHostsAddressesOrLoopbackWithoutOne)
{
    ZelEnginePeerFilter filter("192.0.2.10", {"198.51.100.7"});
    const sockaddr_storage server = Address("192.0.2.10");
    EXPECT_FALSE(filter.IsServer(AsSockaddr(server))) << "not before it resolved";
    ASSERT_TRUE(filter.Resolve());
    // This filter is never resolved: without a server host, loopback counts as the server from the
    // start.
    ZelEnginePeerFilter withoutServer("");
    const struct {
        const char* peer;
        bool server;
        bool serverWithoutHost;
    } rows[] = {{"192.0.2.10", true, false},     {"::ffff:192.0.2.10", true, false}, {"198.51.100.7", false, false},
                {"127.0.0.1", false, true},      {"127.0.0.2", false, true},         {"::1", false, true}};
    for (const auto& row : rows) {
        const sockaddr_storage peer = Address(row.peer);
        EXPECT_EQ(filter.IsServer(AsSockaddr(peer)), row.server) << row.peer;
        EXPECT_EQ(withoutServer.IsServer(AsSockaddr(peer)), row.serverWithoutHost) << row.peer;
    }
}

TEST(ZelEnginePeerFilter, AllowedPeersByNameServeTheAddressesTheNameHadWhenLastResolved)
{
    // A name service of the test's own: what each name resolves to, changed between resolutions.
    std::map<std::string, std::optional<std::set<std::string>>> names = {
        {"server.example", std::set<std::string>{"192.0.2.10"}},
        {"node-b.example", std::set<std::string>{"198.51.100.20", "2001:db8::20"}},
        {"gone.example", std::nullopt},
        {"203.0.113.5", std::set<std::string>{"203.0.113.5"}},
    };
    // The map is captured by reference, so a change made to it between two Resolve calls is seen
    // by the next one.
    const auto resolver = [&names](const std::string& name, std::string& why) {
        const auto found = names.find(name);
        // A name absent from the map and a name mapped to nullopt fail alike.
        if (found == names.end() || !found->second) {
            why = "unknown host";
            // The type is spelled out because both returns of the lambda must deduce the same one.
            return std::optional<std::set<std::string>>();
        }
        return found->second;
    };
    ZelEnginePeerFilter filter("server.example",
                               ZelEnginePeerFilter::SplitList("node-b.example, gone.example, 203.0.113.5"), resolver);
    // gone.example makes the result false, but the names that did resolve take effect all the
    // same, as the check below shows. False therefore means incomplete, not unusable.
    EXPECT_FALSE(filter.Resolve()) << "one name does not resolve";

    struct Row {
        const char* peer;
        bool allowed;
    };
    const auto check = [&filter](const std::vector<Row>& rows) {
        for (const Row& row : rows) {
            const sockaddr_storage peer = Address(row.peer);
            EXPECT_EQ(filter.Allows(AsSockaddr(peer)), row.allowed) << row.peer;
        }
    };
    check({{"192.0.2.10", true},        // the server host, by name
           {"198.51.100.20", true},     // listed by name
           {"2001:db8::20", true},      // the same name's IPv6 address
           {"::ffff:198.51.100.20", true},
           {"203.0.113.5", true},       // listed by address
           {"198.51.100.21", false},    // unlisted
           {"127.0.0.1", true},         // loopback
           {"::1", true}});

    // The listed host moves; a later failure keeps what the name had.
    names["node-b.example"] = std::set<std::string>{"198.51.100.30"};
    EXPECT_FALSE(filter.Resolve());
    check({{"198.51.100.30", true}, {"198.51.100.20", false}});
    names["node-b.example"] = std::nullopt;
    names["gone.example"] = std::set<std::string>{"198.51.100.40"};
    EXPECT_FALSE(filter.Resolve());
    check({{"198.51.100.30", true}, {"198.51.100.40", true}});
}

TEST(ZelEnginePeerFilter, TheNameServiceResolvesNamesAndNumericAddresses)
{
    std::string why;
    // This test uses the machine's real name service instead of a map. Numeric text must come back
    // as a set holding just itself.
    const std::optional<std::set<std::string>> numeric = ZelEnginePeerFilter::ResolveWithNameService("198.51.100.7", why);
    ASSERT_TRUE(numeric.has_value()) << why;
    EXPECT_EQ(*numeric, (std::set<std::string>{"198.51.100.7"}));
    const std::optional<std::set<std::string>> local = ZelEnginePeerFilter::ResolveWithNameService("localhost", why);
    ASSERT_TRUE(local.has_value()) << why;
    // Only membership is checked, since localhost may also resolve to ::1.
    EXPECT_EQ(local->count("127.0.0.1"), 1u);
}

} // namespace
