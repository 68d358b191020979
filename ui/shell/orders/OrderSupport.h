#pragma once
// Small helpers the orders share: translated texts with a value.

#include <string>

/// The translation of the message id with its "{}" replaced by the value.
std::wstring TranslateWith(const wchar_t* messageId, const std::wstring& value);
