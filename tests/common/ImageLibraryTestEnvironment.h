#pragma once
// The image library for tests: initialised by the first test that needs it and, where a test program
// registers this environment, shut down after its last test.

#include <gtest/gtest.h>

#include "common/gsloader.h"

class ImageLibraryTestEnvironment final : public ::testing::Environment
{
public:
    /** Call from every test that uses the image library; the first call initialises it. */
    static void Use()
    {
        if (!initialised)
            InitializeImageLibrary(nullptr);
        initialised = true;
    }

    void TearDown() override
    {
        if (initialised)
            DestroyImageLibrary();
        initialised = false;
    }

private:
    static inline bool initialised = false;
};
