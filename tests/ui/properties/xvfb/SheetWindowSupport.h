#pragma once
// Shared by the property sheets' tests with real windows: the URW sans fonts in the profile's
// resources and the client configuration that names them.

#include <filesystem>

#include "common/VyTextUtils.h"
#include "session/ServerCallTestSupport.h"

namespace sheet_window_test {

/** Copies the URW sans fonts into "<home>/Resources/Fonts" and makes that the resources folder. */
inline void UseWindowFonts(const std::filesystem::path& home)
{
    namespace fs = std::filesystem;
    const fs::path fonts = home / "Resources" / "Fonts";
    fs::create_directories(fonts);
    for (const char* name : {"NimbusSans-Regular.otf", "NimbusSans-Bold.otf"})
        fs::copy_file(fs::path("/usr/share/fonts/opentype/urw-base35") / name, fonts / name);
    SetResourcesFolder(home / "Resources");
}

/** The [HOST] settings that make the copied fonts the default ones. */
inline server_call_test::HostSettings WindowFontSettings()
{
    server_call_test::HostSettings settings;
    settings.moreHostLines =
        "[DefaultFonts]\nRegularFilename=NimbusSans-Regular.otf\nBoldFilename=NimbusSans-Bold.otf\n";
    return settings;
}

} // namespace sheet_window_test
