/*
 * Splits an HTTP request head into method, target and raw name and value pairs, leaving trimming
 * and letter case to the caller.
 */
#include "testing/SimHttpHead.h"

SimHttpHead SimHttpHead::Parse(const std::string& buffer, std::size_t headerEnd)
{
    SimHttpHead head;
    std::size_t lineStart = buffer.find("\r\n");
    const std::string requestLine = buffer.substr(0, lineStart);
    const std::size_t space = requestLine.find(' ');
    head.method = requestLine.substr(0, space);
    // With a single space, as in "GET /x", the count 3 - 3 - 1 wraps to npos, so the target is the
    // rest of the line.
    if (space != std::string::npos)
        head.target = requestLine.substr(space + 1, requestLine.rfind(' ') - space - 1);
    for (lineStart += 2; lineStart < headerEnd;) {
        const std::size_t lineEnd = buffer.find("\r\n", lineStart);
        const std::string line = buffer.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 2;
        const std::size_t colon = line.find(':');
        if (colon != std::string::npos)
            head.fields.emplace_back(line.substr(0, colon), line.substr(colon + 1));
    }
    return head;
}
