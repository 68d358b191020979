#pragma once
// The fixture builder's text steps: stories with text, runs and styles.

#include "host/base/HostIDs.h"
#include "host/objects/InterfacePtr.h"
#include "host/tables/GridAddress.h"
#include "host/testing/DocBuilder.h"
#include "host/text/TextIDs.h"

#include <string>

namespace hs {

class ITextModel;

// Adds text to a document built by a DocBuilder, outside commands (no undo step), as a file made
// elsewhere would hold it. Text is UTF-8; "\r" ends a paragraph. Ranges are not checked: a
// fixture passes sound ones.
class TextBuilder {
public:
  explicit TextBuilder(DocBuilder& document) : document_(document) {}

  // A new story holding the text (and its final character after it).
  UID AddStory(const std::string& text = {});
  void Insert(UID story, int32 position, const std::string& text);
  // Applies the attribute as an override of the strand on [start, start + length).
  void ApplyAttribute(UID story, int32 start, int32 length, const IPMUnknown* attribute,
                      ClassID strand = kCharAttrStrandBoss);
  // Applies a style (e.g. a paragraph style of the workspace) to the range of the strand.
  void ApplyStyle(UID story, int32 start, int32 length, UID style, ClassID strand = kParaAttrStrandBoss);
  InterfacePtr<ITextModel> Model(UID story) const;

  // A graphic frame on the spread holding a text frame of the story (kInvalidUID: a new story),
  // appended to the story's frame thread. Returns the graphic frame.
  UID AddTextFrame(UID spread, const PMRect& bounds, UID story = kInvalidUID);
  // Owned items. An inline: U+FFFC at the position anchors a new inline item whose first child is
  // a frame with the bounds; returns the inline item. A footnote: U+0004 at the position and a
  // thread with its text; returns the footnote reference.
  UID AddInline(UID story, int32 position, const PMRect& bounds);
  // With marker, the footnote's text begins with its marker (U+0004), as the host writes it.
  UID AddFootnote(UID story, int32 position, const std::string& text, bool marker = false);
  // A table anchored at the position (U+0016), every cell a text cell; returns the table model.
  UID AddTable(UID story, int32 position, int32 rows, int32 cols, int32 headerRows = 0, int32 footerRows = 0);
  // Inserts text at the start of a text cell.
  void SetCellText(UID table, const GridAddress& cell, const std::string& text);
  // Makes the cell a graphic cell holding a new frame with the bounds; returns the frame.
  UID AddGraphicCell(UID table, const GridAddress& cell, const PMRect& bounds);

  // The text frame (multi-column item) of a graphic frame, and the story it shows.
  UID TextFrameOf(UID graphicFrame) const;
  UID StoryOf(UID graphicFrame) const;

  // A host integer attribute (kTextAttrColorBoss, kTextAttrSizeBoss) with the value; null when
  // its creation fails.
  static InterfacePtr<IPMUnknown> IntAttribute(ClassID attributeClass, int32 value);

private:
  DocBuilder& document_;
};

}  // namespace hs
