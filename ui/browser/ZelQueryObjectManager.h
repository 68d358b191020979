#pragma once
// The process-wide catalogues of queryable objects.

#include "ui/browser/ZelCQueryObject.h"

#include <map>
#include <memory>
#include <utility>

/**
    Holds every query object catalogue of the session under (object kind, subkey). The first
    GetInstance builds it, sending the server commands of the catalogues built from server lists
    (function-object types, the auxiliary data of each CE and of each binary file type, errors
    reported); a failed command leaves its part missing or empty. Built once, never refreshed.

    Thread use: a call from another thread while the build runs waits for it. A call from the
    building thread itself during the build (an error dialog's modal loop dispatching a callback
    that asks for it) gets an empty manager, in which every look-up gives null. After the build
    the manager is only read. Returned pointers live to the end of the process.
*/
class ZelQueryObjectManager
{
public:
    static ZelQueryObjectManager& GetInstance();

    ZelQueryObjectManager(const ZelQueryObjectManager&) = delete;
    ZelQueryObjectManager& operator=(const ZelQueryObjectManager&) = delete;
    virtual ~ZelQueryObjectManager();

    /// The catalogue filed under exactly (kind, subkey), or null.
    const ZelCQueryObject* FindObject(int kind, int subkey) const;
    /// Null when the catalogue or the field is missing.
    const ZelCQueryField* FindField(int kind, int subkey, int fieldId) const;
    const std::map<std::pair<int, int>, std::unique_ptr<ZelCQueryObject>>& GetObjects() const;

private:
    ZelQueryObjectManager();

    void Build();
    /// Files the catalogue under (kind, subkey), replacing one already there.
    void File(std::unique_ptr<ZelCQueryObject> object);

    std::map<std::pair<int, int>, std::unique_ptr<ZelCQueryObject>> objects_;
};
