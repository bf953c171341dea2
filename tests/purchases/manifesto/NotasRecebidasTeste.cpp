// The NF-e issued to the shop: fetched by cursor and by key from the
// simulated national distribution (mutual TLS, strict schemas), downloaded in
// full, and accepted or refused by the recipient's signed events.
#include "core/DadosDeTeste.h"
#include "core/data/Segredos.h"
#include "core/dialogs/Dialogo.h"
#include "fiscal/nfe/DmNFe.h"
#include "platform/base/Relogio.h"
#include "platform/fiscal/Assinatura.h"
#include "platform/fiscal/CertificadosDeTeste.h"
#include "platform/fiscal/ClienteSefaz.h"
#include "platform/fiscal/DistribuicaoDFe.h"
#include "platform/fiscal/EsquemaFiscal.h"
#include "platform/fiscal/EventoNFe.h"
#include "platform/fiscal/NotasDeTeste.h"
#include "platform/fiscal/Xml.h"
#include "purchases/entrada/NotaDeFornecedorXml.h"
#include "purchases/manifesto/ListaManifesto.h"
#include "purchases/manifesto/NotasRecebidas.h"
#include "sim/sefaz/SefazSimulada.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class NotasRecebidas : public TesteComDados {
protected:
    void SetUp() override {
        TesteComDados::SetUp();
        TNotasRecebidas::EsquecerPausa();
        sim = std::make_unique<TSefazSimulada>(NotasDeTeste::PastaEsquemas());
        EnderecosSefaz::DefinirBaseDeTeste(sim->Base());
        const QByteArray pfx = CertificadosDeTeste::Pfx(kCnpjLoja, "LOJA DESTINATARIA LTDA", "pfx");
        CertificadosDeTeste::Gravar(pasta.filePath("loja.pfx"), pfx);
        Sql(QStringLiteral("update or insert into EMPRESA (CODIGO, CNPJ, UF, ID_UF, TIPO, ULTIMONSU) values "
                           "(1, '%1', 'SP', 35, 'JURÍDICA', '') matching (CODIGO)").arg(kCnpjLoja));
        Sql("delete from VENDAS_PARAMETROS where EMPRESA = 1");
        auto con = banco->Conectar();
        TConsulta p(*con, "insert into VENDAS_PARAMETROS (EMPRESA, AMBIENTE, UF, SENHACERTIFICADO) values (1, 1, 'SP', :S)");
        p.Param("S").ComoTexto(ProtegerSegredo("pfx"));
        p.Executar();
        dm = std::make_unique<TdmNFe>(*dados);
        dm->DefinirPastaCertificados(pasta.path());
        dm->DefinirArquivoCAs(sim->ArquivoCA());
        dm->DefinirPastaEsquemas(NotasDeTeste::PastaEsquemas());
        notas = std::make_unique<TNotasRecebidas>(*dados, *dm);
        DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
            dialogos << p.titulo + QStringLiteral(" | ") + p.mensagem;
            return TRespostaDialogo{0, {}};
        });
    }
    void TearDown() override {
        DefinirApresentadorDialogo({});
        EnderecosSefaz::DefinirBaseDeTeste({});
        Relogio::Soltar();
        notas.reset();
        dm.reset();
        sim.reset();
        TesteComDados::TearDown();
    }
    // A supplier's note to the shop, numbered `numero`, in the shop's sequence.
    QByteArray Emitir(int numero, int cSitNFe = 1) {
        TNotaDeTeste t;
        t.numero = numero;
        const QByteArray proc = NotaAssinada(t);
        sim->EmitirParaDestinatario(kCnpjLoja, proc, cSitNFe);
        return proc;
    }
    static QString ChaveDe(const QByteArray& proc) {
        const qsizetype i = proc.indexOf("Id=\"NFe");
        return QString::fromLatin1(proc.mid(i + 7, 44));
    }
    int Contar(const QString& where = QStringLiteral("1=1")) {
        return Valor("select count(*) from NFE_MANIFESTO where " + where).toInt();
    }
    int CodigoDe(const QString& chave) {
        return Valor(QStringLiteral("select CODIGO from NFE_MANIFESTO where CHAVE = '%1'").arg(chave)).toInt();
    }
    QString Ultimo() const { return dialogos.isEmpty() ? QString() : dialogos.last(); }
    void Buscar() { notas->Buscar([](int) {}); }

    QTemporaryDir pasta;
    std::unique_ptr<TSefazSimulada> sim;
    std::unique_ptr<TdmNFe> dm;
    std::unique_ptr<TNotasRecebidas> notas;
    QStringList dialogos;
};

TEST_F(NotasRecebidas, TresResumosEntramPendentesEOCursorVaiAoUltimoNSU) {
    Emitir(101);
    Emitir(102);
    Emitir(103);
    Buscar();
    EXPECT_EQ(Contar("SITUACAO = 'P' and FK_EMPRESA = 1"), 3);
    EXPECT_EQ(Valor("select trim(ULTIMONSU) from EMPRESA where CODIGO = 1").toString(), "000000000000003");
    EXPECT_TRUE(Ultimo().contains(QString::fromUtf8("Consulta concluída: 3 documento(s) recebido(s).")));
    // The row carries what the summary said, the number and series cut from the key.
    const QString chave = Valor("select first 1 CHAVE from NFE_MANIFESTO order by NSU").toString();
    EXPECT_EQ(Valor("select NUMERO from NFE_MANIFESTO where CHAVE = '" + chave + "'").toString(), chave.mid(25, 9));
    EXPECT_EQ(Valor("select SERIE from NFE_MANIFESTO where CHAVE = '" + chave + "'").toString(), chave.mid(22, 3));

    // Nothing new: 137, then the pause keeps the next click from the service.
    Buscar();
    EXPECT_TRUE(Ultimo().contains(QString::fromUtf8("Consulta concluída com sucesso.")));
    const qsizetype pedidos = sim->PedidosDeDistribuicao().size();
    Relogio::Congelar(QDateTime::currentDateTime().addSecs(20 * 60));
    Buscar();
    EXPECT_EQ(sim->PedidosDeDistribuicao().size(), pedidos);
    EXPECT_TRUE(Ultimo().contains(QStringLiteral("Faltam 40 minuto(s)."))) << Ultimo().toStdString();
    EXPECT_EQ(Contar(), 3);
}

TEST_F(NotasRecebidas, UmAtrasoGrandeParaEmVinteCiclosEDizQuantasVezesFaltam) {
    TNotaDeTeste t;
    const QByteArray resumo = TSefazSimulada::ResumoDe(NotaAssinada(t), 1);
    sim->Distribuir(kCnpjLoja, "resNFe_v1.01.xsd", resumo, 2500);
    Buscar();
    EXPECT_EQ(sim->PedidosDeDistribuicao().size(), 20);
    EXPECT_EQ(Valor("select trim(ULTIMONSU) from EMPRESA where CODIGO = 1").toString(), "000000000001000");
    EXPECT_TRUE(Ultimo().contains(QStringLiteral("AINDA FALTAM cerca de 1500 documento(s) na SEFAZ."))) << Ultimo().toStdString();
    EXPECT_TRUE(Ultimo().contains(QStringLiteral("Clique em Buscar mais 2 vez(es) para trazer o restante.")));
    // One key, listed once however many times the service repeats it.
    EXPECT_EQ(Contar(), 1);
}

TEST_F(NotasRecebidas, OCursorSoAvanca) {
    struct {
        QString guardado, novo, fica;
    } casos[] = {
        {"", "000000000000007", "000000000000007"},
        {"000000000000010", "000000000000005", "000000000000010"},
        {"000000000000010", "", "000000000000010"},
        {"000000000000010", "abc", "000000000000010"},
        {"9", "000000000000012", "000000000000012"},
    };
    for (const auto& c : casos) {
        Sql("update EMPRESA set ULTIMONSU = '" + c.guardado + "' where CODIGO = 1");
        notas->AvancarUltimoNSU(c.novo, 1);
        EXPECT_EQ(Valor("select trim(ULTIMONSU) from EMPRESA where CODIGO = 1").toString(), c.fica) << c.novo.toStdString();
    }
}

TEST_F(NotasRecebidas, PorChave) {
    const QString autorizada = ChaveDe(Emitir(201));
    const QString cancelada = ChaveDe(Emitir(202, 3));
    QString torta = autorizada;
    torta[43] = QChar('0' + (torta[43].digitValue() + 1) % 10);

    EXPECT_FALSE(notas->LocalizarPorChave(torta));
    EXPECT_TRUE(Ultimo().contains(QString::fromUtf8("o dígito verificador não confere")));
    EXPECT_TRUE(sim->PedidosDeDistribuicao().isEmpty());

    EXPECT_FALSE(notas->LocalizarPorChave(autorizada.left(40)));
    EXPECT_TRUE(Ultimo().contains(QStringLiteral("A chave digitada tem 40.")));

    EXPECT_FALSE(notas->LocalizarPorChave(cancelada));
    EXPECT_TRUE(Ultimo().contains(QString::fromUtf8("a situação dela na SEFAZ é CANCELADA.")));
    EXPECT_EQ(Contar(), 0);

    // Typed with the DANFE's spaces and dots.
    QString comEspacos = autorizada;
    for (int i = 40; i > 0; i -= 4) comEspacos.insert(i, i % 8 ? QStringLiteral(" ") : QStringLiteral("."));
    EXPECT_TRUE(notas->LocalizarPorChave(comEspacos));
    EXPECT_TRUE(Ultimo().contains(QString::fromUtf8("Nota localizada e incluída na lista de manifestação.")));
    EXPECT_EQ(Contar("CHAVE = '" + autorizada + "' and SITUACAO = 'P'"), 1);
    EXPECT_FALSE(notas->LocalizarPorChave(autorizada));
    EXPECT_TRUE(Ultimo().contains(QString::fromUtf8("JÁ ESTAVA na lista")));
    EXPECT_EQ(Contar(), 1);
}

TEST_F(NotasRecebidas, OXmlCompletoSoEntraDepoisDaCienciaEQuandoEDaPropriaNota) {
    const QByteArray proc = Emitir(301);
    const QString chave = ChaveDe(proc);
    ASSERT_TRUE(notas->LocalizarPorChave(chave));
    const int codigo = CodigoDe(chave);

    // Not manifested yet: the service gives the summary again.
    EXPECT_FALSE(notas->BaixarXmlDaNota(codigo));
    EXPECT_TRUE(Ultimo().contains(QString::fromUtf8("ainda não liberou o XML completo")));
    EXPECT_TRUE(Valor(QStringLiteral("select XML from NFE_MANIFESTO where CODIGO = %1").arg(codigo)).isNull());

    // A full note of another key answered for this one is never kept.
    const QByteArray outra = NotaAssinada([] { TNotaDeTeste t; t.numero = 399; return t; }());
    TSefazSimulada::TPasso p;
    p.bruto = "<?xml version=\"1.0\"?><soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body>"
              "<retDistDFeInt xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.01\"><tpAmb>1</tpAmb><verAplic>X</verAplic>"
              "<cStat>138</cStat><xMotivo>Documento localizado</xMotivo><dhResp>2026-12-28T10:00:00-03:00</dhResp>"
              "<ultNSU>000000000000001</ultNSU><maxNSU>000000000000001</maxNSU><loteDistDFeInt>"
              "<docZip NSU=\"000000000000001\" schema=\"procNFe_v4.00.xsd\">" + TSefazSimulada::Compactar(outra) +
              "</docZip></loteDistDFeInt></retDistDFeInt></soap:Body></soap:Envelope>";
    sim->RoteirizarDistribuicao(p);
    EXPECT_FALSE(notas->BaixarXmlDaNota(codigo));
    EXPECT_TRUE(Valor(QStringLiteral("select XML from NFE_MANIFESTO where CODIGO = %1").arg(codigo)).isNull());

    ASSERT_TRUE(notas->Manifestar(codigo, TTipoEventoNFe::ConfirmacaoOperacao, false));
    EXPECT_EQ(Valor(QStringLiteral("select SITUACAO from NFE_MANIFESTO where CODIGO = %1").arg(codigo)).toString(), "M");
    // The service hangs up without an answer: nothing kept, and the user is told the usual causes.
    TSefazSimulada::TPasso mudo;
    mudo.segundosSemResposta = 1;
    sim->RoteirizarDistribuicao(mudo);
    EXPECT_FALSE(notas->BaixarXmlDaNota(codigo));
    EXPECT_TRUE(Ultimo().endsWith(QStringLiteral("A SEFAZ so disponibiliza notas com ate 90 dias de emissao.\r\nDepois de confirmada, a NF-e "
                                                 "pode demorar um pouco para ser liberada para download no portal nacional.")))
        << Ultimo().toStdString();
    EXPECT_TRUE(Valor(QStringLiteral("select XML from NFE_MANIFESTO where CODIGO = %1").arg(codigo)).isNull());
    EXPECT_TRUE(notas->BaixarXmlDaNota(codigo));
    EXPECT_EQ(Valor(QStringLiteral("select XML from NFE_MANIFESTO where CODIGO = %1").arg(codigo)).toString().toUtf8(), proc);
}

TEST_F(NotasRecebidas, AceiteEmLoteParaNo656EOsEventosSaemAssinadosEValidos) {
    std::vector<int> codigos;
    for (int n : {401, 402, 403}) {
        const QString chave = ChaveDe(Emitir(n));
        ASSERT_TRUE(notas->LocalizarPorChave(chave));
        codigos.push_back(CodigoDe(chave));
    }
    TSefazSimulada::TPasso aceito;
    aceito.cStat = 135;
    TSefazSimulada::TPasso consumo;
    consumo.cStat = 656;
    consumo.xMotivo = QStringLiteral("Rejeicao: Consumo Indevido");
    sim->Roteirizar(aceito);
    sim->Roteirizar(consumo);
    dialogos.clear();
    notas->AceitarTodas(codigos);
    auto situacao = [&](int c) { return Valor(QStringLiteral("select SITUACAO from NFE_MANIFESTO where CODIGO = %1").arg(c)).toString(); };
    EXPECT_EQ(situacao(codigos[0]), "M");
    EXPECT_EQ(situacao(codigos[1]), "P");
    EXPECT_EQ(situacao(codigos[2]), "P");
    ASSERT_EQ(dialogos.size(), 1);
    EXPECT_TRUE(dialogos[0].startsWith(QStringLiteral("Aceite das notas | 1 nota aceita pela SEFAZ.")));
    EXPECT_TRUE(dialogos[0].endsWith(QString::fromUtf8("A nota seguinte não foi enviada e continua pendente."))) << dialogos[0].toStdString();

    // Accepted before by another system: 573 marks it accepted here.
    TSefazSimulada::TPasso duplicado;
    duplicado.cStat = 573;
    sim->Roteirizar(duplicado);
    EXPECT_TRUE(notas->Manifestar(codigos[1], TTipoEventoNFe::ConfirmacaoOperacao, false));
    EXPECT_EQ(situacao(codigos[1]), "M");
    // Rejected: the row stays as it was; then refused for real.
    TSefazSimulada::TPasso rejeitado;
    rejeitado.cStat = 596;
    rejeitado.xMotivo = QStringLiteral("Rejeicao: Evento apresentado apos o prazo permitido");
    sim->Roteirizar(rejeitado);
    EXPECT_FALSE(notas->Manifestar(codigos[2], TTipoEventoNFe::DesconhecimentoOperacao, false));
    EXPECT_EQ(notas->UltimoResultado(), TResultadoManifesto::rmRecusada);
    EXPECT_TRUE(Ultimo().contains(QStringLiteral("A SEFAZ REJEITOU")));
    EXPECT_EQ(situacao(codigos[2]), "P");
    EXPECT_TRUE(notas->Manifestar(codigos[2], TTipoEventoNFe::DesconhecimentoOperacao, false));
    EXPECT_EQ(situacao(codigos[2]), "D");
    // The authority already has it: 573, recorded as done.
    EXPECT_TRUE(notas->Manifestar(codigos[2], TTipoEventoNFe::DesconhecimentoOperacao, false));
    EXPECT_EQ(notas->UltimoResultado(), TResultadoManifesto::rmJaRegistrada);

    // Every event the authority received: its schema and its signature, kept for outside checking.
    const QList<QByteArray> eventos = sim->EventosDoDestinatario();
    ASSERT_GE(eventos.size(), 4);
    const QString xsd = EsquemaFiscal::ArquivoNFe(NotasDeTeste::PastaEsquemas(), EsquemaFiscal::PacoteReforma, "envConfRecebto_v1.00.xsd");
    int i = 0;
    for (const QByteArray& e : eventos) {
        TDocXml doc = LerXmlSeguro(e);
        EXPECT_TRUE(EsquemaFiscal::Validar(doc.get(), xsd).isEmpty());
        EXPECT_TRUE(AssinaturaXml::Verificar(doc.get()));
        EXPECT_EQ(TextoDe(RaizXml(doc.get()), "cOrgao"), "91");
        CertificadosDeTeste::Gravar(NotasDeTeste::Artefato(QStringLiteral("manifesto-destinatario-%1.xml").arg(++i)), e);
    }
}

// The certificate gone before the event is sent: the send is never
// prepared, which the log and the message say, and nothing reaches the
// authority nor changes the note.
TEST_F(NotasRecebidas, SemCertificadoOEnvioNemEPreparado) {
    const QString chave = ChaveDe(Emitir(405));
    ASSERT_TRUE(notas->LocalizarPorChave(chave));
    const int codigo = CodigoDe(chave);
    ASSERT_TRUE(QFile::remove(pasta.filePath("loja.pfx")));
    const qsizetype enviados = sim->EventosDoDestinatario().size();
    for (const bool emLote : {false, true}) {
        SCOPED_TRACE(emLote);
        dialogos.clear();
        EXPECT_FALSE(notas->Manifestar(codigo, TTipoEventoNFe::ConfirmacaoOperacao, emLote));
        EXPECT_EQ(notas->UltimoResultado(), TResultadoManifesto::rmParou);
        EXPECT_TRUE(notas->UltimoMotivo().startsWith(QString::fromUtf8("não foi possível preparar o envio: "))) << notas->UltimoMotivo().toStdString();
        if (emLote) {
            EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join(" | ").toStdString();
        } else {
            ASSERT_EQ(dialogos.size(), 1);
            EXPECT_TRUE(dialogos[0].startsWith(QStringLiteral("Falha | Nao foi possivel preparar o envio da manifestacao:\r\n\r\n")))
                << dialogos[0].toStdString();
            EXPECT_TRUE(dialogos[0].endsWith(QStringLiteral("\r\n\r\nNada foi registrado.")));
        }
    }
    EXPECT_EQ(sim->EventosDoDestinatario().size(), enviados);
    EXPECT_EQ(Valor(QStringLiteral("select SITUACAO from NFE_MANIFESTO where CODIGO = %1").arg(codigo)).toString(), QStringLiteral("P"));
    const QString log = LinhasDoLog(QStringLiteral("Manifesto")).join(QLatin1Char('\n'));
    EXPECT_TRUE(log.contains(QStringLiteral("falha ao preparar o envio"))) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("excecao ao enviar o evento")));
}

TEST_F(NotasRecebidas, UmaChaveNaoEntraDuasVezesNemPorOutroCaminho) {
    Sql("insert into NFE_MANIFESTO (CODIGO, CHAVE, SITUACAO, FK_EMPRESA) values (900, 'K1', 'P', 1)");
    EXPECT_ANY_THROW(Sql("insert into NFE_MANIFESTO (CODIGO, CHAVE, SITUACAO, FK_EMPRESA) values (901, 'K1', 'P', 2)"));
}

// The documents of an answer are outside input: capped once inflated, read
// without entities, checked against their schema.
TEST(DistribuicaoDFe, DocumentoQueIncharAlemDoLimiteOuTrazEntidadeERecusado) {
    const QByteArray grande(DistribuicaoDFe::LimiteDocumento + 1, 'a');
    EXPECT_THROW(DistribuicaoDFe::Descompactar(TSefazSimulada::Compactar(grande)), ErroXml);
    EXPECT_THROW(DistribuicaoDFe::Descompactar("isto nao e base64 !!"), ErroXml);
    EXPECT_THROW(DistribuicaoDFe::Descompactar(TSefazSimulada::Compactar("<a>x</a>").left(20)), ErroXml);
    EXPECT_EQ(DistribuicaoDFe::Descompactar(TSefazSimulada::Compactar("<a>x</a>")), QByteArray("<a>x</a>"));

    const QByteArray entidade = "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
                                "<resNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.01\"><chNFe>&x;</chNFe></resNFe>";
    const QByteArray resposta =
        "<retDistDFeInt xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.01\"><tpAmb>1</tpAmb><verAplic>X</verAplic>"
        "<cStat>138</cStat><xMotivo>ok</xMotivo><dhResp>2026-12-28T10:00:00-03:00</dhResp><ultNSU>000000000000002</ultNSU>"
        "<maxNSU>000000000000002</maxNSU><loteDistDFeInt><docZip NSU=\"000000000000001\" schema=\"resNFe_v1.01.xsd\">" +
        TSefazSimulada::Compactar(entidade) + "</docZip><docZip NSU=\"000000000000002\" schema=\"resNFe_v1.01.xsd\">" +
        TSefazSimulada::Compactar("<resNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.01\"><chNFe>1</chNFe></resNFe>") +
        "</docZip></loteDistDFeInt></retDistDFeInt>";
    const TRetornoDistribuicao r = DistribuicaoDFe::Ler(resposta, NotasDeTeste::PastaEsquemas());
    ASSERT_EQ(r.documentos.size(), 2u);
    EXPECT_FALSE(r.documentos[0].valido);
    EXPECT_TRUE(r.documentos[0].chDFe.isEmpty());
    EXPECT_FALSE(r.documentos[1].valido);   // out of its schema
    EXPECT_EQ(r.cStat, 138);
    EXPECT_EQ(r.ultNSU, "000000000000002");
}

TEST(DistribuicaoDFe, TraducaoDasRespostas) {
    struct {
        int cStat;
        QString motivo, comeca, detalhe;
    } casos[] = {
        {0, "", QString::fromUtf8("A SEFAZ não respondeu."), ""},
        {108, "x", QString::fromUtf8("O serviço da SEFAZ está fora do ar"), ""},
        {589, "NSU maior", QString::fromUtf8("O sistema pediu um número de sequência"), "Retorno da SEFAZ: 589 - NSU maior"},
        {656, "Consumo", QString::fromUtf8("Tudo o que estava disponível já foi buscado."), ""},
        {999, " Erro ", QString::fromUtf8("A SEFAZ não aceitou a consulta."), "Retorno da SEFAZ: 999 - Erro"},
    };
    for (const auto& c : casos) {
        const QString t = TNotasRecebidas::TraduzirRetornoDistribuicao(c.cStat, c.motivo, false);
        EXPECT_TRUE(t.startsWith(c.comeca)) << c.cStat;
        EXPECT_EQ(t.contains(QStringLiteral("Retorno da SEFAZ")), !c.detalhe.isEmpty()) << c.cStat;
        if (!c.detalhe.isEmpty()) EXPECT_TRUE(t.endsWith(c.detalhe)) << t.toStdString();
    }
    EXPECT_TRUE(TNotasRecebidas::TraduzirRetornoDistribuicao(137, {}, true).contains(QString::fromUtf8("HOMOLOGAÇÃO")));
    EXPECT_FALSE(TNotasRecebidas::TraduzirRetornoDistribuicao(137, {}, false).contains(QString::fromUtf8("HOMOLOGAÇÃO")));
}

TEST_F(NotasRecebidas, FaixaDasNotasEsperandoManifesto) {
    const QDate hoje(2026, 12, 28);
    EXPECT_TRUE(ListaManifesto::TextoDasPendencias(dados->Conexao, 1, hoje).isEmpty());
    struct {
        int codigo;
        const char* situacao;
        int diasAtras;
    } linhas[] = {{1, "P", 170}, {2, "A", 200}, {3, "P", 10}, {4, "M", 175}, {5, "", 5}};
    for (const auto& l : linhas)
        Sql(QStringLiteral("insert into NFE_MANIFESTO (CODIGO, CHAVE, SITUACAO, FK_EMPRESA, DT_EMISSAO) values (%1, 'K%1', '%2', 1, '%3')")
                .arg(l.codigo).arg(QLatin1String(l.situacao)).arg(hoje.addDays(-l.diasAtras).toString(Qt::ISODate)));
    EXPECT_EQ(ListaManifesto::TextoDasPendencias(dados->Conexao, 1, hoje),
              QString::fromUtf8("4 notas aguardando manifestação  ·  1 vence em até 30 dias  ·  1 fora do prazo   (clique para abrir)"));
    EXPECT_TRUE(ListaManifesto::TextoDasPendencias(dados->Conexao, 2, hoje).isEmpty());
}
