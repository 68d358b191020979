#pragma once
// One document of the simulated server's document store, with its pages, EIs and check-in history.

#include <string>
#include <vector>

#include "testing/SimRequest.h"
#include "testing/SimValue.h"

/**
    A system document as the document store keeps it: server id, current version, type (1 page
    document, else template), the file name it travels under and the bytes of every stored version
    (files[0] is version 1). Check-out marks: `checkedOut`, the user and session that hold the
    document's lock while it is set (0 for a request that named neither), and the transaction of
    the last fetch.
    Pages are kept in page order; EIs name their page. Every check-in the store took is kept in
    `puts`, with the page rows, EI records, page preview records and attachments of its request
    (the preview PDFs are the "PrevioPDF" attachments).
*/
struct SimStoredDocument
{
    struct Page
    {
        int pageId = 0;
        int number = 0;  // 1-based
        int side = 1;    // the host's code: 1 single, 2 right-hand, 3 left-hand
        int order = 0;
        int eiId = 0;
    };

    struct Ei
    {
        int eiId = 0;
        int extraId = 0;
        int type = 0;
        int pageId = 0;
        bool checkedOut = true;  // layout and content, as a fetch's EI list says
    };

    struct Put
    {
        int version = 0;                       // the version the check-in made
        bool keep = false;
        int userId = 0;                        // who checked it in
        int sessionId = 0;
        std::vector<SimValue> syncPages;       // SDEngineSyncPage rows
        std::vector<SimValue> eiRecords;       // SDInfoEI records
        std::vector<SimValue> previews;        // SDPagePreviewInfo records
        std::vector<SimAttachment> attachments;
        std::vector<SimValue> contentFiles;    // SDContentFile records
    };

    int documentId = 0;
    int version = 1;
    int type = 1;
    std::wstring fileName;
    std::vector<std::string> files;
    std::vector<Page> pages;
    std::vector<Ei> eis;
    bool checkedOut = false;
    int holderUserId = 0;
    int holderSessionId = 0;
    // The version the client holds as its local copy, told at its next check-out (the record's
    // local version): that of its last check-out or check-in; 0 while it holds none.
    int localVersion = 0;
    int fetchTransaction = 0;
    std::vector<Put> puts;
    // The related editor document: its server id and its editor file (none while the id is 0).
    int editorDocumentId = 0;
    std::string editorFile;
};
