/*
 * Makes the folder with mkdtemp and removes it again at the end of the object's life.
 */
#include "ScopedTempFolder.h"

#include <stdlib.h>

#include <stdexcept>
#include <system_error>

ScopedTempFolder::ScopedTempFolder()
{
    // mkdtemp replaces the six X in place, so it needs a writable string, which afterwards holds
    // the real path.
    std::string pattern = (std::filesystem::temp_directory_path() / "zeltest-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a temporary folder");
    path_ = pattern;
}

ScopedTempFolder::~ScopedTempFolder()
{
    // The overload with an error code reports failure without throwing, which a destructor must
    // not do.
    std::error_code error;
    std::filesystem::remove_all(path_, error);
}

std::wstring ScopedTempFolder::Wide(const std::filesystem::path& relative) const
{
    return (relative.empty() ? path_ : path_ / relative).wstring();
}
