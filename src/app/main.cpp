// Entry point of the back office.
#include "app/Inicio.h"

int main(int argc, char** argv) { return ExecutarPrograma(argc, argv); }
