#pragma once
// The pages and frames of a stand-in document file as text lines, for jobs and tests that check a
// stored version.

#include <filesystem>
#include <string>

/**
    Opens a stand-in document file in the running host (which must keep page records, see
    SimDocStoreHost), lists it and closes it. A line with the document's record, then one line per
    page in page order, each followed by one line per frame on it (top-level items, in the page's
    order):

        document id=2201 type=1 version=2 lastBox=34
        page 1 id=3101 side=2 order=1
          frame box=21 template=1 tags=0 type=0 id=0 path=0 link="" at=36.0,36.0,464.0,64.0 text="Cabecera"

    After the pages, one line per text note of a spread's annotation layer (spreads counted from 1):

        note spread=1 author="Elena Editora" text="Cambiar la foto"

    lastBox is the highest box id the document's record counts as taken; side is the host's code
    (1 single, 2 right-hand, 3 left-hand); link is the file name of the frame's placed file; at its
    bounds from the page's top left corner (left,top,width,height in points); text its story's text
    (UTF-8, a paragraph end as "\r"). Not copyable.
*/
class SimDocListing
{
public:
    SimDocListing() = default;
    SimDocListing(const SimDocListing&) = delete;
    SimDocListing& operator=(const SimDocListing&) = delete;

    // The listing; false with ErrorText when the file does not open as a document.
    bool List(const std::filesystem::path& file);
    const std::string& Text() const { return text_; }
    const std::string& ErrorText() const { return errorText_; }

private:
    std::string text_;
    std::string errorText_;
};
