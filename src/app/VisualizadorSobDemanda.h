#pragma once
#include <QString>

// The HTML report viewer lives in its own library beside the executable
// (it alone brings in the embedded browser). Loading that library and the
// graphics context the browser shares with the windows cost about a third
// of the program's opening, so the report hook loads it when the first
// report is shown instead of at start.

// Puts the loading viewer into GanchosRelatorio().Exibir; called once at start-up.
void InstalarVisualizadorSobDemanda();

// The viewer library's file, beside the executable.
QString ArquivoDoVisualizador();
// Loads the viewer (once) and lets it take the report hook; false, with the
// reason logged, when it cannot be loaded.
bool CarregarVisualizador();
