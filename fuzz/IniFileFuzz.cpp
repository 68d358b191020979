// Settings files (the client configuration, the machine file): loading and typed reading.

#include "FuzzMemoryFile.h"
#include "FuzzProcess.h"
#include "common/VyIniFile.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

// Loads each input as a settings file and, if that succeeds, reads the same paths through four
// typed getters, then sets a key and removes its section. The values read are discarded.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    zel_fuzz::PrepareProcess();
    // One object serves every input, so Replace must come before Load.
    static zel_fuzz::FuzzMemoryFile file;
    file.Replace(data, size);
    VyIniFile settings;
    try {
        settings.Load(file.GetWidePath());
    } catch (const std::runtime_error&) {
        return 0;
    }
    // Besides section and key: a name without a dot, an empty path, a lone dot and two dots.
    static const char* const kPaths[] = {"HOST.Host", "HOST.Port", "HOST.Scheme", "Port", "", ".", "A.B.C"};
    for (const char* path : kPaths) {
        (void)settings.GetInt(path, 7);
        (void)settings.GetBool(path, true);
        (void)settings.GetRawString(path, "d");
        (void)settings.GetString(std::string_view(path), L"d");
    }
    // Writing back what was read stays possible.
    settings.SetString(std::string_view("HOST.Port"), std::string_view("1"));
    settings.RemoveSection("HOST");
    return 0;
}
