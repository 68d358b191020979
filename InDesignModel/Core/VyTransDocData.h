#pragma once
// The model plug-in's never-saved values of an open document (IVyTransDocData on documents).

#include "InDesignModel/Interfaces/IVyTransDocData.h"
#include "host/framework/CPMUnknown.h"

/**
    Plain value holder: every value starts false or 0 when the host creates the interface on a
    document and is gone when the document closes. No persistence, no undo snapshot, no
    notification. Main thread only.
*/
class VyTransDocData final : public hs::CPMUnknown<IVyTransDocData>
{
public:
    explicit VyTransDocData(hs::IPMUnknown* boss) : CPMUnknown(boss) {}

    void SetDeleteFileOnClose(bool value) override { deleteFileOnClose_ = value; }
    bool GetDeleteFileOnClose() const override { return deleteFileOnClose_; }
    void SetCloseRequested(bool value) override { closeRequested_ = value; }
    bool IsCloseRequested() const override { return closeRequested_; }
    void SetCeId(hs::int32 value) override { ceId_ = value; }
    hs::int32 GetCeId() const override { return ceId_; }
    void SetPrivilegeScopeId(hs::int32 value) override { privilegeScopeId_ = value; }
    hs::int32 GetPrivilegeScopeId() const override { return privilegeScopeId_; }
    void SetInstPubId(hs::int32 value) override { instPubId_ = value; }
    hs::int32 GetInstPubId() const override { return instPubId_; }
    void SetValue13(bool value) override { value13_ = value; }
    bool GetValue13() const override { return value13_; }
    void SetRemoveFolderOnClose(bool value) override { removeFolderOnClose_ = value; }
    bool GetRemoveFolderOnClose() const override { return removeFolderOnClose_; }
    void SetPreviewResolution(hs::int32 value) override { previewResolution_ = value; }
    hs::int32 GetPreviewResolution() const override { return previewResolution_; }
    void SetPreviewScale(hs::int32 value) override { previewScale_ = value; }
    hs::int32 GetPreviewScale() const override { return previewScale_; }
    void SetPreviewFixedWidth(hs::int32 value) override { previewFixedWidth_ = value; }
    hs::int32 GetPreviewFixedWidth() const override { return previewFixedWidth_; }

private:
    bool deleteFileOnClose_ = false;
    bool closeRequested_ = false;
    hs::int32 ceId_ = 0;
    hs::int32 privilegeScopeId_ = 0;
    hs::int32 instPubId_ = 0;
    bool value13_ = false;
    bool removeFolderOnClose_ = false;
    hs::int32 previewResolution_ = 0;
    hs::int32 previewScale_ = 0;
    hs::int32 previewFixedWidth_ = 0;
};
