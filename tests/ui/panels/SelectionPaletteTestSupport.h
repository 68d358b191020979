#pragma once
// Shared by the tests of the palettes that follow the layout selection: a saved stand-in document,
// the message boxes shown and what a frame holds.

#include "commonZi/KelPageItem.h"
#include "commonZi/ZiDocument.h"
#include "host/base/IDFile.h"
#include "host/layout/IHierarchy.h"
#include "host/objects/InterfacePtr.h"
#include "host/testing/DocBuilder.h"
#include "testing/ui/ScriptedModalService.h"

#include <filesystem>
#include <string>
#include <vector>

namespace selection_palette_test {

/** Writes a new one-page document to the file, then opens it with a view (the front document):
    a document that has a file and a folder. False when either step failed. */
inline bool OpenSavedDocument(const std::filesystem::path& file, ZiDocument& document)
{
    std::filesystem::create_directories(file.parent_path());
    hs::DocBuilder builder({600, 800, false, 1});
    const hs::IDFile written(file);
    if (!builder.WriteFile(written))
        return false;
    ZiDocument(builder.GetDocument()).Close();
    return document.Open(written.GetFullPath(), true);
}

/** The boxes asked for, as "icon|title|message". */
inline std::vector<std::string> ShownBoxes(const ScriptedModalService& modal)
{
    std::vector<std::string> texts;
    for (const ScriptedRequest& request : modal.Requests())
        texts.push_back(std::to_string(request.iconKind) + "|" + request.title.toStdString() + "|" +
                        request.message.toStdString());
    return texts;
}

/** The items placed in the frame (1 once a file is placed). */
inline std::size_t PlacedChildCount(const KelPageItem& frame)
{
    const hs::InterfacePtr<hs::IHierarchy> hierarchy(frame.GetUIDRef(), hs::IID_IHIERARCHY);
    return hierarchy ? static_cast<std::size_t>(hierarchy->GetChildCount()) : 0;
}

} // namespace selection_palette_test
