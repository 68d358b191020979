#pragma once
// The local data folder: the root of the local repository, one subfolder per login.

#include <string>

// The configuration's DOWNLOAD.localpath, or "Zel-LOCAL" in the profile folder when that is empty,
// joined with loginName and created with its missing parents. The login name is made one safe path
// component first: '/', '\\', NUL and control characters become '_', and "", "." and ".." get a
// leading '_'; ordinary names are kept as they are. Raises filesystem_error "exists" or
// "create_directories" when the folder cannot be tested or created.
std::wstring GetLocalDataFolder(const std::wstring& loginName);
