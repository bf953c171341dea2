/*
 * Ends a sale in the database, either closed at the register or left as a pre-sale. Both paths
 * first rewrite the sale's row from its item rows, then settle its row in CONTAS_MOVIMENTO: a
 * closed sale gets one, a pre-sale loses whatever it had. The order matters, because the movement
 * takes its status and total from the sale's row just rewritten. Each path does its writes inside
 * one GravarAtomico and logs after it, so the log speaks of a write that has ended.
 */
#include "checkout/FechamentoVenda.h"

#include "core/data/Dados.h"
#include "core/log/Log.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "pos/VendaPDV.h"

namespace {
const QString kFechamento = QStringLiteral("Fechamento");

// The number of the sale's current NFC-e, null when it has none.
const char* kNumeroFiscal = "(select first 1 N.NUMERO from NFCE_MASTER N where N.FK_VENDA = :V order by N.CODIGO desc)";

// Items adding up to 200.00 in VALOR_ITEM, 30.00 in VDESCONTO and 170.00 in TOTAL, on a sale with
// ACRESCIMO 10.00, give SUBTOTAL 200.00, DESCONTO 30.00, TOTAL 180.00 and PERCENTUAL 15. Without
// items the sums are zero and TOTAL is just the surcharge; the iif keeps the division from running
// on a zero sum.
void AtualizarVendaMaster(TDados& d, int venda, const QString& flag, const QString& situacao = QStringLiteral("F")) {
    // The totals come from the item rows in the same statement.
    TConsulta q(d.Conexao,
                QStringLiteral("update VENDAS_MASTER M set M.SITUACAO = :SITUACAO, M.FLAG_NFCE = :FLAG, M.TIPO = 'V', "
                               "M.LOTE = :LOTE, M.NECF = %1, "
                               "M.SUBTOTAL = (select coalesce(sum(D.VALOR_ITEM), 0) from VENDAS_DETALHE D where D.FKVENDA = M.CODIGO), "
                               "M.DESCONTO = (select coalesce(sum(D.VDESCONTO), 0) from VENDAS_DETALHE D where D.FKVENDA = M.CODIGO), "
                               "M.TOTAL = (select coalesce(sum(D.TOTAL), 0) from VENDAS_DETALHE D where D.FKVENDA = M.CODIGO) "
                               "+ coalesce(M.ACRESCIMO, 0), "
                               "M.PERCENTUAL = (select iif(coalesce(sum(D.VALOR_ITEM), 0) > 0, "
                               "coalesce(sum(D.VDESCONTO), 0) * 100 / sum(D.VALOR_ITEM), 0) from VENDAS_DETALHE D "
                               "where D.FKVENDA = M.CODIGO) "
                               "where M.CODIGO = :V")
                    .arg(QLatin1String(kNumeroFiscal)));
    q.Param(QStringLiteral("SITUACAO")).ComoTexto(situacao);
    q.Param(QStringLiteral("FLAG")).ComoTexto(flag);
    q.Param(QStringLiteral("LOTE")).ComoInteiro(d.Lote);
    q.Param(QStringLiteral("V")).ComoInteiro(venda);
    q.Executar();
}

QString NumeroFiscal(TDados& d, int venda) {
    // RDB$DATABASE holds a single row, so a sale without an NFC-e still returns one row, with the
    // number null.
    TConsulta q(d.Conexao, QStringLiteral("select %1 from RDB$DATABASE").arg(QLatin1String(kNumeroFiscal)));
    q.Param(QStringLiteral("V")).ComoInteiro(venda);
    q.Abrir();
    return q.Campo(0).EhNulo() ? QString() : q.Campo(0).ComoTexto();
}

// The sale's row, held until the write ends, so two terminals closing the
// same sale take turns and the second finds the first one's movement.
struct TVendaLida {
    bool Fechada = false;
    QVariant Total, Troca;
};
TVendaLida LerVendaTravada(TDados& d, int venda) {
    TConsulta q(d.Conexao, QStringLiteral("select SITUACAO, TOTAL, TOTAL_TROCA from VENDAS_MASTER where CODIGO = :V with lock"));
    q.Param(QStringLiteral("V")).ComoInteiro(venda);
    q.Abrir();
    TVendaLida v;
    // A missing sale comes back as not closed, so GravarMovimento writes nothing for it.
    if (q.Vazia()) return v;
    v.Fechada = q.Campo(0).ComoTexto().trimmed() == QLatin1String("F");
    v.Total = q.Campo(1).Valor();
    v.Troca = q.Campo(2).Valor();
    return v;
}

void GravarMovimento(TDados& d, int venda) {
    const TVendaLida v = LerVendaTravada(d, venda);
    if (!v.Fechada) return;
    const QDateTime agora = Relogio::Agora();
    const QString colunas = QStringLiteral(
        "ID_CONTA_CAIXA = :CAIXA, ID_USUARIO = :USUARIO, HISTORICO = :HISTORICO, DATA = :DATA, HORA = :HORA, "
        "ENTRADA = :ENTRADA, TROCA = :TROCA, SAIDA = 0, LOTE = :LOTE");
    // The update and the insert use the same parameter names, so one filler serves both; CODIGO is
    // set apart because only the insert has it.
    auto preencher = [&](TConsulta& q) {
        q.Param(QStringLiteral("CAIXA")).ComoInteiro(d.idCaixa);
        q.Param(QStringLiteral("USUARIO")).ComoInteiro(d.idUsuario);
        q.Param(QStringLiteral("HISTORICO")).ComoTexto(QString::fromUtf8("REF.VENDA Nº") + QString::number(venda));
        q.Param(QStringLiteral("DATA")).ComoData(agora.date());
        q.Param(QStringLiteral("HORA")) = agora.time();
        q.Param(QStringLiteral("ENTRADA")) = v.Total;
        q.Param(QStringLiteral("TROCA")) = v.Troca;
        q.Param(QStringLiteral("LOTE")).ComoInteiro(d.Lote);
        q.Param(QStringLiteral("V")).ComoInteiro(venda);
    };
    TConsulta u(d.Conexao, QStringLiteral("update CONTAS_MOVIMENTO set %1 where FKVENDA = :V").arg(colunas));
    preencher(u);
    u.Executar();
    // A new code is drawn only when there was no row to update. The lock taken above keeps another
    // terminal on this same path from inserting between the two statements.
    if (u.RegistrosAfetados() > 0) return;
    TConsulta i(d.Conexao, QStringLiteral("insert into CONTAS_MOVIMENTO (CODIGO, ID_CONTA_CAIXA, ID_USUARIO, HISTORICO, "
                                          "DATA, HORA, ENTRADA, TROCA, SAIDA, FKVENDA, LOTE) values (:CODIGO, :CAIXA, "
                                          ":USUARIO, :HISTORICO, :DATA, :HORA, :ENTRADA, :TROCA, 0, :V, :LOTE)"));
    preencher(i);
    i.Param(QStringLiteral("CODIGO")).ComoInteiro(d.CodigoContasMovimento());
    i.Executar();
}
}

void FecharVendaMaster(TDados& dados, int venda, const QString& flag) {
    // The block can run again after a reconnection. Both steps bear it: the first recomputes the
    // sale from its items, the second updates the row it finds.
    dados.GravarAtomico(QStringLiteral("fechamento da venda"), [&] {
        AtualizarVendaMaster(dados, venda, flag);
        GravarMovimento(dados, venda);
    });
    LogInfo(kFechamento, QStringLiteral("venda fechada"),
            QStringLiteral("venda %1 | situacao F | flag_nfce %2 | numero fiscal %3")
                .arg(venda)
                .arg(flag, NumeroFiscal(dados, venda)));
}

void LancarMovimentoDaVenda(TDados& dados, int venda) {
    dados.GravarAtomico(QStringLiteral("movimento da venda"), [&] { GravarMovimento(dados, venda); });
}

void FecharPreVenda(TDados& dados, int venda, const QString& flag) {
    dados.GravarAtomico(QStringLiteral("pre-venda da venda %1").arg(venda), [&] {
        // With "G" in the row GravarMovimento would return without writing and leave an earlier
        // movement standing, which is why this path deletes it instead.
        AtualizarVendaMaster(dados, venda, flag, QStringLiteral("G"));
        GravarPreVenda(dados, venda);
        // A pre-sale has no money in any register yet: whatever row an
        // earlier closing left goes with it, so the sale is not counted twice
        // when a register charges it.
        TConsulta q(dados.Conexao, QStringLiteral("delete from CONTAS_MOVIMENTO where FKVENDA = :V"));
        q.Param(QStringLiteral("V")).ComoInteiro(venda);
        q.Executar();
    });
    LogInfo(kFechamento, QStringLiteral("pre-venda gravada"),
            QStringLiteral("venda %1 | situacao G (nao passou pelo caixa)").arg(venda));
}
