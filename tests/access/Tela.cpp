// The access suite drives its dialogs: its main creates a QApplication.
bool TestesPrecisamDeTela() { return true; }
