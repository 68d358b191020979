#pragma once
// A recording IZelEIContentManager, for tests of code that uses it on the session workspace.

#include "InDesignModel/Interfaces/IZelEIContentManager.h"
#include "host/framework/CPMUnknown.h"
#include "testing/model/RecordedCalls.h"

/**
    Records every call with its arguments in order and answers the public ...Answer fields (0,
    false, empty or null until a test sets them); out arguments are left as they are.
*/
class FakeZelEIContentManager final : public hs::CPMUnknown<IZelEIContentManager>, public RecordedCalls
{
public:
    explicit FakeZelEIContentManager(hs::IPMUnknown* boss) : CPMUnknown(boss) {}

    bool UpdateEiFromContent(hs::int32 documentId, XERCES_CPP_NAMESPACE::DOMDocument* content, hs::int32 mode,
                             hs::int32 eiId, hs::int32 contentValue) override
    {
        Record("UpdateEiFromContent", {ArgumentText(documentId), ArgumentText(content), ArgumentText(mode),
                                       ArgumentText(eiId), ArgumentText(contentValue)});
        return updateEiFromContentAnswer;
    }
    bool UpdateEis(hs::int32 documentId, hs::int32 sourceEiId, hs::int32 mode, hs::int32 targetEiId) override
    {
        Record("UpdateEis",
               {ArgumentText(documentId), ArgumentText(sourceEiId), ArgumentText(mode), ArgumentText(targetEiId)});
        return updateEisAnswer;
    }
    void GetBoxOverflowInfo(hs::int32 documentId, hs::int32 eiId, std::vector<overflow>& out) override
    {
        Record("GetBoxOverflowInfo", {ArgumentText(documentId), ArgumentText(eiId), ArgumentText(&out)});
    }
    void DuplicateEiContent(hs::int32 sourceEiId, hs::int32 targetEiId, const hs::UIDList& frames,
                            std::set<hs::int32>& copiedNodeIds) override
    {
        Record("DuplicateEiContent", {ArgumentText(sourceEiId), ArgumentText(targetEiId), ArgumentText(&frames),
                                      ArgumentText(&copiedNodeIds)});
        copiedNodeIds.insert(duplicateEiContentNodeIds.begin(), duplicateEiContentNodeIds.end());
    }
    void RemoveEiNodes(hs::int32 eiId, const std::set<hs::int32>& nodeIds) override
    {
        Record("RemoveEiNodes", {ArgumentText(eiId), ArgumentText(&nodeIds)});
    }
    KelXMLContent* GetEiContent(hs::int32 eiId) override
    {
        Record("GetEiContent", {ArgumentText(eiId)});
        return getEiContentAnswer;
    }
    void SetContext(bool placePreviews, const std::wstring& archivePath, const std::wstring& previewFolder) override
    {
        Record("SetContext", {ArgumentText(placePreviews), ArgumentText(archivePath), ArgumentText(previewFolder)});
    }

    bool updateEiFromContentAnswer{};
    bool updateEisAnswer{};
    KelXMLContent* getEiContentAnswer{};
    // Added to the node ids that DuplicateEiContent gives back.
    std::set<hs::int32> duplicateEiContentNodeIds;
};
