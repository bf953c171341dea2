// The NF-e a supplier issued to the shop, through the real program by keys
// and clicks: the purchase list's new entry opens the notes from the
// (simulated) authority in their own tab, F3 fetches it, F4 accepts it with a signed event,
// F6 downloads it whole into the supplier-XML window, where it is finalised
// as a purchase; then the month's package for the accountant from the
// purchase list.
#include "jornada/LojaDaJornada.h"
#include "platform/fiscal/CertificadosDeTeste.h"
#include "purchases/entrada/NotaDeFornecedorXml.h"

#include <QDate>
#include <QDir>
#include <QFile>

class JornadaNotasRecebidas : public Jornada {
protected:
    // The received notes are the main window's tab in front (the purchase
    // list opens them through the menu item).
    void NotasNaFrente(int ms = 60000) {
        ASSERT_TRUE(jornada->EsperarJanela("frmPrincipal", ms));
        jornada->Widget("FrmManifesto");
    }
    void BuscarAceitarEGerar() {
        const QString raizes = QDir(Pasta()).filePath(QStringLiteral("Certificados/Raizes"));
        QDir().mkpath(raizes);
        CertificadosDeTeste::Gravar(raizes + "/ac.pem", CertificadosDeTeste::CaPem());
        // The water the shop registered, by its barcode: the supplier-XML window links it by itself.
        TItemDeTeste agua;
        agua.cProd = "AG500";
        agua.xProd = "AGUA MINERAL 500ML";
        agua.cEAN = "7891000100103";
        agua.NCM = "22021000";
        agua.CFOP = "6102";
        agua.qCom = agua.qTrib = "12";
        agua.vProd = "18.00";
        TNotaDeTeste t;
        t.numero = 812;
        t.cnpjEmitente = QStringLiteral("99888777000161");
        t.destinatario = QString::fromLatin1(NotasDeTeste::CnpjEmitente);
        t.itens = {agua};
        t.dups = {{"001", QDate::currentDate().toString(Qt::ISODate), "18.00"}};
        sefaz->EmitirParaDestinatario(QString::fromLatin1(NotasDeTeste::CnpjEmitente), NotaAssinada(t, QStringLiteral("jornada-recebida.xml")));
        jornada->Menu({"MnCompras", "MnCompra"});
        jornada->Widget("cxNovo");
        jornada->Clicar("cxNovo");
        ASSERT_TRUE(jornada->EsperarJanela("frmOrigemEntrada"));
        jornada->Foto("origem-da-entrada");
        jornada->Tecla("3");
        NotasNaFrente();
        jornada->Tecla("F3");
        jornada->Esperar("a nota recebida", [&] { return jornada->Texto("titulo") == "Manifesto de Documentos Fiscais"; });
        jornada->Foto("busca-na-sefaz");
        jornada->ClicarBotao("Entendi");
        EXPECT_EQ(Valor("select count(*) from NFE_MANIFESTO where SITUACAO = 'P'"), "1");
        NotasNaFrente();
        jornada->Tecla("F4");
        jornada->ClicarBotao("Sim");
        jornada->Esperar("a nota aceita", [&] { return Valor("select SITUACAO from NFE_MANIFESTO") == "M"; });
        EXPECT_EQ(sefaz->Manifestacoes().size(), 1);
        NotasNaFrente();
        jornada->Clicar("cartao2");
        jornada->Foto("nota-aceita");
        jornada->Tecla("F6");
        // Downloaded and read into the supplier-XML window, whose line the barcode links.
        jornada->Esperar(
            "o vinculo pelo codigo de barras", [&] { return jornada->Texto("titulo") == "Itens vinculados automaticamente"; }, 60000);
        EXPECT_NE(Valor("select count(*) from XML_DETAIL"), "0");
        jornada->ClicarBotao("Entendi");
        ASSERT_TRUE(jornada->EsperarJanela("FrmXml"));
        jornada->Foto("nota-na-conferencia");
        EXPECT_FALSE(Valor("select XML from NFE_MANIFESTO").isEmpty());
        int i = 0;
        for (const QByteArray& e : sefaz->EventosDoDestinatario())
            CertificadosDeTeste::Gravar(NotasDeTeste::Artefato(QStringLiteral("jornada-manifesto-%1.xml").arg(++i)), e);
        FinalizarACompra();
    }
    // The staged note becomes the purchase: finalised, parcelled from its
    // duplicata, and the received note marked as bought.
    void FinalizarACompra() {
        jornada->Tecla("F5");
        ASSERT_TRUE(jornada->EsperarJanela("frmCadCompra"));
        jornada->Tecla("F3");
        QString pergunta;
        jornada->Esperar("a pergunta de finalizar", [&] {
            pergunta = jornada->Texto("titulo");
            return pergunta == QString::fromUtf8("Produto sem preço de venda") || pergunta == QString::fromUtf8("Confirmação");
        });
        if (pergunta != QString::fromUtf8("Confirmação")) jornada->ClicarBotao("Finalizar assim mesmo");
        jornada->ClicarBotao("Sim");
        jornada->Esperar("as duplicatas da nota", [&] { return jornada->Texto("titulo") == "Duplicatas da nota"; });
        jornada->ClicarBotao("Usar os vencimentos");
        ASSERT_TRUE(jornada->EsperarJanela("frmCPParcela"));
        jornada->Tecla("F5");
        jornada->Esperar("a compra fechada", [&] { return Valor("select STATUS from COMPRA") == "F"; });
        NotasNaFrente();
        jornada->Esperar("a nota comprada", [&] { return Valor("select SITUACAO from NFE_MANIFESTO") == "C"; });
        EXPECT_EQ(Valor("select count(*) || ':' || sum(VALOR) from CPAGAR where FK_COMPRA is not null"), "1:18.00");
        jornada->Clicar("cartao1");
        jornada->Foto("nota-comprada");
        jornada->Tecla("Escape");
    }
    void PacoteDoContador() {
        jornada->Widget("cxPDF");
        jornada->Clicar("cxPDF");
        ASSERT_TRUE(jornada->EsperarJanela("frmFecharMesCompra"));
        jornada->Foto("fechar-o-mes");
        jornada->ClicarBotao("Gerar arquivo");
        jornada->Esperar("o zip gerado", [&] { return jornada->Texto("titulo") == QString::fromUtf8("Informação"); });
        jornada->ClicarBotao("Entendi");
        const QDate hoje = QDate::currentDate();
        const QString zip = QDir(Pasta()).filePath(QStringLiteral("Xml_Compra/Remessa/%1_%2.zip").arg(hoje.month()).arg(hoje.year()));
        EXPECT_TRUE(QFile::exists(zip)) << zip.toStdString();
        QFile::remove(NotasDeTeste::Artefato(QStringLiteral("jornada-pacote-compras.zip")));
        QFile::copy(zip, NotasDeTeste::Artefato(QStringLiteral("jornada-pacote-compras.zip")));
        jornada->Tecla("Escape");
    }
};

TEST_F(JornadaNotasRecebidas, BuscaAceitaBaixaEFechaOMes) {
    const std::vector<std::function<void()>> etapas = {
        [&] { PrimeiraExecucao(); }, [&] { Entrar(); },     [&] { Configurar(); },          [&] { Reiniciar(); },
        [&] { ImportarIBPT(); },     [&] { Produtos(); },   [&] { BuscarAceitarEGerar(); }, [&] { PacoteDoContador(); },
    };
    try {
        for (const auto& etapa : etapas) {
            etapa();
            if (HasFailure()) return;
        }
    } catch (const TJornada::TParada&) {
        return;
    }
    EXPECT_EQ(jornada->Erros(), QStringList());
}
