// The screen suite draws widgets: its main creates a QApplication.
bool TestesPrecisamDeTela() { return true; }
