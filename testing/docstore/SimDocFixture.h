#pragma once
// One document built for the document store: pages, frames with their records, tag words, adverts.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/base/PMRect.h"
#include "host/documents/DocumentManager.h"
#include "testing/docstore/SimFrameMarks.h"
#include "testing/docstore/SimStoredDocument.h"

class KelPageItem;
class SimDocStore;

namespace hs {
class DocBuilder;
}

/**
    Builds a stand-in document in the running host for SimDocStore: pages are added by spreads,
    frames are placed on a page by its index in page order with bounds relative to the page's top
    left corner, and get their record (box id, template-box and replace-tags flags; the document's
    record counts every box id given as taken, so new ones come above them); text frames
    hold their story text (tag words included) through the text tier; advert frames carry the
    advert's id and virtual path id as PlaceAds leaves them. Store hands the document to the store,
    which writes and closes it: the fixture is spent after it. A fixture never stored closes its
    document when it goes. Main thread of the host only; not copyable.
*/
class SimDocFixture
{
public:
    explicit SimDocFixture(const hs::DocumentSetup& setup = {612, 792, true, 1});
    ~SimDocFixture();
    SimDocFixture(const SimDocFixture&) = delete;
    SimDocFixture& operator=(const SimDocFixture&) = delete;

    // Appends a spread of `pageCount` pages.
    void AddSpread(int pageCount);
    int PageCount() const;
    // The order value of page `page`'s record (the server gives a page its number); false for a
    // page that does not exist.
    bool SetPageOrder(int page, std::int32_t order);

    // A frame on page `page` (0-based; an invalid item for a page that does not exist).
    KelPageItem AddFrame(int page, const hs::PMRect& bounds, const SimFrameMarks& marks = {});
    // A text frame showing `text` (UTF-8, "\r" ends a paragraph), set in the font family
    // `fontFamily` when one is named (the document's default otherwise).
    KelPageItem AddTextFrame(int page, const hs::PMRect& bounds, const std::string& text,
                             const SimFrameMarks& marks = {}, const std::string& fontFamily = {});
    // An advert frame: record type advert, id `advertId`, the file of `virtualPathId`.
    KelPageItem AddAdvert(int page, const hs::PMRect& bounds, std::int32_t advertId, std::int32_t virtualPathId,
                          const std::wstring& registration = {}, const SimFrameMarks& marks = {});

    // A frame on every page of the document's first master spread (bounds from each master page's
    // top left corner), filled with the RGB colour (three values from 0 to 1) when one is given, a
    // text frame when `text` is not empty (U+0018, the page number marker, shows each page's
    // folio). False once the document is stored.
    bool AddMasterFrame(const hs::PMRect& bounds, const std::string& text, const std::vector<double>& fillRgb = {});

    // The characters of a text of `textLength` characters shown in `textFrame` (its only frame) that
    // the stand-in composes past the frame's end; -1 when the frame shows no story.
    static int OversetCharacters(const KelPageItem& textFrame, int textLength);
    // A text note of `author` (id and name) over page `page` (bounds from the page's top left
    // corner) in its spread's annotation layer; false for a page that does not exist or a host
    // whose spreads keep no annotation layer (SimDocStoreHost keeps one).
    bool AddNote(int page, const hs::PMRect& bounds, std::int32_t authorId, const std::wstring& author,
                 const std::wstring& text);
    // Tags characters [start, start + length) of the text frame's story as content node `nodeId`
    // (element `name`) of EI `eiId`; false when the host has no content tag class (the model
    // plug-in and SimDocStoreHost have it) or the frame shows no story.
    bool TagText(const KelPageItem& textFrame, int start, int length, const std::wstring& name, int nodeId, int eiId);

    hs::DocBuilder& Builder() { return *builder_; }

    // Saves the document into the store under `header` (see SimDocStore::AddDocument) and closes
    // it. False when the file could not be written or the fixture was stored already.
    bool Store(SimDocStore& store, const SimStoredDocument& header);

private:
    void MarkFrame(KelPageItem& item, const SimFrameMarks& marks);

    std::unique_ptr<hs::DocBuilder> builder_;
    std::int32_t highestBoxId_ = 0;
    int masterSwatches_ = 0;
    bool stored_ = false;
};
