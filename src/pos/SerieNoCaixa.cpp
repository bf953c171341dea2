/*
 * Lists, checks and registers a product's serials at the till on top of TSerieProduto, which does
 * the lookup and the registration. A check goes from the validator to the lookup and then to a
 * code or a refusal text, and only its answer for an unknown serial opens the way to
 * CadastrarNoCaixa.
 */
#include "pos/SerieNoCaixa.h"

#include "catalog/SerieProduto.h"
#include "core/data/Dados.h"
#include "core/log/Log.h"
#include "platform/db/Consulta.h"

namespace {
const QString kPDV = QStringLiteral("PDV");
}

namespace TSerieNoCaixa {
std::unique_ptr<TConsulta> SeriesDisponiveis(TDados& d, int produto) {
    // A null or blank SITUACAO counts as available, just like 'D'. The query is returned already
    // open and belongs to the caller.
    auto q = std::make_unique<TConsulta>(
        d.Conexao, QStringLiteral("select CODIGO, NUMERO_SERIE, DATA_ENTRADA from PRODUTO_SERIAL where ID_PRODUTO = :P and "
                                  "coalesce(trim(SITUACAO), '') in ('D', '') order by DATA_ENTRADA, NUMERO_SERIE"));
    q->Param(QStringLiteral("P")).ComoInteiro(produto);
    q->Abrir();
    return q;
}

TConferencia ConferirSerie(TDados& d, int produto, const QString& numero) {
    TConferencia c;
    // A number the validator refuses returns at once with its message: no lookup is made and no
    // log line written.
    c.Mensagem = TSerieProduto::ValidarSerie(numero);
    if (!c.Mensagem.isEmpty()) return c;
    const TInfoSerie s = TSerieProduto::ConsultarSerie(d, produto, numero);
    switch (s.Situacao) {
    case TSituacaoSerie::ssDisponivel: c.Codigo = s.Codigo; return c;
    case TSituacaoSerie::ssNaoCadastrada:
        c.Mensagem = QString::fromUtf8("A série %1 não está cadastrada neste produto. Confira o número, ou cadastre com o "
                                       "supervisor (F6).")
                         .arg(s.Numero);
        // The other refusals concern a serial that already exists, so they leave this false.
        c.PodeCadastrar = true;
        break;
    case TSituacaoSerie::ssVendida:
        c.Mensagem = QString::fromUtf8("A série %1 já foi vendida (venda %2).").arg(s.Numero).arg(s.Venda);
        break;
    case TSituacaoSerie::ssGarantia:
        c.Mensagem = QString::fromUtf8("A série %1 voltou como avaria ou garantia e está fora da venda. Quem libera é o "
                                       "cadastro de séries do produto.")
                         .arg(s.Numero);
        break;
    }
    LogAviso(kPDV, QStringLiteral("serie recusada"),
             QStringLiteral("produto %1 serie %2: %3").arg(produto).arg(s.Numero, TSerieProduto::SituacaoSerieTexto(s.Situacao)));
    return c;
}

int CadastrarNoCaixa(TDados& d, int produto, const QString& numero, int supervisor) {
    // Logged only after the registration returned, so one that throws leaves no log line.
    const int codigo = TSerieProduto::CadastrarSerie(d, produto, numero, 0);
    LogInfo(kPDV, QStringLiteral("serie cadastrada no caixa"),
            QStringLiteral("produto %1 serie %2 supervisor %3").arg(produto).arg(TSerieProduto::NormalizarSerie(numero)).arg(supervisor));
    return codigo;
}
}  // namespace TSerieNoCaixa
