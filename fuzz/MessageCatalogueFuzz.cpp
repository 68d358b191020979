// Translation catalogues (".mo" files, also received from the server): parsing and look-up.

#include "FuzzProcess.h"
#include "common/VyMessageCatalogue.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    zel_fuzz::PrepareProcess();
    try {
        const VyMessageCatalogue catalogue = VyMessageCatalogue::Parse(data, size);
        static const std::string kKeys[] = {"", "Open", std::string("element\x04Open"), std::string("file\0files", 10)};
        for (const std::string& key : kKeys) {
            if (const char* text = catalogue.Find(key))
                (void)std::string(text).size();
        }
        (void)catalogue.GetPluralExpression().size();
    } catch (const std::runtime_error&) {
        // Damaged catalogues are refused with a clear error.
    }
    return 0;
}
