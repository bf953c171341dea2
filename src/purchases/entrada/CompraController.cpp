#include "purchases/entrada/CompraController.h"

#include "core/data/Dados.h"
#include "core/log/Log.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "registers/Travas.h"

#include <QList>
#include <QLocale>

namespace {
const QString kArea = QStringLiteral("Compras");

QString Qtd(const Decimal& q) {
    QLocale br(QLocale::Portuguese, QLocale::Brazil);
    QString s = br.toString(q.ParaDouble(), 'f', 3);
    while (s.contains(QLatin1Char(',')) && (s.endsWith(QLatin1Char('0')) || s.endsWith(QLatin1Char(','))))
        s.chop(1);
    return s;
}

void TravarCompra(TDados& d, int compra) {
    TConsulta q(d.Conexao, QStringLiteral("SELECT ID FROM COMPRA WHERE ID = :C WITH LOCK"));
    q.Param(QStringLiteral("C")).ComoInteiro(compra);
    q.Abrir();
}
}  // namespace

void TCompraController::GravarKardex(TDados& d, int produto, const QString& es, const Decimal& qtd, const QString& transacao,
                                     const QString& motivo) {
    if (produto <= 0 || qtd.EhZero()) return;
    TConsulta q(d.Conexao, QStringLiteral("INSERT INTO ACERTA_ESTOQUE (CODIGO, FKPRODUTO, DATA, E_S, QTD_F, QTD_A, TRANSACAO, MOTIVO) "
                                          "VALUES (:C, :P, :D, :ES, 0, :Q, :T, :M)"));
    q.Param(QStringLiteral("C")).ComoInteiro(d.Numerador(QStringLiteral("ACERTA_ESTOQUE"), QStringLiteral("CODIGO"), QStringLiteral("N")));
    q.Param(QStringLiteral("P")).ComoInteiro(produto);
    q.Param(QStringLiteral("D")).ComoData(Relogio::Agora().date());
    q.Param(QStringLiteral("ES")).ComoTexto(es);
    q.Param(QStringLiteral("Q")).ComoDecimal(qtd < Decimal() ? -qtd : qtd);
    q.Param(QStringLiteral("T")).ComoTexto(transacao.left(40));
    q.Param(QStringLiteral("M")).ComoTexto(motivo.left(255));
    q.Executar();
}

void TCompraController::SomarEstoqueProduto(TDados& d, int produto, const Decimal& qtd) {
    if (produto <= 0 || qtd.EhZero()) return;
    TConsulta q(d.Conexao, QStringLiteral("UPDATE PRODUTO SET QTD_ATUAL = COALESCE(QTD_ATUAL, 0) + :Q WHERE CODIGO = :P AND "
                                          "COALESCE(SERVICO, 'N') = 'N' AND (COALESCE(COMPOSICAO, 'N') <> 'S' OR FABRICADO = 'S')"));
    q.Param(QStringLiteral("Q")).ComoDecimal(qtd);
    q.Param(QStringLiteral("P")).ComoInteiro(produto);
    q.Executar();
}

void TCompraController::SomarEstoqueGrade(TDados& d, int grade, const Decimal& qtd) {
    if (grade <= 0 || qtd.EhZero()) return;
    TConsulta q(d.Conexao, QStringLiteral("UPDATE PRODUTO_GRADE G SET G.QTD = COALESCE(G.QTD, 0) + :Q WHERE G.CODIGO = :G AND "
                                          "EXISTS (SELECT 1 FROM PRODUTO P WHERE P.CODIGO = G.FK_PRODUTO AND P.GRADE = 'S')"));
    q.Param(QStringLiteral("Q")).ComoDecimal(qtd);
    q.Param(QStringLiteral("G")).ComoInteiro(grade);
    q.Executar();
}

bool TCompraController::TemParcelaBaixada(int compra) {
    TConsulta q(d.Conexao, QStringLiteral("SELECT FIRST 1 1 FROM CPAGAR T WHERE T.FK_COMPRA = :C AND (COALESCE(T.VLPAGO, 0) > 0 OR "
                                          "COALESCE(T.SITUACAO, 'A') <> 'A' OR EXISTS (SELECT 1 FROM CPPAGAMENTO P WHERE "
                                          "P.FKPAGAR = T.CODIGO) OR EXISTS (SELECT 1 FROM DEVOLUCAO_ABATIMENTO A WHERE "
                                          "A.FK_TITULO = T.CODIGO))"));
    q.Param(QStringLiteral("C")).ComoInteiro(compra);
    q.Abrir();
    return !q.Vazia();
}

QString TCompraController::ListarDevolucoesAtivas(int compra) {
    TConsulta q(d.Conexao, QStringLiteral("SELECT CODIGO, SITUACAO FROM DEVOLUCA_COMPRA_M WHERE NUMERO_COMPRA = :C AND "
                                          "SITUACAO IN ('A', 'F') ORDER BY CODIGO"));
    q.Param(QStringLiteral("C")).ComoInteiro(compra);
    q.Abrir();
    QStringList r;
    for (; !q.Eof(); q.Proximo())
        r << QString::fromUtf8("nº %1, %2")
                 .arg(q.Campo(0).ComoInteiro())
                 .arg(q.Campo(1).ComoTexto().trimmed() == QLatin1String("F") ? QStringLiteral("finalizada")
                                                                              : QStringLiteral("aberta"));
    return r.join(QStringLiteral("; "));
}

bool TCompraController::DevolucaoImpede(int compra, bool paraCancelar, QString& motivo) {
    const QString lista = ListarDevolucoesAtivas(compra);
    if (lista.isEmpty()) return false;
    motivo = QString::fromUtf8("Estorne antes a devolução desta compra (") + lista +
             QString::fromUtf8("): Compras > Devolução de Compra, botão direito nela > Estornar / Cancelar Devolução.\r\n\r\n") +
             (paraCancelar ? QString::fromUtf8("Por cima de uma devolução finalizada, o cancelamento tiraria do estoque, de novo, o "
                                               "que já voltou ao fornecedor e apagaria a parcela que guarda o abatimento dela.")
                           : QString::fromUtf8("Por cima de uma devolução finalizada, o Finalizar da alteração refaria as parcelas "
                                               "pelo total da nota e apagaria a parcela que guarda o abatimento dela."));
    return true;
}

bool TCompraController::PodeCancelar(int compra, QString& motivo) {
    motivo.clear();
    if (compra <= 0) return (motivo = QStringLiteral("Compra invalida."), false);
    TConsulta q(d.Conexao, QStringLiteral("SELECT STATUS FROM COMPRA WHERE ID = :C"));
    q.Param(QStringLiteral("C")).ComoInteiro(compra);
    q.Abrir();
    if (q.Vazia()) return (motivo = QStringLiteral("Compra nao encontrada."), false);
    if (q.Campo(0).ComoTexto().trimmed() == QLatin1String("C")) return (motivo = QStringLiteral("Compra ja esta cancelada."), false);
    if (DevolucaoImpede(compra, true, motivo)) return false;
    if (TemParcelaBaixada(compra)) {
        motivo = QStringLiteral("Existe parcela JA BAIXADA no contas a pagar desta compra.\r\nEstorne a baixa no contas a pagar "
                                "antes de cancelar a compra -- apagar o titulo por cima deixaria o pagamento no caixa sem titulo.");
        return false;
    }
    return true;
}

bool TCompraController::PodeAlterar(int compra, QString& motivo) {
    motivo.clear();
    if (compra <= 0) return (motivo = QStringLiteral("Compra invalida."), false);
    return !DevolucaoImpede(compra, false, motivo);
}

void TCompraController::MovimentarEstoque(int compra, int sinal, TResultadoCompra& r, const QString& motivo, const QString& transacao) {
    // Lines whose own flag, else the header's, is not 'N'; a header 'N' moves none.
    TConsulta q(d.Conexao, QStringLiteral("SELECT I.FK_PRODUTO, COALESCE(I.FK_GRADE_PRODUTO, 0), COALESCE(I.QTD, 0) FROM COMPRA_ITENS I "
                                          "JOIN COMPRA C ON C.ID = I.FK_COMPRA WHERE I.FK_COMPRA = :C AND I.FK_PRODUTO > 0 AND "
                                          "COALESCE(C.GERA_ES, 'S') <> 'N' AND COALESCE(I.GERA_ES, C.GERA_ES, 'S') <> 'N' "
                                          "ORDER BY I.ITEM"));
    q.Param(QStringLiteral("C")).ComoInteiro(compra);
    q.Abrir();
    struct TLinha {
        int produto, grade;
        Decimal qtd;
    };
    QList<TLinha> linhas;
    for (; !q.Eof(); q.Proximo()) linhas.append({q.Campo(0).ComoInteiro(), q.Campo(1).ComoInteiro(), q.Campo(2).ComoDecimal()});
    for (const TLinha& l : linhas) {
        if (l.qtd.EhZero()) continue;
        const Decimal delta = sinal < 0 ? -l.qtd : l.qtd;
        SomarEstoqueProduto(d, l.produto, delta);
        SomarEstoqueGrade(d, l.grade, delta);
        GravarKardex(d, l.produto, sinal < 0 ? QStringLiteral("S") : QStringLiteral("E"), l.qtd, transacao, motivo);
        ++r.Itens;
        r.QtdEstornada += l.qtd;
    }
}

TResultadoCompra TCompraController::CancelarCompra(int compra, int usuario, const QString& motivoDigitado) {
    TResultadoCompra r;
    LogPasso(kArea, QStringLiteral("cancelar compra: inicio"),
             QStringLiteral("compra %1 | usuario %2 | motivo %3").arg(compra).arg(usuario).arg(motivoDigitado.left(80)));
    QString recusa;
    if (!PodeCancelar(compra, recusa)) {
        LogAviso(kArea, QStringLiteral("cancelamento recusado antes de comecar"), QStringLiteral("compra %1 | %2").arg(compra).arg(recusa));
        throw Excecao(recusa);
    }
    try {
        GravarComTrava(d, QStringLiteral("cancelar compra"), [&] {
            r.Clear();
            TravarCompra(d, compra);
            // Checked again under the lock: a payment may have come in meanwhile.
            QString deNovo;
            if (!PodeCancelar(compra, deNovo)) throw Excecao(deNovo);
            MovimentarEstoque(compra, -1, r,
                              QStringLiteral("Cancelamento da compra %1 - %2").arg(compra).arg(motivoDigitado.left(150)),
                              QStringLiteral("CANC.COMPRA %1").arg(compra));
            // Cost and price back, unless a later purchase of the product stands.
            TConsulta p(d.Conexao, QStringLiteral(
                "SELECT I.FK_PRODUTO, MAX(COALESCE(I.PR_ANTERIOR, 0)), MAX(COALESCE(I.PR_VENDA_ANTERIOR, 0)), "
                "MAX(COALESCE(P.PR_CUSTO_ANTERIOR, 0)), MAX(COALESCE(P.PR_VENDA_ANTERIOR, 0)) FROM COMPRA_ITENS I "
                "JOIN COMPRA C ON C.ID = I.FK_COMPRA JOIN PRODUTO P ON P.CODIGO = I.FK_PRODUTO WHERE I.FK_COMPRA = :C AND "
                "I.FK_PRODUTO > 0 AND NOT EXISTS (SELECT 1 FROM COMPRA_ITENS I2 JOIN COMPRA C2 ON C2.ID = I2.FK_COMPRA "
                "WHERE I2.FK_PRODUTO = I.FK_PRODUTO AND C2.ID <> C.ID AND COALESCE(C2.STATUS, 'A') <> 'C' AND "
                "C2.DTENTRADA >= COALESCE(C.DTENTRADA, CURRENT_DATE)) GROUP BY I.FK_PRODUTO"));
            p.Param(QStringLiteral("C")).ComoInteiro(compra);
            p.Abrir();
            for (; !p.Eof(); p.Proximo()) {
                const Decimal c = p.Campo(1).ComoDecimal() > Decimal() ? p.Campo(1).ComoDecimal() : p.Campo(3).ComoDecimal();
                const Decimal v = p.Campo(2).ComoDecimal() > Decimal() ? p.Campo(2).ComoDecimal() : p.Campo(4).ComoDecimal();
                if (c <= Decimal() && v <= Decimal()) continue;
                TConsulta u(d.Conexao, QStringLiteral(
                    "UPDATE PRODUTO SET PR_CUSTO = IIF(:C > 0, :C, PR_CUSTO), PR_VENDA = IIF(:V > 0, :V, PR_VENDA), "
                    "PR_CUSTO2 = IIF(:C > 0, ROUND(CAST(:C AS NUMERIC(15,4)) * (1 + COALESCE(PERC_CUSTO, 0) / 100), 2), PR_CUSTO2), "
                    "MARGEM = IIF(:C > 0 AND :V > 0, ROUND((:V / (CAST(:C AS NUMERIC(15,4)) * (1 + COALESCE(PERC_CUSTO, 0) / 100)) - 1) "
                    "* 100, 2), MARGEM) WHERE CODIGO = :P"));
                u.Param(QStringLiteral("C")).ComoDecimal(c);
                u.Param(QStringLiteral("V")).ComoDecimal(v);
                u.Param(QStringLiteral("P")).ComoInteiro(p.Campo(0).ComoInteiro());
                u.Executar();
                ++r.ProdutosComPrecoRestaurado;
            }
            TConsulta t(d.Conexao, QStringLiteral("SELECT COUNT(*) FROM CPAGAR WHERE FK_COMPRA = :C"));
            t.Param(QStringLiteral("C")).ComoInteiro(compra);
            t.Abrir();
            r.TitulosApagados = t.Campo(0).ComoInteiro();
            TConsulta dt(d.Conexao, QStringLiteral("DELETE FROM CPAGAR T WHERE T.FK_COMPRA = :C AND COALESCE(T.VLPAGO, 0) = 0 AND "
                                                   "COALESCE(T.SITUACAO, 'A') = 'A' AND NOT EXISTS (SELECT 1 FROM CPPAGAMENTO P "
                                                   "WHERE P.FKPAGAR = T.CODIGO)"));
            dt.Param(QStringLiteral("C")).ComoInteiro(compra);
            dt.Executar();
            TConsulta cx(d.Conexao, QStringLiteral("SELECT COUNT(*) FROM CAIXA WHERE FKCOMPRA = :C"));
            cx.Param(QStringLiteral("C")).ComoInteiro(compra);
            cx.Abrir();
            r.MovimentosCaixa = cx.Campo(0).ComoInteiro();
            TConsulta dc(d.Conexao, QStringLiteral("DELETE FROM CAIXA WHERE FKCOMPRA = :C"));
            dc.Param(QStringLiteral("C")).ComoInteiro(compra);
            dc.Executar();
            TConsulta h(d.Conexao, QStringLiteral("UPDATE COMPRA SET STATUS = 'C', DATA_CANCELAMENTO = :D, HORA_CANCELAMENTO = :H, "
                                                  "FK_USUARIO_CANCELAMENTO = :U, MOTIVO_CANCELAMENTO = :M WHERE ID = :C"));
            h.Param(QStringLiteral("D")).ComoData(Relogio::Agora().date());
            h.Param(QStringLiteral("H")) = Relogio::Agora().time();
            h.Param(QStringLiteral("U")).ComoInteiro(usuario);
            h.Param(QStringLiteral("M")).ComoTexto(motivoDigitado.left(200));
            h.Param(QStringLiteral("C")).ComoInteiro(compra);
            h.Executar();
            TConsulta i(d.Conexao, QStringLiteral("UPDATE COMPRA_ITENS SET SITUACAO = 'C' WHERE FK_COMPRA = :C"));
            i.Param(QStringLiteral("C")).ComoInteiro(compra);
            i.Executar();
        });
    } catch (const std::exception& e) {
        LogErro(kArea, QStringLiteral("cancelamento revertido"), QStringLiteral("compra %1 | %2").arg(compra).arg(QString::fromUtf8(e.what())));
        const auto* ex = dynamic_cast<const Excecao*>(&e);
        throw Excecao(QStringLiteral("Nao foi possivel cancelar a compra. Nada foi alterado.\r\n") +
                      (ex ? ex->Mensagem() : QString::fromUtf8(e.what())));
    }
    r.Resumo = QStringLiteral("Compra %1 cancelada. %2 item(ns), %3 unidade(s) devolvida(s) ao fornecedor; %4 titulo(s) e %5 "
                              "movimento(s) de caixa removidos; custo/preco restaurado em %6 produto(s).")
                   .arg(compra)
                   .arg(r.Itens)
                   .arg(Qtd(r.QtdEstornada))
                   .arg(r.TitulosApagados)
                   .arg(r.MovimentosCaixa)
                   .arg(r.ProdutosComPrecoRestaurado);
    LogInfo(kArea, QStringLiteral("cancelar compra: concluido"), r.Resumo);
    return r;
}

TResultadoCompra TCompraController::ReabrirCompra(int compra, int) {
    TResultadoCompra r;
    QString recusa;
    if (!PodeAlterar(compra, recusa)) {
        LogAviso(kArea, QStringLiteral("reabertura recusada antes de comecar"), QStringLiteral("compra %1 | %2").arg(compra).arg(recusa));
        throw Excecao(recusa);
    }
    try {
        GravarComTrava(d, QStringLiteral("reabrir compra"), [&] {
            r.Clear();
            TravarCompra(d, compra);
            TConsulta q(d.Conexao, QStringLiteral("SELECT STATUS FROM COMPRA WHERE ID = :C"));
            q.Param(QStringLiteral("C")).ComoInteiro(compra);
            q.Abrir();
            if (q.Vazia()) throw Excecao(QStringLiteral("Compra nao encontrada."));
            if (q.Campo(0).ComoTexto().trimmed() == QLatin1String("C"))
                MovimentarEstoque(compra, +1, r, QStringLiteral("Reabertura da compra %1 para edicao").arg(compra),
                                  QStringLiteral("REABRE COMPRA %1").arg(compra));
            TConsulta h(d.Conexao, QStringLiteral("UPDATE COMPRA SET STATUS = 'A', DATA_CANCELAMENTO = NULL, HORA_CANCELAMENTO = NULL, "
                                                  "FK_USUARIO_CANCELAMENTO = NULL WHERE ID = :C"));
            h.Param(QStringLiteral("C")).ComoInteiro(compra);
            h.Executar();
            TConsulta i(d.Conexao, QStringLiteral("UPDATE COMPRA_ITENS SET SITUACAO = 'A' WHERE FK_COMPRA = :C"));
            i.Param(QStringLiteral("C")).ComoInteiro(compra);
            i.Executar();
        });
    } catch (const std::exception& e) {
        const auto* ex = dynamic_cast<const Excecao*>(&e);
        throw Excecao(QStringLiteral("Nao foi possivel reabrir a compra. Nada foi alterado.\r\n") +
                      (ex ? ex->Mensagem() : QString::fromUtf8(e.what())));
    }
    r.Resumo = r.Itens == 0 ? QStringLiteral("Compra %1 reaberta para edicao.").arg(compra)
                            : QStringLiteral("Compra %1 reaberta. Estoque de %2 item(ns) reposto (%3 unidade(s)).")
                                  .arg(compra)
                                  .arg(r.Itens)
                                  .arg(Qtd(r.QtdEstornada));
    return r;
}
