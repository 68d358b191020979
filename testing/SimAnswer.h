#pragma once
// What the simulated content server answers to one request.

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "testing/SimValue.h"

/** A SOAP 1.2 fault: Sender or Receiver, with subcode (a QName, may be empty), reason and detail. */
struct SimFault
{
    enum class Side
    {
        Sender,
        Receiver
    };

    Side side = Side::Receiver;
    std::string subcode;
    std::string reason;
    std::string detail;
};

/**
    One scripted answer. Without fault or raw bytes the server answers a `vys:CResponseData` built
    from the fields: `data` becomes mData (any shape: a list of rows in slot 0, a flat list, flat
    tuples, several slots), `error` becomes mError (code, text), `info` the pairs of mInfo, and
    `updateGroup` the three lists of mUpdateGroup (modified, created, deleted; each a list of rows).
    Attached files anywhere in `data` travel as DIME attachments.

    A compressed answer is compressed only for a client that accepts it (one that compresses its
    own requests). Every answer first waits `delay`. A fault answers the fault instead of data. Raw bytes are
    written to the connection as they are (HTTP status line and all), after which the connection is
    closed. `cutAfterBytes` closes the connection after that many bytes of the normal answer have
    gone out (counting from the HTTP status line), so that an attachment arrives cut off. A long
    `delay` is a silent server, `trickle` one that sends a byte now and then.
*/
struct SimAnswer
{
    std::optional<std::vector<SimValue>> data;
    std::optional<std::pair<int, std::wstring>> error;
    std::vector<std::pair<int, std::wstring>> info;
    // Set: mInfo holds exactly these items instead of the pairs of `info` (an odd count included).
    std::optional<std::vector<SimValue>> infoItems;
    std::optional<std::vector<SimValue>> updateGroup;
    bool compressed = false;
    std::chrono::milliseconds delay{0};
    // Set: called on the serving thread before the answer waits `delay` and goes out, so that a
    // test can hold the answer until something else has happened (within a deadline of its own).
    std::function<void()> hold;
    std::optional<SimFault> fault;
    std::optional<std::string> raw;
    std::optional<std::size_t> cutAfterBytes;
    // Above 0: the normal answer goes out one byte at a time with this pause after each (a
    // trickling server); it stops when the client hangs up or the server stops.
    std::chrono::milliseconds trickle{0};
    // With trickle: this many bytes of the answer go out at once before the trickle starts.
    std::size_t trickleAfterBytes = 0;
    // Set: once this answer went out the connection is served no further but handed, on its own
    // thread, to the function with the serving context and its socket; the server closes the
    // connection when the function returns (Stop shuts the socket down first).
    std::function<void(struct soap& accepted, int socket)> keepConnection;

    // An answer whose mData holds the given slots.
    static SimAnswer Data(std::vector<SimValue> slots);
    // A server error list: mError = (code, text), mInfo = the pairs.
    static SimAnswer Error(int code, std::wstring text, std::vector<std::pair<int, std::wstring>> info = {});
    static SimAnswer Fault(SimFault::Side side, std::string subcode, std::string reason, std::string detail);
    // An HTTP error status with an empty body and no fault.
    static SimAnswer HttpStatus(int status);
    // A 200 answer whose body is not XML.
    static SimAnswer Garbage();
};
