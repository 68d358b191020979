#pragma once
// The first option of a received DIME attachment record.

#include <optional>
#include <string>

/**
    One DIME option as the SOAP runtime hands a received record's options to the attachment
    callbacks: two bytes of option type and two bytes of text length (both big-endian), the text,
    and a terminating zero byte that the runtime adds after the options field.

    Parse reads at most the declared length and stops early at a zero byte: a text that holds a zero
    byte, or an options field shorter than its declared text, comes back with `cut` set and the
    bytes before the zero. Returns none for null options.
*/
struct ZelDimeOption
{
    int type = 0;
    std::string text;
    bool cut = false;

    static std::optional<ZelDimeOption> Parse(const char* options);
};
