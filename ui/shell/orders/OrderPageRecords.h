#pragma once
// Writing the server's page and EI rows into a document's records.

class KelDocument;
class SDInfoDoc;

/// For each page row of the document record whose page exists at index (page number - 1): the
/// page's record gets the page id, order, that index and the page's own EI id.
void WritePageRecords(KelDocument& document, const SDInfoDoc& record);

/// For each EI row of the document record: the document's EI record gets its extra id, text and type.
void WriteEiRecords(KelDocument& document, const SDInfoDoc& record);
