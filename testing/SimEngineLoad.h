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

    Shared documents: `targets` one-page target documents (ids from kFirstTargetId, pages from
    kFirstTargetPageId) and `sources` one-page source documents (ids from kFirstSourceId), each
    source page with two text frames of its own; the work: `commands` pastes (293), paste i the
    boxes of source i % sources onto target (i / 2) % targets, so that several commands share each
    target, two of them one right after the other, and are to be applied in that order.
*/
class SimEngineLoad
{
public:
    static constexpr int kFirstDocumentId = 10001;
    static constexpr int kFirstPageId = 20001;
    static constexpr int kPresetId = 7;
    static constexpr int kFirstTargetId = 11001;
    static constexpr int kFirstTargetPageId = 21001;
    static constexpr int kFirstSourceId = 12001;
    static constexpr int kFirstSourcePageId = 22001;

    // The document store's data set (JSON, see SimDocStoreDataSet).
    static std::string DataSet(int documents);
    // 101 on the page of document `index` (0 for the first).
    static SimEngineRequest CheckIn(int index);
    // CheckIn for every document.
    static std::vector<SimEngineRequest> Work(int documents);

    // The shared documents' data set.
    static std::string SharedDataSet(int targets, int sources);
    // The paste of source `source` onto target `target` (from 0); it names the target as its document.
    static SimEngineRequest Paste(int source, int target);
    // The pastes over the shared documents.
    static std::vector<SimEngineRequest> SharedWork(int commands, int targets, int sources);
};
