#pragma once
// Compares the paragraph and character styles of an open document with a reference styles
// document, marks and reports the differences.

#include "commonZi/TextAttributes/StyleEntry.h"
#include "host/base/UIDRef.h"

#include <string>
#include <vector>

namespace hs {
class IStyleGroupHierarchy;
class IStyleGroupManager;
} // namespace hs

/**
    The document-styles check of one open document. Run opens the reference styles document (a
    local file), compares the document's paragraph and character styles with the reference's,
    records the document styles the reference lacks (obsolete) and those whose definition differs
    from the reference style of the same full name (modified), and marks them in the document by a
    prefix of the style name: "***" obsolete, "!!!" modified ("NormalParagraphStyle" is never
    marked). Marks of an earlier run are removed first. Update loads the reference styles into the
    document first, then runs the check.

    A reference attribute (a value that names another object by UID) is equal when both named
    objects exist in their own databases and describe the same thing: swatches by their colour
    text, other objects by their name; and when neither exists.

    Made on the stack for one document; holds no host object between calls. Main thread only. Not
    copyable.
*/
class DocStylesCheck
{
public:
    explicit DocStylesCheck(const hs::UIDRef& document);
    ~DocStylesCheck();
    DocStylesCheck(const DocStylesCheck&) = delete;
    DocStylesCheck& operator=(const DocStylesCheck&) = delete;

    /** Checks the document against the reference at path, which is closed again afterwards (its
        file deleted with deleteReferenceFile). False, with empty results, when the reference does
        not open, when it is the file of an open document (nothing is then opened or closed), or
        when a document, workspace or style manager is missing. */
    bool Run(const std::wstring& path, bool deleteReferenceFile);
    /** Removes the marks of every paragraph and character style, loads the reference's styles into
        the document (load-styles command) and runs the check. False when a host object or the
        command is missing (nothing further is done), when the load fails (the check still runs)
        or when Run is false. */
    bool Update(const std::wstring& path, bool deleteReferenceFile);

    bool HasObsolete() const { return obsoleteFound_; }
    bool HasModified() const { return modifiedFound_; }
    /** Up to four sections (obsolete paragraph, obsolete character, modified paragraph and
        modified character styles), each a header line and one line per style: four spaces, the
        full name with " | " between its parts, "\n". Empty without findings. */
    std::wstring GetReport() const;

    const std::vector<StyleEntry>& GetObsoleteParagraphStyles() const { return obsoleteParagraphStyles_; }
    const std::vector<StyleEntry>& GetModifiedParagraphStyles() const { return modifiedParagraphStyles_; }
    const std::vector<StyleEntry>& GetObsoleteCharacterStyles() const { return obsoleteCharacterStyles_; }
    const std::vector<StyleEntry>& GetModifiedCharacterStyles() const { return modifiedCharacterStyles_; }

    /** Gives the document's style the mark (empty: none) in place of a mark it carries, by the
        rename command; nothing when the name does not change, when its group already has an item
        of the new name, or for "NormalParagraphStyle". */
    void MarkStyle(hs::UID style, const std::wstring& mark);

    static constexpr const wchar_t* kObsoleteMark = L"***";
    static constexpr const wchar_t* kModifiedMark = L"!!!";

private:
    void ClearResults();
    /** The check with the reference open; false when a host object is missing. */
    bool Check();
    /** Records the document's styles that differ from the reference group's styles of the same
        full name; reference groups the document has are walked recursively. */
    void WalkGroups(const hs::IStyleGroupHierarchy& referenceGroup, int depth);
    void FindObsolete(const std::vector<hs::UID>& styles);
    bool StylesEqual(hs::UID referenceStyle, hs::UID documentStyle) const;
    void Record(bool obsolete, hs::UID style, const std::wstring& fullName);

    hs::UIDRef document_;
    hs::UIDRef reference_;
    hs::IStyleGroupManager* referenceManager_ = nullptr;
    hs::IStyleGroupManager* documentManager_ = nullptr;
    bool obsoleteFound_ = false;
    bool modifiedFound_ = false;
    std::vector<StyleEntry> obsoleteParagraphStyles_;
    std::vector<StyleEntry> modifiedParagraphStyles_;
    std::vector<StyleEntry> obsoleteCharacterStyles_;
    std::vector<StyleEntry> modifiedCharacterStyles_;
    bool characterPass_ = false;
};
