#pragma once
// What this subsystem offers the rest of the program, installed at start-up,
// and the seams it waits on.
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

// Installs the price-table cache clear that saving a person runs (the
// customer look-up is the picker's, installed by InstalarConsultaDeClientes).
void InstalarServicosDeCadastros(TDados& dados);
