#include "commonZi/ZelMergeDoc.h"

void ZelMergeDoc::SetEiAdjustment(std::int32_t eiId, std::int32_t value)
{
    eiAdjustments_.erase(eiId);
    eiAdjustments_.emplace(eiId, value);
}

bool ZelMergeDoc::DownloadDocument(std::int32_t, const std::wstring&, std::wstring&)
{
    return false;
}

bool ZelMergeDoc::MergeServerDocument(std::int32_t documentId, const std::wstring& fileName, KelDocument& open)
{
    std::wstring path;
    if (!DownloadDocument(documentId, fileName, path))
        return false;
    return MergeEditorFile(path, open);
}

bool ZelMergeDoc::MergeEditorDocument(std::int32_t documentId, const std::wstring& fileName, KelDocument& open)
{
    return MergeServerDocument(documentId, fileName, open);
}
