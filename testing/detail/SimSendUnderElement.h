#pragma once
// Test peers: sends one SOAP request body under an element name of the caller's choosing.

#include <functional>

struct soap;

/**
    Sends a request on `context` to `endpoint` whose body element is written by `put` under
    `element`: how a test peer shows another peer an operation that peer does not serve. `serialize`
    marks the body for the runtime's serialise step; `put` writes it under the element it is given.
    The message is counted first, then sent in SOAP 1.2 with literal encoding. Returns SOAP_OK when
    the request went out (the caller then reads the answer with the proxy's matching recv), else the
    runtime's error, with the socket closed when connecting or sending failed.
*/
int SimSendUnderElement(struct soap* context, const char* endpoint, const char* element,
                        const std::function<void()>& serialize, const std::function<int(const char*)>& put);
