#pragma once
// The upload of a document's linked images to the asset store.

#include <map>
#include <string>
#include <vector>

#include "commonZi/KelDocument.h"
#include "commonZi/KelPageItem.h"
#include "ui/dam/ZelBinariesToDAM.h"

/**
    Finds the linked images of one document that have no asset in the store (or whose asset the
    store no longer knows), lets the user insert, ignore or leave each in the dialog "Images not in
    DAM:" and imports the chosen ones, storing the asset id (new id, -1 ignored, 0 nothing or a
    failed import) in every frame that links the same file. Frames whose link key is that of a
    confirmed asset take its id without asking. Lives for one call; main thread only.
*/
class VyDAMImageProcess
{
public:
    explicit VyDAMImageProcess(const KelDocument& document);

    /**
        Runs the upload. With messages on, a document that has candidates but nothing to offer is
        told "There are no images to insert.". False only when the user cancelled the dialog
        (nothing changed then, apart from frames that took a confirmed asset's id), which stops a
        check-in in progress. A failed import, also of an image that must be inserted, stores 0 in
        its frames (offered again at the next upload) and the import goes on; true then.
    */
    bool Process(bool showMessages);

private:
    /** Confirms the asset ids of the frames with ids (SCCheckBinaryExist) and maps the link keys of
        the confirmed frames to their asset. */
    void ConfirmAssets(const std::vector<int>& assetIds, std::map<std::wstring, int>& assetsByLinkKey);
    /** Fills the records of the frames to upload: the images offered (first per link key) and all
        records by link key. */
    void CollectRecords(const std::vector<KelPageItem>& uploads);
    /** Imports the records as chosen and stores the ids in their frames. */
    void ImportImages();

    KelDocument document_;
    std::vector<KelPageItem> framesWithIds_;
    std::multimap<std::wstring, ZelBinariesToDAM> recordsByLinkKey_;
    std::vector<ZelBinariesToDAM> imagesOffered_;
};
