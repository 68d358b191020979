#pragma once
// Display names of the server's command codes.

#include <string>

namespace command_detail {

/// Codes 0 to kCommandCodeCount - 1 have a table entry; a code without a name has an empty one.
inline constexpr int kCommandCodeCount = 323;

/// The display name of a command code; empty for a code without a name or outside the table. The
/// table is built on first use, thread-safely, and only read afterwards; the reference stays valid
/// until the process ends.
const std::wstring& CommandNameOf(int code);

} // namespace command_detail
