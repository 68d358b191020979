#pragma once
// A document saved in a test's folder and opened again, for code that works next to its file.

#include "commonZi/KelDocument.h"
#include "host/base/IDFile.h"
#include "host/testing/DocBuilder.h"

#include <filesystem>

/** Writes a document of one spread as "page.hsd" in the folder (made when missing) and opens that
    file with a view into the document; false when writing or opening fails. */
inline bool OpenSavedTestDocument(KelDocument& document, const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder);
    hs::DocBuilder builder;
    builder.AddSpread(1);
    const hs::IDFile file(folder / "page.hsd");
    if (!builder.WriteFile(file))
        return false;
    ZiDocument(builder.GetDocument()).Close();
    return document.Open(file.GetFullPath(), true);
}
