// Loopback round trip of the local listener's generated proxy and service pair (mkel).

#include <gtest/gtest.h>

#include <atomic>

#include "soap/LoopbackServer.h"
#include "soap/SoapWire.h"
#include "soapKelMiniSSvrProxy.h"
#include "soapKelMiniSSvrService.h"

namespace {

using soap_test::LoopbackServer;
using soap_test::SetTimeouts;
using soap_test::WireContext;

std::atomic<long> gReceivedType{0};

/// Serves mkel:Command as the listener does: the answer is what the request's Execute returns.
class ListenerService : public KelMiniSSvrService {
 public:
  KelMiniSSvrService* copy() override { return new ListenerService(*this); }
  int Command(mkel__Command_Request* command, mkel__Response& result) override
  {
    gReceivedType = command ? command->soap_type() : 0;
    result._response = command ? command->Execute() : nullptr;
    return SOAP_OK;
  }
};

TEST(KelMiniSSvrRoundTrip, CommandAnsweredByTheBaseExecuteIsAnEmptyResponse)
{
  ListenerService service;
  LoopbackServer server(service);
  ASSERT_FALSE(server.Endpoint().empty());

  WireContext wire;
  KelMiniSSvrProxy proxy;
  SetTimeouts(&proxy);
  mkel__Response answer;
  ASSERT_EQ(proxy.Command(server.Endpoint().c_str(), nullptr, soap_new_mkel__Command_Request(wire.get()), answer),
            SOAP_OK)
      << proxy.error;
  EXPECT_EQ(gReceivedType, SOAP_TYPE_mkel__Command_Request);
  EXPECT_EQ(answer._response, nullptr);
  EXPECT_EQ(server.Finish(), SOAP_OK);
}

} // namespace
