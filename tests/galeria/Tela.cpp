// The gallery draws the program's screens.
bool TestesPrecisamDeTela() { return true; }
