/*
 * Checks the tags of a document against its content nodes, frames first and then the text of each
 * user-accessible story. Each tag found goes through CheckTag, which records it in the shared
 * updater and classifies it. A faulty one is selected in the document and the user is asked
 * whether to go on. A No travels up as false through every level and ends the whole run without a
 * closing message. After a full pass the same updater, now holding the recorded tags, is handed to
 * the content palette to look for unplaced nodes.
 */
#include "ui/panels/VerifyDocumentTags.h"

#include "common/VyTranslations.h"
#include "commonZi/CVyKelTagIterator.h"
#include "commonZi/ContentManager/ZelContentManagerUtil.h"
#include "commonZi/ContentManager/ZelDocContentUpdater.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelPageItem.h"
#include "host/database/IDataBase.h"
#include "host/objects/InterfacePtr.h"
#include "host/text/IStoryList.h"
#include "host/text/ITextModel.h"
#include "host/text/TextIDs.h"
#include "host/text/TextRange.h"
#include "ui/panels/ZelContentPalette.h"
#include "ui/toolkit/VyMessageBoxes.h"

#include <xercesc/dom/DOMElement.hpp>

#include <vector>

namespace {

constexpr int kVerifyQuestionIcon = 1;
constexpr int kVerifyInformationIcon = 3;
constexpr int kVerifyYes = 1;
// These node kinds are compared with the result of GetNodeKind, so they must keep matching its
// numbering.
constexpr int kVerifyTextNode = 2;
constexpr int kVerifyImageNode = 3;
constexpr int kVerifyGeometryNode = 8;

const wchar_t* const kFrameKindQuestion = L"This node is not of type image or geometry\nDo you want to continue?";
const wchar_t* const kTextKindQuestion = L"This node is not of type text\nDo you want to continue?";
const wchar_t* const kNoNodeTypeQuestion =
    L"Unable to determine the element's node type. Check the schema definition.\nDo you want to continue?";
const wchar_t* const kFrameTagQuestion = L"This box has an incorrect tag.\nDo you want to continue?";
const wchar_t* const kTextTagQuestion = L"This text has incorrect tag.\nDo you want to continue?";

// Both callers test Passes, WrongKind and NoNodeType by name and treat whatever is left as NoNode,
// so a new value would get the incorrect-tag question unless they are extended.
enum class TagCheck
{
    Passes,
    WrongKind,
    NoNodeType,
    NoNode
};

// Records the tag and looks its node up; the node must be of one of the two kinds.
TagCheck CheckTag(ZelDocContentUpdater& updater, std::int32_t kind, std::int32_t id, std::int32_t index,
                  const hs::UIDRef& object, int allowed, int alsoAllowed)
{
    // Recorded before any check, so a tag that turns out faulty is still known to the updater.
    updater.AddTag(id, index);
    XERCES_CPP_NAMESPACE::DOMElement* node = nullptr;
    if (!updater.FindContentNode(kind, id, index, object, node))
        return TagCheck::NoNode;
    if (!node->hasAttribute(u"nodeType"))
        return TagCheck::NoNodeType;
    const int nodeKind = GetNodeKind(node->getAttribute(u"nodeType"));
    // A frame allows 3 and 8, so a node of kind 2 gives WrongKind there. Text allows a single kind
    // and passes 2 twice.
    return nodeKind == allowed || nodeKind == alsoAllowed ? TagCheck::Passes : TagCheck::WrongKind;
}

// Asks about a faulty tag; true when the user answered Yes.
bool AskToGoOn(const juce::String& question)
{
    return AskYesNo(kVerifyQuestionIcon, "Zel", question) == kVerifyYes;
}

// The frames; false when the user stopped.
bool VerifyFrameTags(ZelDocContentUpdater& updater)
{
    std::vector<KelPageItem> items;
    KelDocument(updater.GetDocument()).GetPageItems(items, true, false, true, true);
    for (const KelPageItem& item : items) {
        const std::int32_t kind = item.GetTagObjectType();
        const std::int32_t id = item.GetTagObjectId();
        const std::int32_t index = item.GetTagIndex();
        // A frame with any of the three values at zero counts as untagged: it is neither recorded
        // nor asked about.
        if (kind == 0 || id == 0 || index == 0)
            continue;
        const TagCheck check = CheckTag(updater, kind, id, index, item.GetUIDRef(), kVerifyImageNode, kVerifyGeometryNode);
        if (check == TagCheck::Passes)
            continue;
        // Selected before the question opens, so the user can see which frame it is about.
        ZelDocContentUpdater::SelectFrame(item.GetUIDRef());
        const juce::String question = check == TagCheck::WrongKind    ? juce::String(kFrameKindQuestion)
                                      : check == TagCheck::NoNodeType ? juce::String(kNoNodeTypeQuestion)
                                                                      : juce::String(Translate(kFrameTagQuestion).c_str());
        if (!AskToGoOn(question))
            return false;
    }
    return true;
}

// The tagged runs of [start, end) of one story; false when the user stopped.
bool VerifyRunTags(ZelDocContentUpdater& updater, const hs::UIDRef& story, hs::int32 start, hs::int32 end)
{
    CVyKelTagIterator runs(hs::TextRange(story, start, end));
    while (runs.Next()) {
        // For text the node number alone decides whether a run is tagged; type and id are not
        // tested here.
        if (runs.GetNode() == 0)
            continue;
        const TagCheck check = CheckTag(updater, runs.GetContentType(), runs.GetContentId(), runs.GetNode(), story,
                                        kVerifyTextNode, kVerifyTextNode);
        if (check == TagCheck::Passes)
            continue;
        const hs::RangeData range = runs.GetRange();
        ZelDocContentUpdater::SelectText(story, range.Start(), range.End());
        const wchar_t* question = check == TagCheck::WrongKind    ? kTextKindQuestion
                                  : check == TagCheck::NoNodeType ? kNoNodeTypeQuestion
                                                                  : kTextTagQuestion;
        if (!AskToGoOn(juce::String(question)))
            return false;
    }
    return true;
}

// The tagged runs of one story, its own thread first, then each next one; false when the user stopped.
bool VerifyStoryTags(ZelDocContentUpdater& updater, const hs::UIDRef& story)
{
    const hs::InterfacePtr<hs::ITextModel> model(story, hs::IID_ITEXTMODEL);
    // A story without a text model has nothing to check and returns true, because false would end
    // the whole verification.
    if (!model)
        return true;
    if (!VerifyRunTags(updater, story, 0, model->GetPrimaryStoryThreadSpan()))
        return false;
    // The callback's false means the user declined, and the result is handed on so that the loop
    // over the stories can stop too.
    return ZelDocContentUpdater::ForEachOwnedThread(
        *model, [&updater, &story](hs::int32 start, hs::int32 end, hs::UID) {
            return VerifyRunTags(updater, story, start, end);
        });
}

} // namespace

void VerifyDocumentTags(ZelDocContentUpdater& updater)
{
    if (!VerifyFrameTags(updater))
        return;
    const hs::UIDRef& document = updater.GetDocument();
    const hs::InterfacePtr<hs::IStoryList> stories(document, hs::IID_ISTORYLIST);
    // Without a story list the run ends here, before the palette search and the closing message.
    if (!stories)
        return;
    for (hs::int32 index = 0; index < stories->GetUserAccessibleStoryCount(); ++index) {
        const hs::UIDRef story(document.GetDataBase(), stories->GetNthUserAccessibleStoryUID(index));
        if (!VerifyStoryTags(updater, story))
            return;
    }
    ZelContentPalette* palette = ZelContentPalette::GetInstance();
    // A true result suppresses the closing message. Without a palette instance the search is
    // skipped and the message still appears.
    if (palette != nullptr && palette->FindUnplacedNodes(updater))
        return;
    ShowMessageBox(kVerifyInformationIcon, "Zel", juce::String(Translate(L"Verification finalized").c_str()));
}
