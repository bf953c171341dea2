#pragma once
// What this subsystem offers the rest of the program, installed at start-up:
// the customer look-up that other screens call, and the seams it waits on.
#include "core/data/ServicosVizinhos.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class TDados;

struct TServicosCadastros {
    // Products: forgets the cached customer price table after a person is
    // saved (installed at start-up with the look-up below).
    std::function<void()> LimparCacheTabelaPreco;
    // Receipt printer: prints a text in the printer's tag language (logo
    // first). Empty while no receipt printer module exists: the text stays in
    // its file beside the program.
    std::function<void(const QStringList& linhas)> ImprimirNaBobina;
};
TServicosCadastros& ServicosCadastros();

// The current company's settings that the finance screens follow.
struct TOpcoesEmpresa {
    QString Fantasia;
    bool PesquisaPorParte = false;      // PESQUISA_POR_PARTE 'S': searches find text inside names
    bool OcultarSaldoAnterior = false;  // OCULTAR_SALDO_ANTERIOR 'S'
};
TOpcoesEmpresa OpcoesDaEmpresa(TDados& dados);

// Active customers whose name starts with the text (contains it when the
// company's PESQUISA_POR_PARTE is 'S'), by name, at most `limite`.
QList<TClienteEscolhido> BuscarClientes(TDados& dados, const QString& texto, int limite);

// "Consulta de Clientes": asks part of the name, then offers the customers
// found; code 0 when the user gives up or nobody matches.
TClienteEscolhido ConsultarClientePorDialogo(TDados& dados);

// Installs the customer look-up into the program's neighbouring services and
// the price-table cache clear that saving a person runs.
void InstalarServicosDeCadastros(TDados& dados);
