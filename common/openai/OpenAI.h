#pragma once
// A client of an AI chat-completion service: one JSON request, the text of the first answer.

#include <string>

#include <nlohmann/json_fwd.hpp>

struct soap;

/**
    Posts JSON requests to a chat-completion endpoint with a bearer key and returns the content of
    the first choice's message. The connection follows the client configuration: connect time-out
    HOST.ConnectTimeout, send and receive time-outs HOST.IOTimeout, answers up to
    HOST.MaxResponseBytes; over https the server's certificate must chain to a CA of HOST.CAFile or
    of the system and name the host, unless HOST.SSLVerify is false.

    The key travels only in the Authorization header: it is never logged and is masked in every
    exception text. One thread at a time. Not copyable.
*/
class OpenAI
{
public:
    /** Throws VyAIException with the runtime's error text when TLS cannot be prepared. */
    OpenAI();
    virtual ~OpenAI();

    OpenAI(const OpenAI&) = delete;
    OpenAI& operator=(const OpenAI&) = delete;

    /**
        Posts the request to the endpoint. Throws VyAIException with "url is not valid" for an
        endpoint that is neither https nor http to a loopback host; with the runtime's error text on
        a transport failure or an HTTP error status; with the whole answer as JSON text when it holds
        an "error" member; with the parser's message for an answer that is not JSON; and with
        "answer holds no content" when choices[0].message.content is not text.
    */
    std::string APICall(const nlohmann::json& request, const std::string& endpointUrl, const std::string& apiKey);

    /** True for an https URL, or an http URL whose host is 127.0.0.0/8, ::1 or "localhost". */
    static bool IsEndpointAllowed(const std::string& url);

private:
    struct soap* context_;
};
