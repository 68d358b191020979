#pragma once
// Opens one PDF file and draws its pages into a JUCE graphics context.

#include <juce_graphics/juce_graphics.h>

#include <string>
#include <vector>

struct fz_context;
struct fz_display_list;
struct pdf_document;
struct pdf_page;

// Shows PDF previews: reports the pages of one open file and their sizes and draws any page at the
// current zoom. Pages are numbered from 1. A page is interpreted once, on first use, into a display
// list that is kept until Close; a repaint only replays the list into the visible part. Where the
// graphics context draws into an RGB or ARGB image in memory, unscaled and clipped to one rectangle
// (an off-screen image, a window's back buffer), the page is drawn straight into that image's
// pixels, opaque over white; any other context gets an image of the visible part drawn in, kept and
// reused while the drawn size stays the same.
//
// Every MuPDF error is handled inside: it turns into false, no page or zero sizes. The only
// exception that leaves the engine is the file-system error "exists" from Open or Close when the
// existence of the file cannot be tested. Opening and page loading run with the "C" locale on the
// calling thread only. One thread at a time; not copyable.
class VyPDFEngine {
public:
    VyPDFEngine();
    virtual ~VyPDFEngine();

    VyPDFEngine(const VyPDFEngine&) = delete;
    VyPDFEngine& operator=(const VyPDFEngine&) = delete;

    // The folder joined with the file names given to Open.
    void SetFolder(const std::wstring& folder);
    // Zoom factors of Render and GetScaledPageSize; both 1.0 at construction.
    void SetZoom(double horizontal, double vertical);

    // Closes whatever is open, then opens folder/fileName. False when the file does not exist or
    // MuPDF cannot read it. With deleteOnClose the file is removed by the next Close (or Open).
    bool Open(const std::wstring& fileName, bool deleteOnClose);
    // Drops every page and display list and the document; removes the file when it was opened with
    // deleteOnClose (a failed removal is ignored).
    void Close();

    // 0 when no document is open.
    int GetPageCount() const;
    // The loaded page and its display list, loading both on first use; nullptr (and a null list) for
    // page 0, a page above the count, no open document or a MuPDF error. Owned by the engine.
    pdf_page* GetPage(int pageNumber, fz_display_list*& displayList);
    // The page's width and height in points; both 0 when the page cannot be had.
    void GetPageSize(int pageNumber, double& width, double& height);
    // The page size multiplied by the zoom factors.
    void GetScaledPageSize(int pageNumber, double& width, double& height);

    // Draws the page with its top-left corner at (x, y), limited to clip (same coordinates). False
    // when the page cannot be had or MuPDF fails; true otherwise, also when nothing was visible.
    bool Render(juce::Graphics& graphics, int x, int y, const juce::Rectangle<int>& clip, int pageNumber);

    // Folder joined with the open file's name.
    std::wstring GetFullPath() const;
    // Folder joined with fileName, in UTF-8 (as long as the path needs).
    std::string GetFullPathUtf8(const std::wstring& fileName) const;

private:
    pdf_document* document_ = nullptr;
    std::vector<pdf_page*> pages_;
    std::vector<fz_display_list*> displayLists_;
    fz_context* context_ = nullptr;
    int pageCount_ = 0;
    bool open_ = false;
    double zoomX_ = 1.0;
    double zoomY_ = 1.0;
    std::wstring folder_;
    std::wstring fileName_;
    bool deleteOnClose_ = false;
    juce::Image canvas_;
};
