#pragma once
// A content manager on the session workspace that serves fixture contents with their schema.

#include "InDesignModel/Interfaces/IZelContentManager.h"
#include "commonclient/Content/KelXMLContent.h"
#include "host/framework/CPMUnknown.h"

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

/**
    Serves the contents given with Serve: GetContent hands out the content of (type, id) with one
    reference for the caller, or null for any other. Every GetContent is recorded and the listeners
    are kept; the other operations do nothing and answer false or empty. Holds one reference of
    each content and releases it on destruction. Install it with InstallWorkspaceFake. Main thread only.
*/
class FixtureContentManager final : public hs::CPMUnknown<IZelContentManager>
{
public:
    struct ContentRequest
    {
        hs::int32 type = 0;
        hs::int32 id = 0;
        bool useCache = false;
        bool reload = false;
        bool operator==(const ContentRequest&) const = default;
    };

    explicit FixtureContentManager(hs::IPMUnknown* boss) : CPMUnknown(boss) {}
    ~FixtureContentManager() override
    {
        for (auto& [key, content] : contents_)
            content->Release();
    }

    /** A new content of (type, id) parsed from the XML, with the schema bytes and name; replaces one
        served before. Returns it (the manager keeps its reference). */
    KelXMLContent* Serve(hs::int32 type, hs::int32 id, const std::string& xml, const std::string& schema,
                         const std::wstring& schemaName)
    {
        auto* content = new KelXMLContent(type, id, 0);
        content->SetDocumentFromBuffer(reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size());
        content->SetSchema(reinterpret_cast<const std::uint8_t*>(schema.data()), schema.size());
        content->SetSchemaName(schemaName);
        content->SetModified(false);
        auto& slot = contents_[{type, id}];
        if (slot != nullptr)
            slot->Release();
        slot = content;
        return content;
    }
    KelXMLContent* Served(hs::int32 type, hs::int32 id) const
    {
        const auto found = contents_.find({type, id});
        return found != contents_.end() ? found->second : nullptr;
    }
    const std::vector<ContentRequest>& Requests() const { return requests_; }

    KelXMLContent* GetContent(hs::int32 type, hs::int32 id, bool useCache, bool reload) override
    {
        requests_.push_back({type, id, useCache, reload});
        KelXMLContent* content = Served(type, id);
        if (content != nullptr)
            content->AddRef();
        return content;
    }
    bool SaveContent(hs::int32, hs::int32) override { return false; }
    bool SaveDocumentContents(hs::int32) override { return false; }
    void ReleaseDocument(hs::int32) override {}
    void InvalidateAll() override {}
    void QueueContentFile(hs::int32, hs::int32, const std::wstring&) override {}
    void QueueContentFileState2(hs::int32, hs::int32, const std::wstring&) override {}
    void UploadContentFiles(hs::int32, hs::int32) override {}
    bool SaveContext() override { return false; }
    bool WriteContext(VySerializer&) override { return false; }
    bool RestoreContext() override { return false; }
    bool ReadContext(VySerializer&) override { return false; }
    bool ExportEiContent(hs::int32, SDInfoEI&) override { return false; }
    void InvalidateNotCheckedOutEis(KelDocument&) override {}
    void AddListener(Listener* listener) override { listeners_.push_back(listener); }
    void RemoveListener(Listener* listener) override { std::erase(listeners_, listener); }
    /** The listeners added and not removed, in order. */
    const std::vector<Listener*>& Listeners() const { return listeners_; }
    void Clear() override {}
    void CopyContent(hs::int32, hs::int32, hs::int32) override {}
    void ClearPendingFiles() override {}
    const std::vector<KelXMLContentFile*>& GetPendingFiles() override { return noFiles_; }
    void NotifyContentsReloaded() override {}
    void NotifyEiContentChanged(hs::int32) override {}

private:
    std::map<std::pair<hs::int32, hs::int32>, KelXMLContent*> contents_;
    std::vector<ContentRequest> requests_;
    std::vector<Listener*> listeners_;
    std::vector<KelXMLContentFile*> noFiles_;
};
