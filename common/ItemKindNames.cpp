/*
 * Each kind is written beside its name, so 16 gives "Binary" wherever its line stands; a repeated
 * key would keep only one name.
 */
#include "common/ItemKindNames.h"

const std::map<int, std::string> ItemKindNames = {
    {0, "None"},
    {1, "Publication"},
    {2, "InstanceGroup"},
    {3, "InstancePub"},
    {4, "ObjFunc"},
    {5, "Page"},
    {6, "Ei"},
    {7, "Document"},
    {8, "Library"},
    {9, "Ad"},
    {10, "Folder"},
    {11, "AdvancePage"},
    {12, "Task"},
    {13, "User"},
    {14, "Department"},
    {15, "AuxDataInstPut"},
    {16, "Binary"},
    {17, "AuxDataBinary"},
    {18, "Sketch"},
};
