#pragma once
// Writes a range of a host story, its graphics and its tables as content XML under a DOM element.

#include "host/base/HostTypes.h"
#include "host/base/UIDRef.h"
#include "host/objects/InterfacePtr.h"
#include "host/tables/GridAddress.h"
#include "host/text/RangeData.h"

#include <xercesc/util/XercesDefs.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

XERCES_CPP_NAMESPACE_BEGIN
class DOMDocument;
class DOMElement;
class DOMImplementation;
XERCES_CPP_NAMESPACE_END

namespace hs {
class IDocument;
class ITableModel;
class ITextModel;
}  // namespace hs

class IDHyperlink;
class IDHyperlinkDestination;
class IZelModelUtils;
class VyTextStyle;

/**
    Turns host content into content XML: text nodes and processing instructions appended, in the
    order the walk meets them, under the element the caller gives; a "GRAPHIC" element per frame or
    inline graphic (with the MathML of math frames after it), and tables as "TABLEGRAPHIC" elements
    followed by the table, row and cell marks.

    Built on the caller's document, or, without one, on its own "MarlixDoc" document (root
    "version" "1", sections CONTENT, LAYOUT, INTERACTIVE, ENTITY) which it releases when destroyed;
    a caller's document is never released. The style stack holds one text style writer per walk in
    progress and is back to its size when a walk ends, on every path. Listeners are not owned and
    must outlive the writing. A DOM error propagates as the XML library's DOM exception.

    One writing job on the host main thread; not copyable.
*/
class CVyKelXMLGenerator
{
public:
    /** Told of every "GRAPHIC" element WriteGraphic creates, once, after its attributes are set
        and it is in the tree. */
    class Listener
    {
    public:
        virtual void GraphicWritten(const hs::UIDRef& frame, XERCES_CPP_NAMESPACE::DOMElement* element) = 0;
        virtual ~Listener() = default;
    };

    /** The document may be null: the generator then makes and owns its own. */
    explicit CVyKelXMLGenerator(XERCES_CPP_NAMESPACE::DOMDocument* document = nullptr);
    virtual ~CVyKelXMLGenerator();
    CVyKelXMLGenerator(const CVyKelXMLGenerator&) = delete;
    CVyKelXMLGenerator& operator=(const CVyKelXMLGenerator&) = delete;

    /** Only with the XML library's "Core" implementation: a new owned document whose root has the
        name, "version" "1" and the four empty sections. */
    void CreateDocument(const std::wstring& rootName);
    XERCES_CPP_NAMESPACE::DOMDocument* GetDocument() const { return document_; }
    bool OwnsDocument() const { return ownsDocument_; }

    /** Removes the listener when registered, then appends it. */
    void AddListener(Listener* listener);
    /** Removes the first occurrence. */
    void RemoveListener(Listener* listener);
    void NotifyGraphicWritten(const hs::UIDRef& frame, XERCES_CPP_NAMESPACE::DOMElement* element);

    /** The composed walk over [range.Start(), range.End()) of the story: line ends, hyphenations,
        frame changes, hyperlinks, anchors, footnotes, marked characters, tables, insertion
        points and inline graphics. A missing host piece writes nothing; a frame without hierarchy
        or parent ends the walk at its line. */
    void WriteTextRange(const hs::UIDRef& story, const hs::RangeData& range, XERCES_CPP_NAMESPACE::DOMElement* parent,
                        hs::int32 tagObjectType, hs::int32 tagObjectId);
    /** The plain walk over count characters from start (cell text): no line, frame, hyperlink or
        anchor marks. Needs CurrentStyle; without it nothing is written. Kept markup that ends in
        the walk closes elements opened below base (default: the parent). */
    void WriteCellText(XERCES_CPP_NAMESPACE::DOMElement* parent, hs::ITextModel* textModel, hs::int32 start, hs::int32 count,
                       XERCES_CPP_NAMESPACE::DOMElement* base = nullptr);
    /** The zero-width no-break space at the position, after flushing the pending text into `into`:
        an insertion point's mark (after "UNKNOWNCHAR" in the composed walk), a hidden text's
        "HIDDENTEXT" mark, or the markup a hidden text keeps, which may open an element (`into`
        becomes it) or close one opened below base. A bare one, the place of an empty node,
        writes nothing. */
    void WriteZeroWidthAnchor(std::wstring& pending, hs::ITextModel* textModel, hs::int32 position,
                              XERCES_CPP_NAMESPACE::DOMElement* base, XERCES_CPP_NAMESPACE::DOMElement*& into,
                              bool composed);
    /** Appends the text, then "HYPHEN" when hyphen, then "NEWLINE" when newline. */
    void WriteText(const std::wstring& text, bool newline, bool hyphen, XERCES_CPP_NAMESPACE::DOMElement* parent);
    /** "TEXTINBOX" with the text frame's UID, then "TEXTINFRAME" of its nearest graphic frame. */
    void WriteFrameMarks(const hs::UIDRef& textFrame, XERCES_CPP_NAMESPACE::DOMElement* parent);
    /** Kind 0 the hyperlink's start ("on:"), 1 its end ("off:"); any other kind writes nothing. */
    void WriteHyperlinkMark(XERCES_CPP_NAMESPACE::DOMElement* parent, IDHyperlink& hyperlink, int kind);
    void WriteAnchorMark(hs::int32 docId, XERCES_CPP_NAMESPACE::DOMElement* parent, const IDHyperlinkDestination& destination);
    /** Appends an ordinary character to the pending text, or flushes it and writes the mark of a
        marked one; 0xFFFC also writes the inline graphic. */
    void WriteSpecialCharacter(std::wstring& pending, char32_t character, XERCES_CPP_NAMESPACE::DOMElement* parent,
                               int breakKind, hs::ITextModel* textModel, hs::int32 position);
    /** For 0x04 only: "FOOTNOTEMARKER" or "FOOTNOTE" after flushing; false when it is no footnote. */
    bool WriteFootnoteMark(std::wstring& pending, hs::ITextModel* textModel, hs::int32 position, char32_t character,
                           XERCES_CPP_NAMESPACE::DOMElement* parent);
    void WriteInsertionPointMark(XERCES_CPP_NAMESPACE::DOMElement* parent, hs::ITextModel* textModel, hs::int32 position);
    void WriteObjectReplacementMark(hs::ITextModel* textModel, hs::int32 position, XERCES_CPP_NAMESPACE::DOMElement* parent);

    /** The "GRAPHIC" element of the frame, or null; the record of the frame is updated and the
        listeners told. A math frame's MathML follows, also when no element could be made. */
    XERCES_CPP_NAMESPACE::DOMElement* WriteGraphic(const hs::UIDRef& frame, XERCES_CPP_NAMESPACE::DOMElement* parent,
                                                   hs::int32 docId, hs::int32 tagObjectType, hs::int32 tagObjectId,
                                                   bool asNodeGraphic);
    /** The graphic frame of the inline object at the position, when it belongs to no EI or to the
        one being written. */
    void WriteInlineGraphic(hs::ITextModel* textModel, hs::int32 position, XERCES_CPP_NAMESPACE::DOMElement* parent);
    /** "inlineref" on the parent when the frame, or its nearest ancestor that is, is anchored in a story. */
    void WriteInlineRef(XERCES_CPP_NAMESPACE::DOMElement* parent, const hs::UIDRef& frame);
    /** The frame's MathML root, imported and appended to the parent; malformed MathML writes nothing. */
    void WriteMathML(const hs::UIDRef& frame, XERCES_CPP_NAMESPACE::DOMElement* parent);

    /** The "TABLEGRAPHIC" elements and marks of the table anchored at the position. */
    void WriteTableAnchor(XERCES_CPP_NAMESPACE::DOMElement* parent, hs::ITextModel* textModel, hs::int32 position);
    /** The table, row and cell marks, cell attributes, cell text and graphic cells. Needs CurrentStyle. */
    void WriteTable(XERCES_CPP_NAMESPACE::DOMElement* parent, const hs::InterfacePtr<hs::ITableModel>& table);

    /** The top of the style stack; null when it is empty. */
    VyTextStyle* CurrentStyle() const;
    std::size_t GetStyleDepth() const { return styles_.size(); }
    /** A new writer built with the style source, its source set to the text model, on top; the
        caller pops it when its walk ends. */
    VyTextStyle* PushStyle(hs::ITextModel* textModel);
    /** Deletes the top writer; nothing when the stack is empty. */
    void PopStyle();
    static bool IsSpecialCharacter(char32_t character);
    /** The character a mark of a marked character stands for, as the walk writes them ("EMSPACE"
        0x2003, "BREAKPAGE" 0xE00C, "BREAKFRAME" 0xE00D ...); none for any other target, also
        "UNKNOWNCHAR", which names no character. */
    static std::optional<char16_t> CharacterOfMark(const std::wstring& target);

private:
    friend class CVyKelXMLGeneratorTestPeer;

    /** The "GRAPHIC" element of a graphic cell, appended to the parent. */
    void WriteGraphicCell(XERCES_CPP_NAMESPACE::DOMElement* parent, const hs::InterfacePtr<hs::ITableModel>& table,
                          const hs::GridAddress& cell);
    /** WriteText of the pending text without marks when it is not empty; empties it. */
    void Flush(std::wstring& pending, XERCES_CPP_NAMESPACE::DOMElement* parent);
    /** Appends a processing instruction; false when it could not be created. */
    bool AppendMark(XERCES_CPP_NAMESPACE::DOMElement* parent, const std::wstring& target, const std::wstring& data);

    XERCES_CPP_NAMESPACE::DOMDocument* document_ = nullptr;
    XERCES_CPP_NAMESPACE::DOMImplementation* implementation_ = nullptr;
    bool ownsDocument_ = false;
    hs::InterfacePtr<hs::IDocument> styleSource_;
    std::vector<std::unique_ptr<VyTextStyle>> styles_;
    hs::int32 tagObjectType_ = 0;
    hs::int32 tagObjectId_ = 0;
    std::vector<Listener*> listeners_;
};

/** The name the story walk goes by elsewhere in the program. */
using ZelStoryWalker = CVyKelXMLGenerator;

/** The model plug-in's utilities from the session's workspace, with a reference the caller
    releases; null without a session or the model plug-in. */
IZelModelUtils* QueryModelUtils();
