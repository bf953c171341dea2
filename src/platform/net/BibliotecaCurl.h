#pragma once
// The transfer library's functions the program calls, taken from libcurl the
// first time a request, a mail or a web service needs them.
#include <QString>
#include <curl/curl.h>

struct TBibliotecaCurl {
    decltype(&::curl_global_init) global_init;
    decltype(&::curl_easy_init) easy_init;
    decltype(&::curl_easy_setopt) easy_setopt;
    decltype(&::curl_easy_perform) easy_perform;
    decltype(&::curl_easy_getinfo) easy_getinfo;
    decltype(&::curl_easy_cleanup) easy_cleanup;
    decltype(&::curl_slist_append) slist_append;
    decltype(&::curl_slist_free_all) slist_free_all;
    decltype(&::curl_mime_init) mime_init;
    decltype(&::curl_mime_addpart) mime_addpart;
    decltype(&::curl_mime_data) mime_data;
    decltype(&::curl_mime_filedata) mime_filedata;
    decltype(&::curl_mime_type) mime_type;
    decltype(&::curl_mime_encoder) mime_encoder;
    decltype(&::curl_mime_headers) mime_headers;
    decltype(&::curl_mime_free) mime_free;
};

// The library, opened and initialised once for the process; null when it
// cannot be, with the operator's text in `erro`.
const TBibliotecaCurl* BibliotecaCurl(QString* erro);
