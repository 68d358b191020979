#pragma once
// Starts the program that edits a checked-out asset.

#include <string>

/**
    Starts `program` with the argument vector {program, file}: no shell and no command line, so the
    file's path reaches the program as one argument whatever it holds, and paths of any length. The
    child gets the caller's environment and folder; a detached waiter thread reaps it, so no zombie
    stays. A start that fails (a missing program, one that cannot be executed) logs an ERROR line
    with the program's path and the error text and returns false. Shows nothing.
*/
bool StartEditingProgram(const std::wstring& program, const std::wstring& file);
