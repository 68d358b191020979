#pragma once
// The process-wide owner of the property sheets, one per item kind.

#include <map>
#include <memory>

class ZelObjectProperty;

/**
    Owns one property sheet per item kind for the whole process and hands it out by kind. Made on
    first use (a function-local static, so its creation is thread-safe) and destroyed at process
    exit. Making it makes every sheet; the sheets with filter fields from server definitions send
    their definition commands then, once per process. Main thread only after creation; not copyable.
*/
class ZelObjectPropertyMgr
{
public:
    static ZelObjectPropertyMgr& GetInstance();

    virtual ~ZelObjectPropertyMgr();

    ZelObjectPropertyMgr(const ZelObjectPropertyMgr&) = delete;
    ZelObjectPropertyMgr& operator=(const ZelObjectPropertyMgr&) = delete;

    /** The sheet of the kind, owned by the manager; null for a kind without one (0, 11, 15, 17 and
        unknown codes). */
    ZelObjectProperty* GetObjectProperty(int kind) const;

private:
    ZelObjectPropertyMgr();

    std::map<int, std::unique_ptr<ZelObjectProperty>> sheets_;
};
