#pragma once
// "Estado do Banco (Migrações)": the database-state report rendered by the
// HTML report builder and opened in the viewer.
#include "schema/migrations/EstadoBanco.h"

class TRelatorioHtml;

// Fills the builder with the report's information lines, columns and rows.
void PreencherRelatorioEstado(TRelatorioHtml& relatorio, const TRelatorioEstadoBanco& estado);
// Builds the report of this database with the busy cursor and opens it when it
// has rows. A failure while building propagates to the caller.
void MostrarEstadoDoBanco(const TAmbienteMigracao& ambiente);
