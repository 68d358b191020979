#pragma once
// The system's view of one frame: its editorial data, placing a virtual path's file, its dump.

#include "commonZi/KelBoxKey.h"
#include "commonZi/ZiPageItem.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class KelPage;

/**
    A ZiPageItem that reads and writes the frame's editorial data through its VyZiItemData and
    VyZiMathData records. Every accessor is a complete read of the record (and a setter a store
    when the value changes); a caller that changes many fields at once works on VyZiItemData
    itself. A frame without a record answers 0, false or empty, and setting the default value on it
    stores nothing. Copied by value; main thread only.
*/
class KelPageItem : public ZiPageItem
{
public:
    KelPageItem() = default;
    explicit KelPageItem(const ZiPageItem& item) : ZiPageItem(item) {}
    explicit KelPageItem(const hs::UIDRef& ref) : ZiPageItem(ref) {}
    ~KelPageItem() override = default;
    KelPageItem(const KelPageItem&) = default;
    KelPageItem& operator=(const KelPageItem&) = default;
    KelPageItem& operator=(const ZiPageItem& item);
    KelPageItem& operator=(const hs::UIDRef& ref);

    std::int32_t GetType() const;
    void SetType(std::int32_t value);
    std::int32_t GetId() const;
    void SetId(std::int32_t value);
    bool IsTemplate() const;
    void SetTemplate(bool value);
    std::int32_t GetBoxId() const;
    void SetBoxId(std::int32_t value);
    /** The EI id as stored in the frame (see GetEiId). */
    std::int32_t GetStoredEiId() const;
    void SetEiId(std::int32_t value);
    bool IsEiAutomatic() const;
    std::int32_t GetTagObjectType() const;
    void SetTagObjectType(std::int32_t value);
    std::int32_t GetTagObjectId() const;
    void SetTagObjectId(std::int32_t value);
    std::int32_t GetTagIndex() const;
    void SetTagIndex(std::int32_t value);
    std::wstring GetTagName() const;
    void SetTagName(const std::wstring& value);
    bool HasPreview() const;
    void SetHasPreview(bool value);
    std::wstring GetPreviewName() const;
    /** Stores the text up to its first null character. */
    void SetPreviewName(const std::wstring& value);
    std::int32_t GetBinaryId() const;
    void SetBinaryId(std::int32_t value);
    std::int32_t GetEiType() const;
    void SetEiType(std::int32_t value);
    std::int32_t GetDocumentId() const;
    void SetDocumentId(std::int32_t value);
    std::int32_t GetVirtualPathId() const;
    void SetVirtualPathId(std::int32_t value);
    /** The text that goes with the virtual path: the file name asked from the server. */
    std::wstring GetTagRegistration() const;
    void SetTagRegistration(const std::wstring& value);
    /** The virtual path's file name (the tag registration). */
    std::wstring GetRelativeVirtualPath() const { return GetTagRegistration(); }
    bool IsReplaceTags() const;
    void SetReplaceTags(bool value);
    bool IsNoFixedImageWidth() const;
    void SetNoFixedImageWidth(bool value);
    /** Raw bytes. */
    std::string GetPreviewSnapshot() const;
    void SetPreviewSnapshot(const std::string& value);
    bool WereLinksUpToDate() const;
    void SetLinksUpToDate(bool value);
    bool IsMath() const;
    void SetIsMath(bool value);
    /** UTF-8 MathML. */
    std::string GetMathML() const;
    void SetMathML(const std::string& value);
    /** The attributes of the frame's content graphic that this program does not read, by name
        (VyZiGraphicAttributes); written again with the frame's "GRAPHIC" element. */
    std::map<std::wstring, std::wstring> GetKeptGraphicAttributes() const;
    void SetKeptGraphicAttributes(const std::map<std::wstring, std::wstring>& attributes);
    /** The record's int that an import clears before the document is registered anew: the
        document id. */
    void SetRecordValue(std::int32_t value) { SetDocumentId(value); }

    /** 0 when the stored EI id is 0; else the stored id translated by the document's per-EI map. */
    std::int32_t GetEiId() const;
    /** The stored EI id of the frame or, when 0, of the frame holding its table cell, of its inline
        container, or of the nearest ancestor storing one; 0 when none does. */
    std::int32_t FindStoredEiId() const;
    /** (stored EI id, box id). */
    KelBoxKey GetBoxKey() const;
    /** Gives the frame the document's next box id (0 when the document has no system data). */
    void AssignNewBoxId();
    /** Removes the frame's record, keeping only its binary id: no record at all when that is 0. */
    void ResetDataKeepBinary();
    /** Copies binary id, math flag and MathML from the other frame's records, then its host
        content; the result is that of the content copy. */
    bool CopyContentFrom(const KelPageItem& other, bool flag);
    /** Appends the frames of the thread, in thread order. */
    void GetThreadFrames(std::vector<KelPageItem>& frames) const;
    /** False when the frame lies on no page; else sets page. */
    bool GetPage(KelPage& page) const;

    /** Downloads the virtual path's file into the document's folder (reportErrors passed on) and
        places it. False, without a server call, when the virtual path id is 0 or the tag
        registration empty; false when the download fails. A file the host cannot place throws
        VyImportImageException ("Placing: " and the path, translated); a document without a file
        throws the download's VySoapException. */
    bool PlaceVirtualPathFile(bool reportErrors);

    /** The frame dump: one line per field, flags as 0 or 1, a blank line after. */
    std::wstring GetDebugText() const;

    /** Downloads the frame's binary next to the document's file and relinks the frame to it. False
        when the frame has no binary or the download gave no file; a failed relink throws
        VyImportImageException ("Placing: " and the path, translated). */
    bool PlaceBinary(bool showErrors);
};

/** The first element that refers to the same host object as item; the end when none does. */
std::vector<KelPageItem>::iterator FindPageItem(std::vector<KelPageItem>& items, const ZiPageItem& item);
