// The text of a SOAP runtime context's fault.
#include "common/VyTextUtils.h"

#include <stdsoap2.h>

#include <sstream>

#include <utf8.h>

namespace {

// Fault texts of the program's contexts are UTF-8; text that is not valid UTF-8 is read as Mac Roman.
std::string FaultText(const char* text, const char* placeholder)
{
    // Null and empty texts both give the placeholder, so the report has words in each place.
    if (text == nullptr || *text == '\0')
        return placeholder;
    const std::string_view view(text);
    if (utf8::is_valid(view.begin(), view.end()))
        return std::string(view);
    return MacRomanToUtf8(view);
}

} // namespace

void FormatSoapFault(struct soap* context, std::ostream& out)
{
    // The state is tested before any other field is read, because a context that was not set up
    // holds no meaningful error or version.
    if (context == nullptr || (context->state != SOAP_INIT && context->state != SOAP_COPY)) {
        out << "Error: soap struct state not initialized\n";
        return;
    }
    if (context->error == SOAP_OK)
        return;
    const char** code = soap_faultcode(context);
    if (code == nullptr || *code == nullptr || **code == '\0') {
        // The runtime may hold an error number without having filled in the fault yet. This call
        // derives code and text from that number, after which the slot must be fetched again.
        soap_set_fault(context);
        code = soap_faultcode(context);
    }
    // Subcodes belong to SOAP 1.2, which is version 2 here; version 0 means no SOAP envelope, so
    // the error number is printed instead.
    const char* subcode = context->version == 2 ? soap_fault_subcode(context) : nullptr;
    const std::string reason = FaultText(soap_fault_string(context), "[no reason]");
    const std::string detail = FaultText(soap_fault_detail(context), "[no detail]");
    if (context->version != 0)
        out << "SOAP 1." << static_cast<int>(context->version);
    else
        out << "Error " << context->error;
    out << " fault " << (code != nullptr && *code != nullptr ? *code : "") << "["
        << (subcode != nullptr ? subcode : "no subcode") << "]\n\"" << reason << "\"\nDetail: " << detail << "\n";
}

std::string SoapFaultLine(struct soap* context)
{
    std::ostringstream text;
    FormatSoapFault(context, text);
    std::string line = text.str();
    // Trailing breaks go first; otherwise the loop below would turn them into trailing spaces.
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    for (char& c : line) {
        if (c == '\n' || c == '\r')
            c = ' ';
    }
    return line;
}
