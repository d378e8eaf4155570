// libcurl's functions as WebRequests calls them, forwarded to the library
// opened on first use (see engine/core/LateLibrary.h). A function not listed
// here fails the link: add it below in the same way.
#include <curl/curl.h>

#include <cstdarg>

#include "engine/core/LateLibrary.h"

// curl.h turns these two into macros for its type checks; here they are the functions.
#undef curl_easy_setopt
#undef curl_easy_getinfo

#define CURL_FN(name) LATE_FUNCTION(engine::CurlLibrary(), name)

extern "C" {

CURLcode curl_global_init(long flags) { return CURL_FN(curl_global_init)(flags); }

CURLM* curl_multi_init(void) { return CURL_FN(curl_multi_init)(); }
CURLMcode curl_multi_cleanup(CURLM* multi) { return CURL_FN(curl_multi_cleanup)(multi); }
CURLMcode curl_multi_add_handle(CURLM* multi, CURL* easy) { return CURL_FN(curl_multi_add_handle)(multi, easy); }
CURLMcode curl_multi_remove_handle(CURLM* multi, CURL* easy) {
    return CURL_FN(curl_multi_remove_handle)(multi, easy);
}
CURLMcode curl_multi_perform(CURLM* multi, int* running) { return CURL_FN(curl_multi_perform)(multi, running); }
CURLMsg* curl_multi_info_read(CURLM* multi, int* left) { return CURL_FN(curl_multi_info_read)(multi, left); }

CURL* curl_easy_init(void) { return CURL_FN(curl_easy_init)(); }
void curl_easy_cleanup(CURL* easy) { CURL_FN(curl_easy_cleanup)(easy); }
CURLcode curl_easy_pause(CURL* easy, int bitmask) { return CURL_FN(curl_easy_pause)(easy, bitmask); }
const char* curl_easy_strerror(CURLcode code) { return CURL_FN(curl_easy_strerror)(code); }

// The option's number says the type of its one argument, as libcurl reads it.
CURLcode curl_easy_setopt(CURL* easy, CURLoption option, ...) {
    auto real = CURL_FN(curl_easy_setopt);
    va_list ap;
    va_start(ap, option);
    CURLcode r;
    if (option < CURLOPTTYPE_OBJECTPOINT)
        r = real(easy, option, va_arg(ap, long));
    else if (option < CURLOPTTYPE_FUNCTIONPOINT)
        r = real(easy, option, va_arg(ap, void*));
    else if (option < CURLOPTTYPE_OFF_T)
        r = real(easy, option, va_arg(ap, void (*)()));
    else if (option < CURLOPTTYPE_BLOB)
        r = real(easy, option, va_arg(ap, curl_off_t));
    else
        r = real(easy, option, va_arg(ap, void*));
    va_end(ap);
    return r;
}

// Every piece of information is written through a pointer.
CURLcode curl_easy_getinfo(CURL* easy, CURLINFO info, ...) {
    va_list ap;
    va_start(ap, info);
    void* out = va_arg(ap, void*);
    va_end(ap);
    return CURL_FN(curl_easy_getinfo)(easy, info, out);
}

}  // extern "C"
