#pragma once
// The program's general exception: a UTF-8 message, an optional server error code and extra text.

#include "common/VyBaseException.h"

#include <optional>
#include "common/VySourceLocation.h"
#include <string>
#include <utility>

// The exception the edges of the program catch (commands, orders, engine commands, SOAP handlers):
// catching VyException catches every exception of the family. what() returns the UTF-8 message. A
// code, when present, is a value of SCErrorTypes. Copies carry the message, code, additional text
// and throw site.
struct VyException : virtual VyBaseException {
    explicit VyException(std::string message);
    // The wide message is converted to UTF-8; a lone surrogate becomes U+FFFD, the rest of the
    // text is kept (a failure's text must not turn into another failure).
    explicit VyException(const std::wstring& message);
    ~VyException() override = default;
    const char* what() const noexcept override;

    const std::string& GetMessage() const { return message_; }
    const std::optional<int>& GetCode() const { return code_; }
    void SetCode(int code) { code_ = code; }
    const std::optional<std::string>& GetAdditional() const { return additional_; }
    void SetAdditional(std::string additional) { additional_ = std::move(additional); }

private:
    std::string message_;
    std::optional<int> code_;
    std::optional<std::string> additional_;
};

// Stamps the caller's source location on the exception and throws a copy of it.
[[noreturn]] void ThrowException(VyException exception,
                                 const VySourceLocation& location = VySourceLocation::current());

// The same as ThrowException, under the name the content builders use.
[[noreturn]] inline void ThrowVyException(VyException exception,
                                          const VySourceLocation& location = VySourceLocation::current())
{
    ThrowException(std::move(exception), location);
}
