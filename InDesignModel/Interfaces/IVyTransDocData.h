#pragma once
// Values of one open document that are never saved with it.

#include "host/base/HostTypes.h"
#include "host/objects/IPMUnknown.h"

/**
    On documents: what to do with the file when the document closes, the server ids of privilege
    checks and content documents, preview settings and one flag of the user-interface plug-in. All
    values are false or 0 when the host creates the interface; nothing is persistent. Main thread
    only.

    The operations keep this order in both plug-ins (slots 3 to 22 after the three of IPMUnknown).
*/
class IVyTransDocData : public hs::IPMUnknown
{
public:
    static constexpr hs::PMIID kDefaultIID{0xC1A29};

    virtual void SetDeleteFileOnClose(bool value) = 0;
    virtual bool GetDeleteFileOnClose() const = 0;
    virtual void SetCloseRequested(bool value) = 0;
    virtual bool IsCloseRequested() const = 0;
    virtual void SetCeId(hs::int32 value) = 0;
    virtual hs::int32 GetCeId() const = 0;
    virtual void SetPrivilegeScopeId(hs::int32 value) = 0;
    virtual hs::int32 GetPrivilegeScopeId() const = 0;
    virtual void SetInstPubId(hs::int32 value) = 0;
    virtual hs::int32 GetInstPubId() const = 0;
    /** Set by the user-interface plug-in around one host document-file operation. */
    virtual void SetValue13(bool value) = 0;
    virtual bool GetValue13() const = 0;
    virtual void SetRemoveFolderOnClose(bool value) = 0;
    virtual bool GetRemoveFolderOnClose() const = 0;
    /** Dots per inch, 0 meaning 72. */
    virtual void SetPreviewResolution(hs::int32 value) = 0;
    virtual hs::int32 GetPreviewResolution() const = 0;
    /** Thousandths, 0 meaning 1. */
    virtual void SetPreviewScale(hs::int32 value) = 0;
    virtual hs::int32 GetPreviewScale() const = 0;
    /** Pixels, 0 meaning none. */
    virtual void SetPreviewFixedWidth(hs::int32 value) = 0;
    virtual hs::int32 GetPreviewFixedWidth() const = 0;
    virtual ~IVyTransDocData() = default;
};
