/*
 * Keeps the fakes' call log and turns arguments into text, so that tests can compare calls as
 * plain strings. A fake converts its arguments with the ArgumentText overloads and passes them to
 * Record, which appends the call and may then throw.
 */
#include "testing/model/RecordedCalls.h"

#include "host/base/PMString.h"
#include "host/base/UIDRef.h"
#include "host/base/WideString.h"

#include <cstdio>
#include <stdexcept>

std::vector<std::string> RecordedCalls::Names() const
{
    std::vector<std::string> names;
    for (const RecordedCall& call : calls_)
        names.push_back(call.name);
    return names;
}

void RecordedCalls::Record(std::string name, std::vector<std::string> arguments) const
{
    const bool throws = throwing_.count(name) != 0;
    // The call is stored before the throw, so a failed call is in the log too. The name is copied,
    // not moved, because the exception text still needs it.
    calls_.push_back({name, std::move(arguments)});
    if (throws)
        throw std::runtime_error(name + " failed");
}

std::string RecordedCalls::ArgumentText(hs::int32 value)
{
    return std::to_string(value);
}

std::string RecordedCalls::ArgumentText(hs::int16 value)
{
    return std::to_string(value);
}

std::string RecordedCalls::ArgumentText(bool value)
{
    return value ? "true" : "false";
}

std::string RecordedCalls::ArgumentText(double value)
{
    char text[32];
    // %g keeps six significant digits: 2.0 gives "2" and 1234567.0 gives "1.23457e+06".
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string RecordedCalls::ArgumentText(const std::wstring& value)
{
    return hs::PMString(value).GetUTF8String();
}

std::string RecordedCalls::ArgumentText(const hs::PMString& value)
{
    return value.GetUTF8String();
}

std::string RecordedCalls::ArgumentText(const hs::WideString& value)
{
    return hs::PMString(value.GetWString()).GetUTF8String();
}

std::string RecordedCalls::ArgumentText(const hs::UIDRef& value)
{
    return "uid:" + std::to_string(value.GetUID());
}

std::string RecordedCalls::ArgumentText(const void* value)
{
    // Handled apart because the text %p gives for null depends on the C library.
    if (value == nullptr)
        return "null";
    char text[32];
    std::snprintf(text, sizeof text, "%p", value);
    return text;
}
