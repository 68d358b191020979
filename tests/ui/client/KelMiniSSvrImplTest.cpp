// The local listener's operations, called through the generated mkel proxy over loopback.

#include "ListenerTestSupport.h"

#include "FakeLoginData.h"
#include "host/testing/TestHost.h"
#include "session/ZelLoginData.h"

#include <functional>
#include <stop_token>

namespace {

using listener_test::ListenerTest;

// Starts a listener on loopback and calls it through the generated gSOAP proxy, so a request
// crosses a real connection and comes back as a decoded object. SetUp lets the base fixture write
// the configuration first, then starts the listener and keeps its address. A test registers a
// handler by request type through Handle, creates its request in a proxy and passes both to Send.
// Requests and decoded answers belong to the proxy's context, so they must not be used after the
// proxy is destroyed or its destroy() has run.
class KelMiniSSvrImplTest : public ListenerTest {
protected:
    void SetUp() override
    {
        // The base fixture writes the configuration and points the log at its folder, so it has to
        // run before a listener is started.
        ListenerTest::SetUp();
        listener_ = StartListener();
        // The port is chosen by the system at start, so the address can be built only from a
        // started listener.
        endpoint_ = Endpoint(*listener_);
    }

    // Sends the request made in the proxy's context; the answer part, or null.
    mkel__Command_Response* Send(KelMiniSSvrProxy& proxy, mkel__Command_Request* request)
    {
        // This wrapper is a local, but the answer part it points to lives in the proxy's context
        // and outlasts the return.
        mkel__Response answer;
        // A fatal assertion is not possible in a function that returns a value, so callers check
        // the returned pointer with ASSERT_NE before they read it.
        EXPECT_EQ(proxy.Command(endpoint_.c_str(), nullptr, request, answer), SOAP_OK) << proxy.error;
        return answer._response;
    }

    std::unique_ptr<KelMiniSSvrImpl> listener_;
    std::string endpoint_;
};

TEST_F(KelMiniSSvrImplTest, AreYouReadyIsAnsweredByItsHandlerAndTheHeaderComesBack)
{
    // Starts as true, so the check for false below also proves that the handler ran and wrote to
    // it.
    bool stopped = true;
    Handle(SOAP_TYPE_mkel__AreYouReady_Request,
           [&](mkel__Command_Request&, mkel__Command_Response& answer, std::stop_token stop) {
               stopped = stop.stop_requested();
               auto& ready = static_cast<mkel__AreYouReady_Response&>(answer);
               ready.m_bReady = true;
               ready.m_Hwnd = 0x5eed;
           });
    auto proxy = MakeProxy();
    // The session and user ids differ by one so that a swap of the two in the echoed header would
    // show.
    proxy->soap_header(41, true, 42);

    mkel__Command_Response* answer = Send(*proxy, soap_new_mkel__AreYouReady_Request(proxy.get()));

    ASSERT_NE(answer, nullptr);
    ASSERT_EQ(answer->soap_type(), SOAP_TYPE_mkel__AreYouReady_Response);
    const auto& ready = static_cast<const mkel__AreYouReady_Response&>(*answer);
    EXPECT_TRUE(ready.m_bReady);
    EXPECT_EQ(ready.m_Hwnd, 0x5eed);
    EXPECT_EQ(ready.m_Error, nullptr);
    EXPECT_FALSE(stopped) << "a running listener hands out a live stop token";
    ASSERT_NE(proxy->header, nullptr) << "the request's header is echoed";
    EXPECT_EQ(proxy->header->h__sessionid, 41u);
    EXPECT_TRUE(proxy->header->h__compresedResponse);
    EXPECT_EQ(proxy->header->h__userId, 42u);
}

TEST_F(KelMiniSSvrImplTest, EveryRequestClassAnswersWithItsOwnClassAndError36WithoutAHandler)
{
    // The factory takes the context so that a row can create its request in the proxy's memory;
    // answerType is the class expected back on the wire.
    struct Row {
        const char* name;
        std::function<mkel__Command_Request*(struct soap*)> make;
        long answerType;
    };
    // No handler is registered in this test, and the fixture's TearDown has removed those of
    // earlier tests, so these requests reach the listener's default answer.
    const Row rows[] = {
        {"AreYouReady", [](struct soap* c) { return soap_new_mkel__AreYouReady_Request(c); },
         SOAP_TYPE_mkel__AreYouReady_Response},
        {"BookInDesign", [](struct soap* c) { return soap_new_mkel__BookInDesign_Request(c); },
         SOAP_TYPE_mkel__BookInDesign_Response},
        {"CheckoutDocStyles", [](struct soap* c) { return soap_new_mkel__CheckoutDocStyles_Request(c); },
         SOAP_TYPE_mkel__CheckoutDocStyles_Response},
        {"ClientCloseSession", [](struct soap* c) { return soap_new_mkel__ClientCloseSession_Request(c); },
         SOAP_TYPE_mkel__ClientCloseSession_Response},
        {"DepositarPagina", [](struct soap* c) { return soap_new_mkel__DepositarPagina_Request(c); },
         SOAP_TYPE_mkel__DepositarPagina_Response},
        {"GetInfoCurDoc", [](struct soap* c) { return soap_new_mkel__GetInfoCurDoc_Request(c); },
         SOAP_TYPE_mkel__GetInfoCurDoc_Response},
        {"ImportDocument", [](struct soap* c) { return soap_new_mkel__ImportDocument_Request(c); },
         SOAP_TYPE_mkel__ImportDocument_Response},
        {"RetirarPagina", [](struct soap* c) { return soap_new_mkel__RetirarPagina_Request(c); },
         SOAP_TYPE_mkel__RetirarPagina_Response},
        {"ShowDocumentVersion", [](struct soap* c) { return soap_new_mkel__ShowDocumentVersion_Request(c); },
         SOAP_TYPE_mkel__ShowDocumentVersion_Response},
    };
    auto proxy = MakeProxy();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        mkel__Command_Response* answer = Send(*proxy, row.make(proxy.get()));
        ASSERT_NE(answer, nullptr);
        // The pointer has the base type; the virtual soap_type() tells which class was actually
        // decoded.
        EXPECT_EQ(answer->soap_type(), row.answerType);
        ASSERT_NE(answer->m_Error, nullptr);
        EXPECT_EQ(answer->m_Error->m_Codigo, 36);
        EXPECT_FALSE(answer->m_Error->m_Descripcion.empty());
        // Frees the request and the answer of this round together, so neither may be read past
        // this point and the next row starts with an empty context.
        proxy->destroy();
    }
}

TEST_F(KelMiniSSvrImplTest, HandlerSeesTheRequestAsSentAndFillsTheAnswer)
{
    Handle(SOAP_TYPE_mkel__RetirarPagina_Request,
           [](mkel__Command_Request& request, mkel__Command_Response& answer, std::stop_token) {
               const auto& checkOut = static_cast<const mkel__RetirarPagina_Request&>(request);
               auto& result = static_cast<mkel__RetirarPagina_Response&>(answer);
               // Cleared first because the loop adds to it: pages 12 and 30 give 42, a sum that
               // comes out right only if both array elements arrived.
               result.m_nSuccess = 0;
               for (int i = 0; i < checkOut.__sizePaginas; ++i)
                   result.m_nSuccess += checkOut.m_Paginas[i];
               // Must come before the entry is dereferenced in the next two lines.
               result.SetWarningsCount(1);
               result.m_Warnings[0]->m_Codigo = checkOut.m_StageId;
               // The accented letter checks that wide text survives the trip through the XML
               // encoding.
               result.m_Warnings[0]->m_Descripcion = L"página";
           });
    auto proxy = MakeProxy();
    auto* request = soap_new_mkel__RetirarPagina_Request(proxy.get());
    // A stack array, which the request only points to; the proxy was declared earlier and
    // therefore outlives it.
    int pages[] = {12, 30};
    request->__sizePaginas = 2;
    request->m_Paginas = pages;
    request->m_StageId = 7;

    mkel__Command_Response* answer = Send(*proxy, request);

    ASSERT_NE(answer, nullptr);
    ASSERT_EQ(answer->soap_type(), SOAP_TYPE_mkel__RetirarPagina_Response);
    EXPECT_EQ(static_cast<const mkel__RetirarPagina_Response&>(*answer).m_nSuccess, 42);
    EXPECT_EQ(answer->m_Error, nullptr);
    ASSERT_EQ(answer->__sizeWarnings, 1);
    EXPECT_EQ(answer->m_Warnings[0]->m_Codigo, 7);
    EXPECT_EQ(answer->m_Warnings[0]->m_Descripcion, L"página");
    // Detaches the stack array, so that the request the proxy still owns holds no pointer to it
    // when the proxy is destroyed.
    request->__sizePaginas = 0;
    request->m_Paginas = nullptr;
}

TEST_F(KelMiniSSvrImplTest, HandlerThatThrowsGivesError36)
{
    Handle(SOAP_TYPE_mkel__GetInfoCurDoc_Request,
           [](mkel__Command_Request&, mkel__Command_Response&, std::stop_token) {
               // The exception must end inside the listener: Send still expects SOAP_OK, and the
               // failure arrives as error 36 in the answer, the same code as for a missing
               // handler.
               throw std::runtime_error("no document");
           });
    auto proxy = MakeProxy();

    mkel__Command_Response* answer = Send(*proxy, soap_new_mkel__GetInfoCurDoc_Request(proxy.get()));

    ASSERT_NE(answer, nullptr);
    ASSERT_NE(answer->m_Error, nullptr);
    EXPECT_EQ(answer->m_Error->m_Codigo, 36);
}

TEST_F(KelMiniSSvrImplTest, InicioClienteIsAcknowledged)
{
    auto proxy = MakeProxy();
    mkel__dummy answer;
    EXPECT_EQ(proxy->InicioCliente(endpoint_.c_str(), nullptr, &answer), SOAP_OK) << proxy->error;
}

TEST_F(KelMiniSSvrImplTest, LoginInDesignUserIDAnswersTheAttachedUser)
{
    hs::TestHost host;
    FakeLoginData* fake = InstallWorkspaceFake<FakeLoginData>();
    ASSERT_NE(fake, nullptr);
    fake->userId = 4711;
    auto proxy = MakeProxy();

    mkel__LoginInDesignUserID_Response before;
    ASSERT_EQ(proxy->LoginInDesignUserID(endpoint_.c_str(), nullptr, before), SOAP_OK) << proxy->error;
    // The fake already holds 4711 here, so the 0 shows that its value is not used before Attach.
    EXPECT_EQ(before.mUserID, 0) << "the model plug-in's data are not attached yet";
    EXPECT_EQ(before.m_Error, nullptr);
    EXPECT_EQ(before.__sizeWarnings, 0);
    EXPECT_EQ(before.__sizeInformacion, 0);

    // The listener has been running since SetUp, so the new id in the second call shows that the
    // user is looked up per call and not kept from the start.
    ZelLoginData::GetInstance().Attach();
    mkel__LoginInDesignUserID_Response after;
    ASSERT_EQ(proxy->LoginInDesignUserID(endpoint_.c_str(), nullptr, after), SOAP_OK) << proxy->error;
    EXPECT_EQ(after.mUserID, 4711);
    // The login data are a process-wide instance, while the fake belongs to this test; detaching
    // keeps the fake out of later tests.
    ZelLoginData::GetInstance().Detach();
}

} // namespace
