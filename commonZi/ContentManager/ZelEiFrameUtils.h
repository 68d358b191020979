#pragma once
// Working on the frames of an editorial item (EI) as a whole: expanding a selection into what
// travels with it, the common EI and first page of a set of frames, check-out and editability
// tests, assigning frames to an EI and taking them out again, and default EI names. Both plug-ins
// compile these; nothing here depends on the user-interface plug-in. Main thread only.

#include "commonZi/KelPageItem.h"
#include "host/base/UIDList.h"
#include "host/base/UIDRef.h"

#include <string>
#include <vector>

/** Appends each input frame to output with everything that travels with it: every text frame of
    its thread in thread order (a frame already appended through its thread is not taken again
    from the input) and, with includeTableFrames exactly 1, the frames anchored in the story it
    shows (frames of text cells too, not those of graphic cells) right after the first frame of
    that story. Each story is handled once; a frame reached through two paths is appended twice. */
void ExpandFrameList(const std::vector<KelPageItem>& input, std::vector<KelPageItem>& output,
                     int includeTableFrames);

/** The EI id (mapped through the document) common to the frames: 0 when none stores one, -1 when
    two frames belong to different EIs. eiType takes the EI type of the last frame of the common EI,
    0 on a conflict, and is untouched when the answer is 0. Frames without an EI are skipped. */
int GetCommonEi(const hs::UIDList& frames, int& eiType);
/** GetCommonEi on the EI ids exactly as the frames store them. */
int GetCommonStoredEi(const hs::UIDList& frames, int& eiType);

/** The server page id and displayed page string (section prefix included) of the lowest-numbered
    page holding one of the frames (0 and empty when all lie on the pasteboard), and the first
    non-zero EI id of the frames in list order (0 when none). */
void GetFirstPageInfo(const hs::UIDList& frames, int& pageId, int& eiId, std::wstring& pageString);

/** The frames of the active selection: the item suite's selected items when the selection is not
    empty, else the frame holding the selected text; frames is left empty without either. No host
    error is left pending. */
void GetSelectedFrames(hs::UIDList& frames);

/** Takes the active selection out of its content: the text suite removes the tags of the selected
    text, else the item suite unassigns the selected items. Nothing without an active context. */
void UnassignSelection();

/** Takes every frame out of its EI through the active selection's item suite and removes the
    content tags of a text frame's whole story, table cells included. Nothing without an active
    context. */
void UntagFrames(const std::vector<KelPageItem>& frames);

/** Stores the EI id and type in each frame's record; unused is ignored. A value equal to the stored
    one leaves the record unmarked. */
void SetFramesEi(const hs::UIDList& frames, int unused, int eiType, int eiId);

/** True for a frame of EI type 1 or without a stored EI; else the document's content check-out mark
    of the stored EI, and with withLayout also its layout mark (both must be set). */
bool IsFrameCheckedOut(const hs::UIDRef& frame, bool withLayout);

/** Whether the frame and what it carries may be changed: an anchored frame by IsFrameCheckedOut; a
    text frame when every frame held in its story's tables and anchored objects is checked out (its
    own EI is not consulted); any other frame true. */
bool CanModifyFrame(const hs::UIDRef& frame, bool withLayout);
/** The same question as CanModifyFrame, under the name the content panels use. */
inline bool IsFrameContentEditable(const hs::UIDRef& frame, bool withLayout)
{
    return CanModifyFrame(frame, withLayout);
}

/** The proposed name of a new EI of the type on the page: FormatEiName with the ordinal one past
    the number of EIs of that type the document records on the page. */
std::wstring MakeDefaultEiName(const hs::UIDRef& document, const std::wstring& baseName, int eiType, int pageId,
                               const std::wstring& pageString);

/** "base_ordinal_ppage". */
std::wstring FormatEiName(const std::wstring& baseName, int ordinal, const std::wstring& pageString);
