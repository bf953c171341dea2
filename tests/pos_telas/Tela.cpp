// The till's screen tests draw widgets.
bool TestesPrecisamDeTela() { return true; }
