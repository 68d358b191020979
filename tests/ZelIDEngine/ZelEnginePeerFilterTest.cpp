// Which peers the engine's listener serves: loopback and the server's addresses, nothing else.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <string>
#include <vector>

#include "ZelIDEngine/ZelEnginePeerFilter.h"

namespace {

// The socket address of a numeric IPv4 or IPv6 address.
sockaddr_storage Address(const std::string& text)
{
    sockaddr_storage storage{};
    auto* v4 = reinterpret_cast<sockaddr_in*>(&storage);
    if (inet_pton(AF_INET, text.c_str(), &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        return storage;
    }
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&storage);
    EXPECT_EQ(inet_pton(AF_INET6, text.c_str(), &v6->sin6_addr), 1) << text;
    v6->sin6_family = AF_INET6;
    return storage;
}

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
        ZelEnginePeerFilter filter(row.serverHost);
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
    EXPECT_FALSE(filter.Allows(AsSockaddr(server)));
    ASSERT_TRUE(filter.Resolve());
    EXPECT_TRUE(filter.Allows(AsSockaddr(server)));

    sockaddr_storage local{};
    local.ss_family = AF_UNIX;
    EXPECT_FALSE(filter.Allows(AsSockaddr(local)));
    EXPECT_EQ(ZelEnginePeerFilter::FormatAddress(AsSockaddr(local)), "unknown");
}

TEST(ZelEnginePeerFilter, AllowedPeersAreServedBesideLoopbackAndTheServer)
{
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

} // namespace
