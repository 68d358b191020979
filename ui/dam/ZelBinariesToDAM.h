#pragma once
// One linked image of a document as the upload to the asset store offers it.

#include "commonZi/KelPageItem.h"

#include <cstdint>
#include <string>

class KelDocument;

/**
    A linked image of a frame: its file, the page it is on, the user's choice (1 insert, -1 ignore,
    0 nothing), the link key that identifies the file (images with the same key are the same
    file), the binary file type of the import and whether the image must be inserted. A new record
    has the first binary file type of the store (0 without any). Copied by value; main thread only.
*/
struct ZelBinariesToDAM
{
    ZelBinariesToDAM();

    /** Fills the record from the frame of the document: false, with only the frame set, when the
        frame's first child is no placed image, its linked file is not found or it is embedded. */
    bool Fill(const KelDocument& document, const KelPageItem& item);

    /** The link key of the frame's first child: the URI of its linked file as text; empty when the
        frame has no child or the child no linked file. */
    static std::wstring LinkKeyOf(const KelPageItem& item);

    std::wstring fileName;
    std::wstring filePath;
    std::wstring pageName;
    std::int32_t choice = 0;
    std::wstring linkKey;
    std::int32_t binaryType = 0;
    bool mandatory = false;
    KelPageItem frame;
};
