// The endpoint text of a server connection: the scheme's URL, UTF-8 and at most 255 bytes.

#include "session/ServerConnectionSetup.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>
#include <utf8.h>

#include "soapKelSSvrProxy.h"

namespace {

using ZelServerAccess::FormatEndpoint;
using ZelServerAccess::StoreEndpoint;

TEST(ServerConnectionSetup, FormatsTheEndpointOfEachScheme)
{
    EXPECT_EQ(FormatEndpoint(true, L"server.example", 10350), L"https://server.example:10350");
    EXPECT_EQ(FormatEndpoint(false, L"127.0.0.1", 8080), L"http://127.0.0.1:8080");
}

TEST(ServerConnectionSetup, StoresTheEndpointAsUtf8OfAtMost255BytesCutBetweenCharacters)
{
    struct Row
    {
        std::wstring url;
        std::size_t expectedBytes;
    };
    const std::wstring prefix = L"https://";
    const Row rows[] = {
        {prefix + L"h\u00e9te:1", 15},                                  // converted, not cut
        {prefix + std::wstring(300, L'a'), 255},                        // cut at 255 bytes
        {prefix + std::wstring(246, L'a') + L"\u00e9\u00e9", 254},      // a two-byte letter would straddle 255
        {prefix + std::wstring(245, L'a') + L"\u20ac", 253},            // three bytes at 253..255: left out
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.expectedBytes);
        KelSSvrProxy proxy;
        char buffer[ZelServerAccess::kEndpointBufferSize];
        StoreEndpoint(proxy, buffer, row.url);
        ASSERT_EQ(proxy.soap_endpoint, buffer);
        const std::size_t length = std::strlen(buffer);
        EXPECT_EQ(length, row.expectedBytes);
        EXPECT_TRUE(utf8::is_valid(buffer, buffer + length));
    }
}

} // namespace
