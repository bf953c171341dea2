// The PDF layouts draw text: the suite runs with a (virtual) screen.
bool TestesPrecisamDeTela() { return true; }
