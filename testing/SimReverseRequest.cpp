/*
 * Builds the steps of the reverse-channel script as plain values: a factory fills in the kind and
 * the one field that kind uses, and the other fields keep their defaults, so no session and no
 * delay.
 */
#include "testing/SimReverseRequest.h"

#include <utility>

// Works on a copy, so one request can be aimed at several sessions; session 0 leaves it open to a
// channel of any session.
SimReverseRequest SimReverseRequest::ToSession(int session) const
{
    SimReverseRequest request = *this;
    request.sessionId = session;
    return request;
}

SimReverseRequest SimReverseRequest::TestConnection()
{
    return {};
}

SimReverseRequest SimReverseRequest::MessageCheckin(int documentId)
{
    SimReverseRequest request;
    request.kind = Kind::MessageCheckin;
    request.argument = documentId;
    return request;
}

SimReverseRequest SimReverseRequest::NotifyKillUser(int userId)
{
    SimReverseRequest request;
    request.kind = Kind::NotifyKillUser;
    request.argument = userId;
    return request;
}

SimReverseRequest SimReverseRequest::Unhandled(std::string operation)
{
    SimReverseRequest request;
    request.kind = Kind::Unhandled;
    request.operation = std::move(operation);
    return request;
}

SimReverseRequest SimReverseRequest::UnknownElement(std::string element)
{
    SimReverseRequest request;
    request.kind = Kind::UnknownElement;
    request.operation = std::move(element);
    return request;
}
