#pragma once
// The annotations of a whole document and their side file.

#include "commonZi/Annotations/VyAnnotFile.h"
#include "host/framework/CPMUnknown.h"
#include "ui/session/IVyAnnotDoc.h"

#include <functional>

class VyAnnotLayer;

/**
    IVyAnnotDoc on documents. Every operation walks the document's spreads in spread order and
    works on each spread's annotation layer (the model plug-in's IVyAnnotDataPersist), skipping
    spreads without one. The side file is the spread records of every spread; reading takes each
    record for the spread of its UID and ends, with success, at a UID that names no spread with a
    layer. The records read then replace what those spreads held; a file that fails to read
    changes nothing. Main thread only.
*/
class VyAnnotDoc final : public hs::CPMUnknown<IVyAnnotDoc>, public VyAnnotFile
{
public:
    explicit VyAnnotDoc(hs::IPMUnknown* boss) : CPMUnknown(boss) {}

    void DeselectAll() override;
    bool SaveFile() override;
    bool LoadFile() override;
    std::wstring GetFilePath() override;
    void DeleteSelected() override;
    void GetShapes(std::vector<VyAnnotShape*>& shapes) override;
    void GetDeletedShapes(std::vector<VyAnnotShape*>& shapes) override;
    void GetSelectedShapes(std::vector<VyAnnotShape*>& shapes) override;
    bool CanModifySelected() override;
    void InvalidateShape(VyAnnotShape* shape) override;
    void ClearAll() override;

    bool WriteBody(VySerializer& out) override;
    bool ReadBody(VySerializer& in) override;
    std::wstring GetPath() override;

private:
    /** Calls the action with the layer of every spread that has one, in spread order. */
    void ForEachLayer(const std::function<void(VyAnnotLayer&)>& action);
    /** The spread's layer; null when it has none. */
    VyAnnotLayer* LayerOf(hs::UID spread) const;
    /** Runs the layer operation on the selection of each layer, then redraws the shapes that were
        selected. */
    void ChangeSelection(void (VyAnnotLayer::*operation)());
};
