#pragma once
// Wrapper of the source text range of one host hyperlink.

#include "host/base/HostTypes.h"
#include "host/objects/InterfacePtr.h"

namespace hs {
class IDataBase;
class IHyperlinkSource;
class IHyperlinkSourceRangeData;
class ITextRange;
}

/** Holds the source, its range data and its text range from construction to destruction; each
    answers 0 when the host object lacks the interface. Read only; main thread only. */
class IDHyperlinkSource
{
public:
    IDHyperlinkSource(hs::IDataBase* db, hs::UID uid);
    ~IDHyperlinkSource();
    IDHyperlinkSource(const IDHyperlinkSource&) = delete;
    IDHyperlinkSource& operator=(const IDHyperlinkSource&) = delete;

    hs::UID GetUID() const { return uid_; }
    hs::UID GetStoryUID() const;
    int GetStart() const;
    int GetLength() const;

private:
    hs::UID uid_;
    hs::IDataBase* db_;
    hs::InterfacePtr<hs::IHyperlinkSource> source_;
    hs::InterfacePtr<hs::IHyperlinkSourceRangeData> rangeData_;
    hs::InterfacePtr<hs::ITextRange> range_;
};
