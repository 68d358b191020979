#include "InDesignModel/ContentManager/ZelContentUpdater.h"

#include "host/documents/IDocument.h"
#include "host/objects/ObjectModel.h"

#include <algorithm>

ZelContentUpdater::ZelContentUpdater(hs::IDocument* document)
    : ZelBaseContentUpdater(document),
      tableList_(document != nullptr ? hs::GetDataBase(document) : nullptr)
{
}

ZelContentUpdater::~ZelContentUpdater() = default;

void ZelContentUpdater::SetContext(bool placePreviews, const std::wstring& archivePath,
                                   const std::wstring& previewFolder)
{
    placePreviews_ = placePreviews;
    archivePath_ = archivePath;
    previewFolder_ = previewFolder;
}

void ZelContentUpdater::UpdateStory(const XERCES_CPP_NAMESPACE::DOMNode*, const hs::UIDRef&, const StoryContext&) {}

void ZelContentUpdater::UpdateManualNode(const XERCES_CPP_NAMESPACE::DOMElement*, std::int32_t, SObjectType,
                                         std::int32_t)
{
}

hs::UIDRef ZelContentUpdater::DuplicateFrame(const hs::UIDRef&)
{
    return {};
}

hs::UIDRef ZelContentUpdater::DuplicateStory(const hs::UIDRef&)
{
    return {};
}

void ZelContentUpdater::AddListener(Listener* listener)
{
    listeners_.push_back(listener);
}

void ZelContentUpdater::RemoveListener(Listener* listener)
{
    const auto found = std::find(listeners_.begin(), listeners_.end(), listener);
    if (found != listeners_.end())
        listeners_.erase(found);
}

void ZelContentUpdater::NotifyFramePlaced(const hs::UIDRef& frame, std::int32_t nodeId)
{
    for (Listener* listener : listeners_)
        listener->NodePlaced(frame, nodeId);
}

bool ZelContentUpdater::WriteNodeContent(const XERCES_CPP_NAMESPACE::DOMNode*, hs::ITextModel*, std::int32_t&,
                                         std::int32_t&, hs::UID, std::set<hs::uint32>*)
{
    return true;
}

std::int32_t ZelContentUpdater::InsertInsertionPoint(hs::ITextModel*, std::int32_t, const std::wstring&)
{
    return 0;
}

void ZelContentUpdater::ResetRunState()
{
    runState_ = RunState{};
}
