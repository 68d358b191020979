#pragma once
// Small helpers the orders share: the user's repository and translated texts with a value.

#include <string>

#include "session/KelRepositorioLocal.h"

/// The repository of the logged-in user.
KelRepositorioLocal UserRepository();

/// The translation of the message id with its "{}" replaced by the value.
std::wstring TranslateWith(const wchar_t* messageId, const std::wstring& value);
