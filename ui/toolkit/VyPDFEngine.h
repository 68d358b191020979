#pragma once
// Opens one PDF file and draws its pages into a JUCE graphics context.

#include <juce_graphics/juce_graphics.h>

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

struct fz_context;
struct fz_display_list;
struct pdf_document;
struct pdf_obj;
struct pdf_page;

// Shows PDF previews: reports the pages of one open file and their sizes and draws any page at the
// current zoom. Pages are numbered from 1. The pages are those of the file's real page tree, walked
// at Open (at most kMaxPages of them, whatever count the tree's nodes claim); their sizes come from
// the page objects, without interpreting any page. A page is interpreted on first use (GetPage or
// Render), into a display list that is kept until Close; a repaint only replays the list into the
// visible part. Where the
// graphics context draws into an RGB or ARGB image in memory, unscaled and clipped to one rectangle
// (an off-screen image, a window's back buffer), the page is drawn straight into that image's
// pixels, opaque over white; any other context gets an image of the visible part drawn in, kept and
// reused while the drawn size stays the same.
//
// Every MuPDF error is handled inside: it turns into false, no page or zero sizes. The only
// exception that leaves the engine is the file-system error "exists" from Open or Close when the
// existence of the file cannot be tested. Opening and page loading run with the "C" locale on the
// calling thread only.
//
// SetBounds bounds each step (Open, the interpretation of a page, one Render) in time and all that
// MuPDF holds for the engine in memory: a step that passes either bound is abandoned (MuPDF's
// cookie is aborted, by a watchdog thread for the time, whether MuPDF allocates or not, and its
// further allocations fail) and fails; RanOver then says which bound it was. Abort, from any
// thread, abandons the step under way and every later one until the next Open. Otherwise one
// thread at a time; not copyable.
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

    // The most pages an open file reports.
    static constexpr int kMaxPages = 1000;

    enum class Overrun { kNone, kTime, kMemory, kAborted };
    // The time one step may take and the memory MuPDF may hold (0: no bound; none at construction).
    void SetBounds(std::chrono::milliseconds stepTime, std::size_t memoryBytes);
    // Which bound the last failed step passed; kNone when it failed for another reason or none failed.
    Overrun RanOver() const;
    // Abandons the step under way and every later one until the next Open. Any thread.
    void Abort();
    // How far MuPDF got in the step under way or the last one (its cookie's progress: the content
    // stream's operators interpreted, the display list's nodes drawn). Any thread.
    int StepProgress() const;

    // Closes whatever is open, then opens folder/fileName. False when the file does not exist or
    // MuPDF cannot read it. With deleteOnClose the file is removed by the next Close (or Open).
    bool Open(const std::wstring& fileName, bool deleteOnClose);
    // Drops every page and display list and the document; removes the file when it was opened with
    // deleteOnClose (a failed removal is ignored).
    void Close();

    // The pages of the open file's page tree (at most kMaxPages); 0 when no document is open.
    int GetPageCount() const;
    // The loaded page and its display list, loading both on first use; nullptr (and a null list) for
    // page 0, a page above the count, no open document or a MuPDF error. Owned by the engine.
    pdf_page* GetPage(int pageNumber, fz_display_list*& displayList);
    // The page's width and height in points, from its page object; both 0 when the page cannot be
    // had.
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

    struct Budget;

private:
    // Starts a step under the time bound; false when the engine has been aborted.
    bool BeginStep();
    // Ends the step: returns whether it succeeded, and notes which bound made it fail.
    bool EndStep(bool succeeded);

    std::unique_ptr<Budget> budget_;
    pdf_document* document_ = nullptr;
    std::vector<pdf_obj*> pageObjects_;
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
