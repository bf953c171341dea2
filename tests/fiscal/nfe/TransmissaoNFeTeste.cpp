// An NF-e typed in the editor's rules, turned into its document (validated
// against the official schema and signed) and sent with F3's rules to the
// simulated authority: every answer it can give and what the note becomes.
#include "fiscal/nfe/LojaEmissoraNFe.h"
#include "support/LojaNoServidor.h"
#include "fiscal/nfe/LojaNFe.h"
#include "core/data/Segredos.h"
#include "core/dialogs/Dialogo.h"
#include "fiscal/nfe/MontagemXMLNFe.h"
#include "fiscal/nfe/CancelamentoNFe.h"
#include "fiscal/nfe/AcoesConsoleNFe.h"
#include "fiscal/nfe/EspelhoNFe.h"
#include "fiscal/nfe/ConsultaDeChaveFiscal.h"
#include "fiscal/nfe/FechamentoMesNFe.h"
#include "ui/reports/RelatorioFr3.h"
#include <QProcess>
#include "fiscal/nfe/NotaNFe.h"
#include "fiscal/nfe/RegrasItemNFe.h"
#include "fiscal/nfe/TransmissaoNFe.h"
#include "core/data/ItensMenu.h"
#include "fiscal/nfe/telas/FrmCadNFe.h"
#include "fiscal/nfe/telas/FrmConsNFe.h"
#include "ui/grid/ModeloConsulta.h"
#include "fiscal/nfe/telas/RegistroNFe.h"
#include "ui/shell/RegistroShell.h"
#include "ui/kit/Botao.h"
#include "platform/fiscal/EsquemaFiscal.h"
#include "platform/base/Relogio.h"
#include "platform/fiscal/Assinatura.h"
#include "platform/fiscal/CertificadosDeTeste.h"
#include "platform/fiscal/ClienteSefaz.h"
#include "platform/fiscal/NotasDeTeste.h"
#include "platform/fiscal/ProcNFe.h"
#include "platform/fiscal/Xml.h"
#include "sim/sefaz/SefazSimulada.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>


TEST_F(LojaEmissora, NotaAutorizadaGuardaONfeProcEOPdf) {
    EXPECT_EQ(Transmitir(), "2") << dialogos.join('\n').toStdString();
    EXPECT_TRUE(dialogos.contains("NFe | Deseja Enviar a NFe ?"));
    EXPECT_EQ(dialogos.last(), "Pronto | Nota Transmitida com sucesso!");
    const QString xml = Texto("select XML from NFE_MASTER where CODIGO = 900");
    EXPECT_TRUE(ProcNFe::EhProc(xml.toUtf8()));
    const QString chave = Texto("select CHAVE from NFE_MASTER where CODIGO = 900");
    EXPECT_EQ(sim->Autorizadas().value(chave), Texto("select PROTOCOLO from NFE_MASTER where CODIGO = 900"));
    EXPECT_EQ(Texto("select FLAG from NFE_MASTER where CODIGO = 900"), "N");
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_TRUE(QFile::exists(pdf));
    // The document kept validates and its signature holds.
    TDocXml doc = LerXmlSeguro(ProcNFe::Nota(xml.toUtf8()));
    QString erro;
    EXPECT_TRUE(AssinaturaXml::Verificar(doc.get(), &erro)) << erro.toStdString();
    EXPECT_TRUE(EsquemaFiscal::Validar(doc.get(), EsquemaFiscal::ArquivoNFe(NotasDeTeste::PastaEsquemas())).isEmpty());
}

// Each answer of the authority and what the note becomes.
TEST_F(LojaEmissora, CadaRespostaDaSefazLevaASuaSituacao) {
    const struct {
        std::vector<TSefazSimulada::TPasso> roteiro;
        const char* situacao;
        bool fecha;
        const char* dialogo;   // a part of the last dialog
    } casos[] = {
        {{Passo(110)}, "6", true, ""},
        {{Passo(204)}, "4", true, "Duplicidade na Sefaz"},
        {{Passo(539)}, "4", true, "Duplicidade na Sefaz"},
        {{Passo(613), Passo(100)}, "2", false, ""},
        {{Passo(101)}, "3", true, "Atenção"},
        {{Passo(563)}, "5", true, "Atenção"},
        {{Passo(100, 1), Passo(100)}, "2", false, "Nota transmitida | A NF-e foi transmitida e autorizada."},
        {{Passo(225)}, "1", false, "NF-e número 15"},
        // Authorised out of time is authorised: the note stands, the cashier told why it is late.
        {{Passo(150)}, "2", false, "Nota Transmitida com sucesso!\r\nATENÇÃO: Autorizada fora do prazo de 7 dias (cStat 150)"},
    };
    int codigo = 910, numero = 8;
    for (const auto& c : casos) {
        NovaNota(codigo, numero);
        for (const auto& p : c.roteiro) sim->Roteirizar(p);
        EXPECT_EQ(Transmitir(codigo), c.situacao) << c.roteiro.front().cStat << "\n" << dialogos.join('\n').toStdString();
        EXPECT_EQ(fechou, c.fecha) << c.roteiro.front().cStat;
        EXPECT_TRUE(dialogos.last().contains(QString::fromUtf8(c.dialogo))) << dialogos.join('\n').toStdString();
        ++codigo;
        ++numero;
    }
}

TEST_F(LojaEmissora, SemRespostaNemDaConsultaMarcaOEnvioEDeixaAberta) {
    sim->Roteirizar(Passo(100, 1));
    sim->Roteirizar(Passo(100, 1));
    EXPECT_EQ(Transmitir(), "1");
    EXPECT_TRUE(dialogos.last().startsWith("A Sefaz não respondeu | O envio da NF-e número 7 ficou sem resposta"))
        << dialogos.join('\n').toStdString();
    EXPECT_NE(Texto("select coalesce(cast(ENVIO_SEM_RESPOSTA as varchar(30)), '') from NFE_MASTER where CODIGO = 900"), "");
    EXPECT_EQ(Texto("select char_length(CHAVE) from NFE_MASTER where CODIGO = 900"), "44");
    // The authority did authorise it: the next F3 takes it back by consulting
    // the XML it kept, without signing a new one.
    const int antes = sim->Requisicoes().size();
    EXPECT_EQ(Transmitir(), "2") << dialogos.join('\n').toStdString();
    EXPECT_EQ(sim->Requisicoes().mid(antes), QStringList({"consSitNFe"}));
    EXPECT_EQ(Texto("select coalesce(cast(ENVIO_SEM_RESPOSTA as varchar(30)), 'limpo') from NFE_MASTER where CODIGO = 900"), "limpo");
}

TEST_F(LojaEmissora, DevolucaoSemItemDeOrigemBarradaDesde03112026) {
    Sql("update NFE_MASTER set FINALIDADE = '3', CFOP = 5102 where CODIGO = 900");
    Relogio::Congelar(QDateTime(QDate(2026, 11, 3), QTime(9, 0)));
    EXPECT_EQ(Transmitir(), "1");
    EXPECT_TRUE(dialogos.last().startsWith("Falta preencher | Esta devolução não diz")) << dialogos.join('\n').toStdString();
    EXPECT_TRUE(sim->Requisicoes().isEmpty());
    Relogio::Congelar(QDateTime(QDate(2026, 11, 2), QTime(9, 0)));
    Transmitir();
    EXPECT_EQ(dialogos.filter("Falta preencher | Aviso: a partir de 03/11/2026").size(), 1) << dialogos.join('\n').toStdString();
    EXPECT_EQ(sim->Requisicoes(), QStringList({"enviNFe"}));
}

TEST_F(LojaEmissora, DestinatarioIncompletoOuComIEDeNaoContribuinte) {
    Sql("update PESSOA set RAZAO = null where CODIGO = 5");
    EXPECT_TRUE(Erro([&] { Montar(); }).startsWith("O cadastro do cliente desta nota está incompleto. Falta preencher:\r\n- Nome / Razão social"));
    Sql("update PESSOA set RAZAO = '' where CODIGO = 5");
    EXPECT_EQ(Erro([&] { Montar(); }), "") << "so o NULL falta";
    const struct {
        const char* doc;
        const char* isento;
        const char* ie;
        const char* indIEDest;
        const char* ieXml;
    } casos[] = {{"12345678909", "0", "", "9", ""},
                 {"11444777000161", "0", "110.042.490.114", "1", "110042490114"},
                 {"11444777000161", "0", "", "9", ""},
                 {"11444777000161", "1", "", "2", ""},
                 {"11444777000161", "2", "123", "9", ""}};
    for (const auto& c : casos) {
        Sql(QStringLiteral("update PESSOA set CNPJ = '%1', ISENTO = '%2', IE = '%3' where CODIGO = 5").arg(c.doc, c.isento, c.ie));
        const TNFe n = Montar();
        ASSERT_TRUE(n.infNFe.dest);
        EXPECT_EQ(n.infNFe.dest->indIEDest, c.indIEDest) << c.doc << " " << c.isento;
        EXPECT_EQ(n.infNFe.dest->IE, c.ieXml) << c.doc << " " << c.isento;
    }
}

TEST_F(LojaEmissora, DevolucaoReferenciaPorItemOuPelaNota) {
    const QString chave = QStringLiteral("35261211444777000161550010000000421123456781");
    Sql("update NFE_MASTER set FINALIDADE = '3', INDPAG = 1, TPPAG = 2 where CODIGO = 900");
    Sql(QStringLiteral("insert into NFE_REFERENCIA (CODIGO, FK_NFE, REFERENCIA) values (1, 900, '%1')").arg(chave));
    Sql("update NFE_DETALHE set ITEM_REF = ITEM where FKNFE = 900");
    TNFe n = Montar();
    EXPECT_TRUE(n.infNFe.ide.NFref.empty());
    ASSERT_TRUE(n.infNFe.det.front().DFeReferenciado);
    EXPECT_EQ(n.infNFe.det.front().DFeReferenciado->chaveAcesso, chave);
    EXPECT_FALSE(devolucao.SemRefItem);
    // A return pays nothing, whatever the header says.
    ASSERT_EQ(n.infNFe.pag.detPag.size(), 1u);
    EXPECT_EQ(n.infNFe.pag.detPag.front().tPag, "90");
    EXPECT_EQ(n.infNFe.pag.detPag.front().vPag, Decimal());
    EXPECT_FALSE(n.infNFe.cobr);

    Sql("update NFE_DETALHE set ITEM_REF = null where FKNFE = 900 and ITEM = 2");
    n = Montar();
    ASSERT_EQ(n.infNFe.ide.NFref.size(), 1u);
    EXPECT_EQ(n.infNFe.ide.NFref.front().refNFe, chave);
    EXPECT_FALSE(n.infNFe.det.front().DFeReferenciado);
    EXPECT_TRUE(devolucao.SemRefItem);
    EXPECT_TRUE(devolucao.FaltaItem);

    Sql(QStringLiteral("insert into NFE_REFERENCIA (CODIGO, FK_NFE, REFERENCIA) values (2, 900, '%1')").arg(chave.left(43) + "9"));
    Montar();
    EXPECT_TRUE(devolucao.DuasChaves);
    EXPECT_TRUE(devolucao.FaltaChave);
}

TEST_F(LojaEmissora, BandeiraForaDaListaEOutros) {
    Sql("update NFE_MASTER set TPPAG = 2, TPINTEGRA = 2 where CODIGO = 900");
    for (const auto& [bandeira, tBand] : {std::pair{"9", "99"}, std::pair{"-1", "99"}, std::pair{"28", "99"},
                                          std::pair{"0", "01"}, std::pair{"12", "13"}, std::pair{"null", "99"}}) {
        Sql(QStringLiteral("update NFE_MASTER set TPBANDEIRA = %1 where CODIGO = 900").arg(QLatin1String(bandeira)));
        const TNFe n = Montar();
        ASSERT_TRUE(n.infNFe.pag.detPag.front().card) << bandeira;
        EXPECT_EQ(n.infNFe.pag.detPag.front().card->tBand, tBand) << bandeira;
    }
}

// The products' value a rounding left apart goes onto the last item; a gap
// larger than a cent per item means the stored note no longer matches its
// items and the note is refused.
TEST_F(LojaEmissora, DiferencaDoValorDosProdutosSoDeArredondamento) {
    Sql("update NFE_MASTER set SUBTOTAL = SUBTOTAL + 0.01 where CODIGO = 900");
    TNFe n = Montar();
    const TProd& p = n.infNFe.det.back().prod;
    EXPECT_EQ(p.vProd.Arredondado(2).ParaTexto(), "30.01");
    EXPECT_EQ(p.vUnCom.Arredondado(4).ParaTexto(), "10.0033");
    Sql("update NFE_MASTER set SUBTOTAL = SUBTOTAL + 0.02 where CODIGO = 900");
    EXPECT_TRUE(Erro([&] { Montar(); }).startsWith("O valor dos produtos dos itens soma R$ 50,00, mas a nota foi gravada com R$ 50,03."));
}

TEST_F(LojaEmissora, TotalGravadoDiferenteDosItensRecusa) {
    Sql("update NFE_MASTER set VIPIDEVOL = 0.01 where CODIGO = 900");
    EXPECT_EQ(Erro([&] { Montar(); }),
              "O IPI devolvido dos itens soma R$ 0,00, mas a nota foi gravada com R$ 0,01. Abra a nota e grave de novo (F2 - "
              "Gravar) para o total ser refeito; depois transmita.");
}

// The environment is the parameter's one reading: a value that is neither
// production nor homologation is refused, not taken for homologation.
TEST_F(LojaEmissora, AmbienteInvalidoNaoViraHomologacao) {
    Sql("update VENDAS_PARAMETROS set AMBIENTE = 0 where EMPRESA = 1");
    EXPECT_EQ(Montar().infNFe.ide.tpAmb, "1");
    Sql("update VENDAS_PARAMETROS set AMBIENTE = 1 where EMPRESA = 1");
    EXPECT_EQ(Montar().infNFe.ide.tpAmb, "2");
    Sql("update VENDAS_PARAMETROS set AMBIENTE = 7 where EMPRESA = 1");
    EXPECT_FALSE(Erro([&] { Montar(); }).isEmpty());
}

// Through the real windows as the program registers them: the console's F2
// opens the editor on a new note, two items typed, F2, F3, the note
// authorised with its DANFE written, and the console lists it as sent.
TEST_F(LojaEmissora, ConsoleNovaNotaF2F3AutorizaEGeraODanfe) {
    QDir().mkpath(NaPasta("Certificados"));
    QFile::copy(pasta.filePath("loja.pfx"), NaPasta("Certificados/loja.pfx"));
    ASSERT_TRUE(EnderecosSefaz::DefinirHomologacaoLocal(sim->Base(), sim->ArquivoCA()));
    TRegistroShell registro;
    RegistrarTelasNFe(registro);
    const TTelaRegistrada* console = registro.Achar(ItemMenu::MnNFe);
    const TTelaRegistrada* editor = registro.Achar(TelaShell::EditorNFe);
    ASSERT_TRUE(console && editor);
    std::unique_ptr<TfrmConsNFe> c(qobject_cast<TfrmConsNFe*>(console->fabrica(TContextoTela{*dados, ItemMenu::MnNFe, nullptr})));
    ASSERT_TRUE(c);
    c->resize(1366, 700);
    c->show();
    EXPECT_EQ(c->btCartao[0]->Caption(), "ABERTA  1") << "a nota 900 da loja";
    int codigo = 0;
    bool transmitida = false;
    c->AbrirEditor = [&](int nota) {
        ASSERT_EQ(nota, 0);
        std::unique_ptr<TfrmCadNFe> f(qobject_cast<TfrmCadNFe*>(editor->fabrica(TContextoTela{*dados, TelaShell::EditorNFe, c.get()})));
        f->show();
        EXPECT_LE(f->width(), 1366);
        f->cbCliente->setCurrentIndex(f->cbCliente->findData(5));
        f->cbNatureza->setCurrentIndex(f->cbNatureza->findData(5102));
        for (const auto& [produto, qtd] : {std::pair{"7890000000001", "2"}, std::pair{"2", "3"}}) {
            f->edProduto->setText(QString::fromLatin1(produto));
            QTest::keyClick(f->edProduto, Qt::Key_Return);
            f->edQtd->setText(QString::fromLatin1(qtd));
            QTest::keyClick(f->edQtd, Qt::Key_Return);
            QTest::keyClick(f->edPreco, Qt::Key_Return);
        }
        QTest::keyClick(f.get(), Qt::Key_F2);
        codigo = f->Nota().Cabecalho().CODIGO;
        dialogos.clear();
        QTest::keyClick(f.get(), Qt::Key_F3);
        transmitida = f->lblSituacao->text() == TextoSituacaoNFe("2");
        EXPECT_FALSE(f->btTransmitir->isEnabled());
    };
    QTest::keyClick(c.get(), Qt::Key_F2);
    EnderecosSefaz::DefinirHomologacaoLocal({}, {});
    EXPECT_TRUE(transmitida) << dialogos.join('\n').toStdString();
    EXPECT_EQ(Texto(QStringLiteral("select SITUACAO from NFE_MASTER where CODIGO = %1").arg(codigo)), "2");
    EXPECT_EQ(dialogos.last(), "Pronto | Nota Transmitida com sucesso!");
    const QString chave = Texto(QStringLiteral("select CHAVE from NFE_MASTER where CODIGO = %1").arg(codigo));
    EXPECT_TRUE(QFile::exists(QDir(pasta.filePath("pdf")).filePath(chave + "-nfe.pdf")));
    EXPECT_EQ(c->btCartao[1]->Caption(), "TRANSMITIDA  1");
    c->EscolherCartao(1);
    ASSERT_EQ(c->Modelo()->rowCount(), 1);
    EXPECT_EQ(c->CodigoAtual(), codigo);
    EXPECT_EQ(c->lbChave->text(), chave);
    EXPECT_TRUE(c->btEmail->isEnabled());
    EXPECT_FALSE(c->btRecuperar->isEnabled());
}

// Closing the editor after the authority refused the note offers its
// deletion: "Manter aberta" keeps note and number; "Excluir" gives the number
// back (the top of the series) and the stock the note took.
TEST_F(LojaEmissora, EditorFechandoNotaRecusadaOfereceExcluirOuManter) {
    QDir().mkpath(NaPasta("Certificados"));
    QFile::copy(pasta.filePath("loja.pfx"), NaPasta("Certificados/loja.pfx"));
    ASSERT_TRUE(EnderecosSefaz::DefinirHomologacaoLocal(sim->Base(), sim->ArquivoCA()));
    // The editor's F3 as the program installs it, contingency steps included.
    TRegistroShell registro;
    RegistrarTelasNFe(registro);
    Sql("update or insert into CONTADOR_FISCAL (FKEMPRESA, MODELO, SERIE, ULTIMO_NUMERO, NUMERO_INICIAL) values (1, '55', '1', 7, 1) "
        "matching (FKEMPRESA, MODELO, SERIE)");
    ASSERT_EQ(RealD(1), 98);
    auto recusarEFechar = [&](const QString& botao, bool jaEnviada) {
        TfrmCadNFe f(*dados, 900);
        f.show();
        QTest::keyClick(&f, Qt::Key_F2);
        // F3 asks the authoriser's status first (it is working); a note sent
        // before is consulted next (the authority does not know it).
        sim->Roteirizar(Passo(107));
        if (jaEnviada) sim->Roteirizar(Passo(217));
        sim->Roteirizar(Passo(225));
        dialogos.clear();
        QTest::keyClick(&f, Qt::Key_F3);
        EXPECT_FALSE(dialogos.isEmpty()) << "a recusa mostrada " << sim->Requisicoes().join(",").toStdString();
        EXPECT_EQ(Texto("select SITUACAO from NFE_MASTER where CODIGO = 900"), "1") << dialogos.join('\n').toStdString();
        respostas = QStringList{botao};
        dialogos.clear();
        f.reject();
        EXPECT_FALSE(dialogos.isEmpty());
        if (!dialogos.isEmpty())
            EXPECT_TRUE(dialogos.first().startsWith("NF-e não aceita | A transmissão da NF-e número 7 não foi aceita"))
                << dialogos.join('\n').toStdString();
    };
    recusarEFechar(QStringLiteral("Manter aberta"), false);
    EXPECT_EQ(Texto("select NUMERO || '|' || SITUACAO from NFE_MASTER where CODIGO = 900"), "7|1");
    EXPECT_EQ(RealD(1), 98);
    // The number of a note that went to the authority comes back only after
    // its key query says the authority does not know it.
    ConsultaDeChaveFiscal::Instalar(*dados);
    recusarEFechar(QStringLiteral("Excluir"), true);
    TNumeracaoFiscal::DefinirConsultaDeChave({});
    EnderecosSefaz::DefinirHomologacaoLocal({}, {});
    EXPECT_EQ(Texto("select count(*) from NFE_MASTER where CODIGO = 900"), "0");
    EXPECT_EQ(Texto("select ULTIMO_NUMERO from CONTADOR_FISCAL where MODELO = '55' and SERIE = '1'"), "6");
    EXPECT_EQ(RealD(1), 100);
    EXPECT_EQ(RealD(2), 100);
}

// The console's search goes as a parameter: a quote typed is searched for,
// not run.
TEST_F(LojaEmissora, ConsoleBuscaComAspaEOrdem) {
    Sql("update PESSOA set RAZAO = 'D''AVILA MERCADO' where CODIGO = 5");
    TfrmConsNFe c(*dados);
    c.EscolherColuna(4);
    QTest::keyClicks(c.edBusca, "D'AV");
    EXPECT_EQ(c.Modelo()->rowCount(), 1);
    QTest::keyClicks(c.edBusca, "X");
    EXPECT_EQ(c.Modelo()->rowCount(), 0);
    c.edBusca->clear();
    c.EscolherColuna(7);
    QTest::keyClicks(c.edBusca, "50,01");
    EXPECT_EQ(c.Modelo()->rowCount(), 0);
    c.edBusca->clear();
    QTest::keyClicks(c.edBusca, "50");
    EXPECT_EQ(c.Modelo()->rowCount(), 1);
    EXPECT_EQ(TextoDaSituacaoNFe(" 7"), "CONTINGÊNCIA");
    EXPECT_EQ(TextoDaSituacaoNFe("8"), "");
}

// F4 on a sent note: a settled receivable blocks it before anything is sent;
// then the cancellation registered and confirmed by the consult moves the
// note, stamps its sale and deletes its receivables in one write.
TEST_F(LojaEmissora, ConsoleCancelaNotaTransmitida) {
    ASSERT_EQ(Transmitir(), "2");
    Sql("insert into VENDAS_MASTER (CODIGO, FKEMPRESA, DATA_EMISSAO, SITUACAO) values (50, 1, CURRENT_DATE, 'F')");
    Sql("update NFE_MASTER set FKVENDA = 50 where CODIGO = 900");
    Sql("insert into CRECEBER (CODIGO, FK_NFE, DOC, SITUACAO, VALOR) values (1, 900, '7-1', 'A', 25)");
    Sql("insert into CRECEBER (CODIGO, FK_NFE, DOC, SITUACAO, VALOR) values (2, 900, '7-2', 'B', 25)");
    TfrmConsNFe c(*dados);
    c.PastaCertificados = pasta.path();
    c.ArquivoCAs = sim->ArquivoCA();
    c.PastaEsquemas = NotasDeTeste::PastaEsquemas();
    c.resize(1366, 700);
    c.show();
    c.EscolherCartao(1);
    ASSERT_EQ(c.CodigoAtual(), 900);
    dialogos.clear();
    QTest::keyClick(&c, Qt::Key_F4);
    ASSERT_FALSE(dialogos.isEmpty());
    EXPECT_TRUE(dialogos.last().startsWith("Parcela com baixa | A parcela 7-2 desta NF-e já tem baixa")) << dialogos.join('\n').toStdString();
    const int antes = sim->Requisicoes().size();
    Sql("update CRECEBER set SITUACAO = 'A' where CODIGO = 2");
    QTest::keyClick(&c, Qt::Key_F4);
    EXPECT_EQ(dialogos.last(), "Pronto | Cancelamento realizado com sucesso!") << dialogos.join('\n').toStdString();
    EXPECT_EQ(sim->Requisicoes().mid(antes), QStringList({"envEvento", "consSitNFe"}));
    EXPECT_EQ(Texto("select SITUACAO || '|' || iif(XML_CANCELAMENTO is null, 'sem', 'com') from NFE_MASTER where CODIGO = 900"),
              "3|com");
    EXPECT_EQ(Texto("select count(*) from CRECEBER where FK_NFE = 900"), "0");
    EXPECT_EQ(Texto("select MOTIVO_CANCELAMENTO from VENDAS_MASTER where CODIGO = 50"), "Cliente desistiu da compra");
    EXPECT_EQ(c.btCartao[2]->Caption(), "CANCELADA  1");
}

// A cancellation the authority registers but whose note the key query keeps
// finding authorised (four queries, the clock moved between them) changes
// nothing: the note stays '2' and its receivables stay.
TEST_F(LojaEmissora, CancelamentoQueAConsultaNaoConfirmaNaoMexeEmNada) {
    ASSERT_EQ(Transmitir(), "2");
    Sql("insert into CRECEBER (CODIGO, FK_NFE, DOC, SITUACAO, VALOR) values (1, 900, '7-1', 'A', 50)");
    Relogio::Congelar(QDateTime::currentDateTime());
    TSefazSimulada::TPasso registrado = Passo(135);
    sim->Roteirizar(registrado);
    for (int i = 0; i < 4; ++i) sim->Roteirizar(Passo(100));
    const int antes = sim->Requisicoes().size();
    TCancelamentoNFe c(*dados, 900);
    c.DefinirLocais(pasta.path(), sim->ArquivoCA(), NotasDeTeste::PastaEsquemas());
    dialogos.clear();
    EXPECT_FALSE(c.Executar());
    EXPECT_EQ(sim->Requisicoes().mid(antes),
              QStringList({"envEvento", "consSitNFe", "consSitNFe", "consSitNFe", "consSitNFe"}));
    EXPECT_EQ(Texto("select SITUACAO from NFE_MASTER where CODIGO = 900"), "2");
    EXPECT_EQ(Texto("select count(*) from CRECEBER where FK_NFE = 900"), "1");
    EXPECT_FALSE(dialogos.isEmpty());
}

// F5 voids a range: a number that is an open note becomes voided, the others
// get their rows; a range holding an authorised note is refused before
// anything is sent. F8's refused letter is shown to the user.
TEST_F(LojaEmissora, ConsoleInutilizaFaixaECartaRecusadaAparece) {
    Sql("insert into NFE_MASTER (CODIGO, NUMERO, SERIE, MODELO, FKEMPRESA, SITUACAO) values (950, 102, '1', '55', 1, '1')");
    Sql("insert into NFE_MASTER (CODIGO, NUMERO, SERIE, MODELO, FKEMPRESA, SITUACAO) values (960, 200, '1', '55', 1, '2')");
    TfrmConsNFe c(*dados);
    c.PastaCertificados = pasta.path();
    c.ArquivoCAs = sim->ArquivoCA();
    c.PastaEsquemas = NotasDeTeste::PastaEsquemas();
    c.resize(1366, 700);
    c.show();
    c.EscolherCartao(4);
    textos = QStringList{"101-103", "NUMEROS PULADOS NA SERIE"};
    QTest::keyClick(&c, Qt::Key_F5);
    ASSERT_FALSE(dialogos.isEmpty());
    EXPECT_EQ(dialogos.last(), "Pronto | Inutilizado com sucesso!") << dialogos.join('\n').toStdString();
    for (const auto& [numero, esperado] : {std::pair{101, "5|CHAVE NÃO GERADA"}, std::pair{102, "5|-"}, std::pair{103, "5|CHAVE NÃO GERADA"}})
        EXPECT_EQ(Texto(QStringLiteral("select SITUACAO || '|' || coalesce(CHAVE, '-') from NFE_MASTER where NUMERO = %1").arg(numero)),
                  QString::fromUtf8(esperado)) << numero;
    const int antes = sim->Requisicoes().size();
    textos = QStringList{"199-201", "NUMEROS PULADOS NA SERIE"};
    QTest::keyClick(&c, Qt::Key_F5);
    EXPECT_TRUE(dialogos.last().startsWith("Número já usado | A NF-e número 200 já foi autorizada")) << dialogos.join('\n').toStdString();
    EXPECT_EQ(sim->Requisicoes().size(), antes);

    ASSERT_EQ(Transmitir(), "2");
    c.EscolherCartao(1);
    ASSERT_EQ(c.CodigoAtual(), 900);
    sim->Roteirizar(Passo(573));
    textos = QStringList{"Corrigir o endereco de entrega da nota"};
    dialogos.clear();
    QTest::keyClick(&c, Qt::Key_F8);
    ASSERT_EQ(dialogos.size(), 2) << "o pedido do texto e a recusa mostrada: " << dialogos.join('\n').toStdString();
    EXPECT_FALSE(dialogos.last().startsWith("Pronto")) << dialogos.join('\n').toStdString();
    EXPECT_EQ(Texto("select SEQUENCIA from NFE_CARTA where FK_NFE = 900"), "1");
}

// A correction outside 15 to 1000 characters or a range that is no range is
// refused before anything is stored or sent.
TEST_F(LojaEmissora, CartaEFaixaForaDoLeiauteNaoGravamNemEnviam) {
    ASSERT_EQ(Transmitir(), "2");
    auto dm = std::make_unique<TdmNFe>(*dados);
    dm->DefinirPastaCertificados(pasta.path());
    dm->DefinirArquivoCAs(sim->ArquivoCA());
    dm->DefinirPastaEsquemas(NotasDeTeste::PastaEsquemas());
    const int antes = sim->Requisicoes().size();
    for (const QString& texto : {QStringLiteral("Corrigir o CEP"), QString(1001, QLatin1Char('a'))}) {
        dialogos.clear();
        EXPECT_FALSE(AcoesConsoleNFe::CartaCorrecao(*dados, *dm, 900, texto));
        EXPECT_TRUE(dialogos.join('\n').startsWith("Atenção | A correção deve ter de 15 a 1000 caracteres")) << dialogos.join('\n').toStdString();
    }
    const struct { int inicial, final; } faixas[] = {{0, 3}, {103, 101}, {1, 1000000000}};
    for (const auto& f : faixas)
        EXPECT_FALSE(AcoesConsoleNFe::Inutilizar(*dados, *dm, 2026, "55", "1", f.inicial, f.final, "NUMEROS PULADOS NA SERIE"))
            << f.inicial << "-" << f.final;
    EXPECT_EQ(Texto("select count(*) from NFE_CARTA"), "0");
    EXPECT_EQ(Texto("select count(*) from NFE_MASTER where SITUACAO = '5'"), "0");
    EXPECT_EQ(sim->Requisicoes().size(), antes);
}

// The mirror of a note not sent yet stores the key it showed, and a later
// mirror keeps it; a sent note's DANFE comes from its stored XML.
TEST_F(LojaEmissora, EspelhoGuardaAChaveUmaVez) {
    Sql("update NFE_MASTER set CNF = null where CODIGO = 900");
    const QString pdf = EspelhoNFe::Gerar(*dados, 900, pasta.filePath("espelhos"));
    EXPECT_TRUE(QFile::exists(pdf));
    const QString chave = Texto("select CHAVE from NFE_MASTER where CODIGO = 900");
    EXPECT_EQ(chave.size(), 44);
    Sql("update NFE_MASTER set OBSCONTRIBUINTE = 'mudou' where CODIGO = 900");
    EspelhoNFe::Gerar(*dados, 900, pasta.filePath("espelhos"));
    EXPECT_EQ(Texto("select CHAVE from NFE_MASTER where CODIGO = 900"), chave);
    // The simplified mirror of the same note, its key kept too.
    const QString simplificado = EspelhoNFe::Gerar(*dados, 900, pasta.filePath("espelhos"), true);
    EXPECT_TRUE(simplificado.endsWith("-espelho-simplificado.pdf") && QFile::exists(simplificado)) << simplificado.toStdString();
    EXPECT_EQ(Texto("select CHAVE from NFE_MASTER where CODIGO = 900"), chave);
    Sql("update NFE_MASTER set CNF = '12345678' where CODIGO = 900");
    ASSERT_EQ(Transmitir(), "2") << dialogos.join('\n').toStdString();
    const QString emitida = EspelhoNFe::Gerar(*dados, 900, pasta.filePath("espelhos"));
    EXPECT_TRUE(QFile::exists(emitida));
    EXPECT_NE(Texto("select CHAVE from NFE_MASTER where CODIGO = 900"), chave) << "a transmissao grava a chave da nota enviada";
}

// March's package for the accountant: refused while a note of the month is
// open; then the authorised note's XML and the list in a ZIP that unzip checks.
TEST_F(LojaEmissora, FechamentoDeMarcoGeraZipValido) {
    ASSERT_EQ(Transmitir(), "2");
    Sql("update NFE_MASTER set DATA_EMISSAO = '2026-03-10' where CODIGO = 900");
    Sql("insert into NFE_MASTER (CODIGO, NUMERO, SERIE, MODELO, FKEMPRESA, SITUACAO, DATA_EMISSAO) values (970, 300, '1', '55', 1, "
        "'1', '2026-03-15')");
    EXPECT_TRUE(FechamentoMesNFe::Recusa(*dados, QDate(2026, 3, 1), QDate(2026, 3, 31)).startsWith("Existem Notas em ABERTO"));
    EXPECT_EQ(FechamentoMesNFe::Recusa(*dados, QDate(2026, 3, 1), QDate(2026, 4, 2)), "Período Inválido");
    Sql("delete from NFE_MASTER where CODIGO = 970");
    RegistrarLayout(QLatin1String(FechamentoMesNFe::kLayoutRelNFe), [] { return TDefinicaoLayout{}; });
    const TFechamentoMesNFe r = FechamentoMesNFe::Gerar(*dados, QDate(2026, 3, 1), QDate(2026, 3, 31), pasta.filePath("nfe"));
    RemoverLayout(QLatin1String(FechamentoMesNFe::kLayoutRelNFe));
    EXPECT_TRUE(r.pacote.endsWith("/11222333000181/202603.zip")) << r.pacote.toStdString();
    ASSERT_EQ(r.arquivos.size(), 2);
    EXPECT_TRUE(r.arquivos.front().endsWith(Texto("select CHAVE from NFE_MASTER where CODIGO = 900") + "-nfe.xml"));
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-t"), r.pacote});
    ASSERT_TRUE(unzip.waitForFinished(30000));
    EXPECT_EQ(unzip.exitCode(), 0) << unzip.readAll().toStdString();
}

// The shop's Firebird server dies after the authority authorised the note
// and before its answer was written: the note keeps the key and XML stored
// before the send, and the next F3 takes the authorisation back by consult,
// without sending the note again.
namespace {
// A process that exited (a zombie not yet reaped counts: it holds nothing).
bool ProcessoAcabou(pid_t pid) {
    QFile estado(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!estado.open(QIODevice::ReadOnly)) return true;
    const QByteArray linha = estado.readAll();
    const qsizetype fim = linha.lastIndexOf(')');
    return fim < 0 || linha.mid(fim + 2, 1) == "Z";
}
}  // namespace

TEST_F(LojaEmissora, ServidorCaiEntreAAutorizacaoEAGravacaoEAProximaTransmissaoRecupera) {
    dados->Conexao.Desconectar();
    TServidorFirebird servidor;
    const TParametrosConexao p = CopiaNoServidor(servidor, banco->Arquivo());
    dados->Conexao.Params = p;
    dados->Conexao.Conectar();
    // The simulator answers on a thread of its own, while the server's
    // process object belongs to this one: the server dies by its id, and the
    // answer leaves only once it is gone.
    const auto pid = static_cast<pid_t>(servidor.Pid());
    sim->AntesDeResponder = [pid] {
        ::kill(pid, SIGKILL);
        for (int i = 0; i < 1000 && !ProcessoAcabou(pid); ++i) QThread::msleep(5);
    };
    EXPECT_ANY_THROW(Transmissao()->Transmitir());
    sim->AntesDeResponder = {};
    ASSERT_EQ(sim->Autorizadas().size(), 1);
    const QString chave = sim->Autorizadas().keys().first();

    servidor.Matar();
    servidor.Iniciar();
    try {
        dados->Conexao.Desconectar();
    } catch (const std::exception&) {
    }
    dados->Conexao.Conectar();
    EXPECT_EQ(::Valor(p, "select SITUACAO || '|' || CHAVE from NFE_MASTER where CODIGO = 900"), "1|" + chave);
    const int envios = int(sim->Requisicoes().count("enviNFe"));
    auto t = Transmissao();
    t->Transmitir();
    EXPECT_EQ(::Valor(p, "select SITUACAO || '|' || PROTOCOLO from NFE_MASTER where CODIGO = 900"), "2|" + sim->Autorizadas().value(chave));
    EXPECT_EQ(int(sim->Requisicoes().count("enviNFe")), envios);
    EXPECT_TRUE(ProcNFe::EhProc(::Valor(p, "select XML from NFE_MASTER where CODIGO = 900").toUtf8()));
    dados->Conexao.Desconectar();
}
