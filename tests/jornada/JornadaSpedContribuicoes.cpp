// The month's EFD-Contribuições and the Sintegra file through the real
// program: after a day at the till the owner opens Fiscal > SPED e
// Obrigações > Sped Contribuições and is told the demo shop, a Simples
// Nacional company, is dispensed; once the shop is registered under the
// presumed profit (the company register is another journey's), F2 stages
// the month, the pre-validation window lists its findings, "Gerar mesmo
// assim" writes the file, which passes our own checker. Then Sintegra's F2
// writes the previous month's file, every line 126 characters.
#include "jornada/LojaDaJornada.h"

#include "platform/fiscal/sped/ConferenciaEfd.h"

namespace {
class JornadaSpedContribuicoes : public Jornada {
protected:
    void Contador() {
        Sql("insert into CONTADOR (CODIGO, NOME, CPF, CRC, CNPJ, CEP, ENDERECO, NUMERO, BAIRRO, COD_MUN, FONE, EMAIL, UF, FK_EMPRESA) "
            "values (1, 'MARIA CONTADORA', '52998224725', 'PA012345', '', '66010000', 'RUA DOS CONTADORES', '5', 'CENTRO', 1501402, "
            "'9133335555', 'maria@contabil.test', 'PA', 1)");
    }
    void AbrirContribuicoes() {
        jornada->Menu({"MnFiscal", "MnFiscalSped", "MnSpedContribuicoes"});
        ASSERT_TRUE(jornada->EsperarJanela("FrmSpedSP"));
        const QDate hoje = QDate::currentDate();
        const QDate inicio(hoje.year(), hoje.month(), 1);
        jornada->Clicar("dtIniTexto");
        jornada->Tecla("ctrl+a");
        jornada->Tecla("BackSpace");
        jornada->Digitar(inicio.toString("ddMMyyyy"));
        jornada->Tecla("Tab");
        const QString fim = QDate(hoje.year(), hoje.month(), hoje.daysInMonth()).toString("dd/MM/yyyy");
        jornada->Esperar("o fim do mes", [&] { return jornada->Texto("dtFimTexto") == fim; }, 10000);
        arquivo = QString("11222333000181_SPC_%1%2.txt").arg(inicio.month()).arg(inicio.year());
        EXPECT_EQ(jornada->Texto("edArq"), arquivo);
    }
    void DispensadaNoSimples() {
        AbrirContribuicoes();
        jornada->Foto("sped-contribuicoes");
        jornada->Tecla("F2");
        jornada->Esperar("a dispensa", [&] { return jornada->Texto("titulo") == QString::fromUtf8("SPED Contribuições dispensado"); },
                         60000);
        jornada->Foto("sped-contribuicoes-dispensado");
        jornada->ClicarBotao("Entendi");
        ASSERT_TRUE(jornada->EsperarJanela("FrmSpedSP"));
        jornada->Tecla("Escape");
        ASSERT_TRUE(jornada->EsperarJanela("frmPrincipal"));
    }
    // The shop's accountant moved it to the presumed profit, cumulative.
    void LucroPresumido() {
        Sql("update EMPRESA set CRT = 3 where CODIGO = 1");
        Sql("update or insert into SPED_CONFIG (FK_EMPRESA, COD_REGIME_TRIBUTARIO, COD_INC_TRIB, IND_REG_CUM, IND_ATIV) "
            "values (1, 'P', '2', '2', 'C') matching (FK_EMPRESA)");
    }
    void GerarContribuicoes() {
        AbrirContribuicoes();
        jornada->Tecla("F2");
        ASSERT_TRUE(jornada->EsperarJanela("frmPreValidacaoSped", 120000));
        jornada->Foto("sped-contribuicoes-pre-validacao");
        pendencias = jornada->Texto("memoPendencias");
        jornada->ClicarBotao("Gerar mesmo assim");
        jornada->Esperar("o arquivo gerado", [&] { return jornada->Texto("titulo") == "Pronto"; }, 120000);
        jornada->Foto("sped-contribuicoes-gerado");
        jornada->ClicarBotao("Entendi");
        ASSERT_TRUE(jornada->EsperarJanela("FrmSpedSP"));
        jornada->Tecla("Escape");
        ASSERT_TRUE(jornada->EsperarJanela("frmPrincipal"));
    }
    void Sintegra() {
        jornada->Menu({"MnFiscal", "MnFiscalSped", "MnSintegra"});
        ASSERT_TRUE(jornada->EsperarJanela("frmSintegra"));
        jornada->Foto("sintegra");
        jornada->Tecla("F2");
        jornada->Esperar("o arquivo do Sintegra", [&] { return jornada->Texto("titulo") == QString::fromUtf8("Informação"); }, 60000);
        jornada->Foto("sintegra-gerado");
        jornada->ClicarBotao("Entendi");
        ASSERT_TRUE(jornada->EsperarJanela("frmSintegra"));
        jornada->Tecla("Escape");
        ASSERT_TRUE(jornada->EsperarJanela("frmPrincipal"));
    }
    static void Guardar(const QString& caminho, const QString& tipo, const QString& nome) {
        const QString pasta = QStringLiteral(ARERAV_ARTEFATOS_DIR "/") + tipo;
        QDir().mkpath(pasta);
        QFile::remove(pasta + "/" + nome);
        QFile::copy(caminho, pasta + "/" + nome);
    }
    QString arquivo, pendencias;
};

TEST_F(JornadaSpedContribuicoes, ContribuicoesESintegraDepoisDeUmDiaDeVendas) {
    const std::vector<std::function<void()>> etapas = {
        [&] { PrimeiraExecucao(); }, [&] { Entrar(); },       [&] { Configurar(); },          [&] { Reiniciar(); },
        [&] { ImportarIBPT(); },     [&] { Produtos(); },     [&] { Vender(); },              [&] { Pagar(); },
        [&] { Sangria(); },          [&] { FecharCaixa(); },  [&] { Contador(); },            [&] { DispensadaNoSimples(); },
        [&] { LucroPresumido(); },   [&] { GerarContribuicoes(); }, [&] { Sintegra(); },
    };
    try {
        for (const auto& etapa : etapas) {
            etapa();
            if (HasFailure()) return;
        }
    } catch (const TJornada::TParada&) {
        return;
    }
    EXPECT_TRUE(pendencias.contains("Total: ")) << pendencias.toStdString();
    const QString caminho = NaPasta("Sped/" + arquivo);
    ASSERT_TRUE(QFile::exists(caminho)) << caminho.toStdString();
    Guardar(caminho, "sped", "jornada_" + arquivo);
    EXPECT_EQ(ConferenciaEfd::Conferir(TLayoutEfd::Contribuicoes, caminho), QStringList());
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString texto = QString::fromLatin1(f.readAll());
    // Cumulative: the day's NFC-e revenue in F550 and 1900, block C without data.
    EXPECT_TRUE(texto.contains("\r\n|C001|1|\r\n")) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QRegularExpression("^\\|F550\\|10,00\\|", QRegularExpression::MultilineOption))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QRegularExpression("^\\|1900\\|11222333000181\\|65\\|", QRegularExpression::MultilineOption)))
        << texto.toStdString();

    const QDate anterior = QDate::currentDate().addMonths(-1);
    const QString sintegra = NaPasta("Sintegra/" + anterior.toString("MMyyyy") + ".txt");
    ASSERT_TRUE(QFile::exists(sintegra)) << sintegra.toStdString();
    Guardar(sintegra, "sintegra", "jornada_" + anterior.toString("MMyyyy") + ".txt");
    QFile s(sintegra);
    ASSERT_TRUE(s.open(QIODevice::ReadOnly));
    const QList<QByteArray> linhas = s.readAll().split('\n');
    ASSERT_GE(linhas.size(), 3);
    for (const QByteArray& l : linhas)
        if (!l.isEmpty())
            EXPECT_EQ(QByteArray(l).replace("\r", "").size(), 126) << l.constData();
    QStringList erros = jornada->Erros();
    erros.removeIf([](const QString& e) { return e.contains("o cupom nao saiu"); });
    EXPECT_EQ(erros, QStringList()) << erros.join('\n').toStdString();
}
}  // namespace
