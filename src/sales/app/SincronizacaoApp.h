#pragma once
// The push of the sales-force app ("Sincronizar"): the back office's active
// customers, every city, the active products and the active sellers of
// company 1 written to the app's database, in this order, each kind only when
// chosen. Nothing is deleted from the app and nothing is marked here. Two
// computers pushing at once take turns (a named lock on the app's server), so
// a customer is never inserted twice there.
#include <QString>
#include <functional>

class TDados;
class TConexaoMySQL;

namespace AppForcaVendas {
enum class TEtapaApp { Clientes, Cidades, Produtos, Vendedores };

struct TEscolhaSincronizacao {
    bool Cidades = false, Clientes = false, Produtos = false, Vendedores = false;
};

// What the window follows: the step starting, and the step done with the
// progress bar's value (25, 50, 75, 100).
struct TAcompanhamentoSincronizacao {
    std::function<void(TEtapaApp)> Inicio;
    std::function<void(TEtapaApp, int progresso)> Fim;
};

// Rows written (inserted or updated) in the app per kind.
struct TResultadoSincronizacao {
    int Clientes = 0, Cidades = 0, Produtos = 0, Vendedores = 0;
};

// The app's document text of a back-office CNPJ/CPF or IE: without blanks,
// "(", ")", ",", "-", ".", "/".
QString SemPontuacao(const QString& texto);

// Raises on the first failure (the steps before it stay written).
TResultadoSincronizacao Sincronizar(TDados& dados, TConexaoMySQL& app, const TEscolhaSincronizacao& escolha,
                                    const TAcompanhamentoSincronizacao& acompanhar = {});
}  // namespace AppForcaVendas
