#pragma once
// The error text of a related editor document that could not be merged into its page document.

#include <string>

class ZelMergeDoc;

namespace engine_detail {

/// "Error merging document Id: <id>", followed by ": <cause>" when the merge knows why it failed
/// (a refused or cut download, for example).
std::wstring MergeFailureText(int documentId, const ZelMergeDoc& merge);

} // namespace engine_detail
