// The simulated content server seen from the generated proxy alone: what its journal records, the
// answer shapes it writes (byte for byte as the generated writer, at any size), compression, TLS
// peeking and a port that is bound before it listens.

#include "testing/SimulatedServer.h"

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "soapH.h"
#include "soapKelSSvrProxy.h"
#include "soapKelSSvrService.h"
#include "testing/SimCertificates.h"
#include "testing/TlsTestServer.h"

namespace {

/** A plain generated proxy with test time-outs, its requests built in its own context. */
class RawProxy
{
public:
    // Positive gSOAP time-outs are in seconds. They turn a server that never answers into a failed
    // call instead of a test that hangs.
    RawProxy()
    {
        proxy_.connect_timeout = 5;
        proxy_.recv_timeout = 10;
        proxy_.send_timeout = 10;
    }

    // The request is allocated in the proxy's context, which also frees it. Callers must not
    // delete it or use it after the RawProxy is gone.
    vys__CRequest* NewRequest(int commandType)
    {
        vys__CRequest* request = soap_new_vys__CRequest(&proxy_);
        request->mCommandType = commandType;
        return request;
    }

    // Wraps one value in its generated class. `create` is a generated soap_new_ function, and its
    // count of -1 asks for a single object rather than an array. Item(soap_new_xsd__int_, -3), for
    // example, gives an xsd__int_ whose __item is -3.
    template <class T, class V>
    xsd__anyType* Item(T* (*create)(struct soap*, int), V value)
    {
        T* item = create(&proxy_, -1);
        item->__item = value;
        return item;
    }

    // Both the array and its block of pointers live in the proxy's context. The items are stored
    // as pointers, not copied, so they should come from this same RawProxy; arrays can be nested
    // by passing one as an item.
    vys__array* Array(std::initializer_list<xsd__anyType*> items)
    {
        vys__array* array = soap_new_vys__array(&proxy_);
        array->__sizeitem = static_cast<int>(items.size());
        array->item = static_cast<xsd__anyType**>(soap_malloc(&proxy_, sizeof(xsd__anyType*) * items.size()));
        int i = 0;
        for (xsd__anyType* item : items)
            array->item[i++] = item;
        return array;
    }

    // Returns gSOAP's status, SOAP_OK on success. What `result` points to is allocated in this
    // proxy's context, so it can be read only while the client exists.
    int Call(const std::string& endpoint, vys__CRequest* request, nskel__ExecCommandResponse& result)
    {
        return proxy_.ExecCommand(endpoint.c_str(), nullptr, request, result);
    }

    // Gives tests the context itself, for what Call() does not cover: hooks, output modes, the
    // SOAP header, error texts and the other operations.
    KelSSvrProxy& Proxy() { return proxy_; }

private:
    KelSSvrProxy proxy_;
};

// Gives every recorded field a value of its own where it can, so that two fields swapped on the
// way to the journal would show up as a mismatch.
TEST(SimulatedServer, JournalRecordsEverySlotRecursivelyWithTheRequestFields)
{
    SimulatedServer server;
    ASSERT_TRUE(server.Start()) << server.ErrorText();
    RawProxy client;
    vys__CRequest* request = client.NewRequest(236);
    request->mIdSesion = 41;
    request->mIdUsuario = 7;
    request->mTransaction = 2;
    request->mTransactionId = 99;
    request->mNonOwnedTransaction = true;
    request->SetClientVersion("6.1.16");
    request->mParams = client.Array({
        client.Item(soap_new_xsd__int_, -3),
        client.Item(soap_new_xsd__string_, std::wstring(L"d\u00eda")),
        soap_new_vys__empty(&client.Proxy()),
        client.Array({client.Item(soap_new_xsd__boolean_, true), client.Item(soap_new_xsd__double_, 1.5),
                      client.Array({client.Item(soap_new_xsd__dateTime_, std::string("2024-03-05T10:00:00Z"))})}),
        client.Item(soap_new_xsd__cstring_, std::string("narrow")),
    });
    // Fills the SOAP header that goes out with the next call, so it has to come before Call(). The
    // 41 and the 7 are checked below as headerSessionId and headerUserId, apart from the equal
    // values in the request body.
    client.Proxy().soap_header(41, true, 7);

    nskel__ExecCommandResponse result;
    ASSERT_EQ(client.Call(server.Endpoint(), request, result), SOAP_OK) << client.Proxy().error;
    ASSERT_NE(result.data, nullptr);
    EXPECT_EQ(result.data->mCommandType, 236) << "the default answer names the request's command";

    const std::vector<SimRequest> requests = server.Journal().Requests();
    ASSERT_EQ(requests.size(), 1u);
    const SimRequest& recorded = requests[0];
    EXPECT_EQ(recorded.operation, "ExecCommand");
    EXPECT_EQ(recorded.connection, 1);
    EXPECT_EQ(recorded.idSesion, 41);
    EXPECT_EQ(recorded.idUsuario, 7);
    EXPECT_EQ(recorded.transaction, 2);
    EXPECT_EQ(recorded.transactionId, 99);
    EXPECT_TRUE(recorded.nonOwnedTransaction);
    EXPECT_TRUE(recorded.sessionNeeded);
    EXPECT_EQ(recorded.clientVersion, L"6.1.16");
    EXPECT_TRUE(recorded.hasHeader);
    EXPECT_EQ(recorded.headerSessionId, 41u);
    EXPECT_EQ(recorded.headerUserId, 7u);
    // gSOAP numbers the protocol 1 for SOAP 1.1 and 2 for SOAP 1.2.
    EXPECT_EQ(recorded.soapVersion, 2);
    EXPECT_EQ(recorded.contentEncoding, "") << "the plain proxy does not compress";
    // Mirrors the tree that was sent, slot by slot and three arrays deep. Kinds have to survive as
    // well as values: the narrow string must come back as CString, not String, and the dateTime
    // keeps its text unchanged.
    const SimValue expected = SimValue::Array({
        SimValue::Int(-3),
        SimValue::String(L"d\u00eda"),
        SimValue::Empty(),
        SimValue::Array({SimValue::Bool(true), SimValue::Double(1.5),
                         SimValue::Array({SimValue::DateTime("2024-03-05T10:00:00Z")})}),
        SimValue::CString("narrow"),
    });
    ASSERT_TRUE(recorded.params.has_value());
    EXPECT_EQ(*recorded.params, expected);
    // Equal times are allowed, as a request may be answered within one tick of the clock.
    EXPECT_LE(recorded.start, recorded.end);
    EXPECT_EQ(server.Journal().CountForCode(236), 1);
    EXPECT_EQ(server.Journal().CountForCode(172), 0);
}

// The Content-Encoding of the last answer a proxy read.
std::string gAnswerEncoding;
// Holds the header hook that was in place before NoteAnswerEncoding replaced it. It is null until
// a test saves the hook here, which has to happen before the replacement is installed.
int (*gPlainParseHeader)(struct soap*, const char*, const char*) = nullptr;

// Notes the one header and then passes every header on to the saved hook. Without that last step
// gSOAP would not learn the answer's length or encoding and could not read it. The noted text
// stays until another answer brings the header.
int NoteAnswerEncoding(struct soap* context, const char* key, const char* value)
{
    if (std::string(key) == "Content-Encoding")
        gAnswerEncoding = value;
    return gPlainParseHeader(context, key, value);
}

// Combines a fixed answer with a script that looks at the request, and compresses both directions
// so that each side has to unpack what the other sent.
TEST(SimulatedServer, AnswersTheScriptedShapesCompressedWhenAsked)
{
    SimulatedServer server;
    ASSERT_TRUE(server.Start()) << server.ErrorText();
    const SimValue row = SimValue::Array({SimValue::Int(5), SimValue::String(L"p1")});
    SimAnswer answer = SimAnswer::Data({SimValue::Array({row, row}), SimValue::Int(2), SimValue::String(L"x")});
    answer.info = {{7, L"note"}};
    answer.updateGroup = std::vector<SimValue>{SimValue::Array({row}), SimValue::Array({}), SimValue::Array({})};
    answer.compressed = true;
    // The script works on a copy of `answer`, since appending to the shared one would add another
    // item with each request. The copy gets the user id as its fourth item, which proves that the
    // script received the request.
    server.SetScript(172, [&](const SimRequest& request) {
        SimAnswer scripted = answer;
        scripted.data->push_back(SimValue::Int(request.idUsuario));
        return scripted;
    });

    RawProxy client;
    // The output mode affects only what the client sends. The compressed reply is asked for
    // separately, by `compressed` in the answer.
    soap_set_omode(&client.Proxy(), SOAP_ENC_ZLIB);
    gPlainParseHeader = client.Proxy().fparsehdr;
    client.Proxy().fparsehdr = &NoteAnswerEncoding;
    vys__CRequest* request = client.NewRequest(172);
    request->mIdUsuario = 77;
    nskel__ExecCommandResponse result;
    ASSERT_EQ(client.Call(server.Endpoint(), request, result), SOAP_OK) << client.Proxy().error;
    // Both encodings are accepted for the answer, while the request has to be recorded as gzip.
    EXPECT_TRUE(gAnswerEncoding == "deflate" || gAnswerEncoding == "gzip") << gAnswerEncoding;
    EXPECT_EQ(server.Journal().Requests()[0].contentEncoding, "gzip") << "the request came compressed";
    vys__CResponseData* data = result.data;
    ASSERT_NE(data, nullptr);
    ASSERT_NE(data->mData, nullptr);
    // Three scripted items plus the user id added by the script make four, so the 77 is in slot 3.
    ASSERT_EQ(data->mData->__sizeitem, 4);
    EXPECT_EQ(data->mData->GetArray(0)->__sizeitem, 2);
    // Item 0 is the array of two equal rows. GetArray(1) takes the second row and GetString(1) its
    // second value.
    EXPECT_EQ(data->mData->GetArray(0)->GetArray(1)->GetString(1), L"p1");
    EXPECT_EQ(data->mData->GetInt(1), 2);
    EXPECT_EQ(data->mData->GetInt(3), 77) << "the script saw the request";
    ASSERT_NE(data->mInfo, nullptr);
    EXPECT_EQ(data->mInfo->GetInt(0), 7);
    EXPECT_EQ(data->mInfo->GetString(1), L"note");
    ASSERT_NE(data->mUpdateGroup, nullptr);
    EXPECT_EQ(data->mUpdateGroup->__sizeitem, 3);
    // An answer without a scripted error leaves mError null rather than sending an empty array.
    EXPECT_EQ(data->mError, nullptr);
}

// What a proxy received on its socket, bytes as they came (context->user points at the string).
std::size_t (*gPlainReceive)(struct soap*, char*, std::size_t) = nullptr;

// Stands in for the proxy's receive hook and keeps a copy of the raw bytes. context->user must
// already point to a string when the first byte arrives. Only `received` bytes are appended, not
// `length`, as the rest of the buffer is not filled; at the end of the stream that is zero.
std::size_t TeeReceive(struct soap* context, char* buffer, std::size_t length)
{
    const std::size_t received = gPlainReceive(context, buffer, length);
    static_cast<std::string*>(context->user)->append(buffer, received);
    return received;
}

// The body of a chunked HTTP answer, with its header in `head`; as far as it came when cut short.
std::string ChunkedBody(const std::string& answer, std::string& head)
{
    // The blank line ends the HTTP header. If it never arrived, the body is empty and `head` stays
    // as the caller passed it.
    const std::size_t end = answer.find("\r\n\r\n");
    if (end == std::string::npos)
        return {};
    // Keeps the line break of the last header line, so that a search for "\r\nName: value\r\n"
    // also finds a header that stands last.
    head = answer.substr(0, end + 2);
    std::string body;
    std::size_t at = end + 4;
    while (at < answer.size()) {
        const std::size_t line = answer.find("\r\n", at);
        if (line == std::string::npos)
            break;
        // Chunk sizes are hexadecimal: "1a" means 26 bytes. A size of zero marks the end of the
        // body.
        const std::size_t size = std::stoul(answer.substr(at, line - at), nullptr, 16);
        if (size == 0)
            break;
        // append() takes only as much as is there, so a chunk that was cut short adds its
        // remaining bytes. `at` then lies past the end and the loop stops.
        body.append(answer, line + 2, size);
        // Steps over the size line's break, the data and the break after the data. For
        // "5\r\nhello\r\n" at position 0, `line` is 1, the data starts at 3 and the next chunk at
        // 1 + 2 + 5 + 2 = 10.
        at = line + 2 + size + 2;
    }
    return body;
}

// The generated classes' tree of a value, in `context`.
xsd__anyType* GeneratedItem(struct soap* context, const SimValue& value)
{
    // Each kind reads the SimValue member that carries it: `text` for wide strings, `narrow` for
    // narrow strings and dates, `number` for integers and booleans, `real` for doubles. Arrays
    // recurse, and every object is allocated in `context`.
    switch (value.kind) {
    case SimValue::Kind::Unknown:
        return soap_new_xsd__anyType(context);
    case SimValue::Kind::Empty:
        return soap_new_vys__empty(context);
    case SimValue::Kind::String: {
        xsd__string_* item = soap_new_xsd__string_(context);
        item->__item = value.text;
        return item;
    }
    case SimValue::Kind::CString: {
        xsd__cstring_* item = soap_new_xsd__cstring_(context);
        item->__item = value.narrow;
        return item;
    }
    case SimValue::Kind::Int: {
        xsd__int_* item = soap_new_xsd__int_(context);
        item->__item = static_cast<int>(value.number);
        return item;
    }
    case SimValue::Kind::Bool: {
        xsd__boolean_* item = soap_new_xsd__boolean_(context);
        item->__item = value.number != 0;
        return item;
    }
    case SimValue::Kind::Double: {
        xsd__double_* item = soap_new_xsd__double_(context);
        item->__item = value.real;
        return item;
    }
    case SimValue::Kind::Date: {
        xsd__date_* item = soap_new_xsd__date_(context);
        item->__item = value.narrow;
        return item;
    }
    case SimValue::Kind::Array: {
        vys__array* array = soap_new_vys__array(context);
        array->__sizeitem = static_cast<int>(value.items.size());
        // The extra slot keeps the allocation above zero bytes for an empty array. It is not
        // counted in __sizeitem, so the writer does not look at it.
        array->item = static_cast<xsd__anyType**>(soap_malloc(context, sizeof(xsd__anyType*) * (value.items.size() + 1)));
        for (std::size_t i = 0; i < value.items.size(); ++i)
            array->item[i] = GeneratedItem(context, value.items[i]);
        return array;
    }
    default:
        // Fails the test but still returns a valid item, so the writer has something to write. A
        // new kind in the test's table needs its own case here.
        ADD_FAILURE() << "the table uses no other kind";
        return soap_new_xsd__anyType(context);
    }
}

// The XML that the generated service writes for an ExecCommand answer of `commandType` with `data`
// and `info`, in SOAP 1.2 as a tree, as the simulated server answers the plain proxy.
std::string GeneratedAnswer(int commandType, const SimValue& data, const SimValue& info)
{
    // The service object serves no connection here and is used only as a gSOAP context for
    // writing. Tree mode writes shared objects out in full, without id and href references.
    KelSSvrService writer(SOAP_XML_TREE, SOAP_XML_TREE);
    writer.version = 2;
    nskel__ExecCommandResponse result;
    soap_default_nskel__ExecCommandResponse(&writer, &result);
    result.data = soap_new_vys__CResponseData(&writer);
    result.data->mCommandType = commandType;
    // The cast is unchecked, so `data` and `info` must both be of kind Array.
    result.data->mData = static_cast<vys__array*>(GeneratedItem(&writer, data));
    result.data->mInfo = static_cast<vys__array*>(GeneratedItem(&writer, info));
    std::ostringstream out;
    // Sends the output to the string stream instead of a socket.
    writer.os = &out;
    writer.encodingStyle = "";
    // The serialize calls go over the data before anything is written, so that gSOAP knows its
    // pointers by the time the put calls run. They have to stay ahead of soap_begin_send.
    soap_serializeheader(&writer);
    soap_serialize_nskel__ExecCommandResponse(&writer, &result);
    // The parts are written in the order they have in the envelope, and the first failure skips
    // the rest. The expectation below then reports the error, and whatever was written so far is
    // still returned.
    const bool written = soap_begin_send(&writer) == SOAP_OK && soap_envelope_begin_out(&writer) == SOAP_OK &&
                         soap_putheader(&writer) == SOAP_OK && soap_body_begin_out(&writer) == SOAP_OK &&
                         soap_put_nskel__ExecCommandResponse(&writer, &result, "nskel:ExecCommandResponse", "") ==
                             SOAP_OK &&
                         soap_body_end_out(&writer) == SOAP_OK && soap_envelope_end_out(&writer) == SOAP_OK &&
                         soap_end_send(&writer) == SOAP_OK;
    EXPECT_TRUE(written) << writer.error;
    // `out` is declared after `writer` and so is destroyed first. Clearing the pointer keeps the
    // writer from holding a stream that no longer exists.
    writer.os = nullptr;
    return out.str();
}

// Each count goes through the server and through GeneratedAnswer() with the same data. The two
// bodies are compared as text, and afterwards the proxy's own reading of the answer is checked.
TEST(SimulatedServer, WritesAnAnswerOfAnySizeAsTheGeneratedWriterDoes)
{
    // A query's answer: its row count and its rows, every kind of value the browser reads, texts
    // that need escaping, nested and empty arrays, an item of no known class. The server writes
    // its arrays without gSOAP's pointer check; the bytes must be those of the generated writer.
    SimValue unknown;
    unknown.kind = SimValue::Kind::Unknown;
    const auto rows = [&unknown](int count) {
        std::vector<SimValue> list;
        for (int r = 0; r < count; ++r) {
            // Each row has nine values that depend on its number where they can. Row 0 starts with
            // -1, true and 0.25, so a negative number occurs as soon as there is a row; row 1
            // starts with 0, false and 1.25.
            list.push_back(SimValue::Array({
                SimValue::Int(r - 1),
                SimValue::String(L"t\u00edtulo <" + std::to_wstring(r) + L"> & \"\u20ac\""),
                SimValue::Bool(r % 2 == 0),
                SimValue::Double(r + 0.25),
                SimValue::Empty(),
                SimValue::CString("n" + std::to_string(r)),
                SimValue::Date("2024-03-05"),
                SimValue::Array({SimValue::Int(r), SimValue::Array({})}),
                unknown,
            }));
        }
        return SimValue::Array(std::move(list));
    };
    SimulatedServer server;
    ASSERT_TRUE(server.Start()) << server.ErrorText();
    // Zero covers an empty row array, one and three are small enough to compare by eye, and 1000
    // rows make a long answer.
    for (const int count : {0, 1, 3, 1000}) {
        SCOPED_TRACE(count);
        const SimValue data = SimValue::Array({SimValue::Int(count), rows(count)});
        SimAnswer answer = SimAnswer::Data(data.items);
        answer.info = {{7, L"note"}};
        server.SetAnswer(267, answer);

        // A new client for each count starts with an empty capture and a connection of its own.
        RawProxy client;
        std::string received;
        // The original hook has to be saved before it is replaced, and `user` has to be set before
        // the call, because TeeReceive uses both from the first read on.
        gPlainReceive = client.Proxy().frecv;
        client.Proxy().frecv = &TeeReceive;
        client.Proxy().user = &received;
        nskel__ExecCommandResponse result;
        // The status is only kept here and asserted after the comparison of the bytes. If the
        // proxy cannot read the answer, the test still shows where the text differs.
        const int called = client.Call(server.Endpoint(), client.NewRequest(267), result);

        std::string head;
        const std::string body = ChunkedBody(received, head);
        // ChunkedBody() depends on this encoding, since it takes the first thing after the header
        // for a chunk size.
        EXPECT_NE(head.find("\r\nTransfer-Encoding: chunked\r\n"), std::string::npos)
            << "sent as it is written, not counted first: " << head;
        EXPECT_EQ(body, GeneratedAnswer(267, data, SimValue::Array({SimValue::Int(7), SimValue::String(L"note")})));
        ASSERT_EQ(called, SOAP_OK) << client.Proxy().error;
        ASSERT_NE(result.data, nullptr);
        ASSERT_NE(result.data->mData, nullptr);
        // Slot 0 of the data holds the row count and slot 1 the rows.
        const vys__array* rowsRead = result.data->mData->GetArray(1);
        ASSERT_NE(rowsRead, nullptr);
        EXPECT_EQ(rowsRead->__sizeitem, count) << "the proxy reads every row";
    }
}

// Uses one client throughout, so the scripted fault is seen to take effect on a running server.
TEST(SimulatedServer, TestConnectionAnswersUntilAFaultIsScripted)
{
    SimulatedServer server;
    ASSERT_TRUE(server.Start()) << server.ErrorText();
    RawProxy client;
    nskel__testConnectionResponse answer;
    ASSERT_EQ(client.Proxy().testConnection(server.Endpoint().c_str(), nullptr, answer), SOAP_OK);
    EXPECT_EQ(answer.value, 1);

    server.SetTestConnectionAnswer(SimAnswer::Fault(SimFault::Side::Receiver, "", "not today", ""));
    EXPECT_EQ(client.Proxy().testConnection(server.Endpoint().c_str(), nullptr, answer), SOAP_SVR_FAULT);
    EXPECT_STREQ(client.Proxy().soap_fault_string(), "not today");
    // The count covers both calls, the one that was answered and the one that got the fault.
    EXPECT_EQ(server.Journal().CountForOperation("testConnection"), 2);

    nskel__ControlResponse control;
    EXPECT_NE(client.Proxy().Control(server.Endpoint().c_str(), nullptr, 1, 2, control), SOAP_OK)
        << "other operations get the generated default";
}

TEST(SimulatedServer, ABoundPortRefusesConnectionsUntilItListens)
{
    SimulatedServer server;
    SimServerOptions options;
    // Start() then only binds the port. Its number is already known and the endpoint can be handed
    // out, but nobody can connect yet.
    options.listen = false;
    ASSERT_TRUE(server.Start(options)) << server.ErrorText();
    ASSERT_NE(server.Port(), 0);
    RawProxy client;
    nskel__testConnectionResponse answer;
    // The refusal happens while connecting, hence SOAP_TCP_ERROR and not an HTTP or SOAP error.
    // The same call succeeds once Listen() has run.
    EXPECT_EQ(client.Proxy().testConnection(server.Endpoint().c_str(), nullptr, answer), SOAP_TCP_ERROR);
    ASSERT_TRUE(server.Listen()) << server.ErrorText();
    EXPECT_EQ(client.Proxy().testConnection(server.Endpoint().c_str(), nullptr, answer), SOAP_OK);
}

TEST(SimulatedServer, ATlsServerCountsClearTextAndFailedHandshakes)
{
    // `tls` owns both the server and the certificates. The two references below are valid only as
    // long as it exists.
    TlsTestServer tls;
    ASSERT_TRUE(tls.Start());
    SimulatedServer& server = tls.server;
    const SimCertificates& certificates = tls.certificates;
    ASSERT_EQ(server.Endpoint().rfind("https://", 0), 0u);

    RawProxy client;
    nskel__testConnectionResponse answer;
    // Built by hand because Endpoint() gives an https address, and this call has to speak plain
    // HTTP to the TLS port.
    const std::string clear = "http://127.0.0.1:" + std::to_string(server.Port());
    EXPECT_NE(client.Proxy().testConnection(clear.c_str(), nullptr, answer), SOAP_OK);

    RawProxy verified;
    // Makes the certificate authority of the test known to the client, so that it can verify the
    // server's certificate. This has to be done before the first https call.
    ASSERT_EQ(soap_ssl_client_context(&verified.Proxy(), SOAP_SSL_DEFAULT, nullptr, nullptr,
                                      certificates.CaFile().c_str(), nullptr, nullptr),
              SOAP_OK);
    EXPECT_EQ(verified.Proxy().testConnection(server.Endpoint().c_str(), nullptr, answer), SOAP_OK);

    // The counts are read after Stop(), not while the server may still be busy with the connection
    // that failed.
    server.Stop();
    // The single clear-text call counts in both figures, as a clear-text connection and as a
    // failed handshake. The verified call adds to neither.
    EXPECT_EQ(server.Journal().ClearTextConnections(), 1);
    EXPECT_EQ(server.Journal().HandshakeFailures(), 1);
    // Only the verified call got as far as a request, so the journal holds one entry, marked as
    // TLS.
    ASSERT_EQ(server.Journal().Size(), 1u);
    EXPECT_TRUE(server.Journal().Requests()[0].tls);
}

} // namespace
