#pragma once
// The pull of the sales-force app ("Pedidos Web"): the app's new customers
// become PESSOA rows and its waiting orders become open quotes (ORCAMENTO,
// ORCAMENTO_ITEM). Each customer and each order is claimed on the app's
// database (its row locked) while its back-office rows are written, and marked
// there only after they are committed, so that neither a second computer
// pulling at the same time nor a pull cut short ever writes it twice.
#include "platform/base/Decimal.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class TDados;
class TConexaoMySQL;

namespace AppForcaVendas {
// The back office's company the app exchanges with.
inline constexpr int kEmpresaDoApp = 1;

// The CPF/CNPJ text of an app document (digits only): blank gives
// "00000000000000"; 11 digits the CPF pattern, any other count the CNPJ one.
QString FormatarDocumento(const QString& texto);

// One waiting order ("A") of the app, as the window lists it.
struct TPedidoApp {
    int Codigo = 0;
    QDate Data;
    QString Cliente;
    Decimal Total;
};
// The app's orders in "A" with their customer's razao, by date.
std::vector<TPedidoApp> PedidosAguardando(TConexaoMySQL& app);

struct TResultadoBaixa {
    int Clientes = 0;          // PESSOA rows inserted or linked
    int Pedidos = 0;           // quotes written
    QStringList Recusados;     // customers refused and skipped, with the reason
};

// What the window follows while the pull runs; each hook may be empty.
struct TAcompanhamentoBaixa {
    // The order claimed on the app (no other computer pulls it now), before its quote is written.
    std::function<void(int pedidoApp)> PedidoIniciado;
    // After an order's quote was committed, before the app is told.
    std::function<void(int pedidoApp, int orcamento)> PedidoGravado;
};

// The app's customers without codigolocal (null or 0), by razao, each in its
// own attempt: a refused or failing one is rolled back and skipped.
void BaixarClientes(TDados& dados, TConexaoMySQL& app, TResultadoBaixa& r);
// The app's orders in "A", by date. The first failing order stops the pull
// (raised); the orders before it stay pulled.
void BaixarPedidos(TDados& dados, TConexaoMySQL& app, TResultadoBaixa& r, const TAcompanhamentoBaixa& acompanhar = {});
}  // namespace AppForcaVendas
