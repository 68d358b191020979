#pragma once
// Writing an engine command's failure into its response, shared by the handler and the idle task.

#include <string_view>

class vys__CResponseData;

namespace engine_detail {

/// Replaces the response's error list with exactly (code, text); the UTF-8 text goes in as wide
/// text.
void SetError(vys__CResponseData& response, int code, std::string_view text);
/// Appends the pair (code, text) to the response's information list, creating it when missing.
void AppendInfo(vys__CResponseData& response, int code, std::string_view text);

/// Call inside a catch handler only. Turns the exception being handled into the error reply and
/// its ERROR log line: a VyException family member gives its code (36 without one), its message
/// and its diagnostic report as information; another std::exception gives 36 with its what-text
/// (a file-system error's without the paths it names) and the whole what-text as information;
/// anything else gives (36, "unknown exception"). Never throws: a reply that cannot be written is
/// only logged.
void ReplyToCurrentException(vys__CResponseData& response) noexcept;

/// Call inside a catch handler only. Logs the exception being handled as an ERROR line starting
/// with `what`, leaving every reply alone. Never throws.
void LogCurrentException(std::string_view what) noexcept;

} // namespace engine_detail
