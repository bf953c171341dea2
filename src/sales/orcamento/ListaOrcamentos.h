#pragma once
// The quote list ("Orçamentos") without its window: the statement of the
// company's quotes for a period, a situation card and one column's search
// (typed texts bound as parameters), the cards' counters, and the two state
// changes the list makes: reopen and cancel, each only when the quote is
// still in the state the list read.
#include "sales/ContagemDasListas.h"

#include <QDate>
#include <QString>
#include <array>
#include <memory>

class TConsulta;
class TDados;

namespace ListaOrcamentos {
struct TFiltro {
    int Empresa = 0;
    QDate Inicio, Fim;
    int Situacao = 0;     // card: 0 TODOS, 1 ABERTO, 2 FECHADO, 3 CANCELADO, 4 IMPORTADO
    int Coluna = 0;       // 0 Número, 1 Situação, 2 Data, 3 Cliente, 4 Vendedor, 5 Cidade, 6 UF, 7 Total
    bool Descendente = false;
    bool PorParte = false;  // EMPRESA.PESQUISA_POR_PARTE 'S'
    QString Texto;
};
// Fields: CODIGO, SITUACAO, DATA, CLIENTE, VENDEDOR, CIDADE, UF, TOTAL, FK_CLIENTE, CELULAR, TELEFONE, EMAIL1.
std::unique_ptr<TConsulta> AbrirLista(TDados& dados, const TFiltro& f);

using TContadores = ContagemDasListas::TContadores;
TContadores Contar(TDados& dados, const TFiltro& f);
// "1 orçamento em aberto" / "0 orçamentos em todos".
QString TextoDaContagem(int card, int quantidade);

// The outcome of reopen and cancel: done, or refused with the message.
struct TResultado {
    bool Feito = false;
    QString Titulo, Texto;
};
// Before asking anything: the refusal of the situation read ('C'; 'I', which
// a till has taken), or empty.
QString RecusaDaReabertura(const QString& situacaoLida);
QString RecusaDoCancelamento(const QString& situacaoLida);
// Whether the supervisor must authorise (a closed quote, a non-supervisor).
bool PedeSupervisor(TDados& dados, const QString& situacaoLida);
// Reopen ('A') or cancel ('C') the quote when it is still `situacaoLida`.
TResultado Reabrir(TDados& dados, int orcamento, const QString& situacaoLida);
TResultado Cancelar(TDados& dados, int orcamento, const QString& situacaoLida);
}  // namespace ListaOrcamentos
