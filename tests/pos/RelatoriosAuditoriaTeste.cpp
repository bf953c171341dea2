// The audit reports of the till: the period runs from the first second of
// the first day to the last of the last, a shift filter keeps only that
// shift's events (and their items), each report reads only its own events.
#include "core/DadosDeTeste.h"
#include "pos/RelatoriosAuditoria.h"

#include <gtest/gtest.h>

namespace {
// Seeds a small audit trail of six events over two days and three shifts, then runs each report
// against it and compares the rows as one text. Evento writes the events, Linhas prepares and
// reads a report, and the parameterised cases supply report, days, shift and expected rows. The
// expected texts rest on the exact hours, amounts and shifts seeded in SetUp, so changing one
// event can alter several cases. The period refusal and the subtitle are tested apart, without
// data.
class RelatoriosAuditoria : public TesteComDados {
protected:
    void SetUp() override {
        TesteComDados::SetUp();
        Sql("insert into USUARIOS (CODIGO, LOGIN, SUPERVISOR, ATIVO) values (7, 'ANA', 'N', 'S')");
        // Evento stores 8 as supervisor of each event, so BETO also appears as supervisor of his
        // own cancellations.
        Sql("insert into USUARIOS (CODIGO, LOGIN, SUPERVISOR, ATIVO) values (8, 'BETO', 'S', 'S')");
        // A coupon cancelled by ANA (shift 41) and, on shift 44, only an item
        // removed at the last second of the day.
        Evento(1, "CANCELA_CUPOM", "2026-03-10 10:00:00", 41, 7, "10", "VLR_GAVETA", "0");
        // At 23:59:59 this event is lost if the period ends at midnight of the last day. It is
        // also the only event of shift 44, which leaves the ranking of that shift empty, because
        // removed items do not count there.
        Evento(2, "EXCLUI_ITEM", "2026-03-10 23:59:59", 44, 7, "2", "VLR_GAVETA", "0");
        // Shift 42: BETO cancels twice, once with money undone, and a withdrawal.
        Evento(3, "CANCELA_CUPOM", "2026-03-10 11:00:00", 42, 8, "7", "VLR_GAVETA", "7");
        // On the next day, so the one-day case must leave it out while the month and shift 42
        // include it.
        Evento(4, "CANCELA_CUPOM", "2026-03-11 09:00:00", 42, 8, "3", "VLR_GAVETA", "0");
        // Same shift and operator as event 3, but it belongs to the reversals report; the shift 42
        // list of cancellations must not show it.
        Evento(5, "ESTORNO_FINANC", "2026-03-10 11:00:00", 42, 8, "0", "VLR_CAIXA", "7");
        Evento(6, "SANGRIA", "2026-03-11 12:00:00", 42, 8, "50", "VLR_GAVETA", "50");
        // The removed item of event 2, and a line deleted outside the till's flow.
        Sql("insert into AUDITORIA_PDV_ITEM (CODIGO, FK_AUDITORIA, FK_VENDA, DATAHORA, EVENTO, ORIGEM, ID_PRODUTO, DESCRICAO, QTD, "
            "PRECO, TOTAL) values (1, 2, 500, '2026-03-10 23:59:59', 'EXCLUI_ITEM', 'TRIGGER', 10, 'CAFE', 1, 2, 2)");
        // Has neither a parent event nor a description. Without a parent there is no shift to
        // match, so it appears only when no shift is asked for, and its product comes out empty.
        Sql("insert into AUDITORIA_PDV_ITEM (CODIGO, FK_VENDA, DATAHORA, EVENTO, ORIGEM, ID_PRODUTO, QTD, PRECO, TOTAL) values "
            "(2, 501, '2026-03-10 15:00:00', 'NAO_AUDITADO', 'TRIGGER', 10, 1, 2, 2)");
    }
    // The sale number is 500 plus the code, so event 3 is sale 503 in the expected rows. The
    // parameter coluna chooses which amount column receives valor; a column name cannot be a
    // quoted value, so it goes into the SQL as text. Each arg call fills the lowest marker still
    // open, which is why the calls must keep the order %1 to %9.
    void Evento(int codigo, const char* evento, const char* quando, int lote, int operador, const char* total, const char* coluna,
                const char* valor) {
        Sql(QStringLiteral("insert into AUDITORIA_PDV (CODIGO, FK_VENDA, EVENTO, DATAHORA, ID_OPERADOR, ID_SUPERVISOR, FK_LOTE, "
                           "QTD_ITENS, VLR_TOTAL, %1, MOTIVO) values (%2, %3, '%4', '%5', %6, 8, %7, 1, %8, %9, 'motivo %2')")
                .arg(QLatin1String(coluna))
                .arg(codigo)
                .arg(500 + codigo)
                .arg(QLatin1String(evento), QLatin1String(quando))
                .arg(operador)
                .arg(lote)
                .arg(QLatin1String(total), QLatin1String(valor)));
    }
    // Every row as "FIELD=value" pairs joined by ";" and rows by " / ".
    QString Linhas(TRelatorioAuditoria r, const QDate& ini, const QDate& fim, int lote, const QStringList& campos) {
        TConsulta q(dados->Conexao);
        PrepararRelatorioAuditoria(*dados, r, ini, fim, lote, q);
        q.Abrir();
        QStringList linhas;
        for (; !q.Eof(); q.Proximo()) {
            QStringList l;
            for (const QString& c : campos) l << q.Campo(c).ComoTexto().trimmed();
            linhas << l.join(';');
        }
        return linhas.join(QStringLiteral(" / "));
    }
};

struct TCasoAuditoria {
    const char* nome;
    TRelatorioAuditoria relatorio;
    // Days of March 2026; LinhasDoRelatorio adds the month and year.
    int diaIni, diaFim, lote;
    const char* campos;
    const char* esperado;
};

// Joins the seeded fixture with the parameter, so SetUp runs anew for each case and no case sees
// another's data.
class CasosDeAuditoria : public RelatoriosAuditoria, public ::testing::WithParamInterface<TCasoAuditoria> {};
}

TEST_P(CasosDeAuditoria, LinhasDoRelatorio) {
    const TCasoAuditoria& c = GetParam();
    EXPECT_EQ(Linhas(c.relatorio, QDate(2026, 3, c.diaIni), QDate(2026, 3, c.diaFim), c.lote,
                     QString::fromLatin1(c.campos).split(',')),
              QString::fromUtf8(c.esperado));
}

// In the monthly ranking BETO has 7 + 3 = 10 in two cancellations and ANA 10 in one, so the count
// puts him first; ANA's removed item worth 2 is not added. The item cases expect sale 500, the
// number in the item row, and not 502 from its parent event. Items come in time order, 15:00
// before 23:59:59. The names become part of the test names, so they must be unique and made of
// plain letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Casos, CasosDeAuditoria,
    ::testing::Values(
        TCasoAuditoria{"UmDiaIncluiOUltimoSegundo", TRelatorioAuditoria::Cancelamentos, 10, 10, 0,
                       "DATA_HORA,OPERACAO,FK_VENDA,OPERADOR,SUPERVISOR,VLR_TOTAL",
                       "10/03/2026 10:00:00;CANCELAMENTO DE CUPOM;501;ANA;BETO;10.00 / 10/03/2026 11:00:00;CANCELAMENTO DE "
                       "CUPOM;503;BETO;BETO;7.00 / 10/03/2026 23:59:59;EXCLUSAO DE ITEM;502;ANA;BETO;2.00"},
        TCasoAuditoria{"SoOLoteDoResumo", TRelatorioAuditoria::Cancelamentos, 1, 31, 42, "FK_VENDA", "503 / 504"},
        TCasoAuditoria{"RankingQuemMaisCancela", TRelatorioAuditoria::Ranking, 1, 31, 0, "OPERADOR,QTD,VLR_TOTAL,VLR_GAVETA",
                       "BETO;2;10.00;7.00 / ANA;1;10.00;0.00"},
        TCasoAuditoria{"RankingSoComExclusoesFicaVazio", TRelatorioAuditoria::Ranking, 10, 10, 44, "OPERADOR", ""},
        TCasoAuditoria{"ItensComOsDeForaDoFluxo", TRelatorioAuditoria::Itens, 10, 10, 0, "FK_VENDA,PRODUTO,TOTAL",
                       "501;;2.00 / 500;CAFE;2.00"},
        TCasoAuditoria{"ItensDoLoteSemOsDeForaDoFluxo", TRelatorioAuditoria::Itens, 10, 10, 44, "FK_VENDA", "500"},
        TCasoAuditoria{"Estornos", TRelatorioAuditoria::Estornos, 1, 31, 0, "FK_VENDA,FK_LOTE,VLR_CAIXA", "505;42;7.00"},
        TCasoAuditoria{"Sangrias", TRelatorioAuditoria::Sangrias, 11, 11, 42, "OPERADOR,SUPERVISOR,VLR_TOTAL,MOTIVO",
                       "BETO;BETO;50.00;motivo 6"}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(PeriodoDaAuditoria, FinalAntesDoInicioERecusado) {
    EXPECT_EQ(RecusaDoPeriodoAuditoria(QDate(2026, 3, 10), QDate(2026, 3, 9)),
              "Periodo invalido: a data final e menor que a inicial.");
    // A single day is a valid period; an empty text means it is accepted.
    EXPECT_EQ(RecusaDoPeriodoAuditoria(QDate(2026, 3, 10), QDate(2026, 3, 10)), "");
    // The shift is named only as an addition to the period, and the ranking also says that it
    // counts coupon cancellations.
    EXPECT_EQ(SubtituloAuditoria(TRelatorioAuditoria::Ranking, QDate(2026, 3, 1), QDate(2026, 3, 31), 42),
              "Periodo: 01/03/2026 a 31/03/2026  |  Caixa/Lote 42 (cancelamentos de cupom)");
}
