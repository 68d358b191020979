/*
 * Sends one request whose body element name the caller picks, by driving the runtime's passes by
 * hand: marking, counting, then writing to the socket.
 */
#include "testing/detail/SimSendUnderElement.h"

#include "soapH.h"

namespace {

// Envelope, header, Body with what `put` writes under `element`; true when a step failed.
bool PutMessage(struct soap* context, const char* element, const std::function<int(const char*)>& put)
{
    return soap_envelope_begin_out(context) || soap_putheader(context) || soap_body_begin_out(context) ||
           put(element) || soap_body_end_out(context) || soap_envelope_end_out(context);
}

} // namespace

int SimSendUnderElement(struct soap* context, const char* endpoint, const char* element,
                        const std::function<void()>& serialize, const std::function<int(const char*)>& put)
{
    soap_begin(context);
    soap_set_version(context, 2);
    context->encodingStyle = "";
    soap_serializeheader(context);
    serialize();
    if (soap_begin_count(context))
        return context->error;
    // The counting pass writes the whole message just to learn its length, so `put` may run twice
    // in one call and must write the same bytes both times, or the announced length would be
    // wrong.
    if ((context->mode & SOAP_IO_LENGTH) && PutMessage(context, element, put))
        return context->error;
    if (soap_end_count(context))
        return context->error;
    if (soap_connect(context, endpoint, nullptr) || PutMessage(context, element, put) || soap_end_send(context))
        return soap_closesock(context);
    return SOAP_OK;
}
