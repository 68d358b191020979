#pragma once
// What a SOAP listener accepts of a request before any operation runs.

#include <cstdint>
#include <string>
#include <vector>

#include "stdsoap2.h"

/**
    Checks that a listener applies to every request it serves, installed once on the listening
    context; every connection's copy made from it carries its own state.

    - Size: a request whose decoded body (after chunked transfer and content coding) is longer than
      `maxRequestBytes` is refused with HTTP 413 before its body is parsed further; a declared
      Content-Length over the limit is refused before the body is read.
    - Deadline: a whole request must arrive within `deadlineSeconds` of the moment the connection
      begins to wait for it (accepted, or its previous answer sent), in addition to the per-read
      time-out: a connection that sends nothing or too little is closed when it passes. Sending
      the answer is bounded by the per-send time-out only. With `firstByteSeconds`, a connection
      that has sent no byte of its request by then is closed at that shorter deadline.
    - First line: one that the runtime would read as an answer's status line (a word, then a number)
      is no request: refused with HTTP 400 before anything of its body is read.
    - Codings: a Content-Encoding other than identity, gzip, x-gzip and deflate is refused with
      HTTP 415; a body that cannot be decoded with HTTP 400.
    - Well-formedness: a body that is not well-formed XML (mismatched or unclosed tags, text after
      the root element, invalid UTF-8, a truncated body) gets a Sender fault (Client in SOAP 1.1)
      that says what could not be read, and no operation runs. What the runtime accepts of a
      well-formed message stays as it is. The body is checked in the runtime's one reading of it:
      one of up to 32 KiB is kept until it is complete, a longer one is checked as it arrives, with
      nothing of it kept for the check but the names of the open elements. A body of a declared
      Content-Length (not encoded) is judged as soon as that many bytes have come: one that ends
      inside an element gets the Sender fault at once, naming the element, and one that holds no
      element at all (a declaration or comments alone) is refused with HTTP 400 at once, instead
      of either being held until a time-out.
    - Local callers only (`localCallersOnly`): a request that carries an "Origin" header, whose
      Content-Type is not "text/xml" or "application/soap+xml" (parameters allowed), or whose
      "Host" names neither a loopback address nor "localhost" nor one of `allowedHosts` is refused
      with HTTP 403 before any operation runs: this is what web pages opened by the user send,
      never the system's own clients.

    Refusals other than the fault for a body that is not well-formed are answered at once with a
    SOAP fault of the request's version (by its Content-Type) and "Connection: close"; nothing more
    is read or written on the connection, and each writes one WARN line naming `listenerName`.
    The connection's close function should call `CloseGently` so that the answer is not lost to a
    reset caused by the unread rest of the request.

    The hooks are the context's HTTP parse, header, receive, send, serve-loop and shut-down hooks;
    the user pointer and the close function stay the caller's.
*/
class ZelRequestGuard
{
public:
    struct Settings
    {
        /// Name used in the log lines, e.g. "local listener".
        std::string listenerName;
        std::uint64_t maxRequestBytes = 8u << 20;
        int deadlineSeconds = 30;
        /// Seconds the first byte of a request may take (0: only `deadlineSeconds`), so that
        /// connections that send nothing give their place up soon.
        int firstByteSeconds = 0;
        bool localCallersOnly = false;
        /// Further names a "Host" header may give (with localCallersOnly), e.g. the name the
        /// listener is registered under; compared without port and case.
        std::vector<std::string> allowedHosts;
    };

    /// Installs the guard on a listening context (before it accepts). Call once per context.
    static void Install(struct soap* context, const Settings& settings);

    /// Whether the request on this connection was refused by the guard.
    static bool WasRefused(struct soap* context);

    /// Closes an accepted socket; after a refusal it first lets the peer read the answer (a
    /// bounded wait of at most a few hundred milliseconds while the rest of the request is
    /// drained). Returns what close returns.
    static int CloseGently(struct soap* context, SOAP_SOCKET socket);
};
