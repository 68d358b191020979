#pragma once
// One request as the simulated content server received it: the journal's entry.

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "testing/SimValue.h"

/** A DIME attachment that arrived with a request. */
struct SimAttachment
{
    std::string id;
    std::string type;
    // Option type and text of the first option; none when the attachment carried no options.
    int optionType = 0;
    std::optional<std::string> option;
    std::string bytes;
    // False when the transfer broke off before the attachment's end.
    bool complete = false;
};

/**
    Everything the server saw of one request: the operation ("ExecCommand", "testConnection"), the
    fields of the `vys:CRequest` (for ExecCommand), every parameter slot as a value tree, the SOAP
    header, the HTTP framing and the attachments, with the connection it came on and when it was
    handled (start: the operation began; end: it finished, after any delay).
*/
struct SimRequest
{
    std::string operation;
    int connection = 0; // 1 for the server's first accepted connection
    bool tls = false;

    int commandType = 0;
    int idSesion = 0; // also clientConnect's session id
    int idUsuario = 0;
    int transaction = 0;
    int transactionId = 0;
    bool sessionNeeded = false;
    bool isQueued = false;
    int queuedCommandId = 0;
    bool nonOwnedTransaction = false;
    std::optional<std::wstring> clientVersion;
    std::optional<SimValue> params;    // an Array, or none when mParams was absent
    std::optional<SimValue> extraData;

    bool hasHeader = false;
    unsigned int headerSessionId = 0;
    bool headerCompressedResponse = false;
    unsigned int headerUserId = 0;

    int soapVersion = 0;          // 1 or 2
    std::string contentEncoding;  // HTTP Content-Encoding: "", "deflate" or "gzip"
    std::string transferEncoding; // HTTP Transfer-Encoding: "" or "chunked"
    std::string contentType;
    std::optional<std::string> soapAction;
    std::vector<SimAttachment> attachments;

    std::chrono::system_clock::time_point start;
    std::chrono::system_clock::time_point end;

    // The int in parameter slot `slot`; 0 when the request sent no such slot or another kind there.
    int IntParam(std::size_t slot) const
    {
        const SimValue* value = Param(slot, SimValue::Kind::Int);
        return value != nullptr ? static_cast<int>(value->number) : 0;
    }
    // The text in parameter slot `slot`; empty when the request sent no such slot or another kind there.
    std::wstring StringParam(std::size_t slot) const
    {
        const SimValue* value = Param(slot, SimValue::Kind::String);
        return value != nullptr ? value->text : std::wstring();
    }

private:
    const SimValue* Param(std::size_t slot, SimValue::Kind kind) const
    {
        if (!params || slot >= params->items.size() || params->items[slot].kind != kind)
            return nullptr;
        return &params->items[slot];
    }
};
