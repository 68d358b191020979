#pragma once
// The request line and header fields of an HTTP request head, as the test peers read them.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

/** The method, target and header fields of one request head; nothing is trimmed or lowered. */
struct SimHttpHead
{
    std::string method;
    /** Between the first and the last space of the request line; empty without a space. */
    std::string target;
    /** Each header line that holds a colon, in order: the text before the first colon, the text after it. */
    std::vector<std::pair<std::string, std::string>> fields;

    /** Reads the head of buffer, whose "\r\n\r\n" starts at headerEnd. */
    static SimHttpHead Parse(const std::string& buffer, std::size_t headerEnd);
};
