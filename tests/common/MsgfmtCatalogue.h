#pragma once
// Test catalogues built with GNU msgfmt from a small Spanish .po text.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

/** A .po text with a Plural-Forms header of three forms, a plain entry "Open", the same id within
    the context "element", a plural entry "file"/"files" and a non-ASCII id and translation. */
std::string SampleCatalogueSource();

/** Compiles the .po text with msgfmt in the given byte order ("little" or "big") into moPath
    (folders created) and returns the file's bytes. Raises std::runtime_error when msgfmt fails. */
std::vector<std::uint8_t> CompileCatalogue(const std::string& poText, const char* endianness,
                                           const std::filesystem::path& moPath);
