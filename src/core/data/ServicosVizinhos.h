#pragma once
// Seams to services of subsystems that come later (boletos, point of sale,
// customers, the waiting window of the control kit). Each default is what the
// program does while that feature is absent; the feature installs its own at
// start-up.
#include <QString>
#include <functional>
#include <memory>

class ITef;

// The chosen customer of the customer look-up window (code 0: none chosen).
struct TClienteEscolhido {
    int Codigo = 0;
    QString Razao;
    QString Fantasia;
};

struct TServicosVizinhos {
    // Boletos: writes off the sale's registered boletos at the bank before its
    // money is undone. Empty: nothing to write off. False refuses the reversal
    // with the message given.
    std::function<bool(int venda, QString& mensagem)> GanchoEstornoFinanceiro;

    // Point of sale: audit of a financial reversal; the id of the event, 0 when
    // nothing was recorded (no audit without the point of sale).
    std::function<int(int venda, int operador, const QString& formaPagto)> RegistrarEstornoFinanceiro =
        [](int, int, const QString&) { return 0; };

    // Point of sale: the card-terminal window (by default: no card terminal).
    std::function<std::unique_ptr<ITef>()> CriarTef;
    // Point of sale: undoes the card transactions left without confirmation in
    // the TEF library's folder; how many were undone (none without the library).
    std::function<int(const QString& pasta)> DesfazerTEFSemTerceiraPerna = [](const QString&) { return 0; };

    // Control kit: the status window shown while a slow step runs.
    std::function<void(const QString& texto)> MostrarStatus = [](const QString&) {};
    std::function<void()> FecharStatus = [] {};

    // Customers: the modal look-up window "Consulta de Clientes" (nobody chosen
    // while the window does not exist).
    std::function<TClienteEscolhido()> ConsultarCliente = [] { return TClienteEscolhido(); };

    // Customers: the quick registration window opened by the till for a
    // customer (0: a new one, its mobile number `celular`); the code saved, 0
    // when nothing was saved (nothing while the window does not exist).
    std::function<int(int codigo, const QString& celular)> CadastroRapidoDeCliente = [](int, const QString&) { return 0; };

    // Receivables: the list where the till receives a customer's account,
    // modal, the money going to the till's lot. Empty while it does not exist.
    std::function<void(int lote)> ReceberContaNoCaixa;

    // Point of sale: the order of the sale a receivable title came from, as
    // the A4 page in the report viewer or on this computer's receipt printer
    // (`bobina`), with the customer's address when asked. Empty while the
    // order printouts do not exist.
    std::function<void(int titulo, int venda, bool comEndereco, bool bobina)> ImprimirPedidoDoTitulo;

    // PIX: offers the refund of a cancelled sale's concluded PIX payments
    // (nothing to offer without the PIX module).
    std::function<void(int venda)> OferecerDevolucaoPix = [](int) {};
};

// The program-wide set (one per process, like the data module's run).
TServicosVizinhos& ServicosVizinhos();
