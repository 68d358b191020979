// The host's files in the user's profile, read as the host reads them when its main window opens:
// the interface brightness ("$HOME/.zelhost/interface") and the palettes remembered
// ("$HOME/.zelhost/palettes"), each from the input's bytes. A brightness read is written again
// (through a new file renamed over the old) and must read back the same.

#include "FuzzMemoryFile.h"
#include "FuzzProcess.h"
#include "host/app/InterfaceBrightness.h"
#include "host/app/PaletteMemory.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::filesystem::path& home = zel_fuzz::PrepareProcess();
    static zel_fuzz::FuzzMemoryFile file;
    file.Replace(data, size);
    const std::filesystem::path input(file.GetPath());

    if (const std::optional<hs::InterfaceBrightness> brightness = hs::InterfaceBrightnessSetting::Read(input)) {
        const std::filesystem::path written = home / ".zelhost" / "interface";
        if (!hs::InterfaceBrightnessSetting::Write(written, *brightness) ||
            hs::InterfaceBrightnessSetting::Read(written) != brightness)
            std::abort();  // what the host writes it reads back
    }
    const std::vector<hs::PaletteMemory::Entry> entries = hs::PaletteMemory::Read(input);
    if (entries.size() > 100)
        std::abort();
    for (const hs::PaletteMemory::Entry& entry : entries) {
        if (entry.name.empty() || entry.width <= 0 || entry.height <= 0 ||
            entry.name.find_first_of("\t\n") != std::string::npos)
            std::abort();  // only whole, sound lines become palettes
    }
    return 0;
}
