#pragma once
// The model plug-in's session-wide flags, EI copy and paste and per-document data registry,
// answered on the session workspace.

#include "host/base/UIDRef.h"
#include "host/objects/IPMUnknown.h"

class VyZiDocData;

/**
    One object per session workspace, shared by both plug-ins. Its flags let one part of the
    system tell the document and database observers that the edits now happening are its own;
    callers that set a flag around an operation save the old value and restore it themselves.
    Setters store the value and nothing else (no notification, nothing persistent); every flag is
    false after construction.

    The operations keep this order in both plug-ins (slots 3 to 22 after the three of IPMUnknown).
    Main thread only; no operation reports an error.
*/
class IZelModelUtils : public hs::IPMUnknown
{
public:
    static constexpr hs::PMIID kDefaultIID{0xC1A34};

    // Set while an EI's frames are being duplicated.
    virtual void SetFlagA(bool value) = 0;
    virtual bool GetFlagA() const = 0;
    // Set around document merges, box and EI pastes and the emptying of tagged text; the document
    // observers skip their checks meanwhile.
    virtual void SetMerging(bool value) = 0;
    virtual bool IsMerging() const = 0;
    // Set when the user linked frames of two different EIs; the user interface clears it after
    // telling the user.
    virtual void SetLinkDifferentEisAttempted(bool value) = 0;
    virtual bool WasLinkDifferentEisAttempted() const = 0;
    // While set, the model's database observer ignores changes.
    virtual void SetDBObserverLocked(bool value) = 0;
    virtual bool IsDBObserverLocked() const = 0;
    // The "Copy EI" and "Paste EI" buttons of the content palette.
    virtual void CopyEi() = 0;
    virtual void PasteEi() = 0;
    // Set around programmatic image and binary placement.
    virtual void SetPlacingImage(bool value) = 0;
    virtual bool IsPlacingImage() const = 0;
    // The mode of the place processor: the common EI of the selected frames (0 none, -1 several).
    virtual void SetPlaceMode(hs::int32 mode) = 0;
    virtual hs::int32 GetPlaceMode() const = 0;
    // The document's shared record with one reference for the caller; null while the registry is
    // not available.
    virtual VyZiDocData* GetDocData(const hs::UIDRef& document) = 0;
    // Forgets the registry entry of the document key (the identity of the document's database);
    // the record itself is left alone.
    virtual void RemoveDocData(hs::uint64 documentKey) = 0;
    // Set around MathML placement by the user interface.
    virtual void SetPlacingMath(bool value) = 0;
    virtual bool IsPlacingMath() const = 0;
    // Kept in its place; no caller uses it.
    virtual void SetSpareFlag(bool value) = 0;
    virtual bool GetSpareFlag() const = 0;
};
