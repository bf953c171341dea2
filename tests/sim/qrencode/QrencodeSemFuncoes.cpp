// A library answering to the QR code library's name that holds none of its
// functions: put first on the search path, it is what a computer with a
// broken or foreign copy of that library would open.
extern "C" __attribute__((visibility("default"))) int AreravSemFuncoesDeQrCode() { return 0; }
