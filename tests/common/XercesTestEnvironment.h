#pragma once
// Initialises the XML parser once for the whole test process.

/** Call from every test that uses the XML parser; the first call initialises it and registers its
    termination with the end of the process. */
void EnsureXercesInitialised();
