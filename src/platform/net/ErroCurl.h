#pragma once
// The transfer library explains its failures in English ("Couldn't connect to
// server"); the shop reads Portuguese. One translation serves every client that
// talks to an outside service (web services, mail, PIX, card service, look-ups).
#include <QString>
#include <curl/curl.h>

// The failure as the operator reads it, ending with the library's code so the
// support can tell one failure from another.
QString TextoDoErroCurl(CURLcode codigo);
