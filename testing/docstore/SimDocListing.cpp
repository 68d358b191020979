/*
 * Turns a document file into lines of text by opening it in the host and reading back its record,
 * pages, frames and notes. List does the walk, and the local helpers each supply one field of a
 * frame line, returning an empty string or a dash when there is nothing to show, so a line keeps
 * its full set of fields. The builder, pages and items refer to the open document, which is why it
 * is closed only after the last line is made. The text and the error text belong to the latest
 * call.
 */
#include "testing/docstore/SimDocListing.h"

#include <cstdio>
#include <vector>

#include "InDesignModel/Interfaces/IVyAnnotDataPersist.h"
#include "common/VyTextUtils.h"
#include "commonZi/Annotations/VyAnnotLayer.h"
#include "commonZi/Annotations/VyAnnotTextShape.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelPage.h"
#include "commonZi/KelPageItem.h"
#include "host/links/ILink.h"
#include "host/links/ILinkManager.h"
#include "host/links/ILinkResource.h"
#include "host/objects/InterfacePtr.h"
#include "host/layout/IHierarchy.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/TextBuilder.h"
#include "host/text/ITextModel.h"

namespace {

// The file name of the frame's placed content; empty when it has no single link.
std::string ListedLinkName(const KelPageItem& frame)
{
    // The placed content is a child of the frame, and the link hangs on that child, so the frame
    // itself is not asked for links.
    const hs::InterfacePtr<hs::IHierarchy> node(frame.GetUIDRef(), hs::IID_IHIERARCHY);
    const hs::InterfacePtr<hs::ILinkManager> manager(frame.GetDocumentUIDRef(), hs::IID_ILINKMANAGER);
    if (!node || node->GetChildCount() < 1 || !manager)
        return {};
    hs::UIDList links(frame.GetUIDRef().GetDataBase());
    manager->GetLinksOfObject(node->GetChildUID(0), links);
    // With no link or with several there is no one name to show, and the field stays empty.
    if (links.Length() != 1)
        return {};
    const hs::InterfacePtr<hs::ILink> link(links.GetRef(0), hs::IID_ILINK);
    if (!link)
        return {};
    const hs::InterfacePtr<hs::ILinkResource> resource(hs::UIDRef(frame.GetUIDRef().GetDataBase(), link->GetResource()),
                                                       hs::IID_ILINKRESOURCE);
    if (!resource)
        return {};
    // The link holds a URI. Its path part is cut to the last component, so /fotos/a/foto.jpg is
    // listed as foto.jpg and the listing does not depend on the folder.
    const std::string path = resource->GetURI().GetComponent(hs::URI::kPath).GetUTF8String();
    return std::filesystem::path(path).filename().string();
}

// The frame's bounds from its page's top left corner: left,top,width,height in points, one decimal.
std::string ListedBounds(const KelPageItem& frame)
{
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    // A dash keeps a frame without bounds apart from one that really lies at 0.0,0.0.
    if (!frame.GetBounds(left, top, width, height))
        return "-";
    char text[96];
    // One fixed decimal makes listings comparable as text: 36 and 36.04 both print as 36.0. The
    // size passed in makes snprintf cut a longer result off at the end of the buffer.
    std::snprintf(text, sizeof text, "%.1f,%.1f,%.1f,%.1f", left, top, width, height);
    return text;
}

// Gives the story without its closing character, the one TotalLength counts beyond the text. A
// frame with no story gives an empty string, and so does a model of length 0, which would
// otherwise ask for -1 characters.
std::string ListedStoryText(const hs::TextBuilder& texts, const KelPageItem& frame)
{
    const hs::UID story = texts.StoryOf(frame.GetUIDRef().GetUID());
    if (story == hs::kInvalidUID)
        return {};
    const hs::InterfacePtr<hs::ITextModel> model = texts.Model(story);
    if (!model || model->TotalLength() < 1)
        return {};
    return model->GetText(0, model->TotalLength() - 1).GetUTF8String();
}

}  // namespace

bool SimDocListing::List(const std::filesystem::path& file)
{
    // Both results are cleared first, so a failed call leaves no listing from an earlier file
    // behind.
    text_.clear();
    errorText_.clear();
    KelDocument document;
    if (!std::filesystem::is_regular_file(file) || !document.Open(file.wstring(), false)) {
        errorText_ = file.string() + ": does not open as a document";
        return false;
    }
    // The builder is put on the document already open here, to reach its spreads and stories. It
    // does not start a new document.
    hs::DocBuilder builder(document.GetUIDRef());
    const hs::TextBuilder texts(builder);
    text_ = "document id=" + std::to_string(document.GetDocumentId()) + " type=" + std::to_string(document.GetDocType()) +
            " version=" + std::to_string(document.GetVersion()) + " lastBox=" + std::to_string(document.GetLastBoxId()) +
            "\n";
    std::vector<KelPage> pages;
    document.GetPages(pages);
    for (const KelPage& page : pages) {
        text_ += "page " + std::to_string(page.GetPageNumber()) + " id=" + std::to_string(page.GetPageId()) +
                 " side=" + std::to_string(page.GetPageSide()) + " order=" + std::to_string(page.GetOrder()) + "\n";
        std::vector<KelPageItem> items;
        page.GetItems(items, false, false, false, false);
        for (const KelPageItem& item : items) {
            // Link name and story text go in unescaped, so a quote or a paragraph end inside them
            // appears in the line as it is.
            text_ += "  frame box=" + std::to_string(item.GetBoxId()) + " template=" + (item.IsTemplate() ? "1" : "0") +
                     " tags=" + (item.IsReplaceTags() ? "1" : "0") + " type=" + std::to_string(item.GetType()) +
                     " id=" + std::to_string(item.GetId()) + " path=" + std::to_string(item.GetVirtualPathId()) +
                     " link=\"" + ListedLinkName(item) + "\" at=" + ListedBounds(item) + " text=\"" + ListedStoryText(texts, item) + "\"\n";
        }
    }
    // The text notes of the spreads' annotation layers (a host that keeps them), spreads from 1.
    const std::vector<hs::UID> spreads = builder.GetSpreads();
    for (std::size_t s = 0; s < spreads.size(); ++s) {
        const hs::InterfacePtr<IVyAnnotDataPersist> data(hs::UIDRef(builder.GetDataBase(), spreads[s]),
                                                         IVyAnnotDataPersist::kDefaultIID);
        // A host that keeps no annotation layer gives no shapes, and the listing then simply ends
        // after the frames.
        VyAnnotLayer* layer = data ? data->GetAnnotLayer() : nullptr;
        std::vector<VyAnnotShape*> shapes;
        if (layer != nullptr)
            layer->GetShapes(shapes);
        // A layer can hold other kinds of shape. The cast picks the text notes and passes over the
        // rest.
        for (const VyAnnotShape* shape : shapes)
            if (const auto* note = dynamic_cast<const VyAnnotTextShape*>(shape))
                text_ += "note spread=" + std::to_string(s + 1) + " author=\"" + Utf16ToUtf8Lossy(note->GetAuthorName()) +
                         "\" text=\"" + Utf16ToUtf8Lossy(note->GetText()) + "\"\n";
    }
    document.Close();
    return true;
}
