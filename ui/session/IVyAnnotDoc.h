#pragma once
// The document-wide view of the annotation layers of a document's spreads.

#include "host/objects/IPMUnknown.h"

#include <string>
#include <vector>

class VyAnnotShape;

/**
    On documents. Holds no annotation data of its own: every operation walks the document's spreads
    in order and works on each spread's annotation layer, skipping spreads that have none. The
    shapes handed out belong to their layers. Main thread only.
*/
class IVyAnnotDoc : public hs::IPMUnknown
{
public:
    static constexpr hs::PMIID kDefaultIID{0x18621B};

    /** Empties every selection and redraws the shapes that were selected. */
    virtual void DeselectAll() = 0;
    /** Writes the side file; false without a path or when a value cannot be written. */
    virtual bool SaveFile() = 0;
    /** Reads the side file; false without a path, without a file or without a record count. */
    virtual bool LoadFile() = 0;
    /** The side file beside the document's file; empty for a document never saved. */
    virtual std::wstring GetFilePath() = 0;
    /** Moves every selected shape to its layer's deleted shapes, redraws them and empties the
        annotation panel when there is one. */
    virtual void DeleteSelected() = 0;
    /** Append, spread by spread. */
    virtual void GetShapes(std::vector<VyAnnotShape*>& shapes) = 0;
    virtual void GetDeletedShapes(std::vector<VyAnnotShape*>& shapes) = 0;
    virtual void GetSelectedShapes(std::vector<VyAnnotShape*>& shapes) = 0;
    /** Whether the user may change every selected shape; true when nothing is selected. */
    virtual bool CanModifySelected() = 0;
    /** Redraws the shape's area in the front layout view, placed by that view's current spread. */
    virtual void InvalidateShape(VyAnnotShape* shape) = 0;
    /** Deletes every shape and deleted shape of every spread. */
    virtual void ClearAll() = 0;
    virtual ~IVyAnnotDoc() = default;
};
