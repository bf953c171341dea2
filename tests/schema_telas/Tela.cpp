// The database subsystem's windows need a screen.
bool TestesPrecisamDeTela() { return true; }
