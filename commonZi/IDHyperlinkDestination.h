#pragma once
// Wrapper of one host hyperlink destination (a text anchor or a URL).

#include "host/base/HostTypes.h"
#include "host/objects/InterfacePtr.h"

#include <string>

namespace hs {
class IAnchoredTextPosition;
class IDataBase;
class IHyperlinkAnchorData;
class IHyperlinkDestination;
}

/** Holds the destination, its anchor data and the anchored text position from construction to
    destruction, and the bookmark recorded for it. Read only; main thread only. */
class IDHyperlinkDestination
{
public:
    IDHyperlinkDestination(hs::IDataBase* db, hs::UID uid);
    ~IDHyperlinkDestination();
    IDHyperlinkDestination(const IDHyperlinkDestination&) = delete;
    IDHyperlinkDestination& operator=(const IDHyperlinkDestination&) = delete;

    hs::UID GetUID() const { return uid_; }
    bool IsTextAnchor() const;
    bool IsURL() const;
    std::wstring GetURL() const;
    /** The recorded bookmark's name when it exists, else the destination's own name. */
    std::wstring GetName() const;
    hs::UID GetStoryUID() const;
    int GetTextIndex() const;
    bool HasBookmark() const { return bookmark_ != hs::kInvalidUID; }
    void SetBookmarkUID(hs::UID bookmark) { bookmark_ = bookmark; }

private:
    hs::UID uid_;
    hs::IDataBase* db_;
    hs::InterfacePtr<hs::IHyperlinkDestination> destination_;
    hs::InterfacePtr<hs::IHyperlinkAnchorData> anchor_;
    hs::InterfacePtr<hs::IAnchoredTextPosition> position_;
    hs::UID bookmark_ = hs::kInvalidUID;
};
