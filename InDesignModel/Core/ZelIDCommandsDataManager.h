#pragma once
// The model plug-in's numbered command data of a document (IZelIDCommandsDataManager on documents).

#include "InDesignModel/Interfaces/IZelIDCommandsDataManager.h"
#include "commonclient/Content/ZelIDCommandData.h"
#include "host/framework/CPMUnknown.h"

#include <map>

/**
    Made by the host with the document and gone with it; owns every command data handed in and
    deletes them all with itself. Numbers are never reused. No persistence, no undo snapshot.
*/
class ZelIDCommandsDataManager final : public hs::CPMUnknown<IZelIDCommandsDataManager>
{
public:
    explicit ZelIDCommandsDataManager(hs::IPMUnknown* boss) : CPMUnknown(boss) {}

    hs::int32 AddData(std::unique_ptr<ZelIDCommandData> data) override;
    ZelIDCommandData* GetData(hs::int32 number) const override;

private:
    hs::int32 lastNumber_ = 0;
    std::map<hs::int32, std::unique_ptr<ZelIDCommandData>> entries_;
};
