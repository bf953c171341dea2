// The payment screen's tests draw widgets.
bool TestesPrecisamDeTela() { return true; }
