#include "session/ZelRequestGuard.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <memory>
#include <optional>
#include <random>
#include <string_view>
#include <vector>

#include <expat.h>
#include <fmt/format.h>
#ifdef WITH_OPENSSL
#include <openssl/ssl.h>
#endif

#include "common/VyLogger.h"
#include "session/detail/PlainXmlCheck.h"

namespace
{

constexpr const char* kPluginId = "ZelRequestGuard";
// How long a refused connection is drained so that the peer can read the answer.
constexpr auto kDrainTime = std::chrono::milliseconds(300);
constexpr std::size_t kDrainBytes = 1u << 20;

std::string Lower(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower;
}

// ASCII lower case, whatever the locale (header names and values are ASCII).
char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether a header name equals a lower-case name, ignoring case.
bool NameIs(std::string_view name, std::string_view lowerName)
{
    return name.size() == lowerName.size() &&
           std::equal(name.begin(), name.end(), lowerName.begin(), [](char a, char b) { return LowerAscii(a) == b; });
}

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// Whether the media type of a Content-Type value (without parameters, ignoring case) is the given
// lower-case one.
bool MediaTypeIs(std::string_view contentType, std::string_view lowerType)
{
    return NameIs(Trim(contentType.substr(0, contentType.find(';'))), lowerType);
}

// The host part of a Host header value, lower case, without port, brackets or a final dot.
std::string HostName(std::string_view value)
{
    std::string host(Trim(value));
    if (!host.empty() && host.front() == '[') {
        const std::size_t end = host.find(']');
        if (end == std::string::npos)
            return {};
        host = host.substr(1, end - 1);
    } else if (std::count(host.begin(), host.end(), ':') == 1) {
        host = host.substr(0, host.find(':'));
    }
    host = Lower(host);
    if (!host.empty() && host.back() == '.')
        host.pop_back();
    return host;
}

// Whether a host name (as HostName gives it) is "localhost" or a loopback address.
bool IsLoopbackName(const std::string& host)
{
    if (host == "localhost")
        return true;
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (inet_pton(AF_INET6, host.c_str(), &v6) != 1)
        return false;
    if (IN6_IS_ADDR_LOOPBACK(&v6))
        return true;
    return IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127;
}

// Whether a Host header value names this computer: "localhost", a loopback address or one of the
// listener's further names, with or without a port.
bool IsAllowedHost(std::string_view value, const std::vector<std::string>& furtherNames)
{
    const std::string host = HostName(value);
    if (host.empty())
        return false;
    if (IsLoopbackName(host))
        return true;
    return std::any_of(furtherNames.begin(), furtherNames.end(),
                       [&host](const std::string& name) { return !name.empty() && HostName(name) == host; });
}

std::string EscapeXml(std::string_view text)
{
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '&': escaped += "&amp;"; break;
        case '"': escaped += "&quot;"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

std::string_view StatusText(int status)
{
    switch (status) {
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 413: return "Payload Too Large";
    case 415: return "Unsupported Media Type";
    default: return "Error";
    }
}

// A random hash salt for a connection's XML parser; 0 (the parser then picks its own for every
// body) when the system has none to give.
unsigned long NewScanSalt()
{
    try {
        std::random_device source;
        unsigned long salt = 0;
        while (salt == 0)
            salt = (static_cast<unsigned long>(source()) << 32) ^ source();
        return salt;
    } catch (const std::exception&) {
        return 0;
    }
}

// A body up to this size is kept until it is complete, for the one-pass check of the plain form.
constexpr std::size_t kPlainCheckBytes = 32u << 10;

// Reads a request's body as it arrives, in the same pass in which the runtime reads it, and finds
// the first place where it is not well-formed XML. A body of up to kPlainCheckBytes is kept until
// it is complete: one of the plain form (IsPlainWellFormedXml) is well-formed and needs nothing
// more. Every other body is read by Expat, which gives the reason when it is not well-formed: what
// was kept, in the pieces in which it came, then the rest as it arrives, nothing of it kept but the
// parser's unfinished token. Namespaces are not resolved (the runtime does that), a document type
// declaration is refused.
class WellFormednessScan
{
public:
    /// `salt` is the connection's seed of the parser's name hashing, chosen when a parser is first
    /// needed (0 until then); one per connection spares the parser from asking the system for a
    /// fresh one for every body. It outlives the scanner.
    explicit WellFormednessScan(unsigned long& salt) : salt_(salt) {}

    ~WellFormednessScan()
    {
        if (parser_ != nullptr)
            XML_ParserFree(parser_);
    }

    /// Makes the scanner ready for the next body of the connection, keeping its memory.
    void Restart()
    {
        problem_.reset();
        finished_ = false;
        unclosed_ = false;
        noRoot_ = false;
        sawElement_ = false;
        parsing_ = false;
        open_.clear();
        Forget();
        fed_ = 0;
    }

    /// How many bytes of the current body were scanned.
    std::uint64_t Fed() const { return fed_; }

    WellFormednessScan(const WellFormednessScan&) = delete;
    WellFormednessScan& operator=(const WellFormednessScan&) = delete;

    /// Scans the next bytes of the body; `last` when the body is complete.
    void Feed(const char* data, std::size_t length, bool last)
    {
        if (problem_ || finished_)
            return;
        finished_ = last;
        fed_ += length;
        if (!parsing_) {
            const bool fits = kept_.size() + length <= kPlainCheckBytes;
            if (fits && !last) {
                if (length > 0) {
                    kept_.append(data, length);
                    pieces_.push_back(length);
                }
                return;
            }
            if (fits) {
                std::string_view body(data, length);
                if (!kept_.empty()) {
                    body = kept_.append(data, length);
                    data = kept_.data() + kept_.size() - length;
                }
                if (IsPlainWellFormedXml(body)) {
                    Forget();
                    return;
                }
            }
            // The parser reads the body from its start, in the pieces in which it came, so that it
            // finds what it would have found reading them as they came.
            if (StartParser() && ParseKept())
                Parse(data, length, last);
            Forget();
            return;
        }
        Parse(data, length, last);
    }

    /// Why the body is not well-formed; nothing while it may still be.
    const std::optional<std::string>& Problem() const { return problem_; }
    /// Whether the body ended, well-formed so far, inside an element that is not closed.
    bool EndedUnclosed() const { return unclosed_; }
    /// Whether the body ended without any element (a declaration, comments or nothing at all).
    bool EndedWithoutRoot() const { return noRoot_; }

private:
    // Makes the parser ready to read the current body: the connection's first one is created, later
    // bodies reset it (keeping its memory). False, with the problem set, when there is no memory.
    bool StartParser()
    {
        parsing_ = true;
        if (parser_ != nullptr && dirty_ && XML_ParserReset(parser_, nullptr) == XML_FALSE) {
            XML_ParserFree(parser_);
            parser_ = nullptr;
        }
        if (parser_ == nullptr) {
            if (salt_ == 0)
                salt_ = NewScanSalt();
            parser_ = XML_ParserCreate(nullptr);
        }
        if (parser_ == nullptr) {
            problem_ = "no memory to read it";
            return false;
        }
        dirty_ = true;
        XML_SetUserData(parser_, this);
        XML_SetStartDoctypeDeclHandler(parser_, &WellFormednessScan::RefuseDoctype);
        XML_SetElementHandler(parser_, &WellFormednessScan::Open, &WellFormednessScan::Close);
        if (salt_ != 0)
            XML_SetHashSalt(parser_, salt_);
        return true;
    }

    // Gives the parser the kept pieces of the body; false, with the problem set, when they are not
    // well-formed.
    bool ParseKept()
    {
        std::size_t at = 0;
        for (const std::size_t piece : pieces_) {
            if (!Parse(kept_.data() + at, piece, false))
                return false;
            at += piece;
        }
        return true;
    }

    void Forget()
    {
        kept_.clear();
        pieces_.clear();
    }

    // Gives the parser the next bytes of the body; false, with the problem set, when they are not
    // well-formed.
    bool Parse(const char* data, std::size_t length, bool last)
    {
        while (length > 0 || last) {
            const int part = static_cast<int>(std::min<std::size_t>(length, 1u << 30));
            if (XML_Parse(parser_, data, part, last && static_cast<std::size_t>(part) == length) != XML_STATUS_OK) {
                unclosed_ = !problem_ && last && !open_.empty();
                noRoot_ = !problem_ && last && !sawElement_ && XML_GetErrorCode(parser_) == XML_ERROR_NO_ELEMENTS;
                if (unclosed_)
                    problem_ = fmt::format("the element \"{}\" is not closed (line {}, column {})", open_.back(),
                                           XML_GetCurrentLineNumber(parser_), XML_GetCurrentColumnNumber(parser_) + 1);
                else if (!problem_)
                    problem_ = fmt::format("{} (line {}, column {})", XML_ErrorString(XML_GetErrorCode(parser_)),
                                           XML_GetCurrentLineNumber(parser_), XML_GetCurrentColumnNumber(parser_) + 1);
                return false;
            }
            data += part;
            length -= static_cast<std::size_t>(part);
            if (length == 0)
                break;
        }
        return true;
    }

    static void RefuseDoctype(void* self, const XML_Char*, const XML_Char*, const XML_Char*, int)
    {
        auto& scan = *static_cast<WellFormednessScan*>(self);
        scan.problem_ = "a document type declaration is not accepted";
        XML_StopParser(scan.parser_, XML_FALSE);
    }

    // The names of the elements open at the current place, outermost first.
    static void Open(void* self, const XML_Char* name, const XML_Char**)
    {
        auto& scan = *static_cast<WellFormednessScan*>(self);
        scan.sawElement_ = true;
        scan.open_.emplace_back(name);
    }

    static void Close(void* self, const XML_Char*)
    {
        auto& open = static_cast<WellFormednessScan*>(self)->open_;
        if (!open.empty())
            open.pop_back();
    }

    // Null until a body needs the parser.
    XML_Parser parser_ = nullptr;
    // The parser has read a body since it was made or reset.
    bool dirty_ = false;
    unsigned long& salt_;
    std::uint64_t fed_ = 0;
    std::optional<std::string> problem_;
    bool finished_ = false;
    bool unclosed_ = false;
    bool noRoot_ = false;
    bool sawElement_ = false;
    // The parser reads the current body (else it is being kept for the check).
    bool parsing_ = false;
    // The body so far while it is kept for the check, and the sizes of the pieces it came in.
    std::string kept_;
    std::vector<std::size_t> pieces_;
    std::vector<std::string> open_;
};

// Bodies up to this size leave the connection's scanner in place for the next request; after a
// larger one it is freed, so that an idle connection holds no large parse buffer.
constexpr std::uint64_t kKeptScannerBytes = 256u << 10;

struct GuardState
{
    explicit GuardState(const ZelRequestGuard::Settings& settings) : settings(settings) {}

    // Starts scanning a body: the connection's scanner, restarted, or a new one.
    void StartScan()
    {
        if (scan) {
            scan->Restart();
            return;
        }
        scan = std::make_unique<WellFormednessScan>(scanSalt);
    }

    // Ends scanning the body; the scanner stays for the next one unless the body was large.
    void EndScan()
    {
        if (scan && scan->Fed() > kKeptScannerBytes)
            scan.reset();
    }

    void BeginRequest()
    {
        inBody = false;
        refused = false;
        answered = false;
        refusalStatus = 0;
        chunked = false;
        sawOrigin = false;
        badCoding.clear();
        coding.clear();
        contentType.clear();
        host.reset();
        decodedBytes = 0;
        EndScan();
    }

    // The next request is due within the deadline from now.
    void StartClock()
    {
        started = std::chrono::steady_clock::now();
        timedOut = false;
        gotByte = false;
    }

    // When the request being waited for must have come (or begun to come).
    std::chrono::steady_clock::time_point Deadline() const
    {
        int seconds = settings.deadlineSeconds;
        if (!gotByte && settings.firstByteSeconds > 0)
            seconds = std::min(seconds, settings.firstByteSeconds);
        return started + std::chrono::seconds(seconds);
    }

    const ZelRequestGuard::Settings settings;
    // The runtime's own hooks, called from the guard's.
    int (*parse)(struct soap*) = nullptr;
    int (*parseHeader)(struct soap*, const char*, const char*) = nullptr;
    int (*send)(struct soap*, const char*, size_t) = nullptr;
    size_t (*receive)(struct soap*, char*, size_t) = nullptr;

    // The request being read.
    bool inBody = false;
    bool refused = false;
    // Something of an answer was sent; once refused, nothing more is.
    bool answered = false;
    bool discard = false;
    // When the connection began to wait for the request, and whether its deadline has passed.
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
    bool timedOut = false;
    // A byte of the request has come.
    bool gotByte = false;
    int refusalStatus = 0;
    bool chunked = false;
    bool sawOrigin = false;
    std::string badCoding;
    std::string coding;
    std::string contentType;
    std::optional<std::string> host;
    // The last "Host" value of the connection found to name this computer.
    std::optional<std::string> allowedHost;
    std::uint64_t decodedBytes = 0;
    // The scanner of the body being read (while inBody), kept between the connection's requests.
    std::unique_ptr<WellFormednessScan> scan;
    unsigned long scanSalt = 0;
    // The plain socket whose requests are read with one blocking call each (see ReceiveAtOnce), and
    // the receive time-out it has now.
    SOAP_SOCKET blockingSocket = SOAP_INVALID_SOCKET;
    std::chrono::microseconds armed{0};
};

GuardState* StateOf(struct soap* context)
{
    return static_cast<GuardState*>(soap_lookup_plugin(context, kPluginId));
}

// Whether the context talks to its socket directly: no stream in between, not UDP, not TLS.
bool IsPlainSocket(const struct soap* context)
{
    bool plain = context->os == nullptr && context->is == nullptr && !(context->omode & SOAP_IO_UDP);
#ifdef WITH_OPENSSL
    plain = plain && context->ssl == nullptr && context->bio == nullptr;
#endif
    return plain;
}

// The runtime's send, noting that an answer has begun; nothing goes out after a refusal. On a plain
// socket the bytes are first offered without waiting: the runtime would wait for the socket to
// take them (bounded by the send time-out) before every send, which almost never has to wait. What
// the socket does not take at once goes through the runtime's send, with its wait and time-out.
int Send(struct soap* context, const char* data, size_t length)
{
    GuardState& state = *StateOf(context);
    if (state.discard)
        return SOAP_OK;
    state.answered = true;
    const SOAP_SOCKET socket = soap_valid_socket(context->sendsk) ? context->sendsk : context->socket;
    if (soap_valid_socket(socket) && IsPlainSocket(context) && context->transfer_timeout == 0 && length > 0) {
        ssize_t sent;
        do
            sent = ::send(socket, data, length, context->socket_flags | MSG_DONTWAIT);
        while (sent < 0 && errno == EINTR);
        if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            context->errnum = errno;
            return SOAP_EOF;
        }
        if (sent > 0) {
            data += sent;
            length -= static_cast<size_t>(sent);
            if (length == 0)
                return SOAP_OK;
        }
    }
    return state.send(context, data, length);
}

// Sends all of the text within the context's send time-out; false when it cannot.
bool SendAll(struct soap* context, SOAP_SOCKET socket, std::string_view text)
{
    const int timeoutSeconds = context->send_timeout > 0 ? context->send_timeout : 10;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    while (!text.empty()) {
        const ssize_t sent = ::send(socket, text.data(), text.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0) {
            text.remove_prefix(static_cast<std::size_t>(sent));
            continue;
        }
        if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd wait{socket, POLLOUT, 0};
        ::poll(&wait, 1, static_cast<int>(left.count()));
    }
    return true;
}

// Answers the request at once with an HTTP error status and a Sender fault, and ends the
// connection's exchange: nothing more is read or sent on it. Returns the code that stops the
// runtime without an answer of its own.
int Refuse(struct soap* context, GuardState& state, SOAP_SOCKET socket, int status, const std::string& reason)
{
    if (state.refused)
        return status;
    state.refused = true;
    state.refusalStatus = status;
    state.inBody = false;
    state.EndScan();
    VyLogger::GetInstance().Log(VyLogLevel::kWarn, fmt::format("{}: refused a request with HTTP {}: {}",
                                                        state.settings.listenerName, status, reason));
    const bool soap12 = MediaTypeIs(state.contentType, "application/soap+xml");
    std::string envelope;
    if (soap12) {
        envelope = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SOAP-ENV:Envelope "
                   "xmlns:SOAP-ENV=\"http://www.w3.org/2003/05/soap-envelope\"><SOAP-ENV:Body><SOAP-ENV:Fault>"
                   "<SOAP-ENV:Code><SOAP-ENV:Value>SOAP-ENV:Sender</SOAP-ENV:Value></SOAP-ENV:Code><SOAP-ENV:Reason>"
                   "<SOAP-ENV:Text xml:lang=\"en\">" + EscapeXml(reason) +
                   "</SOAP-ENV:Text></SOAP-ENV:Reason></SOAP-ENV:Fault></SOAP-ENV:Body></SOAP-ENV:Envelope>\n";
    } else {
        envelope = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SOAP-ENV:Envelope "
                   "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body><SOAP-ENV:Fault>"
                   "<faultcode>SOAP-ENV:Client</faultcode><faultstring>" + EscapeXml(reason) +
                   "</faultstring></SOAP-ENV:Fault></SOAP-ENV:Body></SOAP-ENV:Envelope>\n";
    }
    const std::string answer = fmt::format(
        "HTTP/1.1 {} {}\r\nContent-Type: {}; charset=utf-8\r\nContent-Length: {}\r\nConnection: close\r\n\r\n{}",
        status, StatusText(status), soap12 ? "application/soap+xml" : "text/xml", envelope.size(), envelope);
    if (soap_valid_socket(socket))
        SendAll(context, socket, answer);
    state.discard = true;
    context->keep_alive = 0;
    return status;
}

int ParseHeader(struct soap* context, const char* key, const char* value)
{
    GuardState& state = *StateOf(context);
    const std::string_view name = key != nullptr ? key : "";
    const std::string_view text = value != nullptr ? value : "";
    if (NameIs(name, "origin")) {
        state.sawOrigin = true;
    } else if (NameIs(name, "content-type")) {
        state.contentType.assign(text);
    } else if (NameIs(name, "host")) {
        state.host.emplace(text);
    } else if (NameIs(name, "transfer-encoding")) {
        state.chunked = Lower(text).find("chunked") != std::string::npos;
    } else if (NameIs(name, "content-encoding")) {
        const std::string coding = Lower(Trim(text));
        if (coding != "identity" && coding != "gzip" && coding != "x-gzip" && coding != "deflate")
            state.badCoding = std::string(Trim(text));
        else if (coding != "identity")
            state.coding = coding;
        if (!state.badCoding.empty())
            return SOAP_OK;
    }
    return state.parseHeader(context, key, value);
}

int Parse(struct soap* context)
{
    GuardState& state = *StateOf(context);
    state.BeginRequest();
    const int result = state.parse(context);
    // A first line with a number after its first word ("x 382 ...") is taken by the runtime for an
    // answer's status line, and the "answer's" body is then read into a buffer of the declared
    // length, whatever is decided here: such a line is no request, and nothing more is read.
    if (context->status > 0 && context->status < SOAP_POST) {
        context->status = 0;
        context->length = 0;
        return Refuse(context, state, context->socket, 400, "the first line of the request names no method");
    }
    if (result != SOAP_OK)
        return result;
    if (state.settings.localCallersOnly) {
        if (state.sawOrigin)
            return Refuse(context, state, context->socket, 403, "requests from web pages (with an Origin header) are not served");
        if (!MediaTypeIs(state.contentType, "text/xml") && !MediaTypeIs(state.contentType, "application/soap+xml"))
            return Refuse(context, state, context->socket, 403,
                          fmt::format("the content type \"{}\" is not a SOAP message", state.contentType));
        // A connection's requests name the same host as a rule: one found to be this computer is
        // not looked at again.
        if (state.host && *state.host != state.allowedHost) {
            if (!IsAllowedHost(*state.host, state.settings.allowedHosts))
                return Refuse(context, state, context->socket, 403,
                              fmt::format("the host \"{}\" is not this computer", *state.host));
            state.allowedHost = *state.host;
        }
    }
    if (!state.badCoding.empty())
        return Refuse(context, state, context->socket, 415, fmt::format("the content coding \"{}\" is not supported", state.badCoding));
    const std::uint64_t limit = state.settings.maxRequestBytes;
    if (!state.chunked && state.coding.empty() && context->length > limit)
        return Refuse(context, state, context->socket, 413,
                      fmt::format("the request of {} bytes is longer than the {} bytes accepted", context->length, limit));
    // From here on the runtime hands the body over decoded, the rest of the header's buffer first.
    state.StartScan();
    state.inBody = true;
    return SOAP_OK;
}

// A body that is not well-formed gets the runtime's Sender fault that says why; nothing more of it
// is read.
int RejectMalformed(struct soap* context, GuardState& state)
{
    const std::string problem = state.scan->Problem().value_or(std::string());
    state.EndScan();
    state.inBody = false;
    context->keep_alive = 0;
    context->transfer_timeout = 0;
    VyLogger::GetInstance().Log(VyLogLevel::kWarn, fmt::format("{}: the request is not well-formed XML: {}",
                                                        state.settings.listenerName, problem));
    // The envelope was never read, so the fault follows the version the content type names: a
    // SOAP 1.1 fault goes out with HTTP 500, a SOAP 1.2 Sender fault with 400.
    soap_set_version(context, MediaTypeIs(state.contentType, "application/soap+xml") ? 2 : 1);
    return soap_sender_fault(context, fmt::format("The request is not well-formed XML: {}", problem).c_str(), nullptr);
}

int PrepareReceive(struct soap* context, const char* data, size_t length)
{
    GuardState& state = *StateOf(context);
    if (!state.inBody)
        return SOAP_OK;
    // A body of a declared length, as it is on the wire, is complete once that many bytes came:
    // it is judged then, not when the runtime gives up waiting for the rest of an element.
    const bool declared = !state.chunked && state.coding.empty() && context->length > 0;
    if (declared && state.decodedBytes + length > context->length)
        length = static_cast<size_t>(context->length - std::min<std::uint64_t>(state.decodedBytes, context->length));
    state.decodedBytes += length;
    if (state.decodedBytes > state.settings.maxRequestBytes)
        return Refuse(context, state, context->socket, 413,
                      fmt::format("the request is longer than the {} bytes accepted", state.settings.maxRequestBytes));
    const bool complete = declared && state.decodedBytes == context->length;
    state.scan->Feed(data, length, complete);
    // The runtime would wait for the rest of an element that is not closed: it is answered now.
    // Other faults of the body are answered when the runtime has read it, as ever.
    if (complete && state.scan->EndedUnclosed())
        return RejectMalformed(context, state);
    // So would it for a root element that never comes.
    if (complete && state.scan->EndedWithoutRoot())
        return Refuse(context, state, context->socket, 400, "the request body holds no root element");
    return SOAP_OK;
}

int PrepareFinalReceive(struct soap* context)
{
    GuardState& state = *StateOf(context);
    // A refused body may still have looked complete to the runtime: the operation must not run.
    if (state.refused)
        return state.refusalStatus;
    if (!state.inBody)
        return SOAP_OK;
    state.inBody = false;
    // The answer is bounded by the send time-out only; the next request gets the deadline again.
    context->transfer_timeout = 0;
    state.scan->Feed(nullptr, 0, true);
    if (!state.scan->Problem()) {
        state.EndScan();
        return SOAP_OK;
    }
    return RejectMalformed(context, state);
}

int ServeLoop(struct soap* context)
{
    GuardState& state = *StateOf(context);
    context->transfer_timeout = state.settings.deadlineSeconds;
    state.StartClock();
    return SOAP_OK;
}

// A socket's time-out is set again only when the bound a read needs differs from it by more than
// this: the first read of every request then needs no call of its own.
constexpr std::chrono::microseconds kRearmSlack = std::chrono::milliseconds(10);

bool SetSocketTimeout(SOAP_SOCKET socket, int option, std::chrono::microseconds value)
{
    timeval time{};
    time.tv_sec = static_cast<time_t>(value.count() / 1000000);
    time.tv_usec = static_cast<suseconds_t>(value.count() % 1000000);
    if (time.tv_sec == 0 && time.tv_usec == 0)
        time.tv_usec = 1;  // zero would mean no time-out at all
    return ::setsockopt(socket, SOL_SOCKET, option, &time, sizeof time) == 0;
}

// The context's send or receive time-out (seconds, or microseconds when negative); 0 for none.
std::chrono::microseconds ContextTimeout(int value)
{
    return value > 0 ? std::chrono::microseconds(value * 1000000LL) : std::chrono::microseconds(-static_cast<long long>(value));
}

// The runtime's own receive function, which reads the context's socket (a caller may have put
// one of its own in its place).
size_t (*RuntimeReceive())(struct soap*, char*, size_t)
{
    static const auto receive = [] {
        soap probe;
        return probe.frecv;
    }();
    return receive;
}

// Makes the connection's plain socket blocking, with the context's send time-out as the socket's
// own (the runtime's sends then still end within it); false, with the socket as it was, when the
// system refuses.
bool MakeBlocking(struct soap* context, GuardState& state, SOAP_SOCKET socket)
{
    const int flags = ::fcntl(socket, F_GETFL);
    if (flags < 0)
        return false;
    const std::chrono::microseconds sendTimeout = ContextTimeout(context->send_timeout);
    if (sendTimeout.count() > 0 && !SetSocketTimeout(socket, SO_SNDTIMEO, sendTimeout))
        return false;
    if ((flags & O_NONBLOCK) != 0 && ::fcntl(socket, F_SETFL, flags & ~O_NONBLOCK) != 0)
        return false;
    state.blockingSocket = socket;
    state.armed = std::chrono::microseconds(0);
    return true;
}

// Reads a request's bytes from a plain socket with one blocking receive, bounded by the socket's
// own receive time-out, where the runtime would first wait for the socket and then receive: one
// call per read instead of two. The time-out is the shorter of the per-read time-out and what is
// left of the deadline, set on the socket only when it changes (by more than kRearmSlack). An
// early wake-up waits on for the rest; a socket that turns out not to block (a new connection on
// the context) is read by the runtime. Sets `timedOut` as Receive does.
size_t ReceiveAtOnce(struct soap* context, GuardState& state, SOAP_SOCKET socket, char* buffer, size_t length)
{
    using std::chrono::microseconds;
    const microseconds perRead = ContextTimeout(context->recv_timeout);
    const auto deadline = state.Deadline();
    const auto begun = std::chrono::steady_clock::now();
    for (auto now = begun;; now = std::chrono::steady_clock::now()) {
        const microseconds left = std::chrono::ceil<microseconds>(deadline - now);
        if (left.count() <= 0) {
            state.timedOut = true;
            context->errnum = 0;
            return 0;
        }
        if (perRead.count() > 0 && now - begun >= perRead) {
            context->errnum = 0;
            return 0;
        }
        microseconds bound = left;
        if (perRead.count() > 0)
            bound = std::min(bound, perRead - std::chrono::ceil<microseconds>(now - begun));
        if (state.armed > bound || state.armed + kRearmSlack < bound) {
            if (!SetSocketTimeout(socket, SO_RCVTIMEO, bound)) {
                state.blockingSocket = SOAP_INVALID_SOCKET;
                return state.receive(context, buffer, length);
            }
            state.armed = bound;
        }
        const ssize_t received = ::recv(socket, buffer, length, context->socket_flags);
        if (received >= 0) {
            if (received > 0)
                state.gotByte = true;
            return static_cast<size_t>(received);
        }
        const int why = errno;
        if (why == EINTR)
            continue;
        if (why != EAGAIN && why != EWOULDBLOCK) {
            context->errnum = why;
            return 0;
        }
        // A socket that did not wait is not (or no longer) blocking: the runtime reads it.
        if (std::chrono::steady_clock::now() - now + kRearmSlack < state.armed) {
            state.blockingSocket = SOAP_INVALID_SOCKET;
            return state.receive(context, buffer, length);
        }
    }
}

// The runtime's receive, bounded by what is left of the request's deadline: a connection that
// sends nothing, or too little, is ended when the deadline passes even while each read would still
// wait. Once the request has been read the answer is not bounded by it. On a plain socket the
// request is read with one call per read (ReceiveAtOnce); otherwise the runtime's own wait for the
// socket (its receive time-out) is shortened to the deadline for the one read, so that waiting
// costs no call of its own.
size_t Receive(struct soap* context, char* buffer, size_t length)
{
    GuardState& state = *StateOf(context);
    const bool waitingForRequest = context->transfer_timeout > 0;
    bool buffered = false;
#ifdef WITH_OPENSSL
    buffered = context->ssl != nullptr && SSL_pending(context->ssl) > 0;
#endif
    if (!waitingForRequest || buffered || !soap_valid_socket(context->socket)) {
        const size_t received = state.receive(context, buffer, length);
        if (received > 0)
            state.gotByte = true;
        return received;
    }
    const SOAP_SOCKET socket = context->socket;
    if (state.receive == RuntimeReceive() && IsPlainSocket(context) &&
        (state.blockingSocket == socket || MakeBlocking(context, state, socket)))
        return ReceiveAtOnce(context, state, socket, buffer, length);
    using std::chrono::microseconds;
    const auto deadline = state.Deadline();
    // Rounded up: a wait cut to whole microseconds would end just before the deadline.
    const auto wait = std::chrono::ceil<microseconds>(deadline - std::chrono::steady_clock::now());
    if (wait.count() <= 0) {
        state.timedOut = true;
        context->errnum = 0;
        return 0;
    }
    // The per-read time-out (negative: microseconds) stays the bound when it is the shorter one.
    const int perReadTimeout = context->recv_timeout;
    const microseconds perRead = ContextTimeout(perReadTimeout);
    if (perReadTimeout == 0 || wait < perRead) {
        // Up to about 35 minutes in microseconds; longer waits in whole seconds, rounded up.
        context->recv_timeout = wait.count() <= 2000000000LL
                                    ? -static_cast<int>(wait.count())
                                    : static_cast<int>(std::chrono::ceil<std::chrono::seconds>(wait).count());
    }
    const size_t received = state.receive(context, buffer, length);
    context->recv_timeout = perReadTimeout;
    if (received > 0)
        state.gotByte = true;
    else if (std::chrono::steady_clock::now() >= deadline) {
        state.timedOut = true;
        context->errnum = 0;
    }
    return received;
}

// A body the runtime gave up on without a word gets its answer before the connection goes: it
// could not be decoded, it ended early, or it took too long.
void AnswerUnfinishedRequest(struct soap* context, SOAP_SOCKET socket)
{
    GuardState* state = StateOf(context);
    if (state == nullptr || !state->inBody || state->refused || state->answered)
        return;
    if (state->timedOut ||
        std::chrono::steady_clock::now() - state->started >= std::chrono::seconds(state->settings.deadlineSeconds))
        Refuse(context, *state, socket, 400,
               fmt::format("the request did not arrive within {} seconds", state->settings.deadlineSeconds));
    else if (!state->coding.empty())
        Refuse(context, *state, socket, 400,
               fmt::format("the request body cannot be decoded (Content-Encoding: {})", state->coding));
    else
        Refuse(context, *state, socket, 400, "the request ended before all of its body arrived");
}

// The runtime shuts a connection down before closing it: an unfinished request is answered first,
// and a refused one keeps its reading side so that the close can drain it.
int ShutdownSocket(struct soap* context, SOAP_SOCKET socket, int how)
{
    AnswerUnfinishedRequest(context, socket);
    GuardState* state = StateOf(context);
    if (state != nullptr && state->blockingSocket == socket)
        state->blockingSocket = SOAP_INVALID_SOCKET;
    if (state != nullptr && state->refused)
        how = SHUT_WR;
    return ::shutdown(socket, how);
}

int CopyState(struct soap*, struct soap_plugin* destination, struct soap_plugin* source)
{
    const GuardState& from = *static_cast<const GuardState*>(source->data);
    auto* copy = new (std::nothrow) GuardState(from.settings);
    if (copy == nullptr)
        return SOAP_EOM;
    copy->parse = from.parse;
    copy->parseHeader = from.parseHeader;
    copy->send = from.send;
    copy->receive = from.receive;
    destination->data = copy;
    return SOAP_OK;
}

void DeleteState(struct soap*, struct soap_plugin* plugin)
{
    delete static_cast<GuardState*>(plugin->data);
    plugin->data = nullptr;
}

int CreatePlugin(struct soap* context, struct soap_plugin* plugin, void* argument)
{
    auto* state = new (std::nothrow) GuardState(*static_cast<const ZelRequestGuard::Settings*>(argument));
    if (state == nullptr)
        return SOAP_EOM;
    state->parse = context->fparse;
    state->parseHeader = context->fparsehdr;
    state->send = context->fsend;
    state->receive = context->frecv;
    plugin->id = kPluginId;
    plugin->data = state;
    plugin->fcopy = &CopyState;
    plugin->fdelete = &DeleteState;
    return SOAP_OK;
}

} // namespace

void ZelRequestGuard::Install(struct soap* context, const Settings& settings)
{
    if (soap_register_plugin_arg(context, &CreatePlugin, const_cast<Settings*>(&settings)) != SOAP_OK)
        return;
    context->fparse = &Parse;
    context->fparsehdr = &ParseHeader;
    context->fpreparerecv = &PrepareReceive;
    context->fpreparefinalrecv = &PrepareFinalReceive;
    context->fserveloop = &ServeLoop;
    context->fsend = &Send;
    context->frecv = &Receive;
    context->fshutdownsocket = &ShutdownSocket;
    context->transfer_timeout = settings.deadlineSeconds;
}

bool ZelRequestGuard::WasRefused(struct soap* context)
{
    const GuardState* state = StateOf(context);
    return state != nullptr && state->refused;
}

int ZelRequestGuard::CloseGently(struct soap* context, SOAP_SOCKET socket)
{
    AnswerUnfinishedRequest(context, socket);
    if (WasRefused(context)) {
        ::shutdown(socket, SHUT_WR);
        const auto deadline = std::chrono::steady_clock::now() + kDrainTime;
        char buffer[4096];
        std::size_t drained = 0;
        while (drained < kDrainBytes) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            pollfd wait{socket, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&wait, 1, static_cast<int>(left.count())) <= 0)
                break;
            const ssize_t got = ::recv(socket, buffer, sizeof buffer, MSG_DONTWAIT);
            if (got <= 0)
                break;
            drained += static_cast<std::size_t>(got);
        }
    }
    return ::close(socket);
}
