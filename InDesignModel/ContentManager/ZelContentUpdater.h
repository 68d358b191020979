#pragma once
// The model plug-in's content updater: content nodes of an editor-file archive into stories and frames.

#include "commonZi/ZelBaseContentUpdater.h"

#include "host/base/HostTypes.h"
#include "host/base/UIDList.h"
#include "host/base/UIDRef.h"
#include "host/tables/GridAddress.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

class VyTextStyle;

namespace hs {
class AttributeBossList;
class IDocument;
class ITableModel;
class ITextModel;
}  // namespace hs

/**
    Writes the content nodes of an editorial item whose content comes from an editor-file archive:
    text with the attributes its marks describe, paragraph, list and character styles, insertion-point
    marks, inline graphics, images of graphic frames and tables. Each node is written before the
    final character of its story's own thread (the threads of table cells follow it) and tagged over
    what it wrote there. Also copies the text of manual and external nodes into the item's cached
    content, and duplicates frames and threaded stories 20 points right and down.

    The run state (what the marks met so far in the current node say) is reset at every node; the
    table list and both stacks are empty again after a node whose tables and cells are all closed.
    Listeners are not owned and must outlive their registration. Host main thread only; not copyable.
*/
class ZelContentUpdater : public ZelBaseContentUpdater
{
public:
    /** The run state that text marks set; governs all text that follows in the node. */
    struct RunState {
        bool bold = false;
        bool italic = false;
        /** The "small_lowercase" capitalisation. */
        bool caps = false;
        /** 0 normal, 1 superscript, 2 subscript. */
        int script = 0;
        /** Path of the character style (groups and style separated by "#\#"). */
        std::wstring characterStyle;
        std::wstring paragraphStyle;
        /** The level read from a list mark. */
        int listLevel = 1;
        /** 0 none, 1 bulleted, 2 numbered. */
        int listKind = 0;
        /** The character style the text was written with ("CSTYLENAME"): governs where no "CPI"
            path names one. */
        std::wstring characterStyleName;
        /** The other paragraph and character formatting marks met so far in the node, by key (a
            rule by key and side); the last value of a key stands. Shared by the texts written
            under it, never changed once shared. */
        std::shared_ptr<const std::map<std::wstring, std::wstring>> formatting;
    };

    /** A "TABLE" mark that opened: whether its table was made, and how deep the position and cell
        stacks were before it. */
    struct OpenTable {
        bool inserted = false;
        std::size_t positionDepth = 0;
        std::size_t cellDepth = 0;
        /** The run state where the table stands: each cell's text starts from it (the story
            walker writes a cell with a writer of its own), and the text after the table goes on
            with it. */
        RunState outer;
    };

    /** An open table cell: its address and the cursor at its text start. */
    struct OpenCell {
        std::int32_t row = 0;
        std::int32_t column = 0;
        std::int32_t cursor = 0;
    };

    /** What a "TABLE" value asks for. */
    struct TableShape {
        std::int32_t rows = 0;
        std::int32_t columns = 0;
        std::int32_t headerRows = 0;
        std::int32_t footerRows = 0;
    };

    /** The document is not owned; the table list is bound to its database. */
    explicit ZelContentUpdater(hs::IDocument* document);
    ~ZelContentUpdater() override;

    /** Whether frames without a server binary or embedded image get their archived preview, the
        editor-file archive read for embedded images and previews, and where previews go. */
    void SetContext(bool placePreviews, const std::wstring& archivePath, const std::wstring& previewFolder);

    // --- Text flow, node text, duplication, listeners ---

    /** Writes the node in front of the final character of the story's own thread and, when no
        insertion failed, tags the written range. */
    void UpdateStory(const XERCES_CPP_NAMESPACE::DOMNode* node, const hs::UIDRef& story,
                     const StoryContext& context) override;
    /** Writes each text child of the node as the whole text of the element with the node id in the
        item's cached content (the last one wins); the content is not saved. */
    void UpdateManualNode(const XERCES_CPP_NAMESPACE::DOMElement* node, std::int32_t nodeId,
                          SObjectType objectType, std::int32_t objectId) override;
    hs::UIDRef DuplicateFrame(const hs::UIDRef& frame) override;
    /** Duplicates the story's thread, empties the copy's story up to its final character. */
    hs::UIDRef DuplicateStory(const hs::UIDRef& story) override;
    /** Appends; a listener may be added more than once. */
    void AddListener(Listener* listener) override;
    /** Removes the first occurrence; nothing when absent. */
    void RemoveListener(Listener* listener) override;
    /** Tells every listener, in registration order. */
    void NotifyFramePlaced(const hs::UIDRef& frame, std::int32_t nodeId);

    /** The walk of one node from start: text, marks, inline graphics and tables. start and count
        come back as the node's range in the thread it starts in: what is written into table cells
        (text, anchors and marks) is not counted. The inline set may be null; reused UIDs leave it.
        False when a text insertion failed (the walk ended there). */
    bool WriteNodeContent(const XERCES_CPP_NAMESPACE::DOMNode* node, hs::ITextModel* model, std::int32_t& start,
                          std::int32_t& count, hs::UID defaultParagraphStyle, std::set<hs::uint32>* inlineSet);
    /** Inserts the insertion-point mark a "ZelINSPOINT" value names at the cursor: 1 when one was
        inserted, else 0. */
    std::int32_t InsertInsertionPoint(hs::ITextModel* model, std::int32_t cursor, const std::wstring& value);
    void ResetRunState();

    const RunState& GetRunState() const { return runState_; }
    const hs::UIDList& GetTableList() const { return tableList_; }
    const std::deque<OpenCell>& GetCellStack() const { return cellStack_; }
    const std::deque<std::int32_t>& GetPositionStack() const { return positionStack_; }
    bool GetPlacePreviews() const { return placePreviews_; }
    const std::wstring& GetArchivePath() const { return archivePath_; }
    const std::wstring& GetPreviewFolder() const { return previewFolder_; }

    // --- Run attributes and styles ---

    /** Reads a mark into the run state: true for "CBOLD", "CITALIC", "CCAP" and "CSCRIPT" (the walk
        is done with them), false for every other target, also "CPI", "PSTYLENAME" and "PBN". */
    bool ReadAttributeInstruction(const std::wstring& target, const std::wstring& data);
    /** A "CPI" value: whether the style is on; path gets the style path (empty when none). */
    bool ParseCharacterStyleValue(const std::wstring& value, std::wstring& path) const;
    /** A "PBN" value into the run's list level and kind. */
    void ParseListValue(const std::wstring& value);
    /** Character formatting of [start, start + length) from the run state. */
    void ApplyCharacterAttributes(hs::ITextModel* model, std::int32_t start, std::int32_t length);
    /** Removes local character overrides from [start, start + length) only. */
    void ClearCharacterOverrides(hs::ITextModel* model, std::int32_t start, std::int32_t length);
    /** The style the path names, or the default character style for an empty path. */
    void ApplyCharacterStyle(hs::ITextModel* model, std::int32_t start, std::int32_t length, const std::wstring& path);
    /** Paragraph and list style of a range that starts a paragraph; currentStyle is the paragraph
        style the range has and follows what is applied. */
    void ApplyParagraphAttributes(hs::ITextModel* model, std::int32_t start, std::int32_t length,
                                  hs::UID& currentStyle);
    /** True when the target is a mark this system's writers write (marked characters, structure,
        table and formatting marks); any other is a newer server's and is kept where it stands. */
    bool IsKnownMark(const std::wstring& target);
    /** True when the mark is one of the paragraph or character formatting marks the text style
        writers write (style names aside); it is then kept in the run state's formatting. */
    bool ReadFormattingInstruction(const std::wstring& target, const std::wstring& data);
    /** The formatting the run state's marks describe, as local overrides of [start, start + length)
        where it differs from what the range's styles and the run state's own overrides give: the
        paragraph's, then the characters'. What differs is found once per formatting, styles and
        run state of a node. */
    void ApplyFormatting(hs::ITextModel* model, std::int32_t start, std::int32_t length, bool startsParagraph);

    // --- Images and inline graphics ---

    /** Tags the frame and places the node's graphic: a server binary, an embedded image or the
        archived preview; raises VyImportImageException ("Placing: " + path) when a file cannot be
        placed. */
    void PlaceImage(const hs::UIDRef& frame, const XERCES_CPP_NAMESPACE::DOMElement* element, std::int32_t nodeId,
                    SObjectType objectType, std::int32_t objectId) override;
    /** Reuses the inline with reusedInline (its anchor already moved) or creates a new one at the
        position, then places its image. The characters inserted: 1 for a new inline, else 0. */
    std::int32_t ProcessInlineItem(const XERCES_CPP_NAMESPACE::DOMElement* element, hs::ITextModel* model,
                                   const std::wstring& preview, double width, double height, std::int32_t position,
                                   std::int32_t nodeId, hs::UID reusedInline, std::int32_t binaryId, bool embedded,
                                   const std::wstring& embeddedName);
    /** Whether the document carries a system document type: pictures then take the transformation
        their content records instead of being fitted. */
    bool InSystemDocument() const;
    /** Fits the frame's image, or gives it the transformation the element records. True when done. */
    bool ApplyImageTransform(const hs::UIDRef& frame, const XERCES_CPP_NAMESPACE::DOMElement* element, bool fit);
    /** The extracted file's full path in the Temp folder, or empty. */
    std::wstring ExtractEmbeddedImage(const std::wstring& embeddedName);
    /** The extracted preview's full path in the preview folder, or empty (also with previews off). */
    std::wstring ExtractPreview(const hs::UIDRef& frame);

    // --- Tables ---

    /** A mark that is not a character mark: true only when a table was opened at the cursor. */
    bool ProcessTableInstruction(hs::ITextModel* model, const std::wstring& target, const std::wstring& data,
                                 std::int32_t& cursor);
    void InsertTable(hs::ITextModel* model, const std::wstring& value, std::int32_t cursor);
    /** Empty when the value does not read. */
    std::optional<TableShape> ParseTableValue(const std::wstring& value) const;
    /** Consecutive table anchor characters from the position. */
    std::int32_t CountTableAnchors(hs::ITextModel* model, std::int32_t position) const;
    /** Closes the innermost "TABLE" mark: when it made a table, the table leaves the list, cells
        left open in it close and the cursor returns after its anchor. */
    void CloseTable(hs::ITextModel* model, std::int32_t& cursor);
    /** Forgets every open table and cell: tables do not reach past their node. */
    void ResetTables();
    /** Opens or closes a cell. */
    void ProcessTableCell(const std::wstring& value, hs::ITextModel* model, hs::ITableModel* table,
                          std::int32_t& cursor);
    hs::GridArea ParseCellArea(const std::wstring& value) const;
    void ApplyColumnDimensions(hs::ITableModel* table, const std::wstring& value);
    void ApplyRowDimensions(hs::ITableModel* table, const std::wstring& value);
    /** Insets of the innermost open cell. */
    void ApplyCellInsets(hs::ITableModel* table, const std::wstring& value);
    void SetCellInsets(hs::ITableModel* table, const hs::GridArea& area, double top, double left, double bottom,
                       double right);
    /** Makes the innermost open cell a graphic cell holding a new frame with the image. */
    void ParseTableCellGraphicContent(const XERCES_CPP_NAMESPACE::DOMElement* element, hs::ITextModel* model,
                                      std::int32_t cursor, hs::ITableModel* table, const std::wstring& preview,
                                      std::int32_t binaryId, bool embedded, const std::wstring& embeddedName);

private:
    /** A text node held back with the run state it is to be written with. */
    struct HeldText {
        std::u16string text;
        RunState state;
    };
    /** Writes the texts (each but the last ends a paragraph) at the cursor with one insertion and
        formats each as WriteNodeContent does; moves the cursor and the count past them. False
        when the insertion failed. */
    bool WriteText(hs::ITextModel* model, const std::vector<HeldText>& texts, std::int32_t& cursor, std::int32_t& count,
                   hs::UID defaultParagraphStyle);
    /** The characters that anchor a table, an inline or kept markup take the run state's
        formatting, as the text around them: the story walker writes it for them. One that starts a
        paragraph formats the paragraph as text there would. */
    void FormatAnchors(hs::ITextModel* model, std::int32_t start, std::int32_t count, const RunState& state);
    /** A "GRAPHIC" child of the walk with an "inlineid", or inside a table. */
    void WriteGraphic(const XERCES_CPP_NAMESPACE::DOMElement& element, hs::ITextModel* model, std::int32_t& start,
                      std::int32_t& cursor, std::int32_t& count, std::set<hs::uint32>* inlineSet);

    /** An application of a style to a range, held back while a node's text is written so that
        those of consecutive ranges with the same style go as one command. */
    struct HeldStyle {
        hs::ITextModel* model = nullptr;
        std::int32_t start = 0;
        std::int32_t length = 0;
        hs::UID style = hs::kInvalidUID;
    };
    /** Applies the style to [start, start + length) of the strand (paragraph or character); while
        styles are held, joins a held range it continues with the same style, else applies the one
        held for that strand and holds this one. The strands are apart: a paragraph style does not
        make the character style held go, nor the other way round. */
    void ApplyStyle(hs::ITextModel* model, std::int32_t start, std::int32_t length, hs::UID style, bool paragraph);
    /** Applies the held styles. */
    void FlushStyles();
    /** Applies the style held for the strand (paragraph or character). */
    void FlushStyle(bool paragraph);
    /** What a style is looked up by: the document, what the name names (a character style's path,
        a paragraph style, a list style family), the name and the list level. */
    enum StyleLookup { kCharacterStylePath, kCharacterStyleName, kParagraphStyleName, kListStyleFamily };
    using StyleKey = std::tuple<hs::IDocument*, StyleLookup, std::wstring, int>;
    /** The style the lookup answers for the key; while styles are held (a node is being written,
        and the updater makes no style meanwhile) each key is looked up once. */
    hs::UID FoundStyle(StyleKey key, const std::function<hs::UID()>& lookUp);

    /** The host attributes a formatting state stands for, paragraph and character. */
    struct FormattingLists {
        std::shared_ptr<const std::map<std::wstring, std::wstring>> formatting;
        std::shared_ptr<hs::AttributeBossList> paragraph;
        std::shared_ptr<hs::AttributeBossList> character;
    };
    /** The lists of the run state's formatting, made once per formatting state of a node. */
    const FormattingLists& ListsOf(const std::shared_ptr<const std::map<std::wstring, std::wstring>>& formatting);
    /** What decides which of a formatting state's attributes differ from the text's own: the
        state, whether the text starts a paragraph, the styles it gets and the run state's faces,
        capitals, script and list. */
    using DifferenceKey = std::tuple<const void*, bool, hs::UID, hs::UID, int, int, int, int>;
    /** The overrides found for a key, paragraph and character, while a node is written. */
    std::map<DifferenceKey, std::pair<std::shared_ptr<hs::AttributeBossList>, std::shared_ptr<hs::AttributeBossList>>>
        differences_;
    std::vector<FormattingLists> formattingLists_;
    /** Reads formatting marks for their keys and makes their host attributes. */
    std::unique_ptr<VyTextStyle> formattingReader_;
    /** The paragraph style of the paragraph being written, kInvalidUID when not known. */
    hs::UID paragraphStyle_ = hs::kInvalidUID;
    /** The default paragraph style of the node being written. */
    hs::UID nodeParagraphStyle_ = hs::kInvalidUID;
    /** The inlines kept from the old text that the node being written may reuse; not owned. */
    std::set<hs::uint32>* inlineSet_ = nullptr;
    /** The character style the last text got. */
    hs::UID characterStyle_ = hs::kInvalidUID;

    RunState runState_;
    bool holdStyles_ = false;
    HeldStyle heldStyles_[2];
    /** The styles looked up while styles are held. */
    std::map<StyleKey, hs::UID> stylesFound_;
    hs::UIDList tableList_;
    std::deque<OpenCell> cellStack_;
    std::deque<std::int32_t> positionStack_;
    std::vector<OpenTable> openTables_;
    bool placePreviews_ = false;
    std::wstring archivePath_;
    std::wstring previewFolder_;
    std::vector<Listener*> listeners_;
};

/** The character style the path names ("#\#" between levels, names compared lower-cased), 0 when none. */
hs::UID FindCharacterStyleByPath(hs::IDocument* document, const std::wstring& path);
/** The first paragraph style, depth first, whose name equals the name without regard to case; 0 when none. */
hs::UID FindParagraphStyle(hs::IDocument* document, const std::wstring& name);
/** The first character style, depth first, whose name equals the name without regard to case; 0
    when none. */
hs::UID FindCharacterStyle(hs::IDocument* document, const std::wstring& name);
/** Moves [from, from + length) to the target through paste data, inside one transaction. */
bool MoveTextRange(hs::ITextModel* model, std::int32_t from, std::int32_t length, std::int32_t to);
