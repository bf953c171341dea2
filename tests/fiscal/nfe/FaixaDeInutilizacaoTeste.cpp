// The numbers a voiding range may not hold: a note issued in contingency,
// authorised, cancelled, denied or in duplicity is a document (or may be the
// authority's), so the range is refused and no note is rewritten as voided.
#include "core/DadosDeTeste.h"
#include "fiscal/nfe/AcoesConsoleNFe.h"

#include <gtest/gtest.h>

namespace {
class FaixaDeInutilizacao : public TesteComDados {
protected:
    void Nota(int codigo, int numero, const char* situacao) {
        Sql(QStringLiteral("insert into NFE_MASTER (CODIGO, NUMERO, CHAVE, MODELO, SERIE, DATA_EMISSAO, DATA_SAIDA, ID_EMITENTE, "
                           "FKEMPRESA, ID_CLIENTE, FK_USUARIO, FK_CAIXA, FK_VENDEDOR, SUBTOTAL, TOTAL, SITUACAO) values "
                           "(%1, %2, 'X', '55', '1', '2026-03-01', '2026-03-01', 1, 1, 0, 0, 0, 0, 0, 0, '%3')")
                .arg(codigo)
                .arg(numero)
                .arg(QLatin1String(situacao)));
    }
};

TEST_F(FaixaDeInutilizacao, DocumentosEDenegadaOuDuplicadaFicamForaDaFaixa) {
    dados->idEmpresa = 1;
    const struct {
        const char* situacao;
        const char* inicio;
    } casos[] = {{"7", "A NF-e número 10 foi emitida em contingência"},
                 {"2", "A NF-e número 10 já foi autorizada na Sefaz"},
                 {"3", "A NF-e número 10 já foi cancelada na Sefaz"},
                 {"6", "A NF-e número 10 teve o uso denegado na Sefaz"},
                 {"4", "A NF-e número 10 está em duplicidade na Sefaz"}};
    for (const auto& c : casos) {
        Sql(QStringLiteral("delete from NFE_MASTER"));
        Nota(1, 10, c.situacao);
        EXPECT_TRUE(AcoesConsoleNFe::RecusaDaInutilizacao(*dados, QStringLiteral("55"), QStringLiteral("1"), 9, 11)
                        .startsWith(QString::fromUtf8(c.inicio)))
            << c.situacao;
    }
    Sql(QStringLiteral("delete from NFE_MASTER"));
    Nota(1, 10, "1");
    EXPECT_TRUE(AcoesConsoleNFe::RecusaDaInutilizacao(*dados, QStringLiteral("55"), QStringLiteral("1"), 9, 11).isEmpty());
}

// A number the counter gave out without a note (left pending for voiding) is
// resolved by voiding its range, and only that company's and series' numbers.
TEST_F(FaixaDeInutilizacao, InutilizarAFaixaResolveOsNumerosReservadosPendentes) {
    dados->idEmpresa = 1;
    const struct {
        int codigo, empresa;
        const char* serie;
        int numero;
        const char* situacao;
    } reservas[] = {{1, 1, "1", 10, "P"}, {2, 1, "1", 11, "P"}, {3, 1, "2", 11, "P"},
                    {4, 2, "1", 11, "P"}, {5, 1, "1", 12, "R"}, {6, 1, "1", 20, "P"}};
    for (const auto& r : reservas)
        Sql(QStringLiteral("insert into NFE_NUMERO_RESERVADO (CODIGO, FKEMPRESA, SERIE, NUMERO, COMPUTADOR, PROCESSO, "
                           "DATAHORA, SITUACAO) values (%1, %2, '%3', %4, 'caixa', 1, current_timestamp, '%5')")
                .arg(r.codigo)
                .arg(r.empresa)
                .arg(QLatin1String(r.serie))
                .arg(r.numero)
                .arg(QLatin1String(r.situacao)));
    Nota(1, 11, "1");  // an open note on a reserved number is voided with it
    AcoesConsoleNFe::GravarInutilizadas(*dados, QStringLiteral("55"), QStringLiteral("1"), 10, 12);
    EXPECT_EQ(Texto("select list(CODIGO || SITUACAO, ' ') from (select CODIGO, SITUACAO from NFE_NUMERO_RESERVADO "
                    "order by CODIGO)"),
              "1I 2I 3P 4P 5R 6P");
    EXPECT_EQ(Texto("select list(NUMERO || SITUACAO, ' ') from (select NUMERO, SITUACAO from NFE_MASTER order by NUMERO)"),
              "105 115 125");
    // The NFC-e's range leaves the NF-e's reserved numbers alone.
    AcoesConsoleNFe::GravarInutilizadas(*dados, QStringLiteral("65"), QStringLiteral("1"), 20, 20);
    EXPECT_EQ(Texto("select SITUACAO from NFE_NUMERO_RESERVADO where CODIGO = 6"), "P");
}
}  // namespace
