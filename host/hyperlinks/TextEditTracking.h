#pragma once
// Hyperlink sources and text anchors follow the edits of their story's text (host-internal).

#include <functional>

namespace hs {

class ITextModel;
struct TextEdit;

namespace hyperlinks {

// Runs apply (the edit of the model) and then moves the text sources and anchored positions of
// the model's story as markers: text inserted at or before a position moves it; text inserted at a
// source's end stays outside the source; deleted text moves positions inside it to its start.
void TrackTextEdit(ITextModel& model, const TextEdit& edit, const std::function<void()>& apply);

}  // namespace hyperlinks
}  // namespace hs
