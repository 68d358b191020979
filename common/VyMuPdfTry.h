#pragma once
// MuPDF calls run under MuPDF's own error handling, for the files that use the PDF library.

#include <mupdf/fitz.h>

/** Calls body(ctx) inside fz_try, then always(ctx) whatever happened; true when body finished,
    false when MuPDF raised an error (fz_caught_message(ctx) then holds its text until the next
    MuPDF call). A MuPDF error leaves body by a long jump: body creates no C++ object with a
    destructor and lets no C++ exception out, and always only drops MuPDF objects. What body
    assigns to the caller's variables before the error stays assigned. Not inlined, so that those
    variables are never kept in registers across the jump. */
template <class Body, class Always>
[[gnu::noinline]] bool VyMuPdfTry(fz_context* ctx, Body&& body, Always&& always)
{
    fz_try(ctx)
    {
        body(ctx);
    }
    fz_always(ctx)
    {
        always(ctx);
    }
    fz_catch(ctx)
    {
        return false;
    }
    return true;
}

/** VyMuPdfTry with nothing to drop afterwards. */
template <class Body>
[[gnu::noinline]] bool VyMuPdfTry(fz_context* ctx, Body&& body)
{
    return VyMuPdfTry(ctx, static_cast<Body&&>(body), [](fz_context*) {});
}
