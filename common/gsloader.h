#pragma once
// Ghostscript inside the process for the image library's EPS, PostScript and PDF readers.

#include <span>

namespace MagickLib
{
struct _ExceptionInfo;
}

/** One of the image library's built-in Ghostscript delegate records. */
struct GhostscriptDelegateRecord
{
    const char* decode;
    const char* encode; // empty for the raster records
    int mode;           // 0 conversion, 1 decoder
    bool stealth;
    const char* commands;
};

/**
    The twelve built-in records, in registration order. Every command starts with the Ghostscript
    program ("gs"): the image library's own delegate path starts that program, while the in-process
    path hands the same word to the interpreter as its ignored program name.
*/
std::span<const GhostscriptDelegateRecord> GetGhostscriptDelegateRecords();

/**
    Hands the twelve records to the image library's delegate list (path "internal"). A record with
    the same decode, encode and mode gets the new commands; registering twice leaves one record of
    each. Loads the library's delegate file first, so its records cannot replace these later. Call
    after the library has been initialised, before other threads use it.
*/
void RegisterGhostscriptDelegates();

/** Frees the Ghostscript library when it is loaded; the next delegate call loads it again. */
void UnloadGhostscriptLibrary();

/**
    Runs one Ghostscript command line inside the process: 1 on success (status 0 or quit), 0 on
    failure. The first word of the command is the interpreter's program name. With verbose set, the
    words from the second on are listed on standard error. The library "libgs.so.10" is loaded on
    first use, from the image library's client path when one is set, else by its name; when it or
    one of its five entry points is missing the result is 0 and nothing is recorded. Interpreter,
    argument-list and run failures are recorded in `exception` as delegate errors, with the command
    as description. Calls are serialised (one interpreter per process); never throws.
*/
unsigned int VyInvokePostscriptDelegate(unsigned int verbose, const char* command, MagickLib::_ExceptionInfo* exception);

/**
    Initialises the image library with the program's folder (may be null) and registers the built-in
    records. Pairs with DestroyImageLibrary.
*/
void InitializeImageLibrary(const char* clientPath);

/** Unloads Ghostscript, then shuts the image library down. */
void DestroyImageLibrary();
