// Issuing a boleto for a receivable: its number, the register row with the
// digitable line, the slip as PDF; refusals leave nothing written. Then the
// whole road: the boleto issued, its remittance, the bank's return settling it.
#include "boletos/emissao/EmissaoBoleto.h"
#include "boletos/RegrasBoleto.h"
#include "boletos/online/RegistroOnline.h"
#include "boletos/remessa/RemessaBoleto.h"
#include "boletos/retorno/RetornoBoleto.h"
#include "boletos/BoletosDeTeste.h"
#include "platform/base/Excecao.h"
#include "platform/fiscal/boleto/CodigoBoleto.h"
#include "registers/Titulos.h"
#include "sim/banco/RetornoDoBanco.h"

#include <QFile>
#include <gtest/gtest.h>

// The slips are drawn with fonts: this suite runs under a (virtual) screen.
bool TestesPrecisamDeTela() { return true; }

namespace {
Decimal D(const char* t) { return *Decimal::Ler(QLatin1String(t)); }

class Emissao : public LojaDoBoleto {
protected:
    QString Pdfs() const { return NaPasta(QStringLiteral("pdf")); }
    void SemNumero(int codigo, const char* valor) {
        Sql(SqlTituloBoleto(codigo, 1, valor));
        Sql(QStringLiteral("update CRECEBER set NBOLETO = null, TIPO = 'D' where CODIGO = %1").arg(codigo));
    }
    QString Mensagem(const QList<int>& titulos) {
        try {
            EmitirBoletos(*dados, titulos, Pdfs());
        } catch (const std::exception& e) {
            return MensagemDaExcecao(e);
        }
        return {};
    }
};

TEST_F(Emissao, BoletoComNumeroLinhaERegistroEPdf) {
    SemNumero(10, "150.50");
    AbatimentoDeDevolucaoVenda() = [](TDados&, int) { return D("30.00"); };
    const QList<TBoletoEmitido> b = EmitirBoletos(*dados, {10}, Pdfs());
    AbatimentoDeDevolucaoVenda() = {};
    ASSERT_EQ(b.size(), 1);
    EXPECT_GE(b[0].NBoleto, 1);
    EXPECT_EQ(b[0].Valor, D("120.50"));
    EXPECT_EQ(boleto::CodigoDaLinha(b[0].Linha), b[0].CodigoBarras);
    EXPECT_EQ(b[0].CodigoBarras.mid(0, 3), QStringLiteral("237"));
    EXPECT_EQ(b[0].CodigoBarras.mid(9, 10), QStringLiteral("0000012050"));
    EXPECT_EQ(b[0].CodigoBarras.mid(5, 4), QString::number(boleto::FatorVencimento(QDate(2026, 5, 10))));
    QFile pdf(b[0].Pdf);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5).startsWith("%PDF"));
    EXPECT_EQ(Texto(QStringLiteral("select TIPO || '|' || NBOLETO || '|' || PATH_PDF_BOLETO from CRECEBER where CODIGO = 10")),
              QStringLiteral("B|%1|%2").arg(b[0].NBoleto).arg(b[0].Pdf));
    EXPECT_EQ(Texto(QStringLiteral("select LINHA_DIGITAVEL || '|' || VALOR_DOCUMENTO || '|' || NUMERO_DOCUMENTO || '|' || FK_CRECEBER "
                                   "from BOLETO_GERENCIADOR")),
              QStringLiteral("%1|120.500|%2|10").arg(b[0].Linha).arg(b[0].NBoleto));
    banco_simulado::GuardarArtefato(QStringLiteral("boleto_titulo_10.txt"), (b[0].Linha + QLatin1Char('\n') + b[0].CodigoBarras + QLatin1Char('\n')).toLatin1());
    // Issued again, it keeps its number.
    EXPECT_EQ(EmitirBoletos(*dados, {10}, Pdfs())[0].NBoleto, b[0].NBoleto);
}

TEST_F(Emissao, RecusasNaoGravamNada) {
    SemNumero(10, "100.00");
    Sql(QStringLiteral("update CRECEBER set FKCLIENTE = null where CODIGO = 10"));
    EXPECT_EQ(Mensagem({10}), QString::fromUtf8("O título 10 não tem cliente: o boleto precisa do pagador."));
    SemNumero(11, "100.00");
    Sql(QStringLiteral("update CRECEBER set DTVENCIMENTO = '1990-01-01' where CODIGO = 11"));
    EXPECT_EQ(Mensagem({11}), QString::fromUtf8("O vencimento do título 11 está fora do intervalo aceito pelos bancos."));
    SemNumero(12, "0.00");
    EXPECT_EQ(Mensagem({12}), QString::fromUtf8("O valor do boleto do título 12 vai de 0,01 a 99.999.999,99."));
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from CRECEBER where TIPO = 'B'")), QStringLiteral("0"));
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from BOLETO_GERENCIADOR")), QStringLiteral("0"));
    Sql(QStringLiteral("update CBR_CONFIG set TIPOCOBRANCA = 'cobBancoCora', CODBANCO = 403"));
    EXPECT_EQ(Mensagem({10}), QString::fromUtf8("O boleto deste banco só sai pelo registro online no banco."));
}

// A bank whose web interface this system does not speak, set to register
// online (an older row): the issue and the registration hook refuse it with
// the reason, and nothing is written or sent.
TEST_F(Emissao, BancoSemApiNoSistemaNaoRegistraNemGrava) {
    SemNumero(10, "100.00");
    Sql(QStringLiteral("update CBR_CONFIG set FORMA_REGISTRO = 'A', WS_CLIENT_ID = 'cliente-1'"));
    const QString motivo = regras_boleto::MensagemSemApiNoSistema(QStringLiteral("cobBradesco"));
    EXPECT_TRUE(motivo.startsWith(QString::fromUtf8("O registro online pelo banco 237 - BRADESCO não é feito por este sistema")));
    EXPECT_EQ(Mensagem({10}), motivo);
    QString msg;
    EXPECT_LT(RegistrarBoletosNovos(*dados, {10}, msg), 1);
    EXPECT_EQ(msg, motivo);
    EXPECT_EQ(Texto(QStringLiteral("select TIPO || '|' || coalesce(NBOLETO, 0) || '|' || coalesce(REGISTRO_STATUS, '') from CRECEBER "
                                   "where CODIGO = 10")),
              QStringLiteral("D|0|"));
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from BOLETO_GERENCIADOR")), QStringLiteral("0"));
}

TEST_F(Emissao, DoBoletoAoRetornoQueQuita) {
    SemNumero(10, "80.00");
    SemNumero(11, "45.90");
    const QList<TBoletoEmitido> b = EmitirBoletos(*dados, {10, 11}, Pdfs());
    const TRemessa r = CriarRemessa(*dados);
    ASSERT_EQ(IncluirTitulosNaRemessa(*dados, r.Uuid), 2);
    QFile remessa(GerarArquivoRemessa(*dados, r.Id));
    ASSERT_TRUE(remessa.open(QIODevice::ReadOnly));
    const QByteArray bytes = remessa.readAll();
    EXPECT_EQ(banco_simulado::ConferirRemessa(bytes), QString());
    // The bank pays what the remittance registered, by the numbers it carries.
    QList<banco_simulado::TOcorrenciaDoBanco> pagos;
    for (const QString& linha : QString::fromLatin1(bytes).split(QStringLiteral("\r\n"))) {
        if (linha.size() != 240 || linha.mid(13, 1) != QLatin1String("P")) continue;
        banco_simulado::TOcorrenciaDoBanco o;
        o.NossoNumero = linha.mid(37, 20).trimmed();
        o.NumeroDocumento = linha.mid(62, 15).trimmed();
        o.ValorDocumento = Decimal(linha.mid(85, 15).toLongLong(), 2);
        o.ValorPago = o.ValorDocumento;
        o.DataOcorrencia = QDate(2026, 5, 9);
        pagos << o;
    }
    ASSERT_EQ(pagos.size(), 2);
    const QByteArray retorno = banco_simulado::EscreverRetorno(boleto::TLayoutCnab::Cnab240, 237, 1, QDate(2026, 5, 9), pagos);
    QFile f(QDir(Recebe()).filePath(QStringLiteral("CB090501.RET")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(retorno);
    f.close();
    banco_simulado::GuardarCnab(QStringLiteral("percurso.REM"), bytes);
    banco_simulado::GuardarCnab(QStringLiteral("percurso.RET"), retorno);
    const TResumoRetorno lido = LerArquivosDeRetorno(*dados, [] { return false; });
    EXPECT_EQ(lido.Texto(), QString::fromUtf8("2 título(s) no retorno, 2 baixado(s)."));
    EXPECT_EQ(Texto(QStringLiteral("select list(SITUACAO || VL_RESTANTE, ',') from (select * from CRECEBER order by CODIGO)")),
              QStringLiteral("T0.00,T0.00"));
    EXPECT_EQ(Texto(QStringLiteral("select sum(ENTRADA) from CAIXA")), QStringLiteral("125.90"));
    EXPECT_EQ(b.size(), 2);
}
}  // namespace
