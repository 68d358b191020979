#pragma once
// Placing files as linked content, copying and replacing story text, reading it, and link queries.

#include "host/base/HostIDs.h"
#include "host/base/HostTypes.h"
#include "host/base/PMPoint.h"
#include "host/base/UIDRef.h"

#include <functional>
#include <string>
#include <vector>

namespace hs {
class IDataBase;
class IDFile;
class IPMStream;
}

// Main thread only. Failures are reported through the results; nothing throws.

/** Places the file as a linked resource, in one undo step: into the frame (its former content is
    replaced; the import options are those of the content's link, for a text frame its story's),
    or, with frame 0, as a new frame in the parent spanning the first two points. The UID of the
    placed item, 0 on failure (also for frame 0 without a parent or two points). The place gun is
    cleared when it is still loaded, and no host error is left pending. */
hs::UID PlaceFileIntoFrame(hs::IDataBase* database, const hs::IDFile& file, hs::UID frame, hs::UID parent,
                           const std::vector<hs::PMPoint>& points);

/** Replaces [destStart, destStart + destLength) of the destination story by a copy of
    [sourceStart, sourceStart + sourceLength) of the source story. 1, before any command, when a
    range is not valid: sourceLength must be above 0, destLength not negative, and neither range may
    reach a story's end character; else the copy command's result (0 on success). */
int ReplaceTextRange(const hs::UIDRef& sourceStory, hs::int32 sourceStart, hs::int32 sourceLength,
                     const hs::UIDRef& destStory, hs::int32 destStart, hs::int32 destLength);

/** Replaces every occurrence of the text in the story through the session's find/change. The
    settings it sets stay set for the session. The first non-zero result of its commands, else 0;
    0 with nothing replaced when no search scope can be made for the story. */
int ReplaceAllText(const std::wstring& findText, const std::wstring& replaceText, const hs::UIDRef& story);

/** Writes the table as a PNG file at the path: the area of its bounds on its holder frame's spread,
    drawn at the scales and resolutions. False when the file cannot be opened or drawing or writing
    fails; a file that was opened is removed again on failure. The table is its model (or its
    table frame). */
bool ExportTableSnapshotPng(const hs::UIDRef& table, const std::wstring& path, hs::PMReal xScale, hs::PMReal yScale,
                            hs::PMReal resolution, hs::PMReal minResolution);

/** Creates the file at the path as the host's PNG file type, lets write fill its stream and closes
    it. False when the file cannot be opened or write answers false; a file that was opened is
    then removed again (no partial image left behind). */
bool WritePngFile(const std::wstring& path, const std::function<bool(hs::IPMStream&)>& write);

/** The story's text in [start, end) as UTF-8: surrogate pairs joined, a lone surrogate U+FFFD.
    Empty when the story is missing. */
std::string GetStoryTextUTF8(const hs::UIDRef& story, hs::int32 start, hs::int32 end);

/** True when the item's content (first child) has exactly one link and that link's resource
    exists in the document's link manager. */
bool HasLinkedResource(const hs::UIDRef& item);

/** True for the classes of placed graphics: images, PDF, EPS and other placed files. */
bool IsPlacedGraphicClass(hs::ClassID itemClass);

/** The file URI of the item's placed graphic when it is linked (not embedded) to a named file;
    empty otherwise. Invalid UTF-8 in the URI becomes U+FFFD. */
std::wstring GetLinkFileURI(const hs::UIDRef& item);
