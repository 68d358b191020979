#pragma once
// Writing the server's page rows into a document's page records.

class KelDocument;
class SDInfoDoc;

/// For each page row of the document record whose page exists at index (page number - 1): the
/// page's record gets the page id, order, that index and the page's own EI id.
void WritePageRecords(KelDocument& document, const SDInfoDoc& record);
