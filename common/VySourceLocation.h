#pragma once
// The place in the source a call comes from (file, line, function), for the throw sites of errors.

#include <source_location>

#if defined(__cpp_lib_source_location)
using VySourceLocation = std::source_location;
#else
/**
    The same interface for a compiler that cannot give the standard library its std::source_location
    (clang 14 with libstdc++ 12, used for fuzzing): built from the compiler's older built-ins, which as
    default arguments name the place of the call, as std::source_location::current does.
*/
class VySourceLocation
{
public:
    static constexpr VySourceLocation current(const char* file = __builtin_FILE(), unsigned line = __builtin_LINE(),
                                              const char* function = __builtin_FUNCTION()) noexcept
    {
        VySourceLocation location;
        location.file_ = file;
        location.line_ = line;
        location.function_ = function;
        return location;
    }

    constexpr const char* file_name() const noexcept { return file_; }
    constexpr unsigned line() const noexcept { return line_; }
    constexpr unsigned column() const noexcept { return 0; }
    constexpr const char* function_name() const noexcept { return function_; }

private:
    const char* file_ = "";
    unsigned line_ = 0;
    const char* function_ = "";
};
#endif
