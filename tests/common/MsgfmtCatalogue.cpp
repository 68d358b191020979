/*
 * Supplies a fixed .po text and compiles .po texts by running the msgfmt found on the PATH as a
 * child process. CompileCatalogue writes its input beside the target as moPath plus ".po", waits
 * for the child, removes the input and reads the compiled bytes back.
 */
#include "MsgfmtCatalogue.h"

#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

extern char** environ;

std::string SampleCatalogueSource()
{
    return R"(msgid ""
msgstr ""
"Content-Type: text/plain; charset=UTF-8\n"
"Plural-Forms: nplurals=3; plural=(n==1 ? 0 : 1);\n"

msgid "Open"
msgstr "Abrir"

msgctxt "element"
msgid "Open"
msgstr "Abierto"

msgid "file"
msgid_plural "files"
msgstr[0] "archivo"
msgstr[1] "archivos"
msgstr[2] "muchos archivos"

msgid "Größe"
msgstr "Tamaño €"
)";
}

std::vector<std::uint8_t> CompileCatalogue(const std::string& poText, const char* endianness,
                                           const std::filesystem::path& moPath)
{
    std::filesystem::create_directories(moPath.parent_path());
    const std::filesystem::path poPath = moPath.string() + ".po";
    {
        // The inner block closes the stream, so the whole text is flushed before msgfmt opens the
        // file.
        std::ofstream po(poPath, std::ios::binary | std::ios::trunc);
        po << poText;
    }
    const std::string endianOption = std::string("--endianness=") + endianness;
    const std::string output = moPath.string();
    const std::string input = poPath.string();
    // The array needs char* entries and a closing nullptr; the strings named above own the
    // characters and outlive the call.
    char* argv[] = {const_cast<char*>("msgfmt"), const_cast<char*>(endianOption.c_str()),
                    const_cast<char*>("-o"), const_cast<char*>(output.c_str()),
                    const_cast<char*>(input.c_str()), nullptr};
    pid_t child = 0;
    if (::posix_spawnp(&child, "msgfmt", nullptr, nullptr, argv, environ) != 0)
        throw std::runtime_error("cannot start msgfmt");
    int status = 0;
    // A child ended by a signal counts as a failure too, not just a non-zero exit code.
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("msgfmt failed on " + input);
    std::filesystem::remove(poPath);
    std::ifstream in(moPath, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
