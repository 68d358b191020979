#pragma once
// Stories, their text frames and frame threads (host-internal).

#include "host/base/UIDList.h"

#include <string>
#include <vector>

namespace hs {
class IDataBase;
}

namespace hs::text {

// A new story (its text model made at once); with signal, 0x203 is sent with the story in 0x221.
UID NewStory(IDataBase* db, bool signal = true);
// Deletes the stories and sends 0x21B with their UIDs in 0x1001 (nothing for an empty list).
void DeleteStories(IDataBase* db, const std::vector<UID>& stories);
// A new text frame showing the story as the last child of the graphic frame, appended to the
// story's frame thread.
UID NewTextFrame(IDataBase* db, UID graphicFrame, UID story);
// The text frame of an item: the item itself when it is one, else a graphic frame's text frame;
// kInvalidUID when none.
UID TextFrameOf(IDataBase* db, UID item);
UID StoryOf(IDataBase* db, UID textFrame);
std::vector<UID> FramesOf(IDataBase* db, UID story);
void SetFrames(IDataBase* db, UID story, const std::vector<UID>& frames);

// Threads the second frame's story after the first frame's: the second story's text is appended
// to the first story's primary text, its frames follow the first frame's thread and the second
// story is deleted. Then runs 0x6222 nested, naming the resulting story. False with the global
// error set when the items are not two text frames of different stories.
bool ThreadFrames(IDataBase* db, UID first, UID second);
// Takes the frame out of its thread: it shows a new empty story. Refused while its host check is
// set or when it is the thread's only frame.
bool UnthreadFrame(IDataBase* db, UID frame);

// Before items are deleted: their text frames leave their threads; stories left without frames
// are deleted (0x21B).
void ForgetFrames(IDataBase* db, const std::vector<UID>& items);
// After items were duplicated (copies[i] of sources[i]): every story shown by copied text frames
// is copied into a new story (0x203; its text pasted by a text edit command, so the paste hooks
// run), threaded through the copies of its frames in the old
// thread's order. Inside an inline of a story being copied this way, a frame showing that same
// story keeps showing it (the copying ends).
void FinishDuplicate(IDataBase* db, const std::vector<UID>& sources, const std::vector<UID>& copies);

// Gives the copy (an empty story of the target database) the primary text of the source story
// through the paste path (a text edit command: the paste hooks run, the owned items anchored in
// the text arrive as copies, in another database through the copy utility); the final
// character's runs follow. Stories already being copied further up are passed over (false), so
// that a text frame inside an inline of the story it shows ends the copying.
bool PasteStoryText(IDataBase* source, UID story, IDataBase* target, UID copy);
// Whether the story's text is being pasted into a copy further up.
bool IsCopyingStory(IDataBase* source, UID story);

}  // namespace hs::text
