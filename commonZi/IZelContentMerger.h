#pragma once
// The merge of an editor file's content into an open document, as the document layer reaches it.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

class KelDocument;

/**
    One merge of an editor file into an open document: the checked-out EIs, the EI adjustments and
    the merge options are given first, then MakeMerge runs it. Made per merge by the factory
    installed with SetContentMergerFactory, or the default one. Main thread only.
*/
class IZelContentMerger
{
public:
    virtual ~IZelContentMerger() = default;
    virtual void SetEiIds(const std::set<int>& eiIds) = 0;
    virtual void SetEiAdjustments(const std::map<std::int32_t, std::int32_t>& adjustments) = 0;
    virtual void SetMergeOptions(bool flag, const std::wstring& text) = 0;
    /** Merges the file at the path; true on success. */
    virtual bool MakeMerge(const std::wstring& path) = 0;
};

/** Makes a merger working on the document. */
using ZelContentMergerFactory = std::function<std::unique_ptr<IZelContentMerger>(KelDocument& document)>;

/** Installs the process's factory (an empty one uninstalls it) and answers the one it replaces.
    Main thread only. */
ZelContentMergerFactory SetContentMergerFactory(ZelContentMergerFactory factory);
/** A merger from the installed factory (null when it makes none); without an installed factory the
    default merger (ZelDefaultContentMerger). */
std::unique_ptr<IZelContentMerger> CreateContentMerger(KelDocument& document);
