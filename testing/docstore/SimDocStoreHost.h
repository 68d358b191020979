#pragma once
// A host for building the document store's fixtures outside the model plug-in.

#include <memory>

namespace hs {
class PlugIn;
class TestHost;
}

/**
    A fresh stand-in host whose documents and pages keep the model's records, so that fixtures
    built in it (SimDocFixture) save the document's record and page ids a client reads back: an
    in-process plug-in adds the model's document and page data to documents and pages, the
    registry of document records and the tag utilities to the workspace, and the model's content
    tag attribute (SimDocFixture::TagText), and nothing else (no start-up service, no session
    work). The
    program must link the model library whole (its registrations serve the plug-in). One per
    process at a time; main thread; not copyable.
*/
class SimDocStoreHost
{
public:
    SimDocStoreHost();
    ~SimDocStoreHost();
    SimDocStoreHost(const SimDocStoreHost&) = delete;
    SimDocStoreHost& operator=(const SimDocStoreHost&) = delete;

    // False when the plug-in could not be loaded (page records are then not kept).
    bool IsLoaded() const { return loaded_; }

private:
    std::unique_ptr<hs::PlugIn> plugIn_;
    std::unique_ptr<hs::TestHost> host_;
    bool loaded_ = false;
};
