/*
 * Turns the annotations of a document into text, so that a test can check them with one string
 * comparison. AnnotationsText walks the spread list in order, writes a heading with the UID of
 * each spread and passes the shapes of its layer, first the current ones and then the deleted
 * ones, to ShapeText. ShapeText writes the common fields and adds further ones for notes and
 * strokes, with wide strings reduced by NarrowText. Nothing is kept between calls; the caller gets
 * the text by value.
 */
#pragma once
// Every annotation of a document as text, field by field, so that two states of all users' notes
// compare whole and a difference shows where it is.

#include "InDesignModel/Interfaces/IVyAnnotDataPersist.h"
#include "commonZi/Annotations/VyAnnotBezier.h"
#include "commonZi/Annotations/VyAnnotLayer.h"
#include "commonZi/Annotations/VyAnnotTextShape.h"
#include "host/layout/ISpreadList.h"
#include "host/objects/InterfacePtr.h"

#include <sstream>
#include <string>
#include <vector>

namespace annot_test {

inline std::string NarrowText(const std::wstring& text)
{
    std::string narrow;
    for (wchar_t c : text)
        narrow += c < 0x80 ? static_cast<char>(c) : '?';
    return narrow;
}

/** One line per shape with every stored field (the password only by its length). */
inline std::string ShapeText(const VyAnnotShape& shape)
{
    std::ostringstream out;
    const VyAnnotColour& colour = shape.GetColour();
    out << "kind=" << shape.GetKind() << " spread=" << shape.GetSpreadUID() << " author=" << shape.GetAuthorId()
        << " name=\"" << NarrowText(shape.GetAuthorName()) << "\" password=" << shape.GetAuthorPassword().size()
        << " created=" << shape.GetCreated() << " modified=" << shape.GetModified() << " at=" << shape.GetX() << ","
        << shape.GetY() << " colour=" << colour.red << "," << colour.green << "," << colour.blue << "," << colour.alpha
        << " line=" << shape.GetLineWidth() << " reserved=" << shape.GetReserved1() << "," << shape.GetReserved2();
    // The cast gives null for a shape of another class, so these fields appear on the lines of
    // text notes alone.
    if (const auto* note = dynamic_cast<const VyAnnotTextShape*>(&shape)) {
        const VyAnnotColour& back = note->GetBackgroundColour();
        const VyAnnotColour& fore = note->GetTextColour();
        out << " size=" << note->GetWidth() << "x" << note->GetHeight() << " font=" << note->GetFontSize()
            << " background=" << back.red << "," << back.green << "," << back.blue << "," << back.alpha
            << " foreground=" << fore.red << "," << fore.green << "," << fore.blue << "," << fore.alpha << " text=\""
            << NarrowText(note->GetText()) << "\"";
    }
    if (const auto* stroke = dynamic_cast<const VyAnnotBezier*>(&shape)) {
        out << " points=";
        for (const VyAnnotPoint& point : stroke->GetPoints())
            out << point.GetX() << "," << point.GetY() << ";";
    }
    return out.str();
}

/** Every spread of the document in spread order with its shapes and deleted shapes. */
inline std::string AnnotationsText(const hs::UIDRef& document)
{
    std::ostringstream out;
    // If the document yields no spread list, the loop condition fails at once and the result is an
    // empty string.
    const hs::InterfacePtr<hs::ISpreadList> spreads(document, hs::IID_ISPREADLIST);
    for (hs::int32 i = 0; spreads && i < spreads->GetSpreadCount(); ++i) {
        const hs::UIDRef spread(document.GetDataBase(), spreads->GetNthSpreadUID(i));
        out << "spread " << spread.GetUID() << "\n";
        const hs::InterfacePtr<IVyAnnotDataPersist> data(spread, IVyAnnotDataPersist::kDefaultIID);
        const VyAnnotLayer* layer = data ? data->GetAnnotLayer() : nullptr;
        // The heading is already written, so a spread without a layer reads the same as one whose
        // layer holds no shapes.
        if (layer == nullptr)
            continue;
        std::vector<VyAnnotShape*> shapes;
        layer->GetShapes(shapes);
        for (const VyAnnotShape* shape : shapes)
            out << "  " << ShapeText(*shape) << "\n";
        // The vector is used again for the deleted shapes; emptying it keeps the current ones from
        // being listed a second time as deleted.
        shapes.clear();
        layer->GetDeletedShapes(shapes);
        for (const VyAnnotShape* shape : shapes)
            out << "  deleted " << ShapeText(*shape) << "\n";
    }
    return out.str();
}

}  // namespace annot_test
