#pragma once

// What the browser build's C library (musl) lacks of the desktop's, given to every source file of
// the web build (cmake/BivoWeb.cmake). Its strptime reads dates in the "C" locale only, which is
// the only locale a page has, so the locale argument changes nothing.
#include <locale.h>
#include <time.h>

#ifdef __cplusplus
extern "C" {
#endif

static inline char* strptime_l(const char* text, const char* format, struct tm* out,
                               locale_t locale) {
    (void)locale;
    return strptime(text, format, out);
}

#ifdef __cplusplus
}
#endif
