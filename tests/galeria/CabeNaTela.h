#pragma once
// What every picture of the gallery checks besides being drawn: the window
// fits the shop's 1366x768 screen with its buttons on it.
#include <QString>

class QWidget;

// The gallery's folder under build/artefatos (or $ARERAV_GALERIA), ending with "/".
QString PastaDaGaleria();

// A window of the program fits the shop's 1366x768 screen: its smallest size
// is within it and, at the size the screen allows, every button outside a
// scrolling body lies wholly inside the window. Anything but a window passes.
void CabeNaTela(QWidget* w, const QString& nome);

// A window of the program in the gallery: shown (when it is not yet), checked
// by CabeNaTela and drawn to <gallery>/<nome>.png.
void Fotografar(QWidget* w, const QString& nome);
