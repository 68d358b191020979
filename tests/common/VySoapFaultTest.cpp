/*
 * Checks the text FormatSoapFault produces for a gSOAP context in several states: with a received
 * SOAP 1.2 fault, after a failed connection, without an error and without a usable context.
 * Received faults pass through the real gSOAP parser, fed from a string instead of a network, and
 * the finished text is compared. Contexts made on the heap belong to a smart pointer that runs the
 * gSOAP clean-up calls.
 */
#include "common/VyTextUtils.h"

#include <gtest/gtest.h>
#include <stdsoap2.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <sstream>
#include <string>

// The runtime resolves its namespace table by name. The protocol library defines the program's
// table; this one serves while that library is not linked into the tests.
__attribute__((weak, visibility("default"))) struct Namespace namespaces[] = {
    {"SOAP-ENV", "http://www.w3.org/2003/05/soap-envelope", "http://schemas.xmlsoap.org/soap/envelope/", nullptr},
    {"SOAP-ENC", "http://www.w3.org/2003/05/soap-encoding", "http://schemas.xmlsoap.org/soap/encoding/", nullptr},
    {"xsi", "http://www.w3.org/2001/XMLSchema-instance", "http://www.w3.org/*/XMLSchema-instance", nullptr},
    {"xsd", "http://www.w3.org/2001/XMLSchema", "http://www.w3.org/*/XMLSchema", nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};

namespace {

// The order matters: soap_destroy deletes the C++ objects the context manages, soap_end releases
// its remaining data, and soap_free frees the context itself, which the other two still need.
struct SoapDeleter {
    void operator()(struct soap* context) const
    {
        soap_destroy(context);
        soap_end(context);
        soap_free(context);
    }
};
using SoapContext = std::unique_ptr<struct soap, SoapDeleter>;

// Passes the pointer on unchanged, null included, so the tests can check how a missing context is
// reported.
std::string FaultText(struct soap* context)
{
    std::ostringstream out;
    FormatSoapFault(context, out);
    return out.str();
}

// Reads a response envelope the way a client call does and lets the runtime take up its fault.
SoapContext ReceiveFault(const std::string& body, int mode = SOAP_C_UTFSTRING)
{
    SoapContext context(soap_new1(mode));
    std::istringstream in("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                          "<env:Envelope xmlns:env=\"http://www.w3.org/2003/05/soap-envelope\">"
                          "<env:Body>" + body + "</env:Body></env:Envelope>");
    context->is = &in;
    // These calls follow the order of the message: start, envelope, header, body. EXPECT is used
    // because the ASSERT macros return without a value and so do not compile in a function that
    // returns one.
    EXPECT_EQ(soap_begin_recv(context.get()), SOAP_OK);
    EXPECT_EQ(soap_envelope_begin_in(context.get()), SOAP_OK);
    EXPECT_EQ(soap_recv_header(context.get()), SOAP_OK);
    EXPECT_EQ(soap_body_begin_in(context.get()), SOAP_OK);
    // The expected response element is not there: a fault stands in its place.
    context->error = SOAP_TAG_MISMATCH;
    soap_recv_fault(context.get(), 0);
    // The input stream is local and ends with this function, while the context lives on in the
    // caller, so the pointer to it is cleared.
    context->is = nullptr;
    return context;
}

TEST(VySoapFaultTest, ReceivedSoap12FaultWithEveryPart)
{
    const auto context = ReceiveFault(
        "<env:Fault><env:Code><env:Value>env:Sender</env:Value>"
        "<env:Subcode><env:Value>env:BadSession</env:Value></env:Subcode></env:Code>"
        "<env:Reason><env:Text xml:lang=\"en\">Session caf&#xE9; expired</env:Text></env:Reason>"
        "<env:Detail><info>id 4</info></env:Detail></env:Fault>");
    ASSERT_EQ(context->error, SOAP_FAULT);
    // The message says env:, but the text says SOAP-ENV:, because the runtime matches prefixes by
    // namespace address against the table above. In UTF-8 string mode the character 0xE9 becomes
    // the two bytes C3 A9.
    EXPECT_EQ(FaultText(context.get()),
              "SOAP 1.2 fault SOAP-ENV:Sender[SOAP-ENV:BadSession]\n\"Session caf\xC3\xA9 expired\"\n"
              "Detail: <info>id 4</info>\n");
}

TEST(VySoapFaultTest, ReceivedSoap12FaultWithCodeOnly)
{
    const auto context = ReceiveFault("<env:Fault><env:Code><env:Value>env:Sender</env:Value></env:Code></env:Fault>");
    ASSERT_EQ(context->error, SOAP_FAULT);
    // The subcode, reason and detail are missing from the message, and each gets its own
    // placeholder so that the layout stays the same.
    EXPECT_EQ(FaultText(context.get()), "SOAP 1.2 fault SOAP-ENV:Sender[no subcode]\n\"[no reason]\"\nDetail: [no detail]\n");
}

TEST(VySoapFaultTest, FaultTextThatIsNotUtf8IsReadAsMacRoman)
{
    // Without UTF-8 string mode the runtime keeps the character as one byte; 0xE9 is Mac Roman E-grave.
    const auto context = ReceiveFault(
        "<env:Fault><env:Code><env:Value>env:Receiver</env:Value></env:Code>"
        "<env:Reason><env:Text xml:lang=\"en\">caf&#xE9;</env:Text></env:Reason></env:Fault>",
        SOAP_IO_DEFAULT);
    // A lone 0xE9 would begin a three-byte UTF-8 sequence, so the text is not valid UTF-8. Read as
    // Mac Roman it is U+00C8, which is C3 88 in UTF-8.
    EXPECT_EQ(FaultText(context.get()), "SOAP 1.2 fault SOAP-ENV:Receiver[no subcode]\n\"caf\xC3\x88\"\nDetail: [no detail]\n");
}

TEST(VySoapFaultTest, TransportErrorWithoutVersionGetsTheRuntimesFault)
{
    // A loopback port that nobody listens on.
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(probe, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port is still 0 here, so the system picks a free one, and getsockname then tells which.
    // The socket never listens and is closed before the connection is tried.
    ASSERT_EQ(bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length), 0);
    close(probe);

    SoapContext context(soap_new());
    context->connect_timeout = 5;
    const std::string endpoint = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
    soap_connect(context.get(), endpoint.c_str(), nullptr);
    ASSERT_EQ(context->error, SOAP_TCP_ERROR);
    // No envelope was read, so the context has no SOAP version, and the text starts with the error
    // number instead.
    ASSERT_EQ(context->version, 0);
    const std::string text = FaultText(context.get());
    EXPECT_EQ(text.rfind("Error 28 fault ", 0), 0u) << text;
    // The detail is left open; only the parts before it are fixed.
    EXPECT_NE(text.find("[no subcode]\n\"Connection refused\"\nDetail: "), std::string::npos) << text;
}

TEST(VySoapFaultTest, NoErrorWritesNothingAndMissingContextsSaySo)
{
    const SoapContext context(soap_new());
    EXPECT_EQ(FaultText(context.get()), "");
    EXPECT_EQ(FaultText(nullptr), "Error: soap struct state not initialized\n");

    // A context that was set up and then finished still exists as a struct, so it is not null, yet
    // it must be reported just like a null one.
    struct soap finished;
    soap_init(&finished);
    soap_done(&finished);
    EXPECT_EQ(FaultText(&finished), "Error: soap struct state not initialized\n");
}

} // namespace
