// Registration answers of a stored return file: confirmed, refused with the
// bank's codes, written off; a write-off asked by the system waits for the
// bank's; an older answer never overrides a newer registration; a file is
// processed once.
#include "boletos/retorno/RegistroRetornoBoleto.h"
#include "boletos/retorno/RetornoBoleto.h"
#include "boletos/BoletosDeTeste.h"
#include "platform/base/Excecao.h"
#include "sim/banco/RetornoDoBanco.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {
using banco_simulado::TOcorrenciaDoBanco;

TOcorrenciaDoBanco Ocorrencia(const char* codigo, int nboleto, const QString& motivos = {}) {
    TOcorrenciaDoBanco o;
    o.Codigo = QLatin1String(codigo);
    o.NossoNumero = QString::number(nboleto);
    o.NumeroDocumento = QString::number(nboleto);
    o.ValorDocumento = *Decimal::Ler(QStringLiteral("100.00"));
    o.DataOcorrencia = QDate(2026, 4, 15);
    o.Motivos = motivos;
    return o;
}

class RegistroRetorno : public LojaDoBoleto {
protected:
    int GuardarArquivo(const QList<TOcorrenciaDoBanco>& ocorrencias) {
        QFile f(QDir(Recebe()).filePath(QStringLiteral("REG%1.RET").arg(++m_n)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(banco_simulado::EscreverRetorno(boleto::TLayoutCnab::Cnab240, 237, m_n, QDate(2026, 4, 15), ocorrencias));
        f.close();
        LerArquivosDeRetorno(*dados, [] { return false; });
        return Texto(QStringLiteral("select max(ID_CBR_RETORNO) from CBR_RETORNO")).toInt();
    }
    QString Registro(int titulo) {
        return Texto(QStringLiteral("select coalesce(REGISTRO_STATUS, '-') || '|' || coalesce(REGISTRO_HISTORICO, '') from CRECEBER "
                                    "where CODIGO = %1").arg(titulo));
    }
    int m_n = 0;
};

TEST_F(RegistroRetorno, ConfirmadoRecusadoEBaixadoComOResumo) {
    for (int i = 0; i < 4; ++i) Sql(SqlTituloBoleto(10 + i, 101 + i, "100.00"));
    Sql(QStringLiteral("update CRECEBER set REGISTRO_STATUS = 'P' where CODIGO = 13"));
    const int id = GuardarArquivo({Ocorrencia("02", 101), Ocorrencia("03", 102, QStringLiteral("08A1")), Ocorrencia("09", 103),
                                   Ocorrencia("02", 104), Ocorrencia("02", 999)});
    const TResumoRegistroRetorno r = ProcessarRegistroRetorno(*dados, id);
    EXPECT_EQ(Registro(10), QStringLiteral("R|Entrada confirmada pelo banco: 02-Entrada Confirmada"));
    EXPECT_EQ(Registro(11), QString::fromUtf8("E|Entrada rejeitada pelo banco: código 08 / A1"));
    EXPECT_EQ(Registro(12), QStringLiteral("B|Baixado no banco: 09-Baixa"));
    EXPECT_EQ(Registro(13), QStringLiteral("P|"));  // the system's write-off waits for the bank's
    EXPECT_EQ(r.Texto(), QString::fromUtf8("5 título(s) no retorno: 1 com a entrada confirmada, 1 recusado(s) pelo banco, 1 baixado(s) "
                                           "no banco.\r\n\r\nCorrija o motivo de cada recusa (listado abaixo e na coluna Motivo da "
                                           "aba Itens do Arquivo) e grave o título no Contas a Receber: ele volta para a próxima "
                                           "remessa.\r\n\r\n1 título(s) não foram identificados no Contas a Receber e ficaram sem "
                                           "marca: confira o Nº Doc. na aba Itens do Arquivo."));
    EXPECT_EQ(r.Recusas, QString::fromUtf8("Título 11 (Nº 102) - MARIA CLIENTE: código 08 / A1"));
    EXPECT_EQ(Texto(QStringLiteral("select SITUACAO || TITULO_RECUSADO from CBR_RETORNO R join CBR_RETORNO_TITULOS T on "
                                   "T.ID_CBR_RETORNO = R.ID_CBR_RETORNO where T.ID_CRECEBER = 11")),
              QStringLiteral("1S"));
    try {
        ProcessarRegistroRetorno(*dados, id);
        FAIL();
    } catch (const Excecao& e) {
        EXPECT_EQ(MensagemDaExcecao(e),
                  QString::fromUtf8("Erro no processamento do arquivo: \r\n\r\nEste arquivo de retorno já foi processado ou arquivado."));
    }
}

TEST_F(RegistroRetorno, RespostaMaisVelhaNaoDesfazONovo) {
    Sql(SqlTituloBoleto(10, 101, "100.00"));
    Sql(QStringLiteral("update CRECEBER set REGISTRO_STATUS = 'B', REGISTRO_DATA = '2026-04-18 10:00' where CODIGO = 10"));
    ProcessarRegistroRetorno(*dados, GuardarArquivo({Ocorrencia("02", 101)}));
    EXPECT_EQ(Registro(10).left(1), QStringLiteral("B"));
    struct {
        const char* atual;
        const char* tipo;
        const char* novo;
    } casos[] = {{"", "toRetornoComandoRecusado", "E"}, {"R", "toRetornoComandoRecusado", ""}, {"P", "toRetornoBaixado", "B"},
                 {"P", "toRetornoRegistroConfirmado", ""}, {"E", "toRetornoRegistroConfirmado", "R"}, {"", "toRetornoLiquidado", ""}};
    for (const auto& c : casos)
        EXPECT_EQ(StatusPeloRetorno(QLatin1String(c.tipo), QLatin1String(c.atual), false), QLatin1String(c.novo)) << c.atual << c.tipo;
    EXPECT_EQ(StatusPeloRetorno(QStringLiteral("toRetornoBaixado"), QStringLiteral("R"), true), QString());
}
}  // namespace
