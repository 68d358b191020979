#pragma once
// What a person can do about an error of the content server, in plain words.

/**
    The advice shown under an error's message: what the user can do about an error of the code (a
    value of SCErrorTypes), in English; the text is a message id of the translation catalogue. Null
    for a code without advice (the message and the server's own text say enough). Constant; any
    thread.
*/
const char* GetErrorAdvice(int code);
