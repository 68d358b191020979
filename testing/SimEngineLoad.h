#pragma once
// The work of a load run of several engines on one simulated content server.

#include <string>
#include <vector>

#include "testing/SimEngineRequest.h"

/**
    `documents` one-page page documents (ids from kFirstDocumentId, their pages from kFirstPageId,
    each page with a headline and a body frame), whose pages make their PDF with preset
    kPresetId; and the work: one 101 per document, checking its page in with that PDF, so that every
    command checks exactly one document in and no two commands share a document.
*/
class SimEngineLoad
{
public:
    static constexpr int kFirstDocumentId = 10001;
    static constexpr int kFirstPageId = 20001;
    static constexpr int kPresetId = 7;

    // The document store's data set (JSON, see SimDocStoreDataSet).
    static std::string DataSet(int documents);
    // 101 on the page of document `index` (0 for the first).
    static SimEngineRequest CheckIn(int index);
    // CheckIn for every document.
    static std::vector<SimEngineRequest> Work(int documents);
};
