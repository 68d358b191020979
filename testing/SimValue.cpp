/*
 * Makes the tagged values that scripts and the journal work with, and maps their kinds to names
 * and back. A factory starts from a default SimValue and sets the kind and only the fields that
 * kind uses. The rest stay at their defaults, which the member-by-member operator== relies on.
 */
#include "testing/SimValue.h"

#include <array>
#include <utility>

namespace {

struct KindEntry
{
    SimValue::Kind kind;
    const char* name;
};

// A new Kind needs an entry here and a larger array size. A size above the number of entries would
// leave one with a null name, which KindFromName would then compare with a string.
constexpr std::array<KindEntry, 14> kKindNames = {{
    {SimValue::Kind::Unknown, "unknown"},
    {SimValue::Kind::Empty, "empty"},
    {SimValue::Kind::String, "string"},
    {SimValue::Kind::CString, "cstring"},
    {SimValue::Kind::Int, "int"},
    {SimValue::Kind::Bool, "bool"},
    {SimValue::Kind::Double, "double"},
    {SimValue::Kind::Float, "float"},
    {SimValue::Kind::DateTime, "dateTime"},
    {SimValue::Kind::Date, "date"},
    {SimValue::Kind::Time, "time"},
    {SimValue::Kind::Base64, "base64"},
    {SimValue::Kind::File, "file"},
    {SimValue::Kind::Array, "array"},
}};

// The caller passes 0 for the field its kind does not use, so that equal values compare equal.
SimValue Number(SimValue::Kind kind, long long number, double real)
{
    SimValue v;
    v.kind = kind;
    v.number = number;
    v.real = real;
    return v;
}

SimValue Narrow(SimValue::Kind kind, std::string value)
{
    SimValue v;
    v.kind = kind;
    v.narrow = std::move(value);
    return v;
}

} // namespace

SimValue SimValue::Empty()
{
    return SimValue{};
}

SimValue SimValue::String(std::wstring value)
{
    SimValue v;
    v.kind = Kind::String;
    v.text = std::move(value);
    return v;
}

SimValue SimValue::CString(std::string value)
{
    return Narrow(Kind::CString, std::move(value));
}

SimValue SimValue::Int(int value)
{
    return Number(Kind::Int, value, 0.0);
}

SimValue SimValue::Bool(bool value)
{
    return Number(Kind::Bool, value ? 1 : 0, 0.0);
}

SimValue SimValue::Double(double value)
{
    return Number(Kind::Double, 0, value);
}

SimValue SimValue::Float(float value)
{
    // The float widens to double without loss: 0.1f is kept as about 0.100000001, not as 0.1.
    return Number(Kind::Float, 0, value);
}

SimValue SimValue::DateTime(std::string value)
{
    return Narrow(Kind::DateTime, std::move(value));
}

SimValue SimValue::Date(std::string value)
{
    return Narrow(Kind::Date, std::move(value));
}

SimValue SimValue::Time(std::string value)
{
    return Narrow(Kind::Time, std::move(value));
}

SimValue SimValue::Base64(std::string bytes)
{
    SimValue v;
    v.kind = Kind::Base64;
    v.bytes = std::move(bytes);
    return v;
}

SimValue SimValue::File(std::string type, std::optional<std::string> option, std::string bytes, std::wstring name)
{
    SimValue v;
    v.kind = Kind::File;
    v.attachmentType = std::move(type);
    v.option = std::move(option);
    v.bytes = std::move(bytes);
    v.text = std::move(name);
    return v;
}

SimValue SimValue::Array(std::vector<SimValue> items)
{
    SimValue v;
    v.kind = Kind::Array;
    v.items = std::move(items);
    return v;
}

const char* SimValue::KindName(Kind kind)
{
    for (const KindEntry& entry : kKindNames) {
        if (entry.kind == kind)
            return entry.name;
    }
    return "unknown";
}

// The match is exact and case-sensitive: "dateTime" is found, "datetime" gives nullopt. "unknown"
// is a valid name and gives Kind::Unknown.
std::optional<SimValue::Kind> SimValue::KindFromName(const std::string& name)
{
    for (const KindEntry& entry : kKindNames) {
        if (name == entry.name)
            return entry.kind;
    }
    return std::nullopt;
}
