#pragma once
// Root of the program's exception family: the throw site and the report text.

#include <exception>
#include <string>

// Base of every exception the program throws for its own failures. It records where the exception
// was thrown (file, line and function, static texts that are not owned) once a throw helper stamps
// it; an exception thrown directly has no throw site. Its own what() text is empty. Derived classes
// inherit it virtually, so each exception holds exactly one VyBaseException.
struct VyBaseException : std::exception {
    VyBaseException() = default;
    ~VyBaseException() override = default;
    const char* what() const noexcept override;

    // Records the throw site; the texts must outlive the exception (source-location texts do).
    void SetThrowSite(const char* file, int line, const char* function);
    const char* GetThrowFile() const { return throwFile_; }
    int GetThrowLine() const { return throwLine_; }
    const char* GetThrowFunction() const { return throwFunction_; }

    // The diagnostic text: "exception: " and the dynamic type, then the "what(): ", "error_code: ",
    // "additional: " and "throw_site: " lines for the parts that are present; no final line feed.
    static std::string GetReport(const VyBaseException& exception);

private:
    const char* throwFile_ = nullptr;
    int throwLine_ = 0;
    const char* throwFunction_ = nullptr;
};
