// The local listener's answers to raw SOAP 1.1 and 1.2 envelopes posted with curl, read with a
// DOM parser of their own: nothing of the generated protocol code is on the client side.

#include "ListenerTestSupport.h"

#include <spawn.h>
#include <sys/wait.h>

#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLString.hpp>

#include <atomic>
#include <fstream>
#include <optional>
#include <stop_token>

// Sends hand-written envelopes to a running listener through a curl process and checks the XML
// that comes back. For each row of kRows, in both SOAP versions, Envelope() wraps the row's header
// and body, Post() sends them and returns the answer's bytes, and ParseAnswer() reduces those to
// an Answer that is compared with the row. The handlers registered in SetUp count their calls,
// which shows whether a request got as far as a handler. Xerces must be initialised before any
// string is transcoded, which the suite's set-up does.
extern char** environ;

namespace {

using listener_test::ListenerTest;
using namespace xercesc;

// The envelope namespace tells the versions apart: Envelope() writes it and ParseAnswer() turns it
// back into 1 or 2.
constexpr const char* kEnvelope11 = "http://schemas.xmlsoap.org/soap/envelope/";
constexpr const char* kEncoding11 = "http://schemas.xmlsoap.org/soap/encoding/";
constexpr const char* kEnvelope12 = "http://www.w3.org/2003/05/soap-envelope";
constexpr const char* kEncoding12 = "http://www.w3.org/2003/05/soap-encoding";
constexpr const char* kInstance = "http://www.w3.org/2001/XMLSchema-instance";

// A null text gives an empty string, so an element without a namespace can be compared like any
// other.
std::string Narrow(const XMLCh* text)
{
    if (text == nullptr)
        return {};
    char* narrow = XMLString::transcode(text);
    std::string result(narrow);
    // Xerces allocated the buffer, so it has to be freed through Xerces and not with delete or
    // free.
    XMLString::release(&narrow);
    return result;
}

// Owns a transcoded string for one Xerces call; copying is deleted because two copies would
// release the same buffer.
class XString {
public:
    explicit XString(const char* text) : text_(XMLString::transcode(text)) {}
    ~XString() { XMLString::release(&text_); }
    XString(const XString&) = delete;
    XString& operator=(const XString&) = delete;
    // The pointer is valid only while the object lives; a temporary passed as an argument lasts
    // until the call has returned.
    operator const XMLCh*() const { return text_; }

private:
    XMLCh* text_;
};

// Skips text and comments between elements. A null parent gives null, so lookups can be chained
// without a check at each step.
DOMElement* FirstChildElement(const DOMNode* parent)
{
    for (DOMNode* child = parent ? parent->getFirstChild() : nullptr; child; child = child->getNextSibling())
        if (child->getNodeType() == DOMNode::ELEMENT_NODE)
            return static_cast<DOMElement*>(child);
    return nullptr;
}

// Compares the name without its prefix, so "Body" is found whatever prefix the answer binds to the
// envelope namespace. A null parent gives null here too.
DOMElement* ChildNamed(const DOMNode* parent, const char* localName)
{
    for (DOMNode* child = parent ? parent->getFirstChild() : nullptr; child; child = child->getNextSibling())
        if (child->getNodeType() == DOMNode::ELEMENT_NODE && Narrow(child->getLocalName()) == localName)
            return static_cast<DOMElement*>(child);
    return nullptr;
}

// The marker keeps an absent element distinct from one that is present but empty.
std::string TextOf(const DOMNode* node) { return node ? Narrow(node->getTextContent()) : std::string("<missing>"); }

/// What an answer says, as read from its XML.
struct Answer {
    // 1 for SOAP 1.1, 2 for SOAP 1.2, 0 for any other envelope namespace.
    int version = 0;
    std::string faultCode;
    std::string faultReason;
    // Holds the prefix as well, as in "mkel:Response", so the test also fixes the prefix the
    // listener writes.
    std::string bodyElement;
    // xsi:type of the "response" child of mkel:Response; nullopt when there is no such child.
    std::optional<std::string> responseType;
};

// Gives nullopt only when the bytes cannot be parsed; an envelope without a body element still
// yields an Answer with its version.
std::optional<Answer> ParseAnswer(const std::string& xml)
{
    XercesDOMParser parser;
    // Without namespace processing the nodes have no local name or namespace URI, and the lookups
    // below would find nothing.
    parser.setDoNamespaces(true);
    parser.setValidationScheme(XercesDOMParser::Val_Never);
    // The source reads the bytes in place, so xml must outlive the parse.
    MemBufInputSource source(reinterpret_cast<const XMLByte*>(xml.data()), xml.size(), "answer");
    try {
        parser.parse(source);
    } catch (...) {
        return std::nullopt;
    }
    // No error handler is set, so malformed XML need not throw; the error count decides as well.
    if (parser.getErrorCount() != 0 || parser.getDocument() == nullptr)
        return std::nullopt;
    const DOMElement* envelope = parser.getDocument()->getDocumentElement();
    Answer answer;
    const std::string uri = Narrow(envelope->getNamespaceURI());
    answer.version = uri == kEnvelope11 ? 1 : uri == kEnvelope12 ? 2 : 0;
    const DOMElement* first = FirstChildElement(ChildNamed(envelope, "Body"));
    if (first == nullptr)
        return answer;
    answer.bodyElement = Narrow(first->getTagName());
    if (Narrow(first->getLocalName()) == "Fault") {
        // SOAP 1.1 puts code and reason directly under the fault, SOAP 1.2 one level deeper. An
        // unknown version takes the second path.
        if (answer.version == 1) {
            answer.faultCode = TextOf(ChildNamed(first, "faultcode"));
            answer.faultReason = TextOf(ChildNamed(first, "faultstring"));
        } else {
            answer.faultCode = TextOf(ChildNamed(ChildNamed(first, "Code"), "Value"));
            answer.faultReason = TextOf(ChildNamed(ChildNamed(first, "Reason"), "Text"));
        }
        return answer;
    }
    // A child without xsi:type gives an empty string, while a missing child leaves nullopt.
    if (const DOMElement* response = ChildNamed(first, "response"))
        answer.responseType = Narrow(response->getAttributeNS(XString(kInstance), XString("type")));
    return answer;
}

/// Posts the file with curl (no shell) and returns the answer's bytes; empty when curl fails.
std::string Post(const std::string& url, const std::string& contentType, const std::filesystem::path& body,
                 const std::filesystem::path& answerFile)
{
    const std::string header = "Content-Type: " + contentType;
    // The "@" makes curl read the body from the file, and --data-binary sends it with its line
    // breaks unchanged.
    const std::string data = "@" + body.string();
    const std::string output = answerFile.string();
    // The array points into the strings above, which must stay alive until the spawn. There is no
    // --fail option, so curl still exits with 0 on an HTTP error status and the fault's body can
    // be read.
    const char* argv[] = {"curl", "--silent", "--show-error", "--max-time", "10", "--header", header.c_str(),
                          "--data-binary", data.c_str(), "--output", output.c_str(), url.c_str(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, "curl", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0)
        return {};
    int status = 0;
    // Also catches a child that started but could not run curl, which ends with a non-zero exit
    // status.
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    return TestTemporaryHome::ReadFile(answerFile);
}

std::string Envelope(int version, const std::string& header, const std::string& body)
{
    // The SOAP-ENV prefix is bound to the chosen version's namespace, so one row's text, including
    // a header with SOAP-ENV:mustUnderstand, serves both versions.
    const std::string env = version == 1 ? kEnvelope11 : kEnvelope12;
    const std::string enc = version == 1 ? kEncoding11 : kEncoding12;
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"" + env + "\" xmlns:SOAP-ENC=\"" + enc + "\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
           "xmlns:mkel=\"urn:kelstream-mini\">" + header + "<SOAP-ENV:Body>" + body + "</SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

struct Row {
    const char* name;
    const char* header;
    const char* body;
    // Fault expected: code per version (1.1, 1.2) and reason; else the answer's element and the
    // response's xsi:type ("" for no response child).
    const char* faultCode11;
    const char* faultCode12;
    // Null in a fault row leaves the reason unchecked, as for the header that must be understood.
    const char* faultReason;
    // Must not be null when faultCode11 is null, because it is then compared with a string.
    const char* responseType;
    int readyCalls;
};

// A null faultCode11 marks a row that expects a normal answer. "child under another name" expects
// one handler call, since the xsi:type and not the element name selects the request.
const Row kRows[] = {
    {"unknown element", "", "<mkel:Nothing/>", "SOAP-ENV:Client", "SOAP-ENV:Sender",
     "Method 'mkel:Nothing' not implemented: method name or namespace not recognized", nullptr, 0},
    {"element of another namespace", "", "<x:Command xmlns:x=\"urn:other\"/>", "SOAP-ENV:Client", "SOAP-ENV:Sender",
     "Method 'x:Command' not implemented: method name or namespace not recognized", nullptr, 0},
    {"child without xsi:type", "", "<mkel:Command><command/></mkel:Command>", nullptr, nullptr, nullptr, "", 0},
    {"child whose xsi:type names no request class", "",
     "<mkel:Command><command xsi:type=\"mkel:Unknown-Request\"/></mkel:Command>", nullptr, nullptr, nullptr, "", 0},
    {"child under another name", "",
     "<mkel:Command><request xsi:type=\"mkel:AreYouReady-Request\"/></mkel:Command>", nullptr, nullptr, nullptr,
     "mkel:AreYouReady-Response", 1},
    {"two children", "",
     "<mkel:Command><command xsi:type=\"mkel:AreYouReady-Request\"/>"
     "<command xsi:type=\"mkel:GetInfoCurDoc-Request\"/></mkel:Command>",
     nullptr, nullptr, nullptr, "mkel:AreYouReady-Response", 1},
    {"no child", "", "<mkel:Command/>", "SOAP-ENV:Client", "SOAP-ENV:Sender", "mkel:Command carries no request",
     nullptr, 0},
    {"unknown header that must be understood",
     "<SOAP-ENV:Header><x:Ticket xmlns:x=\"urn:other\" SOAP-ENV:mustUnderstand=\"1\">7</x:Ticket></SOAP-ENV:Header>",
     "<mkel:Command><command xsi:type=\"mkel:AreYouReady-Request\"/></mkel:Command>", "SOAP-ENV:MustUnderstand",
     "SOAP-ENV:MustUnderstand", nullptr, nullptr, 0},
};

class KelMiniSSvrImplCurlTest : public ListenerTest {
protected:
    static void SetUpTestSuite() { XMLPlatformUtils::Initialize(); }
    static void TearDownTestSuite() { XMLPlatformUtils::Terminate(); }

    void SetUp() override
    {
        ListenerTest::SetUp();
        Handle(SOAP_TYPE_mkel__AreYouReady_Request, [this](mkel__Command_Request&, mkel__Command_Response& answer,
                                                           std::stop_token) {
            ++readyCalls_;
            static_cast<mkel__AreYouReady_Response&>(answer).m_bReady = true;
        });
        // Only counts; the request type appears solely as the second child in the "two children"
        // row.
        Handle(SOAP_TYPE_mkel__GetInfoCurDoc_Request,
               [this](mkel__Command_Request&, mkel__Command_Response&, std::stop_token) { ++otherCalls_; });
        listener_ = StartListener();
    }

    // Atomic because the handlers run on the listener's threads while the test body resets and
    // reads the counters.
    std::atomic<int> readyCalls_{0};
    std::atomic<int> otherCalls_{0};
    // Declared after the counters, so it is destroyed before them.
    std::unique_ptr<KelMiniSSvrImpl> listener_;
};

TEST_F(KelMiniSSvrImplCurlTest, RawEnvelopesOfBothVersionsAreAnsweredInTheirVersion)
{
    for (const int version : {1, 2}) {
        for (const Row& row : kRows) {
            SCOPED_TRACE(std::string(row.name) + ", SOAP 1." + std::to_string(version));
            // Reset for each request, so the row's expected count stands for that request alone.
            readyCalls_ = 0;
            const auto body = home_.Path() / "request.xml";
            TestTemporaryHome::WriteFile(body, Envelope(version, row.header, row.body));
            const std::string contentType =
                version == 1 ? "text/xml; charset=utf-8" : "application/soap+xml; charset=utf-8";

            const std::string xml = Post(Endpoint(*listener_), contentType, body, home_.Path() / "answer.xml");

            ASSERT_FALSE(xml.empty()) << "curl got no answer";
            const std::optional<Answer> answer = ParseAnswer(xml);
            // Ends the whole test, not just this row, because the lines below dereference the
            // answer.
            ASSERT_TRUE(answer) << xml;
            EXPECT_EQ(answer->version, version) << xml;
            if (row.faultCode11 != nullptr) {
                EXPECT_EQ(answer->faultCode, version == 1 ? row.faultCode11 : row.faultCode12) << xml;
                if (row.faultReason != nullptr) {
                    EXPECT_EQ(answer->faultReason, row.faultReason) << xml;
                }
            } else {
                EXPECT_EQ(answer->bodyElement, "mkel:Response") << xml;
                // value_or makes a missing response child and one without a type both count as "".
                EXPECT_EQ(answer->responseType.value_or(""), row.responseType) << xml;
            }
            EXPECT_EQ(readyCalls_, row.readyCalls);
        }
    }
    // This counter is not reset in the loops, so zero covers all 16 requests, eight rows in two
    // versions.
    EXPECT_EQ(otherCalls_, 0) << "a second child element is never read as a request";
}

} // namespace
