#pragma once
// A page document with an editorial item and its related editor document, for the PDF commands.

#include <filesystem>
#include <string>

#include "testing/SimAnswer.h"

class SimDocStore;

/**
    Page document 2301 (file "pagina-2301.indd", page 3301 made with preset 7 "Prensa") holds EI
    8101 (extra id 3, not checked out): a frame showing its title "Titular viejo" (node 2) and a
    one-line frame showing its long body (node 3), which overflows. Its related editor document 700
    ("e.zele" for the engine) changes the title to "Titular nuevo". The store serves the EI's stored
    content (code 112; ContentAnswer without a store). Built in the running host (a SimDocStoreHost or the model's).
*/
class SimEditorPageDocument
{
public:
    SimEditorPageDocument() = delete;

    static constexpr int kDocumentId = 2301;
    static constexpr int kPageId = 3301;
    static constexpr int kEiId = 8101;
    static constexpr int kEditorDocumentId = 700;
    static constexpr int kPresetId = 7;
    static constexpr const char* kOldTitle = "Titular viejo";
    static constexpr const char* kNewTitle = "Titular nuevo";
    static constexpr const char* kBody =
        "Un cuerpo demasiado largo para su marco de una sola linea, casi todo desbordado.";

    // Stores the page document, its editor document and preset 7 (kept for its page); the editor
    // file is written through `scratch`, a folder. False when something could not be built.
    static bool Add(SimDocStore& store, const std::filesystem::path& scratch);
    // The body's overset characters as the stand-in composes it in its frame (built in the
    // running host, like Add); -1 when the frame could not be built.
    static int BodyOverset();
    // The EI's stored content, with the old title; Add gives it to the store.
    static std::string Content();
    // The answer to the request for the EI's content and schema, for servers without the store.
    static SimAnswer ContentAnswer();
};
