/*
 * Carries one JSON request over HTTP through a gSOAP context that the object creates once and
 * reuses for every call. The constructor puts time-outs, the answer size bound and the TLS
 * settings on that context, so they hold for all later calls. A call passes the endpoint check,
 * serializes the request, sends it, reads the body and picks the message text out of the parsed
 * JSON. Failures become VyAIException, and a cleanup object resets the context between calls.
 */
#include "common/openai/OpenAI.h"

#include <arpa/inet.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <exception>
#include <sstream>

#include <nlohmann/json.hpp>
#include <stdsoap2.h>

#include "common/VyAIException.h"
#include "common/VyTextUtils.h"
#include "session/ZelClientConfig.h"

namespace
{

constexpr const char* kContentType = "application/json; charset=utf-8";

std::string Lower(std::string text)
{
    // The unsigned char parameter matters: std::tolower is undefined for the negative values a
    // plain char may hold for non-ASCII bytes.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The text with every occurrence of the key replaced by "***".
std::string Masked(std::string text, const std::string& key)
{
    // An empty key would match at every position, and the loop below would insert stars without
    // end.
    if (key.empty())
        return text;
    // The search resumes after the three stars just written, so a key that itself consists of
    // stars cannot match them again.
    for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 3))
        text.replace(at, key.size(), "***");
    return text;
}

std::string FaultText(struct soap* context)
{
    std::ostringstream text;
    FormatSoapFault(context, text);
    return text.str();
}

// The host of a URL's authority ("[::1]" gives "::1"), lower-case; empty when there is none.
std::string HostOf(const std::string& url, std::size_t authorityStart)
{
    std::size_t end = url.find_first_of("/?#", authorityStart);
    if (end == std::string::npos)
        end = url.size();
    std::string authority = url.substr(authorityStart, end - authorityStart);
    const std::size_t at = authority.rfind('@');
    if (at != std::string::npos)
        authority.erase(0, at + 1);
    // Brackets are handled before the port is cut off, because an IPv6 address contains colons
    // itself: "[::1]:8080" has its "]" at 4 and gives the three characters "::1".
    if (!authority.empty() && authority.front() == '[') {
        const std::size_t close = authority.find(']');
        return close == std::string::npos ? std::string() : Lower(authority.substr(1, close - 1));
    }
    return Lower(authority.substr(0, authority.find(':')));
}

// Judges the text alone, without a name lookup: a name other than "localhost" is refused even if
// it resolves to this machine.
bool IsLoopbackHost(const std::string& host)
{
    if (host == "localhost")
        return true;
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    return inet_pton(AF_INET6, host.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

/** Releases what a call left in the context, whichever way the call ends. */
class CallCleanup
{
public:
    explicit CallCleanup(struct soap* context) : context_(context) {}
    ~CallCleanup()
    {
        // The bearer pointer refers to the caller's string, which may be gone once the call
        // returns, so the reused context must not keep it.
        context_->bearer = nullptr;
        context_->http_content = nullptr;
        soap_destroy(context_);
        soap_end(context_);
        soap_closesock(context_);
    }
    CallCleanup(const CallCleanup&) = delete;
    CallCleanup& operator=(const CallCleanup&) = delete;

private:
    struct soap* context_;
};

} // namespace

OpenAI::OpenAI() : context_(soap_new1(SOAP_C_UTFSTRING))
{
    if (context_ == nullptr)
        ThrowAIException(VyAIException("cannot create the AI service's SOAP context"));
    try {
        const ZelClientConfig& config = ZelClientConfig::GetInstance();
        // Writing to a connection the peer has closed then returns an error instead of raising
        // SIGPIPE, which by default ends the process.
        context_->socket_flags = MSG_NOSIGNAL;
        context_->connect_timeout = config.GetConnectTimeout();
        context_->send_timeout = config.GetIOTimeout();
        context_->recv_timeout = config.GetIOTimeout();
        context_->recv_maxlength = static_cast<ULONG64>(config.GetMaxResponseBytes());
        unsigned short flags = SOAP_SSL_NO_AUTHENTICATION;
        std::string caFile;
        if (config.GetSSLVerify()) {
            flags = SOAP_SSL_DEFAULT;
            caFile = Utf16ToUtf8(config.GetCAFile());
        }
        if (soap_ssl_client_context(context_, flags, nullptr, nullptr, caFile.empty() ? nullptr : caFile.c_str(),
                                    nullptr, nullptr) != SOAP_OK)
            ThrowAIException(VyAIException(FaultText(context_)));
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the context is
        // freed here.
        soap_free(context_);
        context_ = nullptr;
        try {
            // Rethrown inside a nested try to sort it by type: a VyAIException passes unchanged,
            // other standard exceptions are converted to one.
            throw;
        } catch (const VyAIException&) {
            throw;
        } catch (const std::exception& error) {
            ThrowAIException(VyAIException(error.what()));
        }
    }
}

OpenAI::~OpenAI()
{
    if (context_ != nullptr)
        soap_free(context_);
}

bool OpenAI::IsEndpointAllowed(const std::string& url)
{
    const std::string lower = Lower(url);
    // The offsets 8 and 7 are the lengths of the two prefixes, where the authority starts.
    if (lower.rfind("https://", 0) == 0)
        return !HostOf(url, 8).empty();
    if (lower.rfind("http://", 0) == 0)
        return IsLoopbackHost(HostOf(url, 7));
    return false;
}

std::string OpenAI::APICall(const nlohmann::json& request, const std::string& endpointUrl, const std::string& apiKey)
{
    if (!IsEndpointAllowed(endpointUrl))
        ThrowAIException(VyAIException("url is not valid"));
    const std::string body = request.dump();
    CallCleanup cleanup(context_);
    context_->bearer = apiKey.c_str();
    context_->http_content = kContentType;

    std::string answerText;
    // A counting pass comes before the real send, so that the body's length is known when the HTTP
    // header is written; the body takes part only when the context's mode asks for a length.
    bool sent = soap_begin_count(context_) == SOAP_OK &&
                ((context_->mode & SOAP_IO_LENGTH) == 0 || soap_send_raw(context_, body.data(), body.size()) == SOAP_OK) &&
                soap_end_count(context_) == SOAP_OK;
    context_->http_content = kContentType;
    sent = sent && soap_connect_command(context_, SOAP_POST_FILE, endpointUrl.c_str(), nullptr) == SOAP_OK &&
           soap_send_raw(context_, body.data(), body.size()) == SOAP_OK && soap_end_send(context_) == SOAP_OK;
    if (sent && soap_begin_recv(context_) == SOAP_OK) {
        // An error status with a body the runtime does not read as a fault leaves no error set.
        if (context_->status < 200 || context_->status > 299)
            context_->error = context_->status;
        // The body received belongs to the context, so it is copied before the cleanup releases
        // it.
        std::size_t length = 0;
        const char* received = context_->error == SOAP_OK ? soap_http_get_body(context_, &length) : nullptr;
        if (received != nullptr)
            answerText.assign(received, length);
        if (context_->error == SOAP_OK)
            soap_end_recv(context_);
    }
    if (context_->error != SOAP_OK)
        ThrowAIException(VyAIException(Masked(FaultText(context_), apiKey)));

    nlohmann::json answer;
    try {
        answer = nlohmann::json::parse(answerText);
    } catch (const nlohmann::json::exception& error) {
        // The parser's message can quote part of the answer, hence the masking.
        ThrowAIException(VyAIException(Masked(error.what(), apiKey)));
    }
    if (answer.is_object() && answer.contains("error"))
        ThrowAIException(VyAIException(Masked(answer.dump(), apiKey)));
    // An empty "choices" array or a null content fails this test, so the read below finds a
    // string.
    const nlohmann::json::json_pointer contentPath("/choices/0/message/content");
    if (!answer.contains(contentPath) || !answer.at(contentPath).is_string())
        ThrowAIException(VyAIException("answer holds no content"));
    return answer.at(contentPath).get<std::string>();
}
