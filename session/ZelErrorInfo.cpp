/*
 * Builds the value that pairs an error's text with its code.
 */
#include "session/ZelErrorInfo.h"

#include <utility>

ZelErrorInfo::ZelErrorInfo(int code, std::wstring text) : text_(std::move(text)), code_(code)
{
}

ZelErrorInfo::~ZelErrorInfo() = default;
