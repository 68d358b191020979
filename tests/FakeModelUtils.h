#pragma once
// A stand-in for the model plug-in's utilities, installed on the session workspace in tests: the
// registry of documents' VyZiDocData records, and plain flags.

#include "InDesignModel/Interfaces/IZelModelUtils.h"
#include "WorkspaceFake.h"
#include "commonZi/VyZiDocData.h"
#include "host/framework/CPMUnknown.h"

#include <map>
#include <vector>

/**
    The doc-data registry as the model plug-in keeps it: GetDocData answers the document's
    registered record with one more reference, or a new record (read from the document) that it
    registers; RemoveDocData forgets an entry. Every flag is a plain field, false or 0 at first;
    CopyEi and PasteEi do nothing. Installed with InstallWorkspaceFake; records still registered
    when it goes are left to their holders.
*/
class FakeModelUtils final : public hs::CPMUnknown<IZelModelUtils>
{
public:
    explicit FakeModelUtils(hs::IPMUnknown* boss) : CPMUnknown(boss) {}

    void SetFlagA(bool value) override { flagA = value; }
    bool GetFlagA() const override { return flagA; }
    void SetMerging(bool value) override { merging = value; }
    bool IsMerging() const override { return merging; }
    void SetLinkDifferentEisAttempted(bool value) override { linkDifferentEis = value; }
    bool WasLinkDifferentEisAttempted() const override { return linkDifferentEis; }
    void SetDBObserverLocked(bool value) override { observerLocked = value; }
    bool IsDBObserverLocked() const override { return observerLocked; }
    void CopyEi() override {}
    void PasteEi() override {}
    void SetPlacingImage(bool value) override
    {
        placingImage = value;
        placingImageCalls.push_back(value);
    }
    bool IsPlacingImage() const override { return placingImage; }
    void SetPlaceMode(hs::int32 mode) override { placeMode = mode; }
    hs::int32 GetPlaceMode() const override { return placeMode; }
    VyZiDocData* GetDocData(const hs::UIDRef& document) override
    {
        const hs::uint64 key = VyZiDocData::RegistryKey(document);
        if (const auto known = docData.find(key); known != docData.end())
        {
            known->second->AddRef();
            return known->second;
        }
        auto* record = new VyZiDocData(document);
        docData[key] = record;
        return record;
    }
    void RemoveDocData(hs::uint64 documentKey) override { docData.erase(documentKey); }
    void SetPlacingMath(bool value) override { placingMath = value; }
    bool IsPlacingMath() const override { return placingMath; }
    void SetSpareFlag(bool value) override { spare = value; }
    bool GetSpareFlag() const override { return spare; }

    std::map<hs::uint64, VyZiDocData*> docData;
    bool flagA = false;
    bool merging = false;
    bool linkDifferentEis = false;
    bool observerLocked = false;
    bool placingImage = false;
    // Every value given to SetPlacingImage, in order.
    std::vector<bool> placingImageCalls;
    hs::int32 placeMode = 0;
    bool placingMath = false;
    bool spare = false;
};
