#pragma once
// One request the simulated content server sends to a client over its reverse channel.

#include <chrono>
#include <string>

/**
    A step of the reverse-channel script. `argument` is the document id of messageCheckin and the
    user id of notifyKillUser. An unhandled request names one of the server operations a client
    does not serve ("messageReady", "notifyPublicity", "Control", "clientConnect", "ExecCommand");
    an unknown element is sent with an empty body under the given element name (a qualified name
    whose prefix the nskel namespace table knows, e.g. "nskel:noSuchOperation"). The server waits
    `delay` before sending it.
*/
struct SimReverseRequest
{
    enum class Kind
    {
        TestConnection,
        MessageCheckin,
        NotifyKillUser,
        Unhandled,
        UnknownElement
    };

    Kind kind = Kind::TestConnection;
    int argument = 0;
    std::string operation;
    std::chrono::milliseconds delay{0};
    int sessionId = 0;

    // The same request, for the channel of that session only.
    SimReverseRequest ToSession(int session) const;

    static SimReverseRequest TestConnection();
    static SimReverseRequest MessageCheckin(int documentId);
    static SimReverseRequest NotifyKillUser(int userId);
    static SimReverseRequest Unhandled(std::string operation = "messageReady");
    static SimReverseRequest UnknownElement(std::string element = "nskel:noSuchOperation");
};
