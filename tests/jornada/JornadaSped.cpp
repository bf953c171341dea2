// The month's EFD ICMS/IPI through the real program: after a day at the till
// (a sale with its NFC-e authorised, the register closed), the owner opens
// Fiscal > SPED e Obrigações > Sped Fiscal, picks the month by typing its
// first day, and F2 writes the file into the program's Sped folder. The file
// then passes our own checker and is kept for outside checking.
#include "jornada/LojaDaJornada.h"

#include "platform/fiscal/sped/ConferenciaEfd.h"


namespace {
class JornadaSped : public Jornada {
protected:
    // The shop's accountant: the accountants register is another journey's.
    void Contador() {
        Sql("insert into CONTADOR (CODIGO, NOME, CPF, CRC, CNPJ, CEP, ENDERECO, NUMERO, BAIRRO, COD_MUN, FONE, EMAIL, UF, FK_EMPRESA) "
            "values (1, 'MARIA CONTADORA', '52998224725', 'PA012345', '', '66010000', 'RUA DOS CONTADORES', '5', 'CENTRO', 1501402, "
            "'9133335555', 'maria@contabil.test', 'PA', 1)");
    }
    void GerarSpedFiscal() {
        jornada->Menu({"MnFiscal", "MnFiscalSped", "MnSpedFiscal"});
        ASSERT_TRUE(jornada->EsperarJanela("FrmSpedSf"));
        jornada->Foto("sped-fiscal");
        // The month of the sale, typed as its first day: the end follows.
        const QDate hoje = QDate::currentDate();
        const QDate inicio(hoje.year(), hoje.month(), 1);
        jornada->Clicar("dtIniTexto");
        jornada->Tecla("ctrl+a");
        jornada->Tecla("BackSpace");
        jornada->Digitar(inicio.toString("ddMMyyyy"));
        jornada->Tecla("Tab");
        const QString fim = QDate(hoje.year(), hoje.month(), hoje.daysInMonth()).toString("dd/MM/yyyy");
        jornada->Esperar("o fim do mes", [&] { return jornada->Texto("dtFimTexto") == fim; }, 10000);
        arquivo = QString("11222333000181_SPF_%1%2.txt").arg(inicio.month()).arg(inicio.year());
        EXPECT_EQ(jornada->Texto("edArq"), arquivo);
        jornada->Foto("sped-fiscal-mes");
        jornada->Tecla("F2");
        // The staged month is checked first: the findings are listed and
        // the owner generates anyway.
        ASSERT_TRUE(jornada->EsperarJanela("frmPreValidacaoSped", 120000));
        jornada->Foto("sped-pre-validacao");
        pendencias = jornada->Texto("memoPendencias");
        jornada->ClicarBotao("Gerar mesmo assim");
        jornada->Esperar("o arquivo gerado", [&] { return jornada->Texto("titulo") == "Pronto"; }, 120000);
        jornada->Foto("sped-fiscal-gerado");
        jornada->ClicarBotao("Entendi");
        ASSERT_TRUE(jornada->EsperarJanela("FrmSpedSf"));
        jornada->Tecla("Escape");
        ASSERT_TRUE(jornada->EsperarJanela("frmPrincipal"));
    }
    QString arquivo, pendencias;
};

TEST_F(JornadaSped, ArquivoDoMesDepoisDeUmDiaDeVendas) {
    const std::vector<std::function<void()>> etapas = {
        [&] { PrimeiraExecucao(); }, [&] { Entrar(); },    [&] { Configurar(); }, [&] { Reiniciar(); },
        [&] { ImportarIBPT(); },     [&] { Produtos(); },  [&] { Vender(); },     [&] { Pagar(); },
        [&] { Sangria(); },          [&] { FecharCaixa(); }, [&] { Contador(); }, [&] { GerarSpedFiscal(); },
    };
    try {
        for (const auto& etapa : etapas) {
            etapa();
            if (HasFailure()) return;
        }
    } catch (const TJornada::TParada&) {
        return;
    }
    // The demo shop's SPED settings are still blank, and a Simples company is told to check its state's rule.
    EXPECT_TRUE(pendencias.contains(QString::fromUtf8("[CRITICO] CONFIGURACAO - 7 alerta(s) na configuração do SPED"))) << pendencias.toStdString();
    EXPECT_TRUE(pendencias.contains("[INFO] REGIME - Simples Nacional")) << pendencias.toStdString();
    EXPECT_TRUE(pendencias.endsWith("Total: 2 pendencia(s).")) << pendencias.toStdString();
    const QString caminho = NaPasta("Sped/" + arquivo);
    ASSERT_TRUE(QFile::exists(caminho)) << caminho.toStdString();
    const QString pasta = QStringLiteral(ARERAV_ARTEFATOS_DIR "/sped");
    QDir().mkpath(pasta);
    QFile::remove(pasta + "/jornada_" + arquivo);
    QFile::copy(caminho, pasta + "/jornada_" + arquivo);
    EXPECT_EQ(ConferenciaEfd::Conferir(TLayoutEfd::IcmsIpi, caminho), QStringList());
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString texto = QString::fromLatin1(f.readAll());
    // The day's NFC-e (model 65) and its items' totals by CST/CFOP: 4 waters of 2,50.
    EXPECT_TRUE(texto.contains(QRegularExpression("^\\|C100\\|1\\|0\\|\\|65\\|", QRegularExpression::MultilineOption))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QRegularExpression("^\\|C190\\|[^|]*\\|5\\d{3}\\|[^|]*\\|10,00\\|", QRegularExpression::MultilineOption)))
        << texto.toStdString();
    // The water, only sold, is declared with its unit.
    const QString unidade = Valor("select UNIDADE from PRODUTO where CODIGO = 1");
    ASSERT_FALSE(unidade.isEmpty());
    EXPECT_TRUE(texto.contains("\r\n|0190|" + unidade + "|")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("\r\n|0200|1|AGUA MINERAL 500ML|7891000100103||" + unidade + "|00|22021000|")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("\r\n|E200|PA|")) << texto.toStdString();
    EXPECT_EQ(Valor("select count(*) from SPED where FK_EMPRESA = 1"), "1");
    // The one error of the day is the till's: this computer has no printer for the coupon.
    QStringList erros = jornada->Erros();
    erros.removeIf([](const QString& e) { return e.contains("o cupom nao saiu"); });
    EXPECT_EQ(erros, QStringList()) << erros.join('\n').toStdString();
}
}  // namespace
