#pragma once
// The model plug-in's implementation of IZelModelUtils on the session workspace.

#include "InDesignModel/Interfaces/IZelModelUtils.h"
#include "host/base/PMPoint.h"
#include "host/base/UIDList.h"
#include "host/framework/CPMUnknown.h"

#include <map>

/**
    Keeps the session-wide flags of IZelModelUtils as plain members, used on the main thread only,
    and the registry of document records: one VyZiDocData per document database, created by the
    first GetDocData and referenced again by each later one; the registry holds no reference, and
    the record's last Release takes it out (RemoveDocData) and deletes it. CopyEi keeps the centre
    of the selection it copied for any number of later PasteEi; the place mode lives in the place
    processor. Created by the host on the session workspace; nothing is persistent.
*/
class ZelModelUtils final : public hs::CPMUnknown<IZelModelUtils>
{
public:
    explicit ZelModelUtils(hs::IPMUnknown* boss);

    void SetFlagA(bool value) override { flagA_ = value; }
    bool GetFlagA() const override { return flagA_; }
    void SetMerging(bool value) override { merging_ = value; }
    bool IsMerging() const override { return merging_; }
    void SetLinkDifferentEisAttempted(bool value) override { linkAttempted_ = value; }
    bool WasLinkDifferentEisAttempted() const override { return linkAttempted_; }
    void SetDBObserverLocked(bool value) override { dbObserverLocked_ = value; }
    bool IsDBObserverLocked() const override { return dbObserverLocked_; }
    void CopyEi() override;
    void PasteEi() override;
    void SetPlacingImage(bool value) override { placingImage_ = value; }
    bool IsPlacingImage() const override { return placingImage_; }
    void SetPlaceMode(hs::int32 mode) override;
    hs::int32 GetPlaceMode() const override;
    VyZiDocData* GetDocData(const hs::UIDRef& document) override;
    void RemoveDocData(hs::uint64 documentKey) override;
    void SetPlacingMath(bool value) override { placingMath_ = value; }
    bool IsPlacingMath() const override { return placingMath_; }
    void SetSpareFlag(bool value) override { spareFlag_ = value; }
    bool GetSpareFlag() const override { return spareFlag_; }

    /** The centre of the selection when CopyEi last ran, in pasteboard coordinates. */
    hs::PMPoint GetCopyCentre() const { return copyCentre_; }

private:
    void RecordCopyCentre();
    void MovePastedItemsToCopyCentre(const hs::UIDList& items) const;

    bool flagA_ = false;
    bool merging_ = false;
    bool linkAttempted_ = false;
    bool dbObserverLocked_ = false;
    bool placingImage_ = false;
    bool placingMath_ = false;
    bool spareFlag_ = false;
    hs::PMPoint copyCentre_;
    std::map<hs::uint64, VyZiDocData*> docData_;
};
