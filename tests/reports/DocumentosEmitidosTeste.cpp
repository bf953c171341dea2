// The period's issued NFC-e and NF-e over a real database: which situations
// are listed, which count in the totals, and the refused periods.
#include "reports/documentos/DocumentosEmitidos.h"
#include "reports/LojaDeRelatorios.h"

#include <gtest/gtest.h>

namespace {
class DocumentosEmitidos : public ::testing::Test, public TLojaDeRelatorios {
protected:
    DocumentosEmitidos() { Empresa(1, 3); }
    void Nfce(int numero, const char* situacao, const char* total, int empresa = 1, const char* data = "2026-11-10") {
        Sql(QStringLiteral("INSERT INTO NFCE_MASTER (CODIGO, NUMERO, SERIE, MODELO, CHAVE, FKEMPRESA, DATA_EMISSAO, TOTAL, SITUACAO) "
                           "VALUES (%1, %1, 1, '65', 'K%1', %2, '%3', %4, '%5')").arg(numero).arg(empresa).arg(data, total, situacao));
    }
    QString Numeros(const std::vector<TDocumentoEmitido>& l) {
        QStringList r;
        for (const TDocumentoEmitido& d : l) r << QString::number(d.Numero) + (d.Cancelado ? QStringLiteral("x") : QString());
        return r.join(',');
    }
};

TEST_F(DocumentosEmitidos, CanceladasListadasForaDosTotais) {
    const std::pair<const char*, const char*> nfce[] = {{"T", "10"}, {"C", "20"}, {"D", "40"}, {"G", "80"}, {"O", "160"}, {"T", "5.5"}};
    int n = 1;
    for (const auto& [s, t] : nfce) Nfce(n++, s, t);
    Nfce(7, "T", "1000", 2);
    Nfce(8, "T", "1000", 1, "2026-12-01");
    Nfe(1, 1, "2026-11-03", 1, "1", "100");
    Nfe(2, 1, "2026-11-03", 1, "1", "300", 0, "3");
    Nfe(3, 1, "2026-11-03", 1, "1", "700", 0, "1");
    const TDocumentosEmitidos r = LerDocumentosEmitidos(*c, 1, QDate(2026, 11, 1), QDate(2026, 11, 30));
    EXPECT_EQ(Numeros(r.Nfce), QStringLiteral("1,2x,6"));
    EXPECT_EQ(Numeros(r.Nfe), QStringLiteral("1,2x"));
    EXPECT_EQ(TotalDosDocumentos(r.TotalNfce), QStringLiteral("15,50"));
    EXPECT_EQ(TotalDosDocumentos(r.TotalNfe), QStringLiteral("100,00"));
    EXPECT_EQ(TotalDosDocumentos(r.TotalGeral()), QStringLiteral("115,50"));
    const TDocumentosEmitidos vazio = LerDocumentosEmitidos(*c, 1, QDate(2025, 1, 1), QDate(2025, 1, 31));
    EXPECT_TRUE(vazio.Nfce.empty() && vazio.Nfe.empty());
    EXPECT_EQ(TotalDosDocumentos(vazio.TotalGeral()), QStringLiteral("0,00"));
    EXPECT_EQ(TotalDosDocumentos(Decimal::DeInteiro(1234567)), QStringLiteral("1234567,00"));
}

TEST_F(DocumentosEmitidos, PeriodoInvalidoRecusado) {
    const std::tuple<QDate, QDate, const char*> casos[] = {
        {QDate(), QDate(2026, 1, 1), "Informe a data inicial e a final do período."},
        {QDate(2026, 2, 1), QDate(2026, 1, 1), "A data inicial é posterior à final."},
        {QDate(1800, 1, 1), QDate(2026, 1, 1), "O período precisa estar entre 01/01/1900 e 31/12/2099."},
    };
    for (const auto& [ini, fim, msg] : casos) {
        try {
            LerDocumentosEmitidos(*c, 1, ini, fim);
            ADD_FAILURE() << msg;
        } catch (const std::exception& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), QString::fromUtf8(msg));
        }
    }
}
}  // namespace
