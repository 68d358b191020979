#pragma once
// The local repository of the logged-in user.

#include "session/KelRepositorioLocal.h"

/// The repository rooted at GetLocalDataFolder of the current login name (creating that folder
/// when missing, with the same errors).
KelRepositorioLocal UserRepository();
