#pragma once
// The print system's functions the program calls, taken from libcups the
// first time a printer is listed or a file is handed to a queue.
#include <QString>
#include <cups/cups.h>

struct TBibliotecaCups {
    decltype(&::cupsGetDests2) GetDests2;
    decltype(&::cupsGetDest) GetDest;
    decltype(&::cupsGetOption) GetOption;
    decltype(&::cupsFreeDests) FreeDests;
    decltype(&::cupsAddOption) AddOption;
    decltype(&::cupsFreeOptions) FreeOptions;
    decltype(&::cupsPrintFile) PrintFile;
    decltype(&::cupsLastError) LastError;
    decltype(&::cupsLastErrorString) LastErrorString;
};

// The library, opened once for the process; null when it cannot be, with the
// operator's text in `erro`.
const TBibliotecaCups* BibliotecaCups(QString* erro);
