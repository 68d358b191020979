// One loopback round trip per generated proxy and service pair of the soap library: the content
// server's service (nskel), the local client service (ckel) and the engine service (ide).

#include <gtest/gtest.h>

#include <string>

#include "soap/LoopbackServer.h"
#include "soap/SoapWire.h"
#include "soapKelClientServerProxy.h"
#include "soapKelClientServerService.h"
#include "soapKelSSvrProxy.h"
#include "soapKelSSvrService.h"
#include "soapZelIDEngineProxy.h"
#include "soapZelIDEngineService.h"

namespace {

using soap_test::LoopbackServer;
using soap_test::NewArray;
using soap_test::NewItem;
using soap_test::SetTimeouts;
using soap_test::WireContext;

/// The answer a command service gives: the request's code, its first parameter's text and the
/// session header it received, so the client can see all of them arrived.
vys__CResponseData* EchoData(struct soap* context, const vys__CRequest* command)
{
  // Made in the service's context, as the callers pass `this`, so nothing here deletes it.
  vys__CResponseData* data = soap_new_vys__CResponseData(context);
  // A missing command is answered with -1, which can't be mistaken for the 236 the tests send.
  data->mCommandType = command ? command->mCommandType : -1;
  data->mRunStatus = 3;
  std::wstring first;
  // Without parameters `first` stays empty, and the answer still has two items.
  if (command && command->mParams && command->mParams->__sizeitem > 0)
    first = command->mParams->item[0]->ToString();
  // The header pointer is null when the request carried none, which the engine test sees as
  // "none"; session 12 comes back as "12".
  std::wstring header = context->header ? std::to_wstring(context->header->h__sessionid) : L"none";
  data->mData = NewArray(context, {NewItem(context, soap_new_xsd__string_, first),
                                   NewItem(context, soap_new_xsd__string_, header)});
  return data;
}

// Overrides just ExecCommand as its operation; the others keep the generated behaviour, which the
// last test relies on when it calls testConnection.
class EchoServerService : public KelSSvrService {
 public:
  // Copying through the derived class keeps the overridden operation; a copy of the base part
  // alone would lose it.
  KelSSvrService* copy() override { return new EchoServerService(*this); }
  int ExecCommand(vys__CRequest* command, nskel__ExecCommandResponse& result) override
  {
    result.data = EchoData(this, command);
    return SOAP_OK;
  }
};

class EchoEngineService : public ZelIDEngineService {
 public:
  ZelIDEngineService* copy() override { return new EchoEngineService(*this); }
  int EngineExecCommand(vys__CRequest* command, ide__EngineExecCommandResponse& result) override
  {
    result.data = EchoData(this, command);
    return SOAP_OK;
  }
};

// Answers with fixed values, as there is no input to echo. The user name has a non-ASCII letter,
// so the round trip also checks the text encoding.
class SessionService : public KelClientServerService {
 public:
  KelClientServerService* copy() override { return new SessionService(*this); }
  int GetDatosSesion(ckel__DatosSesion_Response& result) override
  {
    result.m_nSesionID = 41;
    result.m_nIDUsuario = 7;
    result.m_sUsuario = L"j\u00fcrgen";
    result.m_nActionCheckin = 2;
    return SOAP_OK;
  }
};

// The request and its parameter live in `wire`, which must outlive the proxy call that sends them.
vys__CRequest* CommandRequest(WireContext& wire)
{
  vys__CRequest* request = soap_new_vys__CRequest(wire.get());
  request->mCommandType = 236;
  request->mParams = NewArray(wire.get(), {NewItem(wire.get(), soap_new_xsd__string_, std::wstring(L"p\u00e1gina"))});
  return request;
}

// `header` is the expected text of the second item, the session id or "none"; the other values are
// fixed by CommandRequest() and EchoData().
void ExpectEcho(const vys__CResponseData* data, const wchar_t* header)
{
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->mCommandType, 236);
  EXPECT_EQ(data->mRunStatus, 3);
  ASSERT_NE(data->mData, nullptr);
  // Fatal on a mismatch, because both items are indexed below.
  ASSERT_EQ(data->mData->__sizeitem, 2);
  EXPECT_EQ(data->mData->item[0]->ToString(), L"p\u00e1gina");
  EXPECT_EQ(data->mData->item[1]->ToString(), header);
}

TEST(ServiceRoundTrip, ServerServiceExecCommand)
{
  EchoServerService service;
  LoopbackServer server(service);
  // Kept in a local because the address is compared again after the call.
  const std::string endpoint = server.Endpoint();
  ASSERT_FALSE(endpoint.empty());

  WireContext wire;
  KelSSvrProxy proxy;
  SetTimeouts(&proxy);
  // The 12 is the session id that EchoData() returns as text; the 3 is the user id checked on the
  // answer's header.
  proxy.soap_header(12, true, 3);
  nskel__ExecCommandResponse result;
  ASSERT_EQ(proxy.ExecCommand(endpoint.c_str(), nullptr, CommandRequest(wire), result), SOAP_OK) << proxy.error;
  ExpectEcho(result.data, L"12");
  // The service answers with the header it received; the proxy now holds the answer's header.
  ASSERT_NE(proxy.soap_header(), nullptr);
  EXPECT_EQ(proxy.soap_header()->h__userId, 3u);
  EXPECT_STREQ(proxy.soap_endpoint, endpoint.c_str());
  EXPECT_EQ(server.Finish(), SOAP_OK);
}

TEST(ServiceRoundTrip, EngineServiceEngineExecCommand)
{
  EchoEngineService service;
  LoopbackServer server(service);
  ASSERT_FALSE(server.Endpoint().empty());

  WireContext wire;
  ZelIDEngineProxy proxy;
  SetTimeouts(&proxy);
  ide__EngineExecCommandResponse result;
  ASSERT_EQ(proxy.EngineExecCommand(server.Endpoint().c_str(), nullptr, CommandRequest(wire), result), SOAP_OK)
      << proxy.error;
  // No header was set on this proxy, so the service finds a null header and reports "none".
  ExpectEcho(result.data, L"none");
  EXPECT_EQ(server.Finish(), SOAP_OK);
}

TEST(ServiceRoundTrip, ClientServiceGetDatosSesion)
{
  SessionService service;
  LoopbackServer server(service);
  ASSERT_FALSE(server.Endpoint().empty());

  KelClientServerProxy proxy;
  SetTimeouts(&proxy);
  // The call passes no request object, so this test needs no WireContext.
  ckel__DatosSesion_Response session;
  ASSERT_EQ(proxy.GetDatosSesion(server.Endpoint().c_str(), nullptr, session), SOAP_OK) << proxy.error;
  EXPECT_EQ(session.m_nSesionID, 41);
  EXPECT_EQ(session.m_nIDUsuario, 7);
  EXPECT_EQ(session.m_sUsuario, L"j\u00fcrgen");
  EXPECT_EQ(session.m_nActionCheckin, 2);
  EXPECT_EQ(server.Finish(), SOAP_OK);
}

TEST(ServiceRoundTrip, UnimplementedOperationIsAnsweredWithAFault)
{
  EchoServerService service;
  LoopbackServer server(service);
  ASSERT_FALSE(server.Endpoint().empty());

  KelSSvrProxy proxy;
  SetTimeouts(&proxy);
  nskel__testConnectionResponse result;
  // EchoServerService doesn't override testConnection, so the request is served but comes back as
  // a fault.
  EXPECT_EQ(proxy.testConnection(server.Endpoint().c_str(), nullptr, result), SOAP_CLI_FAULT);
  ASSERT_NE(proxy.soap_fault_string(), nullptr);
  // A failed call must leave the result's value at 0.
  EXPECT_EQ(result.value, 0);
  // The return value is left unchecked here, unlike in the tests whose calls succeed.
  server.Finish();
}

} // namespace
