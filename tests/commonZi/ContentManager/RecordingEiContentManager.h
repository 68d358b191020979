#pragma once
// An EI content manager for tests of the editor file merge: records each content it is handed and
// releases it, as the model's does by owning it.

#include "InDesignModel/Interfaces/IZelEIContentManager.h"
#include "common/VyXMLChConv.h"
#include "host/framework/CPMUnknown.h"

#include <xercesc/dom/DOM.hpp>

#include <string>
#include <vector>

// One UpdateEiFromContent call with the context set before it.
struct RecordedEiMerge {
    hs::int32 documentId = 0;
    hs::int32 mode = 0;
    hs::int32 eiId = 0;
    hs::int32 contentId = 0;
    // The text of the content's root element; "<none>" for a null document.
    std::wstring text;
    bool placePreviews = false;
    std::wstring archivePath;
    std::wstring previewFolder;
};

class RecordingEiContentManager final : public hs::CPMUnknown<IZelEIContentManager>
{
public:
    explicit RecordingEiContentManager(hs::IPMUnknown* boss) : CPMUnknown(boss) {}

    bool UpdateEiFromContent(hs::int32 documentId, XERCES_CPP_NAMESPACE::DOMDocument* content, hs::int32 mode,
                             hs::int32 eiId, hs::int32 contentValue) override
    {
        RecordedEiMerge merge{documentId, mode, eiId, contentValue, L"<none>", placePreviews_, archivePath_,
                              previewFolder_};
        if (content != nullptr) {
            if (content->getDocumentElement() != nullptr)
                merge.text = VyXMLChConv(content->getDocumentElement()->getTextContent()).GetWideText();
            content->release();
        }
        merges.push_back(merge);
        return true;
    }
    bool UpdateEis(hs::int32, hs::int32, hs::int32, hs::int32) override { return false; }
    void GetBoxOverflowInfo(hs::int32, hs::int32, std::vector<overflow>&) override {}
    void DuplicateEiContent(hs::int32, hs::int32, const hs::UIDList&, std::set<hs::int32>&) override {}
    void RemoveEiNodes(hs::int32, const std::set<hs::int32>&) override {}
    KelXMLContent* GetEiContent(hs::int32) override { return nullptr; }
    void SetContext(bool placePreviews, const std::wstring& archivePath, const std::wstring& previewFolder) override
    {
        placePreviews_ = placePreviews;
        archivePath_ = archivePath;
        previewFolder_ = previewFolder;
    }

    std::vector<RecordedEiMerge> merges;

private:
    bool placePreviews_ = false;
    std::wstring archivePath_;
    std::wstring previewFolder_;
};
