#pragma once
// Wrapper of one host hyperlink, with its source and destination.

#include "host/base/HostTypes.h"
#include "host/objects/InterfacePtr.h"

#include <memory>
#include <string>

class IDHyperlinkDestination;
class IDHyperlinkSource;

namespace hs {
class IDataBase;
class IHyperlink;
}

/** Holds the host hyperlink from construction to destruction; its source and destination wrappers
    are made on first use and kept. Read only; nothing here throws; main thread only. */
class IDHyperlink
{
public:
    IDHyperlink(hs::IDataBase* db, hs::UID uid);
    ~IDHyperlink();
    IDHyperlink(const IDHyperlink&) = delete;
    IDHyperlink& operator=(const IDHyperlink&) = delete;

    hs::UID GetUID() const { return uid_; }
    hs::UID GetSourceUID() const;
    hs::UID GetDestinationUID() const;
    std::shared_ptr<IDHyperlinkSource> GetSource();
    std::shared_ptr<IDHyperlinkDestination> GetDestination();
    hs::UID GetSourceStoryUID();
    int GetSourceStart();
    int GetSourceLength();
    bool IsURL();
    std::wstring GetDestinationURL();
    std::wstring GetDestinationName();
    /** The name the host's hyperlink utilities give. */
    std::wstring GetName() const;
    /** True when the target document is named in the hyperlink's name. */
    bool UsesNamedTarget() const;
    /** The server id of the document holding the destination: with a named target the number
        between "-ID" and "-V" of the name (0 when a marker is missing; 0 and one WARN line when the
        text is not a number), else the id recorded for the hyperlink's own document (0 without). */
    int GetTargetDocumentId();

private:
    hs::UID uid_;
    hs::IDataBase* db_;
    hs::InterfacePtr<hs::IHyperlink> hyperlink_;
    std::shared_ptr<IDHyperlinkSource> source_;
    std::shared_ptr<IDHyperlinkDestination> destination_;
};
