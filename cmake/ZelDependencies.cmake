# Third-party libraries, all from Debian packages (scripts/setup.sh installs them).
set(THREADS_PREFER_PTHREAD_FLAG ON)
find_package(Threads REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
# Property-based tests (generated inputs, shrunk to the smallest failing case), with its GoogleTest glue.
find_package(rapidcheck REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(ZLIB REQUIRED)
find_package(fmt REQUIRED)
find_package(XercesC REQUIRED)
find_package(EXPAT REQUIRED)
find_package(LibArchive REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(utf8cpp QUIET)

pkg_check_modules(UUID REQUIRED IMPORTED_TARGET uuid)
pkg_check_modules(GSOAPSSL REQUIRED IMPORTED_TARGET gsoapssl++)
# gSOAP's runtime is a shared library that reads the global namespace table and calls the handlers
# that soapcpp2 generates, by name, from the program that loads it: a program that links the runtime
# without them stops at its start ("undefined symbol: namespaces"). So the runtime comes with the
# protocol library (soap/), which defines them, and its namespace table is pulled in even where no
# code of the program names it. A library whose code calls the runtime links `zel_gsoap`; only the
# protocol library itself links PkgConfig::GSOAPSSL.
add_library(zel_gsoap INTERFACE)
target_link_libraries(zel_gsoap INTERFACE PkgConfig::GSOAPSSL "$<LINK_ONLY:soap>")
target_link_options(zel_gsoap INTERFACE "LINKER:--undefined=namespaces")
pkg_check_modules(MAGICKXX REQUIRED IMPORTED_TARGET GraphicsMagick++)
# The decoders of pictures that come from outside (common/picture/).
pkg_check_modules(PICTURE_CODECS REQUIRED IMPORTED_TARGET libpng libjpeg)
pkg_check_modules(MUPDF_DEPS REQUIRED IMPORTED_TARGET freetype2 harfbuzz libopenjp2 libjpeg zlib)
# The host's one font source: faces found through fontconfig, shaped with HarfBuzz on FreeType, and
# the subsets of the fonts a PDF embeds.
pkg_check_modules(FONT_DEPS REQUIRED IMPORTED_TARGET fontconfig freetype2 harfbuzz harfbuzz-subset)
# Hyphenation by the language's pattern dictionaries (libhyphen, which has no pkg-config file).
find_library(HYPHEN_LIB hyphen REQUIRED)
find_path(HYPHEN_INCLUDE_DIR hyphen.h REQUIRED)
add_library(zel_hyphen INTERFACE)
target_link_libraries(zel_hyphen INTERFACE ${HYPHEN_LIB})
target_include_directories(zel_hyphen SYSTEM INTERFACE ${HYPHEN_INCLUDE_DIR})

find_program(SOAPCPP2 soapcpp2 REQUIRED)

# Debian's MuPDF is a static library with its third-party parts split out.
find_library(MUPDF_LIB mupdf REQUIRED)
find_library(MUPDF_THIRD_LIB mupdf-third REQUIRED)
find_library(MUJS_LIB mujs REQUIRED)
find_library(GUMBO_LIB gumbo REQUIRED)
find_library(JBIG2DEC_LIB jbig2dec REQUIRED)
add_library(zel_mupdf INTERFACE)
target_link_libraries(zel_mupdf INTERFACE
  ${MUPDF_LIB} ${MUPDF_THIRD_LIB} ${MUJS_LIB} ${GUMBO_LIB} ${JBIG2DEC_LIB} PkgConfig::MUPDF_DEPS m)

# Ghostscript's API library, for the image library's in-process PostScript delegate.
find_library(GS_LIB gs)
