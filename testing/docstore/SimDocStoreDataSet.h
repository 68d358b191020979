#pragma once
// A document store's contents described in JSON, built into the store.

#include <string>

class SimDocStore;

/**
    Reads a data set (JSON text) and builds it into a SimDocStore: each document is made with
    SimDocFixture in the running host (which must keep page records: SimDocStoreHost, or a test's
    host with the model plug-in), saved into the store and closed; virtual-path files are small PNGs.

        { "documents": [ { "id": 2101, "type": 2, "file": "plantilla.indd", "version": 1,
                           "facingPages": true, "pageWidth": 612, "pageHeight": 792,
                           "pages": [ { "id": 3001, "ei": 0, "order": 1, "frames": [ <frame>, ... ] },
                                      ... ],
                           "eis": [ { "id": 31, "extraId": 131, "type": 3, "page": 3001,
                                      "checkedOut": true } ] } ],
          "virtualPaths": [ { "id": 55, "name": "anuncio.png", "width": 40, "height": 20,
                              "colour": "red", "photo": false } ],
          "contents": [ { "ei": 801, "xml": "<ROOT nodeid=\"1\">...</ROOT>" } ],
          "closeOffChecks": false,
          "preferences": { "<element>": <value as testing/SimJson.h writes it> } }

    A frame: { "bounds": [left, top, right, bottom] (points from the page's top left corner),
    "boxId", "template", "replaceTags", "text" (a text frame) with "font" (its font family),
    "advert" and "virtualPath" with
    "registration" (an advert frame) and "placed" (true: the virtual path's file placed in it, as
    the engine leaves an advert it placed and checked in: linked to a file that is no longer there), "ei" and "eiType" (the EI id and EI type the frame stores),
    "tag" { "name" (default "P"), "node", "ei" } (the whole text tagged as that EI's node; the frame
    stores the EI id) }; every member but "bounds" may be left out. A document's "master":
    { "frames": [ { "bounds", "text", "fill": [r, g, b] } ] }, frames on each page of its master
    spread (bounds from each master page's corner): a text frame when "text" is given (U+0018 shows
    each page's folio), filled with the RGB colour (0 to 1) when "fill" is. A virtual path's file is a
    one-colour PNG, or with "photo" true a photograph-like picture (smooth gradients with grain,
    8-bit RGB; JPEG when the name ends in ".jpg" or ".jpeg", else PNG) made from its id. A page's "notes": text notes
    in its spread's annotation layer, { "bounds" (as a frame's), "author", "authorId", "text" }. An EI's "checkedOut" (default
    true) is what the fetch's EI list says of its layout and content. A document needs "id", "file"
    and at least one page; "type" is 1 (page document, the default) or 2 (template); missing ids
    are 0; a page's order value is its number unless given. The first page of a facing-pages
    document is a right-hand page.

    Load stops at the first fault (not JSON, a member of the wrong type, an id or size out of range,
    a document id given twice, a file that could not be written) with false and ErrorText naming
    where, e.g. "documents[1].pages[0].frames[2].bounds: four numbers, left < right, top < bottom";
    what was built before the fault stays in the store. Not copyable.
*/
class SimDocStoreDataSet
{
public:
    SimDocStoreDataSet() = default;
    SimDocStoreDataSet(const SimDocStoreDataSet&) = delete;
    SimDocStoreDataSet& operator=(const SimDocStoreDataSet&) = delete;

    bool Load(const std::string& json, SimDocStore& store);
    const std::string& ErrorText() const { return errorText_; }

private:
    std::string errorText_;
};
