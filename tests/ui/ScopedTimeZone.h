#pragma once
// Sets the process's time zone (TZ) for a scope and puts the previous one back.

#include <cstdlib>
#include <ctime>
#include <string>

/** TZ set to the zone and tzset called; the destructor restores TZ (or unsets it) and calls tzset
    again. Not thread-safe: tests only. */
class ScopedTimeZone
{
public:
    explicit ScopedTimeZone(const char* zone)
    {
        if (const char* old = std::getenv("TZ"))
        {
            saved_ = old;
            hadZone_ = true;
        }
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ScopedTimeZone()
    {
        if (hadZone_)
            setenv("TZ", saved_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    std::string saved_;
    bool hadZone_ = false;
};
