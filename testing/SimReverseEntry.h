#pragma once
// The journal's record of one request the simulated server sent over a reverse channel.

#include <chrono>
#include <string>

/**
    What became of one reverse request. `error` is the runtime's result of the call: 0 when the
    client answered, 1 or 2 (SOAP_CLI_FAULT, SOAP_SVR_FAULT) when it answered with a Sender or
    Receiver fault, another code when the connection broke first (-1: the client closed it without
    answering). `faultCode` is the client's own code behind the fault (SimReverseClient::
    FaultCodeFromText: an empty reason is 12, the runtime's "not implemented" text 13); 0 without a
    fault. `faultText` is the fault's reason.
    `connectionClosed` tells whether the client closed the connection after (or instead of)
    answering; a channel whose connection closed sends nothing more.
*/
struct SimReverseEntry
{
    std::string operation;  // "testConnection", "messageCheckin", "notifyKillUser", or the name sent
    int connection = 0;     // the server's number of the connection that carried it
    int channel = 0;        // 1 for the server's first reverse channel
    int sessionId = 0;      // the session its clientConnect announced
    int argument = 0;
    int error = 0;
    bool answered = false;  // a response element (not a fault) came back
    int value = 0;          // testConnection's answer
    int faultCode = 0;
    std::string faultText;
    bool connectionClosed = false;

    std::chrono::system_clock::time_point start;
    std::chrono::system_clock::time_point end;
};
