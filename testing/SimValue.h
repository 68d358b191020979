#pragma once
// One value item of the protocol's arrays, as the simulated content server sends and records it.

#include <optional>
#include <string>
#include <vector>

/**
    A value tree that mirrors a `vys__array` item: a scalar of one kind, the `vys__empty`
    placeholder, an attached file with its attachment, or a nested array. Scripts build answers from
    it and the journal records requests in it, so tests compare plain values instead of protocol
    objects. Kind Unknown stands for an item whose xsi:type named no known class.

    A File value carries the `vys__attachedDataFile` fields and the attachment: type, the option of
    type 0 (absent when the attachment has no options) and the bytes.
*/
struct SimValue
{
    enum class Kind
    {
        Unknown,
        Empty,
        String,
        CString,
        Int,
        Bool,
        Double,
        Float,
        DateTime,
        Date,
        Time,
        Base64,
        File,
        Array
    };

    Kind kind = Kind::Empty;
    std::wstring text;              // String; File: mName
    std::string narrow;             // CString, DateTime, Date, Time; File: mFileType
    long long number = 0;           // Int; Bool (0 or 1)
    double real = 0.0;              // Double, Float
    std::string bytes;              // Base64; File: the attachment's bytes
    std::string attachmentType;     // File
    std::optional<std::string> option; // File: the text of the option of type 0
    std::vector<SimValue> items;    // Array

    static SimValue Empty();
    static SimValue String(std::wstring value);
    static SimValue CString(std::string value);
    static SimValue Int(int value);
    static SimValue Bool(bool value);
    static SimValue Double(double value);
    static SimValue Float(float value);
    static SimValue DateTime(std::string value);
    static SimValue Date(std::string value);
    static SimValue Time(std::string value);
    static SimValue Base64(std::string bytes);
    // An attached file: `option` is the text of the DIME option of type 0 ("p12.indd:4096"), or
    // none for an attachment without options; `name` goes into mName.
    static SimValue File(std::string type, std::optional<std::string> option, std::string bytes,
                         std::wstring name = L"");
    static SimValue Array(std::vector<SimValue> items);

    // The kind's name as the journal writes it ("int", "string", "array" ...).
    static const char* KindName(Kind kind);
    static std::optional<Kind> KindFromName(const std::string& name);

    bool operator==(const SimValue& other) const = default;
};
