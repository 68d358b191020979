/*
 * Builds the query object catalogues on first demand and answers look-ups in them by kind and
 * subkey. A mutex-guarded holder keeps the finished manager together with the state of its build.
 * The first caller fills a private instance outside the lock, then publishes it under the lock and
 * wakes the waiting threads. Look-ups take no lock, so all filing has to be over before the
 * manager is published.
 */
#include "ui/browser/ZelQueryObjectManager.h"

#include "common/VyModuleState.h"

#include "session/ZelCEManager.h"
#include "session/ZelServerCall.h"
#include "soap/Commands/SCGetFileTypes.h"
#include "soap/Commands/SCGetPossibleObjectFunction.h"
#include "soap/Commands/SDInfoBinaries.h"
#include "soap/Commands/SDObjFunc.h"
#include "ui/browser/ZelCQueryObjectAuxDataBinary.h"
#include "ui/browser/ZelCQueryObjectAuxDataInstPub.h"
#include "ui/browser/ZelCQueryObjectBinary.h"
#include "ui/browser/ZelCQueryObjectDepartment.h"
#include "ui/browser/ZelCQueryObjectDocument.h"
#include "ui/browser/ZelCQueryObjectEi.h"
#include "ui/browser/ZelCQueryObjectFolder.h"
#include "ui/browser/ZelCQueryObjectInstPub.h"
#include "ui/browser/ZelCQueryObjectInstanceGroup.h"
#include "ui/browser/ZelCQueryObjectLibrary.h"
#include "ui/browser/ZelCQueryObjectObjFunc.h"
#include "ui/browser/ZelCQueryObjectPage.h"
#include "ui/browser/ZelCQueryObjectPageADelete.h"
#include "ui/browser/ZelCQueryObjectPublication.h"
#include "ui/browser/ZelCQueryObjectTask.h"
#include "ui/browser/ZelCQueryObjectUser.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace
{

// The built manager and its build's state; the built one is forgotten with what the module keeps.
struct BuiltManager final : VyForgettable
{
    // Guards the fields below. It is not recursive, so the building thread must not hold it while
    // the build can lead back into GetInstance.
    std::mutex mutex;
    std::condition_variable built;
    std::unique_ptr<ZelQueryObjectManager> manager;
    bool building = false;
    // Meaningful only while building is true; it is not cleared afterwards.
    std::thread::id builder;

    ~BuiltManager() { VyModuleState::Released(this); }

    void Forget() override
    {
        const std::lock_guard lock(mutex);
        if (!building)
            manager.reset();
    }
};

} // namespace

ZelQueryObjectManager& ZelQueryObjectManager::GetInstance()
{
    // Not a function-local static built in place: a modal loop run during the build may call back
    // here on the building thread, which must not re-enter an unfinished one-time initialisation.
    static BuiltManager state;
    static ZelQueryObjectManager empty;

    std::unique_lock lock(state.mutex);
    if (state.manager != nullptr)
        return *state.manager;
    if (state.building)
    {
        // The building thread cannot wait for itself: the wait would block the very build that has
        // to end it.
        if (state.builder == std::this_thread::get_id())
            return empty;
        state.built.wait(lock, [] { return state.manager != nullptr; });
        return *state.manager;
    }
    state.building = true;
    state.builder = std::this_thread::get_id();
    // Released for the length of the build, so that a nested call can take the mutex and reach the
    // builder check, and other threads can reach the wait.
    lock.unlock();

    // The constructor is private, which rules out make_unique here.
    std::unique_ptr<ZelQueryObjectManager> full(new ZelQueryObjectManager());
    full->Build();

    lock.lock();
    state.manager = std::move(full);
    state.building = false;
    VyModuleState::Made(&state);
    state.built.notify_all();
    return *state.manager;
}

ZelQueryObjectManager::ZelQueryObjectManager() = default;

ZelQueryObjectManager::~ZelQueryObjectManager() = default;

void ZelQueryObjectManager::Build()
{
    File(std::make_unique<ZelCQueryObjectPublication>());
    File(std::make_unique<ZelCQueryObjectInstanceGroup>());
    File(std::make_unique<ZelCQueryObjectInstPub>());

    ZelServerCall call;
    SCGetPossibleObjectFunction objFuncs;
    // A failed command skips just its own loop, and a row that cannot be read skips just itself;
    // the catalogues after it are still filed.
    if (call.Execute(objFuncs))
    {
        for (int i = 0; i < objFuncs.GetResultCount0(); ++i)
        {
            SDObjFunc row;
            if (objFuncs.GetObjFunc(i, row))
                File(std::make_unique<ZelCQueryObjectObjFunc>(row.GetStringField1(), row.GetIntField0()));
        }
    }

    File(std::make_unique<ZelCQueryObjectPage>());
    File(std::make_unique<ZelCQueryObjectEi>());
    File(std::make_unique<ZelCQueryObjectDocument>());
    File(std::make_unique<ZelCQueryObjectLibrary>());
    File(std::make_unique<ZelCQueryObjectFolder>());
    File(std::make_unique<ZelCQueryObjectPageADelete>());
    File(std::make_unique<ZelCQueryObjectTask>());
    File(std::make_unique<ZelCQueryObjectUser>());
    File(std::make_unique<ZelCQueryObjectDepartment>());
    File(std::make_unique<ZelCQueryObjectBinary>());

    for (const auto& [ceId, ce] : ZelCEManager::GetInstance().GetCEs())
        File(std::make_unique<ZelCQueryObjectAuxDataInstPub>(ce->GetName(), ceId));

    SCGetFileTypes fileTypes;
    if (call.Execute(fileTypes))
    {
        for (int i = 0; i < fileTypes.GetResultCount0(); ++i)
        {
            SDInfoBinaries row;
            if (fileTypes.GetInfoBinaries(i, row))
                File(std::make_unique<ZelCQueryObjectAuxDataBinary>(row.GetStringField11(), row.GetIntField10()));
        }
    }
}

void ZelQueryObjectManager::File(std::unique_ptr<ZelCQueryObject> object)
{
    // The key comes from the catalogue itself. Filing a second one under the same pair destroys
    // the first, along with the target of any pointer to it, so this belongs in Build, before the
    // manager is shared.
    const std::pair<int, int> key{object->GetKind(), object->GetSubkey()};
    objects_[key] = std::move(object);
}

const ZelCQueryObject* ZelQueryObjectManager::FindObject(int kind, int subkey) const
{
    // Both numbers must match, with no fallback to another subkey: with only (5, 0) filed, a
    // search for (5, 2) gives null. The map keeps ownership of the result.
    const auto found = objects_.find({kind, subkey});
    return found == objects_.end() ? nullptr : found->second.get();
}

const ZelCQueryField* ZelQueryObjectManager::FindField(int kind, int subkey, int fieldId) const
{
    const ZelCQueryObject* object = FindObject(kind, subkey);
    return object != nullptr ? object->FindField(fieldId) : nullptr;
}

const std::map<std::pair<int, int>, std::unique_ptr<ZelCQueryObject>>& ZelQueryObjectManager::GetObjects() const
{
    return objects_;
}
