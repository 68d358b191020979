#pragma once
// Sharing a page's drawing between the PDFs of one task.

namespace hs {

/**
    While one lives on a thread, the PDF exports that thread runs share what they drew of each
    page: a page of a document that has not changed since an earlier PDF drew it (its database's
    change count the same) goes into the next PDF from that drawing, walked and given its draw
    events once for all the PDFs. For a task that writes one page as several PDFs in a row (one
    per preset) and changes nothing the drawing reads outside the document (linked files, draw
    handlers' settings) in between. Scopes nest; the drawings go when the outermost ends.
    Not copyable.
*/
class PDFPageRecordings {
public:
  PDFPageRecordings();
  ~PDFPageRecordings();
  PDFPageRecordings(const PDFPageRecordings&) = delete;
  PDFPageRecordings& operator=(const PDFPageRecordings&) = delete;
};

}  // namespace hs
