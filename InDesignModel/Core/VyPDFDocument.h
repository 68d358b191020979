#pragma once
// A PDF file opened for joining pages of other PDF files into it.

#include <string>

struct fz_context;
struct pdf_document;

/**
    One PDF document of the PDF library, with its own library context: opened from a file, extended
    by single pages of other PDF files (each with its page label), and saved without unreferenced or
    duplicate objects. The document preview joins the page PDFs of a document this way.

    Paths are wide text, given to the library as UTF-8. Library calls run on the calling thread's
    "C" locale, switched for the call only (the global locale and other threads are untouched). A
    library error ends an operation with false after dropping what it made. Not thread-safe: one
    thread at a time; not copyable.
*/
class VyPDFDocument
{
public:
    VyPDFDocument();
    virtual ~VyPDFDocument();
    VyPDFDocument(const VyPDFDocument&) = delete;
    VyPDFDocument& operator=(const VyPDFDocument&) = delete;

    /** Closes the open document, then opens the file; false when it does not exist or cannot be
        read as a PDF (no document is open then). A failed existence check raises
        std::filesystem::filesystem_error "exists". */
    bool Open(const std::wstring& path);
    void Close();
    bool IsOpen() const { return document_ != nullptr; }

    /** Appends a copy of the source file's page at the index as the last page, with the source's
        page label for it (a decimal label numbered from index + 1 when the source has none). False
        without an open document, a missing or broken source (a page the library cannot find
        in it too), or an index beyond its pages; a
        failure leaves this document's pages and labels as they were (a document without labels
        may keep the decimal range from 1 made for its first page, which labels it as before). */
    bool AppendPage(const std::wstring& sourcePath, int pageIndex);
    /** AppendPage for every page of the source in order; false at the first failure. The flag is
        accepted and has no effect. */
    bool AppendPages(const std::wstring& sourcePath, bool flag);
    /** Writes the document with unreferenced objects dropped, objects renumbered and duplicates
        merged; false without a document or on a write error, whose cause GetErrorText gives. */
    bool Save(const std::wstring& path);
    /** Why the last Save failed (MuPDF's message, which names a full disk); empty otherwise. */
    const std::string& GetErrorText() const { return errorText_; }
    /** The number of pages of the open document; 0 without one. */
    int GetPageCount() const;

private:
    // The number of pages of the PDF file, or -1 when it cannot be opened.
    int CountSourcePages(const std::string& utf8Path) const;

    pdf_document* document_ = nullptr;
    fz_context* context_ = nullptr;
    std::string errorText_;
};
