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
}  // namespace
