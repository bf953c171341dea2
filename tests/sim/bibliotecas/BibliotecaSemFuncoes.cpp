// A library answering to a system library's name (the QR code one, the
// barcode one) that holds none of its functions: put first on the search
// path, it is what a computer with a broken or foreign copy would open.
extern "C" __attribute__((visibility("default"))) int AreravSemAsFuncoesDaBiblioteca() { return 0; }
