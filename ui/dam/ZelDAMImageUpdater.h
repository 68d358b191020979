#pragma once
// Refreshes the placed images of a document from the asset store.

#include "commonZi/KelDocument.h"

#include <vector>

namespace hs {
class UIDRef;
}

/**
    Downloads the current exchange file of the assets placed in a document and relinks the frames
    that show them, after the user has chosen in ZelDAMUpdateDlg which frames (all, the layout
    selection, the links panel's selection) and which image types (all, EPS only). Each asset is
    downloaded once per run, next to the document's file. Frames whose image is embedded or whose
    link has no resource lose their asset id. The session's placing-image flag is set while the
    frames are worked on and cleared on every way out. Main thread only.
*/
class ZelDAMImageUpdater
{
public:
    explicit ZelDAMImageUpdater(const hs::UIDRef& document);

    /** Asks the user, then updates; nothing happens when the dialog is cancelled. */
    void Update();

private:
    void CollectFrames(int resources, std::vector<KelPageItem>& frames) const;
    void CollectLinksPanelFrames(std::vector<KelPageItem>& frames) const;

    KelDocument document_;
};
