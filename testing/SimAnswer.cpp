/*
 * Builds scripted answers: each function starts from a default SimAnswer and sets just the fields
 * that select its kind. The raw answers are complete HTTP responses and so must carry their own
 * framing headers.
 */
#include "testing/SimAnswer.h"

#include <utility>

SimAnswer SimAnswer::Data(std::vector<SimValue> slots)
{
    SimAnswer answer;
    answer.data = std::move(slots);
    return answer;
}

SimAnswer SimAnswer::Error(int code, std::wstring text, std::vector<std::pair<int, std::wstring>> info)
{
    SimAnswer answer;
    answer.error = std::make_pair(code, std::move(text));
    answer.info = std::move(info);
    return answer;
}

SimAnswer SimAnswer::Fault(SimFault::Side side, std::string subcode, std::string reason, std::string detail)
{
    SimAnswer answer;
    answer.fault = SimFault{side, std::move(subcode), std::move(reason), std::move(detail)};
    return answer;
}

SimAnswer SimAnswer::HttpStatus(int status)
{
    SimAnswer answer;
    // Status 503 gives the line "HTTP/1.1 503 Simulated Failure".
    answer.raw = "HTTP/1.1 " + std::to_string(status) + " Simulated Failure\r\n"
                 "Content-Length: 0\r\n"
                 "Connection: close\r\n"
                 "\r\n";
    return answer;
}

SimAnswer SimAnswer::Garbage()
{
    static const std::string body = "this is <not xml & never closes";
    SimAnswer answer;
    // The length is taken from the body, so the client receives a complete response and fails on
    // its XML, not on a short read.
    answer.raw = "HTTP/1.1 200 OK\r\n"
                 "Content-Type: application/soap+xml; charset=utf-8\r\n"
                 "Content-Length: " + std::to_string(body.size()) + "\r\n"
                 "Connection: close\r\n"
                 "\r\n" + body;
    return answer;
}
