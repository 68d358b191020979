#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it at scope end.

#include <filesystem>
#include <string>

/** Creates a new, empty, uniquely named folder; its destructor removes it and its contents.
    Not copyable. */
class ScopedTempFolder
{
public:
    ScopedTempFolder();
    ~ScopedTempFolder();

    ScopedTempFolder(const ScopedTempFolder&) = delete;
    ScopedTempFolder& operator=(const ScopedTempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    /** The folder joined with a relative name, as a wide path. */
    std::wstring Wide(const std::filesystem::path& relative = {}) const;

private:
    std::filesystem::path path_;
};
