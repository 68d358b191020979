#pragma once
// Wrapper of one host page item (frame, group, image, inline or anchored object).

#include "host/base/PMRect.h"
#include "host/base/UIDList.h"
#include "host/base/UIDRef.h"

#include <map>
#include <string>
#include <vector>

class ZiPage;
namespace hs {
class IPageItemTypeUtils;
class IPMStream;
}

/**
    Names one host page item by its UIDRef, with the text of the last failure an operation
    recorded. Copied by value: a copy refers to the same item and starts with an empty error text.
    Owns nothing of the host; invalid while it holds the null reference (no database or UID 0).
    Host interfaces are taken per call and released before it returns; nothing here throws: a
    missing interface gives false, 0, an empty list or the null reference. Main thread only.
*/
class ZiPageItem
{
public:
    ZiPageItem() = default;
    explicit ZiPageItem(const hs::UIDRef& ref) : ref_(ref) {}
    virtual ~ZiPageItem() = default;
    ZiPageItem(const ZiPageItem& other) : ref_(other.ref_) {}
    ZiPageItem& operator=(const ZiPageItem& other)
    {
        ref_ = other.ref_;
        return *this;
    }

    bool IsValid() const { return !ref_.IsNull(); }
    const hs::UIDRef& GetUIDRef() const { return ref_; }
    void SetUIDRef(const hs::UIDRef& ref) { ref_ = ref; }
    /** The root object of the item's database. */
    hs::UIDRef GetDocumentUIDRef() const;
    /** Same database and UID. */
    bool IsSame(const ZiPageItem& other) const;
    /** One test of the host's page-item type utilities (e.g. &IPageItemTypeUtils::IsTextFrame) on
        the item; false for the null reference or without the utilities. */
    using TypeTestFunction = hs::bool16 (hs::IPageItemTypeUtils::*)(const hs::UIDRef&) const;
    static bool TypeTest(const hs::UIDRef& item, TypeTestFunction test);

    /** The last error text; with clear the stored text is emptied afterwards. */
    std::wstring GetLastError(bool clear);
    void SetLastError(const std::wstring& text) { lastError_ = text; }

    /** Child 0 in the hierarchy; null without one. */
    hs::UIDRef GetFirstChildRef() const;
    /** Appends a wrapper per child in hierarchy order; with expand, groups are replaced by their
        members at any depth. */
    void GetChildren(std::vector<ZiPageItem>& children, bool expand) const;
    /** True when a parent is a group; out (when given) receives the nearest one, or with outermost
        the outermost one. */
    bool GetParentGroup(ZiPageItem* group, bool outermost) const;
    /** For a text frame: the graphic frames holding the text frames of its thread, in order. */
    void GetThreadFrames(hs::UIDList& frames) const;
    /** The graphic frame holding the first text frame of the thread; a copy of this wrapper for
        other items or when none is found. */
    ZiPageItem GetFirstThreadFrame() const;

    bool IsGroup() const;
    /** A graphic frame without text (image or empty frame). */
    bool IsGraphicFrame() const;
    bool IsTextFrame() const;
    bool IsExcludedKind() const;
    bool IsNestedKind() const;
    bool IsTextCarrierKind() const;
    bool IsCellContent() const;

    /** The owner page; 0 on the pasteboard or on a master spread. */
    hs::UID GetPageUID() const;
    bool GetPage(ZiPage& page) const;
    bool IsOnMasterPage() const;
    /** The bounding box relative to the top-left of the item's page (spread coordinates for an
        item on no page); false without hierarchy, spread or geometry. */
    bool GetBounds(double& left, double& top, double& width, double& height) const;
    /** 1-based pre-order position in the spread's tree (the spread counts 1): later siblings and
        what lies below them count higher. False without hierarchy or root. */
    bool GetStackingPosition(int& position) const;

    /** The URL of the hyperlink whose source is this item; empty when there is none or its
        destination is not a URL. */
    std::wstring GetHyperlinkURL() const;

    // Anchors, table cells, locks, appearance and the text of text frames.

    /** The bounding box in spread coordinates, in one call of the transform facade; an empty
        rectangle without the facade or the geometry. */
    hs::PMRect GetTransformedBounds() const;
    /** Width and height of GetTransformedBounds; the outputs are untouched without the facade or
        the geometry. */
    void GetBoundsSize(double& width, double& height) const;
    /** For an anchored item: its parent when that is the anchor object in the text; 0 otherwise. */
    hs::UID GetAnchorUID() const;
    /** True when the item is inline; out (when given) then receives what holds it inline. */
    bool GetInlineContainer(ZiPageItem* container) const;
    /** For the content of a table cell: the frame that holds the table; null otherwise. */
    hs::UIDRef GetCellOwnerFrameRef() const;
    bool IsInline() const;
    /** The item or one of its ancestors is inline. */
    bool IsInsideInline() const;
    /** The item itself (not a group holding it) is an object anchored in text. */
    bool IsAnchored() const;
    bool IsInTableCell() const;
    /** The graphic frame holding the text frame that shows the anchor of the item, or of its nearest
        anchored ancestor; false without an anchor or when no frame shows it. */
    bool GetAnchorFrame(ZiPageItem& frame) const;

    /** The edit lock: for a text frame its story's, otherwise the item's own. */
    bool IsEditLocked() const;
    /** Sets both edit-lock settings: for a text frame those of its story; otherwise the item's own,
        and then the position lock of its children through the host's lock command. */
    void SetEditLocked(bool locked);
    /** Locks or unlocks the item's position when the host says it can; nothing otherwise. */
    void SetPositionLocked(bool locked);
    /** Whether the item's position is locked. */
    bool IsPositionLocked() const;

    /** The swatch the item is filled with; 0 when none. */
    hs::UID GetFillSwatchUID() const;
    /** Fills the item with the document's swatch of the colour (0xRRGGBB), made when missing. */
    void SetFillColor(int rgb);
    /** Stores the UTF-8 text as the item's own description. */
    void SetImageDescription(const std::string& utf8);
    /** For a text frame: the paragraph style at index 0 of its story; 0 otherwise. */
    hs::UID GetFirstParagraphStyle() const;
    /** For a text frame: gives the style to each paragraph run of its story that carries one of
        the workspace's two default paragraph styles. */
    void ApplyParagraphStyle(hs::UID style);
    /** For a text frame: replaces each tag (in key order) with its text throughout its story. */
    void ReplaceTags(const std::map<std::wstring, std::wstring>& tags);

    // Content: placing, relinking, copying, threading, snapshots and image export
    // (ZiPageItemContent.cpp).

    /** Places the file into the frame. False, with nothing done, when the frame is edit-locked;
        with keepParagraphStyle the frame's first paragraph style is given back to the placed
        text's default-styled paragraphs; with updateLink the new link is brought up to date.
        True when the host placed something. */
    bool PlaceFile(const std::wstring& path, bool keepParagraphStyle, bool updateLink);
    /** Brings the link of the item's content up to date when the host says it can be; true when
        the update ran and succeeded. */
    bool UpdateLink();
    /** Points the link of the frame's content at another file: the path itself with isFullPath,
        else the file of the current link's name in the folder at the path. Never throws; false
        with the reason in GetLastError on failure (empty when the host refused without one). No
        host error is left pending. */
    bool RelinkContent(const std::wstring& path, bool isFullPath);
    /** False only when the content's single link leads to an existing resource whose file
        changed or is missing. */
    bool IsLinkUpToDate() const;
    /** IsLinkUpToDate for a graphic frame; for a group false when a member at any depth is a
        graphic frame whose link is not up to date; true otherwise. */
    bool AreLinksUpToDate() const;
    bool IsImageEmbedded() const;
    /** Writes the embedded content to the file; false when the content is not embedded or the
        write fails. */
    bool ExportEmbeddedContent(const std::wstring& path) const;
    /** True when the content's single link leads to a resource of the host's file type 286. */
    bool HasLinkedFileType() const;
    /** Copies the other frame's content (text or image) into this frame; an edit lock on this
        frame is lifted for the copy and set again. The flag is passed on to the text commands. */
    bool CopyContentFrom(const ZiPageItem& other, bool flag);
    /** Deletes a text frame's story text up to its final character; false for other items or
        when the delete command cannot be made. */
    bool ClearText(bool flag);
    /** Threads the other text frame after this one. */
    bool LinkTextFrame(const ZiPageItem& other);
    /** Takes a text frame out of its thread unless the host's check blocks it. */
    bool UnlinkTextFrame();

    /** Creates the file and writes the item's snapshot into it as PNG; a file that was created is
        removed again when drawing or writing fails. */
    bool WriteSnapshotFile(const std::wstring& path, double xScale, double yScale, double resolution1,
                           double resolution2, bool useBounds) const;
    /** Draws the item and writes it as PNG into the open stream. */
    bool WriteSnapshotPNG(hs::IPMStream* stream, double xScale, double yScale, double resolution1,
                          double resolution2, bool useBounds) const;
    /** The item drawn at scale 1 and 72 dpi as raw pixel rows; empty when drawing fails. */
    std::string GetSnapshotBytes() const;
    /** Writes the frame's image at its own size and resolution to the path (format from the
        extension) and gives its size and resolution in the outputs that are not null. False, with
        the outputs untouched, when there is no image or it cannot be decoded or written. */
    bool ExportImage(const std::wstring& path, int* width, int* height, double* xResolution,
                     double* yResolution) const;

private:
    bool CopyGraphicContentFrom(const ZiPageItem& other);
    bool CopyTextFrom(const ZiPageItem& other, bool flag);
    bool CopyFrameTextFrom(const ZiPageItem& other, bool flag);
    void AlignImageTo(const ZiPageItem& other);
    bool RelinkContentChecked(const std::wstring& path, bool isFullPath);

private:
    hs::UIDRef ref_;
    std::wstring lastError_;

public:
    // Thread questions that only the model plug-in asks (defined in the model library).

    /** The frame's thread has more than one frame; false for a frame that is not a text frame. */
    bool IsThreaded() const;
    /** The thread has fewer than two frames, or this frame is its last one. */
    bool IsLastFrameOfThread() const;

public:
    /** Deletes the first child of a graphic frame (its placed content) with the host's delete
        command; false for anything else or when the command fails. */
    bool DeleteContent();
};
