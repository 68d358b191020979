#include "commonZi/KelDocument.h"

// Frames as a whole: placeholders until they are built.

void KelDocument::GetPageItems(std::vector<KelPageItem>& /*items*/, bool /*expandGroups*/, bool /*masters*/,
                               bool /*includeStoryFrames*/, bool /*includeCellFrames*/) const
{
}

void KelDocument::GetSelectedPageItems(std::vector<KelPageItem>& /*items*/, bool /*expandGroups*/,
                                       bool /*includeStoryFrames*/) const
{
}

void KelDocument::GetEiFrames(const std::set<int>& /*eiIds*/, std::vector<KelPageItem>& /*items*/,
                              bool /*expandGroups*/, bool /*includeStoryFrames*/) const
{
}

void KelDocument::UpdateEisFromFrames() {}

void KelDocument::UpdateEisFromFrameList(const std::vector<KelPageItem>& /*frames*/) {}

void KelDocument::StampDocumentIdOnFrames() {}

void KelDocument::ApplyCheckoutLocks() {}

void KelDocument::UnlockAllFrames() {}

void KelDocument::StorePreviewSnapshots() {}

void KelDocument::ClearPreviewSnapshots() {}

bool KelDocument::MakeFramePreviews(const std::wstring& /*folder*/)
{
    return true;
}

bool KelDocument::DetachSelectionFromEi(bool /*anchoredItems*/)
{
    return false;
}

void KelDocument::DetachAllFrames() {}

void KelDocument::RemoveTagsAndInsertionPoints() {}

void KelDocument::DetachFromSystem() {}

void KelDocument::RunCommandOnEachStory() {}

void KelDocument::RunStoriesFlagCommand(bool /*flag*/) {}

void KelDocument::UpdateInlineIds() {}
