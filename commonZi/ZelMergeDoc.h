#pragma once
// Brings a newer server version of an open document, or an editor file, into the open document.

#include <cstdint>
#include <map>
#include <string>

class KelDocument;
class SDInfoDoc;

/**
    One merge, made on the stack: downloads the server's version of an open page document, opens
    it beside the open one and lets the open document take the frames of the EIs the user has not
    checked out and the annotations of other users; an editor file goes through the content merger
    (IZelContentMerger). Every change the merge makes to the session's state (command sequence,
    database-observer lock, document observers, merging flag) is undone on every exit, also when
    an exception leaves it. Main thread only.
*/
class ZelMergeDoc
{
public:
    ZelMergeDoc() = default;
    virtual ~ZelMergeDoc() = default;
    ZelMergeDoc(const ZelMergeDoc&) = delete;
    ZelMergeDoc& operator=(const ZelMergeDoc&) = delete;

    /** Merges the server's last version into the open page document of the id (not read-only);
        false when none is open, the version could not be opened or its frames were not merged. */
    bool MergeServerVersion(std::int32_t documentId);
    /** Downloads the server's last version of the open document into its repository folder and
        opens it into the wrapper; false on a server failure, a bad file name or a failed open. */
    bool OpenLastVersion(KelDocument& version, KelDocument& open);
    /** Merges the newer version into the open document and saves it; true. When the host refuses
        a command of the frame merge, the merge's commands are undone and the document keeps its
        frames, version and file: one ERROR line, the host error cleared, false. */
    bool MergeDocuments(KelDocument& newer, KelDocument& open);
    /** Downloads the record's file into Temp and merges it by the record's type (1 page document,
        10 editor file); false for other types, a server failure, a bad file name or a page document
        whose frames were not merged. */
    bool MergeDownloadedDocument(const SDInfoDoc& record, KelDocument& open);
    /** Merges an editor file through the content merger (the installed one, else the default
        one); false (one ERROR line) when the installed factory makes none, and false when the
        merger answers false (the default one: the document is no open page document of the
        system, so nothing was merged). The open document is not saved. */
    bool MergeEditorFile(const std::wstring& path, KelDocument& open);
    /** Writes the record's document values and page rows into the opened document; true. */
    bool ApplyServerDocInfo(KelDocument& document, const SDInfoDoc& record);

    /** The flag and text passed to the content merger of an editor file. With the flag set and no
        text, the previews go to the "previews" folder beside the open document's file (the user's
        Temp folder for a document without one). */
    void SetMergeOptions(bool flag, const std::wstring& text);
    /** An editor file's frames that have neither a server picture nor an embedded one (formula
        frames, picture cells) get their archived previews, kept beside the open document. */
    void PlaceArchivedPreviews() { SetMergeOptions(true, std::wstring()); }

    // Server document files (ZelMergeDocDownload.cpp).
    /** The EI adjustment handed to the content merger: the EI's content goes to the value's EI; a
        second call for the EI replaces the first. */
    void SetEiAdjustment(std::int32_t eiId, std::int32_t value);
    /** Downloads the named file of the server document into the user's Temp folder, without error
        display; true and the local path on success, false (path unchanged) on a server failure or
        a name that is not one plain component (no request then). */
    bool DownloadDocument(std::int32_t documentId, const std::wstring& fileName, std::wstring& path);
    /** Downloads the file and merges it as an editor file into the open document; the download is
        removed after the merge, also when the merge finds the file damaged (false, GetFailure names
        the damage). False when the download failed. */
    bool MergeServerDocument(std::int32_t documentId, const std::wstring& fileName, KelDocument& open);
    /** MergeServerDocument, by the name the engine's document commands use. */
    bool MergeEditorDocument(std::int32_t documentId, const std::wstring& fileName, KelDocument& open);
    const std::map<std::int32_t, std::int32_t>& GetEiAdjustments() const { return eiAdjustments_; }
    /** Why the last download or merge of a server document failed ("the download of the editor
        document failed: <the server's text or the call's cause>"); empty when it did not fail or
        the cause is not known. */
    const std::wstring& GetFailure() const { return failure_; }

private:
    bool mergeFlag_ = false;
    std::wstring mergeText_;
    std::wstring versionPath_;
    std::wstring versionFolder_;
    std::map<std::int32_t, std::int32_t> eiAdjustments_;
    std::wstring failure_;
};
