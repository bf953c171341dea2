// The NFC-e at the close of a counter sale, without a window, against the
// simulated tax authority: the fiscal record, the document, the send and the
// outcome of each answer, and the contingency when the authority is silent.
#include "core/DadosDeTeste.h"
#include "core/data/Segredos.h"
#include "support/Banco.h"
#include "support/Filho.h"
#include "support/LojaNoServidor.h"
#include "core/dialogs/Dialogo.h"
#include "checkout/EmissaoNFCeDoPrograma.h"
#include "checkout/EmissaoNFCeVenda.h"
#include "checkout/VinculacaoPagamento.h"
#include "fiscal/nfce/FilaNFCeDoPrograma.h"
#include "fiscal/nfce/NumeroPendenteNFCe.h"
#include "fiscal/nfce/ServiceNFCe.h"
#include "platform/base/Relogio.h"
#include "platform/fiscal/Assinatura.h"
#include "platform/fiscal/ChaveAcesso.h"
#include "platform/fiscal/QrCodeNFCe.h"
#include "platform/fiscal/XmlNFe.h"
#include "registers/InscricaoEstadual.h"
#include "platform/fiscal/CertificadosDeTeste.h"
#include "platform/fiscal/ClienteSefaz.h"
#include "platform/fiscal/EsquemaFiscal.h"
#include "platform/fiscal/Xml.h"
#include "platform/fiscal/NotasDeTeste.h"
#include "sim/sefaz/SefazSimulada.h"
#include "LojaNFCeDeTeste.h"

#include <QCoreApplication>
#include <atomic>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QUrl>
#include <QProcess>
#include <cstdio>
#include <csignal>
#include <gtest/gtest.h>

namespace {
class EmissaoNFCe : public TesteComDados {
protected:
    void SetUp() override {
        TesteComDados::SetUp();
        SemearLoja([this](const QString& sql) { Sql(sql); });
        sim = std::make_unique<TSefazSimulada>(NotasDeTeste::PastaEsquemas());
        EnderecosSefaz::DefinirBaseDeTeste(sim->Base());
        amb = AmbienteDeTeste(sim->ArquivoCA());
    }
    void TearDown() override {
        EnderecosSefaz::DefinirBaseDeTeste({});
        sim.reset();
        TesteComDados::TearDown();
    }
    void Venda(int codigo) { VendaDeTeste([this](const QString& sql) { Sql(sql); }, codigo); }
    TResultadoNFCeVenda Emitir(int venda) {
        TEmissaoNFCeVenda e(*dados, amb);
        return e.Emitir(venda);
    }
    QString Nota(int venda, const QString& expr) {
        return Texto(QStringLiteral("select %1 from NFCE_MASTER where FK_VENDA = %2 order by CODIGO desc").arg(expr).arg(venda));
    }
    // The note's XML kept beside the build for inspection: it follows the
    // official schema and its signature verifies with xmlsec1.
    void Guardar(int venda, const QString& nome) {
        const QByteArray xml = Nota(venda, "XML").toUtf8();
        const QString arquivo = NotasDeTeste::Artefato(nome);
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(xml);
        f.close();
        TDocXml doc = LerXmlSeguro(xml);
        // The authorised note is kept with its protocol (procNFe); the others are the signed note.
        const char* xsd = xml.contains("<nfeProc") ? "procNFe_v4.00.xsd" : "nfe_v4.00.xsd";
        EXPECT_EQ(EsquemaFiscal::Validar(doc.get(), EsquemaFiscal::ArquivoNFe(NotasDeTeste::PastaEsquemas(),
                                                                              EsquemaFiscal::PacoteReforma, xsd)),
                  QStringList{})
            << nome.toStdString();
        EXPECT_TRUE(CertificadosDeTeste::Xmlsec1Confere(arquivo)) << nome.toStdString();
    }

    // An item's CFOP refused before the note left: the errors told, no key,
    // the sale open, nothing sent to the authority.
    void EsperarCFOPRecusado(int venda, const TResultadoNFCeVenda& r) {
        EXPECT_EQ(r.desfecho, TDesfechoNFCeVenda::Recusada);
        EXPECT_TRUE(r.erro);
        EXPECT_EQ(r.titulo, "Falha");
        EXPECT_TRUE(r.mensagem.startsWith("Erros encontrados\r")) << r.mensagem.toStdString();
        EXPECT_EQ(Nota(venda, "coalesce(CHAVE, '-')"), "-");
        EXPECT_EQ(Texto(QStringLiteral("select SITUACAO from VENDAS_MASTER where CODIGO = %1").arg(venda)), "A");
        EXPECT_EQ(sim->Requisicoes().count("enviNFe"), 0);
    }

    std::unique_ptr<TSefazSimulada> sim;
    TAmbienteNFCe amb;
};

struct TCasoDesfecho {
    int cStat;
    TDesfechoNFCeVenda desfecho;
    const char* nota;   // SITUACAO || FLAG || ABERTO
    const char* venda;  // SITUACAO || FLAG_NFCE
    int estoqueFiscal;  // the product's fiscal balance afterwards (10 before)
    const char* mensagem;
};
}  // namespace

TEST_F(EmissaoNFCe, DesfechoDaVendaPorRespostaDaSefaz) {
    const TCasoDesfecho casos[] = {
        {100, TDesfechoNFCeVenda::Autorizada, "TNN", "FS", 8, ""},
        {120, TDesfechoNFCeVenda::Autorizada, "TNN", "FS", 6, ""},
        {150, TDesfechoNFCeVenda::Autorizada, "TNN", "FS", 4, ""},   // authorised out of time: authorised all the same
        {110, TDesfechoNFCeVenda::Denegada, "XNN", "FS", 4, "Uso DENEGADO"},
        {101, TDesfechoNFCeVenda::Cancelada, "CNN", "FS", 4, "CANCELADA"},
        {563, TDesfechoNFCeVenda::Inutilizada, "INN", "FS", 4, "INUTILIZADA"},
        {204, TDesfechoNFCeVenda::Duplicada, "DNN", "FS", 4, "DUPLICIDADE"},
        {225, TDesfechoNFCeVenda::Rejeitada, "R--", "FN", 4, "cStat 225"},
    };
    int venda = 100;
    for (const TCasoDesfecho& c : casos) {
        SCOPED_TRACE(c.cStat);
        Venda(++venda);
        TSefazSimulada::TPasso p;
        p.cStat = 107;
        sim->Roteirizar(p);   // the service status
        p.cStat = c.cStat;
        sim->Roteirizar(p);
        const TResultadoNFCeVenda r = Emitir(venda);
        EXPECT_EQ(r.desfecho, c.desfecho) << r.mensagem.toStdString() << " | " << sim->UltimoErro().toStdString();
        EXPECT_EQ(Nota(venda, "SITUACAO || coalesce(FLAG, '-') || coalesce(ABERTO, '-')"), c.nota);
        EXPECT_EQ(Texto(QStringLiteral("select SITUACAO || FLAG_NFCE from VENDAS_MASTER where CODIGO = %1").arg(venda)), c.venda);
        EXPECT_EQ(Texto(QStringLiteral("select count(*) from CONTAS_MOVIMENTO where FKVENDA = %1").arg(venda)), "1");
        EXPECT_EQ(Texto("select cast(QTD_FISCAL as integer) from PRODUTO where CODIGO = 1").toInt(), c.estoqueFiscal);
        EXPECT_TRUE(r.mensagem.contains(QLatin1String(c.mensagem))) << r.mensagem.toStdString();
        EXPECT_EQ(Nota(venda, "TENTATIVAS_TRANSMISSAO"), "1");
        EXPECT_EQ(Texto(QStringLiteral("select list(EVENTO, ',') from (select EVENTO from LOG_NFCE where FK_VENDA = %1 "
                                       "order by CODIGO)").arg(venda)),
                  "ENVIO,RETORNO");
        Guardar(venda, QStringLiteral("nfce-fechamento-%1.xml").arg(c.cStat));
    }
    // Each sale took its own number of the series.
    EXPECT_EQ(Texto("select count(distinct NUMERO) from NFCE_MASTER where FK_VENDA > 100"), "8");
}

TEST_F(EmissaoNFCe, AutorizadaGuardaProtocoloEXmlAssinado) {
    Venda(201);
    const TResultadoNFCeVenda r = Emitir(201);
    ASSERT_EQ(r.desfecho, TDesfechoNFCeVenda::Autorizada) << r.mensagem.toStdString() << sim->UltimoErro().toStdString();
    EXPECT_EQ(Nota(201, "PROTOCOLO"), sim->Autorizadas().value(r.chave));
    EXPECT_EQ(Nota(201, "CHAVE"), r.chave);
    const QString xml = Nota(201, "XML");
    EXPECT_TRUE(xml.contains("<Signature")) << xml.left(200).toStdString();
    EXPECT_TRUE(xml.contains("<vTroco>1.50</vTroco>"));
    EXPECT_TRUE(xml.contains("<qrCode>"));
    EXPECT_EQ(Texto("select NECF from VENDAS_MASTER where CODIGO = 201"), Nota(201, "NUMERO"));
    Guardar(201, "nfce-fechamento-autorizada.xml");

    // A second F4 on the closed sale's note sends nothing again.
    const int envios = sim->Requisicoes().count("enviNFe");
    EXPECT_EQ(Emitir(201).desfecho, TDesfechoNFCeVenda::Autorizada);
    EXPECT_EQ(sim->Requisicoes().count("enviNFe"), envios);
    EXPECT_EQ(Texto("select cast(QTD_FISCAL as integer) from PRODUTO where CODIGO = 1"), "8");
    EXPECT_EQ(Texto("select count(*) from CONTAS_MOVIMENTO where FKVENDA = 201"), "1");
}

// The note's item keeps the serial number sold on the sale's line.
TEST_F(EmissaoNFCe, ItemDaNotaGuardaASerieVendida) {
    Venda(211);
    Sql("insert into PRODUTO_SERIAL (CODIGO, ID_PRODUTO, NUMERO_SERIE, SITUACAO) values (1, 1, 'SN-0042', 'D')");
    Sql("update VENDAS_DETALHE set QTD = 1, PRECO = 8.50, ID_SERIAL = 1 where FKVENDA = 211");
    const TResultadoNFCeVenda r = Emitir(211);
    ASSERT_EQ(r.desfecho, TDesfechoNFCeVenda::Autorizada) << r.mensagem.toStdString() << sim->UltimoErro().toStdString();
    EXPECT_EQ(Texto("select d.NUMERO_SERIE from NFCE_DETALHE d join NFCE_MASTER m on m.CODIGO = d.FKVENDA "
                    "where m.FK_VENDA = 211"),
              "SN-0042");
}

TEST_F(EmissaoNFCe, SemRespostaVaiParaContingenciaEmNumeroNovo) {
    Venda(301);
    TSefazSimulada::TPasso p;
    p.cStat = 107;
    sim->Roteirizar(p);
    p.cStat = 999;                 // the send: the answer never comes
    p.segundosSemResposta = 4;
    sim->Roteirizar(p);
    p.cStat = 217;                 // the key query: silent too
    sim->Roteirizar(p);
    const TResultadoNFCeVenda r = Emitir(301);
    ASSERT_EQ(r.desfecho, TDesfechoNFCeVenda::Contingencia) << r.mensagem.toStdString();
    EXPECT_TRUE(r.mensagem.contains(QString::fromUtf8("CONTINGÊNCIA")));
    EXPECT_EQ(Texto("select NUMERO || SITUACAO from NFCE_NUMERO_PENDENTE"), "1P");
    EXPECT_EQ(Nota(301, "NUMERO || SITUACAO || FLAG_CONTINGENCIA"), "2OS");
    EXPECT_TRUE(Nota(301, "XML").contains("<tpEmis>9</tpEmis>"));
    EXPECT_EQ(Nota(301, "substring(CHAVE from 35 for 1)"), "9");
    EXPECT_EQ(Texto("select SITUACAO || FLAG_NFCE from VENDAS_MASTER where CODIGO = 301"), "FS");
    EXPECT_EQ(Texto("select cast(QTD_FISCAL as integer) from PRODUTO where CODIGO = 1"), "10");   // only online authorisation moves it
    Guardar(301, "nfce-fechamento-contingencia.xml");
}

// No answer and no new number (the pending register refuses the old one):
// the sale ends on the note already sent, which keeps its number and key and
// is signed again for the queue. A signature that fails, or leaves the XML
// unsigned, never replaces the signed XML kept before the send; the trail
// says which it was, and the queue later sends the stored note.
TEST_F(EmissaoNFCe, SemRespostaNoMesmoNumeroAssinaDeNovoParaAFila) {
    Sql("create exception E_PENDENTE_RECUSADO 'registro de pendentes fora do ar'");
    Sql("create trigger NFCE_NUMERO_PENDENTE_RECUSA for NFCE_NUMERO_PENDENTE before insert as begin exception "
        "E_PENDENTE_RECUSADO; end");
    struct TCaso {
        const char* nome;
        std::function<QString(TNFe&)> assinar;  // null: the real signature
        const char* trilha;
    } casos[] = {
        {"assinada", nullptr, "NFCe emitida em contingencia (tpEmis=9). XML assinado localmente, aguardando retransmissao."},
        {"sem assinatura", [](TNFe&) { return QStringLiteral("<NFe/>"); },
         "NFCe entrou em contingencia mas XML nao foi assinado. Use F5 manual no Quintavera."},
        {"falha ao assinar", [](TNFe&) -> QString { throw Excecao(QStringLiteral("certificado indisponivel")); },
         "NFCe entrou em contingencia mas XML nao foi assinado. Use F5 manual no Quintavera."},
    };
    int venda = 1000;
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.nome);
        Venda(++venda);
        TSefazSimulada::TPasso p;
        p.cStat = 107;
        sim->Roteirizar(p);
        p.cStat = 999;                 // the send: the answer never comes
        p.segundosSemResposta = 4;
        sim->Roteirizar(p);
        p.cStat = 217;                 // the key query: silent too
        sim->Roteirizar(p);
        TEmissaoNFCeVenda e(*dados, amb);
        if (c.assinar) e.DefinirAssinaturaDoMesmoNumero(c.assinar);
        const TResultadoNFCeVenda r = e.Emitir(venda);
        ASSERT_EQ(r.desfecho, TDesfechoNFCeVenda::Contingencia) << r.mensagem.toStdString();
        EXPECT_TRUE(r.erro);
        EXPECT_TRUE(r.mensagem.startsWith(QString::fromUtf8("A SEFAZ não respondeu ao envio da NFC-e.")));
        EXPECT_EQ(Texto(QStringLiteral("select SITUACAO || FLAG_NFCE from VENDAS_MASTER where CODIGO = %1").arg(venda)), "FS");
        EXPECT_EQ(Texto("select count(*) from NFCE_NUMERO_PENDENTE"), "0");
        // Its own number and the key of the note sent (normal emission).
        EXPECT_EQ(Nota(venda, "CHAVE"), r.chave);
        EXPECT_EQ(Nota(venda, "SITUACAO || FLAG_CONTINGENCIA || substring(CHAVE from 35 for 1)"), "ON1");
        EXPECT_EQ(Texto(QStringLiteral("select MENSAGEM from LOG_NFCE where FK_VENDA = %1 and EVENTO = 'CONTINGENCIA' and "
                                       "TIPO_EMISSAO = 'CT'").arg(venda)),
                  c.trilha);
        Guardar(venda, QStringLiteral("nfce-sem-resposta-mesmo-numero-%1.xml").arg(venda));
        // The queue, past the attempt's one-minute reservation, sends the
        // stored note and the authority authorises it.
        Sql(QStringLiteral("update NFCE_MASTER set ULTIMA_TENTATIVA = dateadd(minute, -2, current_timestamp) where FK_VENDA = %1")
                .arg(venda));
        p = {};
        p.cStat = 100;
        sim->Roteirizar(p);
        const int nota = Nota(venda, "CODIGO").toInt();
        TServiceNFCe svc(dados->Conexao, amb.cliente);
        EXPECT_EQ(svc.RetransmitirContingencia(nota).cStat, 100) << sim->UltimoErro().toStdString();
        EXPECT_EQ(Nota(venda, "SITUACAO"), "T");
        EXPECT_EQ(sim->Autorizadas().value(r.chave).isEmpty(), false);
    }
}

TEST_F(EmissaoNFCe, RespostaPerdidaMasAutorizadaConfirmadaPelaConsulta) {
    Venda(401);
    TSefazSimulada::TPasso p;
    p.cStat = 107;
    sim->Roteirizar(p);
    p.cStat = 100;                 // authorised, and the answer is lost on the way
    p.segundosSemResposta = 4;
    sim->Roteirizar(p);
    const TResultadoNFCeVenda r = Emitir(401);
    EXPECT_EQ(r.desfecho, TDesfechoNFCeVenda::Autorizada);
    EXPECT_EQ(r.titulo, "Nota transmitida");
    EXPECT_EQ(Nota(401, "SITUACAO"), "T");
    EXPECT_EQ(Texto("select count(*) from NFCE_NUMERO_PENDENTE"), "0");
    EXPECT_EQ(sim->Requisicoes().count("enviNFe"), 1);
}

// 539: the authority has this number under another key. The till asks for
// its own key: found authorised, the sale ends with it as any authorised
// note; not found, the note is a duplicate.
TEST_F(EmissaoNFCe, Duplicidade539ConsultaAChaveEAutorizadaFicaAutorizada) {
    struct TCaso {
        int consulta;   // the key query's answer
        TDesfechoNFCeVenda desfecho;
        const char* nota;   // SITUACAO || protocol present
        int estoqueFiscal;  // 10 before
    } casos[] = {
        {100, TDesfechoNFCeVenda::Autorizada, "TS", 8},
        {217, TDesfechoNFCeVenda::Duplicada, "DN", 8},
    };
    int venda = 450;
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.consulta);
        Venda(++venda);
        TSefazSimulada::TPasso p;
        p.cStat = 107;
        sim->Roteirizar(p);
        p.cStat = 539;
        p.chaveDivergente = QString(44, QLatin1Char('7'));
        sim->Roteirizar(p);
        p = {};
        p.cStat = c.consulta;
        sim->Roteirizar(p);
        const TResultadoNFCeVenda r = Emitir(venda);
        EXPECT_EQ(r.desfecho, c.desfecho) << r.mensagem.toStdString();
        EXPECT_EQ(sim->Requisicoes().count("consSitNFe"), venda - 450);
        EXPECT_EQ(Nota(venda, "SITUACAO || iif(coalesce(PROTOCOLO, '') = '', 'N', 'S')"), c.nota);
        EXPECT_EQ(Texto(QStringLiteral("select SITUACAO || FLAG_NFCE from VENDAS_MASTER where CODIGO = %1").arg(venda)), "FS");
        EXPECT_EQ(Texto("select cast(QTD_FISCAL as integer) from PRODUTO where CODIGO = 1").toInt(), c.estoqueFiscal);
        EXPECT_EQ(Texto(QStringLiteral("select count(*) from CONTAS_MOVIMENTO where FKVENDA = %1").arg(venda)), "1");
    }
}

// One note authorised and recorded twice: the queue of a back-office
// computer gets it authorised while this till waits for its own answer (the
// queue records the note alone), or the operator presses F4 again after the
// sale closed. The sale closes with its note once: one fiscal stock move,
// one register movement, and nothing sent again.
TEST_F(EmissaoNFCe, AutorizacaoGravadaDuasVezesMoveEstoqueEDinheiroUmaVez) {
    // The queue, on its own connection and client, while the authority holds
    // the till's answer.
    // Both wait for the authority as long as a busy machine needs: the till's
    // answer is held while the queue sends and asks.
    amb = AmbienteDeTeste(sim->ArquivoCA(), PfxDaLoja(), 60);
    const TAmbienteNFCe fila = AmbienteDeTeste(sim->ArquivoCA(), PfxDaLoja(), 60);
    std::atomic<int> vendaDaFila{0};
    std::atomic<bool> filaAutorizou{false};
    sim->AntesDeResponder = [&] {
        const int venda = vendaDaFila.exchange(0);
        if (venda == 0) return;
        auto outra = banco->Conectar();
        TServiceNFCe svc(*outra, fila.cliente);
        filaAutorizou = svc.RetransmitirContingencia(Nota(venda, "CODIGO").toInt()).Sucesso;
    };
    struct TCaso {
        const char* nome;
        bool filaPrimeiro;
        int f4;   // how many F4
    } casos[] = {{"a fila chega primeiro", true, 1}, {"F4 de novo depois de fechada", false, 2},
                 {"a fila primeiro e F4 de novo", true, 2}};
    int venda = 1100;
    int estoque = 10;
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.nome);
        Venda(++venda);
        filaAutorizou = false;
        if (c.filaPrimeiro) vendaDaFila = venda;
        for (int i = 0; i < c.f4; ++i) {
            const TResultadoNFCeVenda r = Emitir(venda);
            EXPECT_EQ(r.desfecho, TDesfechoNFCeVenda::Autorizada) << r.mensagem.toStdString() << sim->UltimoErro().toStdString();
        }
        EXPECT_EQ(filaAutorizou.load(), c.filaPrimeiro) << "a fila devia ver a nota autorizada";
        EXPECT_EQ(Nota(venda, "SITUACAO"), "T");
        EXPECT_FALSE(Nota(venda, "PROTOCOLO").isEmpty());
        EXPECT_EQ(Texto(QStringLiteral("select SITUACAO || FLAG_NFCE from VENDAS_MASTER where CODIGO = %1").arg(venda)), "FS");
        estoque -= 2;
        EXPECT_EQ(Texto("select cast(QTD_FISCAL as integer) from PRODUTO where CODIGO = 1").toInt(), estoque);
        EXPECT_EQ(Texto(QStringLiteral("select count(*) || '/' || sum(ENTRADA) from CONTAS_MOVIMENTO where FKVENDA = %1").arg(venda)),
                  "1/8.50");
        EXPECT_EQ(sim->Autorizadas().size(), venda - 1100);
    }
    sim->AntesDeResponder = nullptr;
    EXPECT_EQ(sim->Requisicoes().count("enviNFe"), 3 + 2);   // each sale's F4 once, the queue's twice
}

// ICMS of an item of a company of the normal regime with a base reduction:
// the record's base is the reduced one, the tax comes from it, and the
// document says the same (8,50 less 20% is 6,80; 18% of it 1,22).
TEST_F(EmissaoNFCe, ReducaoDaBaseDoICMSNoItem) {
    struct TCaso {
        const char* cst;
        int reducao;
        const char* item;   // P_REDUCAO_ICMS|BASE_ICMS|VALOR_ICMS
        const char* icms;   // the item's ICMS group in the XML
    } casos[] = {
        {"000", 0, "0.0000|8.50|1.53", "<CST>00</CST><modBC>3</modBC><vBC>8.50</vBC><pICMS>18.00</pICMS><vICMS>1.53</vICMS>"},
        {"020", 20, "20.0000|6.80|1.22",
         "<CST>20</CST><modBC>3</modBC><pRedBC>20.00</pRedBC><vBC>6.80</vBC><pICMS>18.00</pICMS><vICMS>1.22</vICMS>"},
    };
    int venda = 1200;
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.cst);
        Sql(QStringLiteral("update PRODUTO set CSTICMS = '%1', REDUCAO_BASE = %2 where CODIGO = 1").arg(c.cst).arg(c.reducao));
        Venda(++venda);
        const TResultadoNFCeVenda r = Emitir(venda);
        ASSERT_EQ(r.desfecho, TDesfechoNFCeVenda::Autorizada) << r.mensagem.toStdString() << sim->UltimoErro().toStdString();
        EXPECT_EQ(Texto(QStringLiteral("select D.P_REDUCAO_ICMS || '|' || D.BASE_ICMS || '|' || D.VALOR_ICMS from NFCE_DETALHE D "
                                       "join NFCE_MASTER M on M.CODIGO = D.FKVENDA where M.FK_VENDA = %1").arg(venda)),
                  c.item);
        EXPECT_EQ(Nota(venda, "BASEICMS || '|' || TOTALICMS"), QString(c.item).section('|', 1));
        const QString xml = Nota(venda, "XML");
        EXPECT_TRUE(xml.contains(QLatin1String(c.icms))) << xml.toStdString();
        EXPECT_TRUE(xml.contains(QStringLiteral("<ICMSTot><vBC>%1</vBC><vICMS>%2</vICMS>")
                                     .arg(QString(c.item).section('|', 1, 1), QString(c.item).section('|', 2, 2))))
            << xml.toStdString();
        Guardar(venda, QStringLiteral("nfce-icms-%1.xml").arg(c.cst));
    }
}

// The QR code's hash is checked by the authority with the shop's CSC: a note
// whose CSC setting is wrong is refused (464), online at the till and off-line
// when the queue sends the contingency note.
TEST_F(EmissaoNFCe, QrCodeComOutroCSCERecusadoPelaSefaz) {
    amb.config.CSC = QStringLiteral("CSC-QUE-A-SEFAZ-NAO-CONHECE-0123456");
    Venda(1301);
    TResultadoNFCeVenda r = Emitir(1301);
    EXPECT_EQ(r.desfecho, TDesfechoNFCeVenda::Rejeitada) << r.mensagem.toStdString();
    EXPECT_EQ(r.cStat, 464);
    EXPECT_TRUE(sim->UltimoErro().contains(QLatin1String("Hash no QR-Code"))) << sim->UltimoErro().toStdString();
    EXPECT_EQ(Nota(1301, "SITUACAO"), "R");
    EXPECT_TRUE(sim->Autorizadas().isEmpty());

    // Off-line: stored without the authority, refused when the queue sends it.
    Venda(1302);
    TSefazSimulada::TPasso p;
    p.cStat = 108;
    sim->Roteirizar(p);
    r = Emitir(1302);
    ASSERT_EQ(r.desfecho, TDesfechoNFCeVenda::Contingencia) << r.mensagem.toStdString();
    EXPECT_TRUE(Nota(1302, "XML").contains(QLatin1String("<qrCode>")));
    TServiceNFCe svc(dados->Conexao, amb.cliente);
    EXPECT_EQ(svc.RetransmitirContingencia(Nota(1302, "CODIGO").toInt()).cStat, 464) << sim->UltimoErro().toStdString();
    EXPECT_EQ(Nota(1302, "SITUACAO"), "R");

    // The shop's CSC: the same off-line note, built again, is authorised.
    amb.config.CSC = QString::fromLatin1(TSefazSimulada::CSCDeTeste);
    Venda(1303);
    sim->Roteirizar(p);
    ASSERT_EQ(Emitir(1303).desfecho, TDesfechoNFCeVenda::Contingencia);
    EXPECT_EQ(svc.RetransmitirContingencia(Nota(1303, "CODIGO").toInt()).cStat, 100) << sim->UltimoErro().toStdString();
}

TEST_F(EmissaoNFCe, SefazParalisadaEmiteEmContingenciaSemEnviar) {
    Venda(501);
    TSefazSimulada::TPasso p;
    p.cStat = 108;
    sim->Roteirizar(p);
    const TResultadoNFCeVenda r = Emitir(501);
    ASSERT_EQ(r.desfecho, TDesfechoNFCeVenda::Contingencia) << r.mensagem.toStdString();
    EXPECT_EQ(sim->Requisicoes().count("enviNFe"), 0);
    EXPECT_EQ(Nota(501, "NUMERO || SITUACAO || FLAG_CONTINGENCIA"), "1OS");
    EXPECT_TRUE(Nota(501, "X_JUST").startsWith("Problema com con"));
    EXPECT_EQ(Texto("select count(*) from LOG_NFCE where FK_VENDA = 501 and EVENTO = 'CONTINGENCIA' and TIPO_EMISSAO = 'CT'"), "1");
}

// Off-line, no authority refuses the note until the queue sends it: an item
// whose CFOP an NFC-e does not accept stops the contingency note before it is
// stored, and the sale stays open.
TEST_F(EmissaoNFCe, ContingenciaComCFOPRecusadoNaoGravaANota) {
    Sql("update PRODUTO set CFOP = '6102' where CODIGO = 1");
    Venda(511);
    TSefazSimulada::TPasso p;
    p.cStat = 108;
    sim->Roteirizar(p);
    const TResultadoNFCeVenda r = Emitir(511);
    EsperarCFOPRecusado(511, r);
    EXPECT_TRUE(r.mensagem.contains("Tempo: ")) << r.mensagem.toStdString();
    EXPECT_EQ(Nota(511, "coalesce(FLAG_CONTINGENCIA, 'N') || coalesce(CHAVE, '-')"), "N-");
}

TEST_F(EmissaoNFCe, RecusasDeixamAVendaAberta) {
    Venda(601);
    // Less fiscal stock than sold.
    Sql("update PRODUTO set QTD_FISCAL = 1 where CODIGO = 1");
    TResultadoNFCeVenda r = Emitir(601);
    EXPECT_EQ(r.desfecho, TDesfechoNFCeVenda::Recusada);
    EXPECT_EQ(r.mensagem, "Existem produtos sem estoque fiscal!");
    Sql("update PRODUTO set QTD_FISCAL = 10 where CODIGO = 1");
    // The items changed after the payment screen opened.
    Sql("update VENDAS_MASTER set TOTAL = 9.00 where CODIGO = 601");
    r = Emitir(601);
    EXPECT_EQ(r.desfecho, TDesfechoNFCeVenda::Recusada);
    EXPECT_TRUE(r.mensagem.startsWith("Os itens desta venda mudaram")) << r.mensagem.toStdString();
    EXPECT_EQ(Texto("select SITUACAO from VENDAS_MASTER where CODIGO = 601"), "A");
    EXPECT_EQ(sim->Requisicoes().count("enviNFe"), 0);
    // The number reserved stays on the row for the next attempt.
    EXPECT_EQ(Nota(601, "NUMERO"), "1");
}

// The tax reform's IBS/CBS groups: the company's switch, anticipated in
// homologation, in production from 1 April 2026; the record's columns and the
// document agree (8,50 less ICMS 1,53, PIS 0,12 and COFINS 0,53 = 6,32).
TEST_F(EmissaoNFCe, GrupoIBSCBSPorReformaAmbienteEData) {
    struct TCaso {
        bool reforma;
        int ambiente;
        QDate dia;
        const char* item;   // CST | class | base | IBS UF | CBS
    };
    const TCaso casos[] = {
        {true, 1, QDate(2026, 3, 15), "000|000001|6.32|0.06|0.56"},
        {true, 0, QDate(2026, 3, 15), "-|-|-|0.00|0.00"},
        {true, 0, QDate(2026, 4, 1), "000|000001|6.32|0.06|0.56"},
        {false, 1, QDate(2026, 12, 17), "-|-|-|0.00|0.00"},
    };
    Sql("update EMPRESA set ALIQ_IBS = 1, ALIQ_CBS = 8.80 where CODIGO = 1");
    int venda = 700;
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.dia.toString(Qt::ISODate).toStdString() + (c.reforma ? " reforma" : "") + " ambiente " +
                     std::to_string(c.ambiente));
        Sql(QStringLiteral("update EMPRESA set ATIVAR_REFORMA = %1 where CODIGO = 1").arg(c.reforma ? "TRUE" : "FALSE"));
        Sql(QStringLiteral("update VENDAS_PARAMETROS set AMBIENTE = %1 where EMPRESA = 1").arg(c.ambiente));
        Relogio::Congelar(QDateTime(c.dia, QTime(10, 0)));
        Venda(++venda);
        const TResultadoNFCeVenda r = Emitir(venda);
        Relogio::Soltar();
        ASSERT_EQ(r.desfecho, TDesfechoNFCeVenda::Autorizada) << r.mensagem.toStdString() << sim->UltimoErro().toStdString();
        EXPECT_EQ(Texto(QStringLiteral("select coalesce(D.CST_IBS_CBS, '-') || '|' || coalesce(D.CCLASS_TRIB, '-') || '|' || "
                                       "coalesce(D.BASE_IBS_CBS, '-') || '|' || D.VALOR_IBS_UF || '|' || D.VALOR_CBS from "
                                       "NFCE_DETALHE D join NFCE_MASTER M on M.CODIGO = D.FKVENDA where M.FK_VENDA = %1")
                            .arg(venda)),
                  c.item);
        const QString xml = Nota(venda, "XML");
        const bool grupo = QString(c.item).startsWith("000");
        EXPECT_EQ(xml.contains("<IBSCBS>"), grupo);
        EXPECT_EQ(xml.contains("<IBSCBSTot><vBCIBSCBS>6.32</vBCIBSCBS>"), grupo);
        if (grupo) EXPECT_TRUE(xml.contains("<gCBS><pCBS>8.80</pCBS><vCBS>0.56</vCBS></gCBS>")) << xml.toStdString();
        Guardar(venda, QStringLiteral("nfce-reforma-%1-%2-%3.xml").arg(c.reforma).arg(c.ambiente).arg(c.dia.toString("MMdd")));
    }
}

// A kit split in fiscal documents: one note item per component recorded with
// the sale item, numbered on, the next sale item after them.
TEST_F(EmissaoNFCe, KitFiscalSaiUmItemPorComponente) {
    for (int p : {10, 11, 12})
        Sql(QStringLiteral("insert into PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, DT_CADASTRO, QTD_ATUAL, QTD_FISCAL, PR_VENDA, NCM, "
                           "CFOP, UNIDADE, CSTICMS, CSTS, ALIQ_ICM, ALIQ_PIS, ALIQ_COF, CODBARRA, COMPOSICAO, EXPLODIR_NF) values "
                           "(%1, 1, 'ITEM %1', 1, '2020-01-01', 100, 100, 5, '22030000', '5102', 'UN', '000', '01', 18, 1.65, 7.6, "
                           "'', '%2', '%2')").arg(p).arg(p == 10 ? "S" : "N"));
    Venda(801);
    // The kit first: 10,00 over its components 11 x 3 and 12 x 1 (recipe prices 2,00 and 4,00).
    Sql("update VENDAS_DETALHE set ITEM = 2 where FKVENDA = 801");
    Sql("insert into VENDAS_DETALHE (CODIGO, FKVENDA, ID_PRODUTO, ITEM, QTD, PRECO, VALOR_ITEM, VDESCONTO, ACRESCIMO, TOTAL, "
        "SITUACAO) values (9001, 801, 10, 1, 1, 10, 10, 0, 0, 10, 'A')");
    Sql("insert into PRODUTO_COMPOSICAO (FK_PRODUTO, ID_PRODUTO, QUANTIDADE, PRECO) values (10, 11, 3, 2.00)");
    Sql("insert into PRODUTO_COMPOSICAO (FK_PRODUTO, ID_PRODUTO, QUANTIDADE, PRECO) values (10, 12, 1, 4.00)");
    Sql("insert into VENDAS_COMPOSICAO (CODIGO, FK_VENDA_DETALHE, ID_PRODUTO, QTD) values (1, 9001, 11, 3)");
    Sql("insert into VENDAS_COMPOSICAO (CODIGO, FK_VENDA_DETALHE, ID_PRODUTO, QTD) values (2, 9001, 12, 1)");
    Sql("update VENDAS_MASTER set SUBTOTAL = 18.50, TOTAL = 18.50, DINHEIRO = 20, TROCO = 1.50 where CODIGO = 801");
    Sql("update VENDAS_FPG set VALOR = 18.50 where VENDAS_MASTER = 801");
    const TResultadoNFCeVenda r = Emitir(801);
    ASSERT_EQ(r.desfecho, TDesfechoNFCeVenda::Autorizada) << r.mensagem.toStdString() << sim->UltimoErro().toStdString();
    EXPECT_EQ(Texto("select list(ITEM || ':' || ID_PRODUTO || 'x' || cast(QTD as integer) || '=' || VALOR_ITEM, ' ') from "
                    "(select D.* from NFCE_DETALHE D join NFCE_MASTER M on M.CODIGO = D.FKVENDA where M.FK_VENDA = 801 order by "
                    "D.ITEM)"),
              "1:11x3=6.00 2:12x1=4.00 3:1x2=8.50");
    EXPECT_EQ(Nota(801, "TOTAL"), "18.50");
    EXPECT_EQ(Nota(801, "XML").count("<det nItem="), 3);
    Guardar(801, "nfce-kit-fiscal.xml");
}

// The service fee: an item of its own with the state's CFOP 5949 exception
// when the reform is off; spread over the items with it on; a fee product
// no longer registered stops the record with the way to fix it.
TEST_F(EmissaoNFCe, TaxaDeServicoItemProprioOuRateada) {
    struct TCaso {
        bool reforma;
        int produtoTaxa;
        const char* itens;   // ITEM:CFOP:CST=VALOR_ITEM+OUTROS
        const char* outros;  // the master's OUTROS
        const char* erro;
    };
    const TCaso casos[] = {
        {false, 9, "1:5102:000=8.50+0.00 2:5949:40=5.00+0.00", "0.00", ""},
        {true, 9, "1:5102:000=8.50+5.00", "5.00", ""},
        {false, 99, "", "", "[Importar Pedido] O produto 99, configurado como Taxa de Servico, nao existe mais."},
    };
    Sql("insert into PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, DT_CADASTRO, PR_VENDA, NCM, UNIDADE, CSTS, ALIQ_PIS, ALIQ_COF, "
        "CODBARRA) values (9, 1, 'TAXA DE SERVICO', 1, '2020-01-01', 0, '', 'UN', '01', 1.65, 7.6, '')");
    int venda = 900;
    for (const TCaso& c : casos) {
        SCOPED_TRACE(std::to_string(c.produtoTaxa) + (c.reforma ? " reforma" : ""));
        Sql(QStringLiteral("update EMPRESA set ACRESCIMO_TAXA_SERVICO = 'S', PRODUTO_TAXA_SERVICO = %1, ATIVAR_REFORMA = %2 where "
                           "CODIGO = 1").arg(c.produtoTaxa).arg(c.reforma ? "TRUE" : "FALSE"));
        Venda(++venda);
        Sql(QStringLiteral("update VENDAS_MASTER set ACRESCIMO = 5, TOTAL = 13.50, DINHEIRO = 15 where CODIGO = %1").arg(venda));
        Sql(QStringLiteral("update VENDAS_DETALHE set ACRESCIMO = 5, TOTAL = 13.50 where FKVENDA = %1").arg(venda));
        Sql(QStringLiteral("update VENDAS_FPG set VALOR = 13.50 where VENDAS_MASTER = %1").arg(venda));
        if (*c.erro) {
            try {
                Emitir(venda);
                ADD_FAILURE() << "sem erro";
            } catch (const std::exception& e) {
                EXPECT_TRUE(MensagemDaExcecao(e).startsWith(QLatin1String(c.erro))) << MensagemDaExcecao(e).toStdString();
            }
            EXPECT_EQ(Texto(QStringLiteral("select SITUACAO from VENDAS_MASTER where CODIGO = %1").arg(venda)), "A");
            continue;
        }
        const TResultadoNFCeVenda r = Emitir(venda);
        ASSERT_EQ(r.desfecho, TDesfechoNFCeVenda::Autorizada) << r.mensagem.toStdString() << sim->UltimoErro().toStdString();
        EXPECT_EQ(Texto(QStringLiteral("select list(ITEM || ':' || CFOP || ':' || CST || '=' || VALOR_ITEM || '+' || OUTROS, ' ') "
                                       "from (select D.* from NFCE_DETALHE D join NFCE_MASTER M on M.CODIGO = D.FKVENDA where "
                                       "M.FK_VENDA = %1 order by D.ITEM)").arg(venda)),
                  c.itens);
        EXPECT_EQ(Nota(venda, "OUTROS || '/' || TOTAL"), QStringLiteral("%1/13.50").arg(c.outros));
        EXPECT_EQ(Nota(venda, "XML").contains("<CFOP>5949</CFOP>"), !c.reforma);
        Guardar(venda, QStringLiteral("nfce-taxa-servico-%1.xml").arg(c.reforma ? "rateada" : "item"));
    }
}

// The payment screen's F4 as the program installs it: configured from the
// company's parameters and this computer's certificate, the receipt printed
// on the terminal's printer (a file here), the drawer opened.
namespace {
class F4DoPrograma : public EmissaoNFCe {
protected:
    void SetUp() override {
        EmissaoNFCe::SetUp();
        Sql(QStringLiteral("update VENDAS_PARAMETROS set UF = 'SP', IDTOKEN = '000001', TOKEN = '%1', SENHACERTIFICADO = '%2', "
                           "PATHSCHEMAS = '%3' where EMPRESA = 1")
                .arg(ProtegerSegredo("0123456789ABCDEF0123456789ABCDEF0123"), ProtegerSegredo("pfx"), NotasDeTeste::PastaEsquemas()));
        // A file printer: the port is read in lower case, as the terminal's settings keep it.
        impressora = QDir::temp().filePath(QStringLiteral("arerav-cupom-%1.prn").arg(QCoreApplication::applicationPid())).toLower();
        QFile(impressora).open(QIODevice::WriteOnly);
        Sql(QStringLiteral("update VENDAS_TERMINAIS set IMPRIME = 'N', TIPOIMPRESSORA = '2', MODELO = 'ESCPOS', PORTA = '%1', "
                           "USAGAVETA = 'S' where NOME = 'CAIXA-01'").arg(impressora));
        certificados = NaPasta("Certificados");
        QDir().mkpath(certificados);
        CertificadosDeTeste::Gravar(certificados + "/loja.pfx",
                                    CertificadosDeTeste::Pfx(NotasDeTeste::CnpjEmitente, "LOJA DE TESTE LTDA", "pfx"));
        dados->TerminalCaixa = true;
        DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
            dialogos << p.titulo + QStringLiteral(" / ") + p.mensagem;
            return TRespostaDialogo{};
        });
    }
    void TearDown() override {
        DefinirApresentadorDialogo({});
        QFile::remove(impressora);
        EmissaoNFCe::TearDown();
    }
    TDesfechoNFCe F4(int venda) {
        TEmissaoNFCeDoPrograma f4(certificados, sim->ArquivoCA());
        TPedidoNFCeNoFechamento pedido;
        pedido.Venda = venda;
        return f4.Emitir(*dados, pedido);
    }
    QByteArray Impresso() {
        QFile f(impressora);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString impressora, certificados;
    QStringList dialogos;
};
}  // namespace

TEST_F(F4DoPrograma, InstaladoNaPartidaDoPrograma) {
    DefinirEmissaoNFCeNoFechamento({});
    InstalarEmissaoNFCeNoFechamento();
    ASSERT_NE(EmissaoNFCeNoFechamento(), nullptr);
    EXPECT_TRUE(EmissaoNFCeNoFechamento()->Disponivel(*dados));
    Sql("update VENDAS_PARAMETROS set TIPO_APLICATIVO = 'S' where EMPRESA = 1");
    EXPECT_FALSE(EmissaoNFCeNoFechamento()->Disponivel(*dados));   // SAT comes with its own module
    DefinirEmissaoNFCeNoFechamento({});
}

TEST_F(F4DoPrograma, AutorizadaFechaAVendaEImprimeODanfce) {
    Venda(701);
    EXPECT_EQ(F4(701), TDesfechoNFCe::Finalizada) << dialogos.join('\n').toStdString();
    EXPECT_EQ(Nota(701, "SITUACAO"), "T");
    EXPECT_EQ(Texto("select SITUACAO || FLAG_NFCE from VENDAS_MASTER where CODIGO = 701"), "FS");
    const QByteArray cupom = Impresso();
    EXPECT_TRUE(cupom.startsWith(QByteArray("\x1B\x70\x00\x19\xFA", 5))) << "a gaveta abre antes do cupom";
    EXPECT_TRUE(cupom.contains(Nota(701, "CHAVE").left(4).toLatin1())) << cupom.left(300).toStdString();
    EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join('\n').toStdString();
}

TEST_F(F4DoPrograma, SefazForaDoArFechaEmContingenciaEImprime) {
    Venda(702);
    EnderecosSefaz::DefinirBaseDeTeste(QStringLiteral("https://127.0.0.1:%1").arg(PortaLivre()));
    EXPECT_EQ(F4(702), TDesfechoNFCe::Finalizada) << dialogos.join('\n').toStdString();
    EXPECT_EQ(Nota(702, "SITUACAO || FLAG_CONTINGENCIA"), "OS");
    EXPECT_EQ(Texto("select SITUACAO || FLAG_NFCE from VENDAS_MASTER where CODIGO = 702"), "FS");
    EXPECT_FALSE(Impresso().isEmpty());
}

// The authority silent at the send: the unanswered number set aside, the
// sale closed on a contingency note on the next number and its receipt
// printed; the queue sends that note later, and the old number is voided
// once its 10 minutes have passed, not before.
TEST_F(F4DoPrograma, SemRespostaFechaEmContingenciaEAFilaResolveDepois) {
    Venda(703);
    TSefazSimulada::TPasso p;
    p.cStat = 107;
    sim->Roteirizar(p);
    p.cStat = 999;                 // the send: the answer never comes
    p.segundosSemResposta = 4;
    sim->Roteirizar(p);
    p.cStat = 217;                 // the key query: silent too
    sim->Roteirizar(p);
    EXPECT_EQ(F4(703), TDesfechoNFCe::Finalizada) << dialogos.join('\n').toStdString();
    EXPECT_EQ(dialogos.filter(QString::fromUtf8("Falha / A SEFAZ não respondeu ao envio da NFC-e.")).size(), 1)
        << dialogos.join('\n').toStdString();
    EXPECT_EQ(Texto("select NUMERO || SITUACAO from NFCE_NUMERO_PENDENTE"), "1P");
    EXPECT_EQ(Nota(703, "NUMERO || SITUACAO || FLAG_CONTINGENCIA"), "2OS");
    EXPECT_EQ(Texto("select SITUACAO || FLAG_NFCE from VENDAS_MASTER where CODIGO = 703"), "FS");
    EXPECT_TRUE(Impresso().contains(Nota(703, "CHAVE").left(4).toLatin1()));
    const QString chave = Nota(703, "CHAVE");
    // The queue, past the attempt's reservation, gets the contingency note authorised.
    Sql("update NFCE_MASTER set ULTIMA_TENTATIVA = dateadd(minute, -2, current_timestamp) where FK_VENDA = 703");
    EXPECT_TRUE(FilaNFCeDoPrograma::Retransmitir(*dados, 703, Nota(703, "CODIGO").toInt(), certificados, sim->ArquivoCA()))
        << sim->UltimoErro().toStdString();
    EXPECT_EQ(Nota(703, "SITUACAO || CHAVE"), "T" + chave);
    // The old number waits its 10 minutes, then is voided.
    const int inutilizacoes = sim->Requisicoes().count("inutNFe");
    EXPECT_EQ(FilaNFCeDoPrograma::ResolverPendentes(*dados, certificados, sim->ArquivoCA()), 0);
    EXPECT_EQ(sim->Requisicoes().count("inutNFe"), inutilizacoes);
    Sql("update NFCE_NUMERO_PENDENTE set DATAHORA = dateadd(minute, -11, current_timestamp)");
    EXPECT_EQ(FilaNFCeDoPrograma::ResolverPendentes(*dados, certificados, sim->ArquivoCA()), 1) << sim->UltimoErro().toStdString();
    EXPECT_EQ(Texto("select NUMERO || SITUACAO from NFCE_NUMERO_PENDENTE"), "1I");
    EXPECT_EQ(Texto("select SITUACAO || FLAG_NFCE from VENDAS_MASTER where CODIGO = 703"), "FS");
}

TEST_F(F4DoPrograma, RecusaMostraOMotivoEDeixaAVendaAberta) {
    Venda(703);
    Sql("update VENDAS_PARAMETROS set VERSAODF = 2 where EMPRESA = 1");
    EXPECT_EQ(F4(703), TDesfechoNFCe::Recusada);
    EXPECT_EQ(dialogos, QStringList{QString::fromUtf8("Falta preencher / Informe a Versão do NFCE ")});
    Sql("update VENDAS_PARAMETROS set VERSAODF = 4 where EMPRESA = 1");
    Sql("update PRODUTO set QTD_FISCAL = 0 where CODIGO = 1");
    dialogos.clear();
    EXPECT_EQ(F4(703), TDesfechoNFCe::Recusada);
    EXPECT_EQ(dialogos, QStringList{QString::fromUtf8("Atenção / Existem produtos sem estoque fiscal!")});
    EXPECT_EQ(Texto("select SITUACAO from VENDAS_MASTER where CODIGO = 703"), "A");
    EXPECT_TRUE(Impresso().isEmpty());
}

// The end of the queue's scan, configured as the program is: a number set
// aside more than ten minutes ago is voided with the schemas of the setting,
// or of the program's own folder when the setting keeps its default.
TEST_F(F4DoPrograma, FilaInutilizaNumeroPendenteComOsSchemasDaInstalacao) {
    ASSERT_TRUE(QFile::link(NotasDeTeste::PastaEsquemas(), NaPasta("Schemas")));
    const struct {
        const char* nome;
        QString pathSchemas;  // empty: the setting left at its default
        int codigo, numero;
    } casos[] = {{"pasta configurada", NotasDeTeste::PastaEsquemas(), 801, 80}, {"padrao da instalacao", {}, 802, 82}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        Sql(c.pathSchemas.isEmpty() ? QStringLiteral("update VENDAS_PARAMETROS set PATHSCHEMAS = null where EMPRESA = 1")
                                    : QStringLiteral("update VENDAS_PARAMETROS set PATHSCHEMAS = '%1' where EMPRESA = 1")
                                          .arg(c.pathSchemas));
        const auto [chave, xml] = NotasDeTeste::NFCeAssinada(c.numero, *amb.certificado);
        Sql(QStringLiteral("insert into NFCE_MASTER (CODIGO, NUMERO, SERIE, MODELO, FKEMPRESA, CHAVE, XML, SITUACAO) "
                           "values (%1, %2, '1', '65', 1, '%3', null, 'O')").arg(c.codigo).arg(c.numero).arg(chave));
        ASSERT_TRUE(TNumeroPendenteNFCe::RegistrarERenumerar(dados->Conexao, c.codigo, c.codigo + 1000, 1, "1", c.numero,
                                                            chave, QString::fromUtf8(xml), c.numero + 1, "12345678"));
        Sql("update NFCE_NUMERO_PENDENTE set DATAHORA = dateadd(minute, -11, current_timestamp)");
        EXPECT_EQ(FilaNFCeDoPrograma::ResolverPendentes(*dados, certificados, sim->ArquivoCA()), 1) << sim->UltimoErro().toStdString();
        EXPECT_EQ(Texto(QStringLiteral("select SITUACAO from NFCE_NUMERO_PENDENTE where NUMERO = %1").arg(c.numero)), "I");
    }
    EXPECT_EQ(sim->Requisicoes().count("inutNFe"), 2);
}

// The authority authorised the note and the database server died before the
// outcome was written: nothing of it stays (no authorised note without its
// closed sale), the operator is told not to emit another note, and the next
// F4 finds the note by its key and closes the sale once, without sending again.
namespace {
class EmissaoNFCeServidorMorto : public TesteComPasta {};
}  // namespace

TEST_F(EmissaoNFCeServidorMorto, AutorizacaoSemGravarEConcluidaPelaChaveNoProximoF4) {
    TServidorFirebird servidor;
    const TParametrosConexao p = CopiaMigradaNoServidor(servidor);
    auto sql = [&](const QString& s) { ExecutarNoServidor(p, s); };
    SemearLoja(sql);
    VendaDeTeste(sql, 801);
    TSefazSimulada sim(NotasDeTeste::PastaEsquemas());
    EnderecosSefaz::DefinirBaseDeTeste(sim.Base());
    const TAmbienteNFCe amb = AmbienteDeTeste(sim.ArquivoCA());
    auto dadosNoServidor = [&] {
        auto d = std::make_unique<TDados>();
        d->Conexao.Params = p;
        d->Conexao.Conectar();
        d->nometerminal = QStringLiteral("CAIXA-01");
        d->idEmpresa = d->idUsuario = 1;
        return d;
    };
    {
        auto d = dadosNoServidor();
        const qint64 pid = servidor.Pid();
        sim.AntesDeResponder = [&] { ::kill(static_cast<pid_t>(pid), SIGKILL); };
        const TResultadoNFCeVenda r = TEmissaoNFCeVenda(*d, amb).Emitir(801);
        sim.AntesDeResponder = nullptr;
        EXPECT_EQ(r.desfecho, TDesfechoNFCeVenda::SemDesfecho) << r.mensagem.toStdString();
        EXPECT_TRUE(r.mensagem.contains(QString::fromUtf8("Não emita outra nota"))) << r.mensagem.toStdString();
    }
    servidor.Matar();
    servidor.Iniciar();
    ASSERT_EQ(sim.Autorizadas().size(), 1);
    EXPECT_EQ(Valor(p, "select SITUACAO from VENDAS_MASTER where CODIGO = 801"), "A");
    EXPECT_EQ(Valor(p, "select SITUACAO || char_length(CHAVE) from NFCE_MASTER where FK_VENDA = 801"), "O44");

    auto d = dadosNoServidor();
    const TResultadoNFCeVenda r = TEmissaoNFCeVenda(*d, amb).Emitir(801);
    EXPECT_EQ(r.desfecho, TDesfechoNFCeVenda::Autorizada) << r.mensagem.toStdString();
    EXPECT_EQ(sim.Requisicoes().count("enviNFe"), 1);
    EXPECT_EQ(Valor(p, "select SITUACAO || PROTOCOLO from NFCE_MASTER where FK_VENDA = 801"),
              "T" + sim.Autorizadas().begin().value());
    EXPECT_EQ(Valor(p, "select SITUACAO || FLAG_NFCE from VENDAS_MASTER where CODIGO = 801"), "FS");
    EXPECT_EQ(Valor(p, "select count(*) from CONTAS_MOVIMENTO where FKVENDA = 801"), "1");
    EXPECT_EQ(Valor(p, "select cast(QTD_FISCAL as integer) from PRODUTO where CODIGO = 1"), "8");
    d.reset();
    EnderecosSefaz::DefinirBaseDeTeste({});
}

namespace {
// One till closing its sale with its NFC-e on the shared server, as a child process.
FILHO_DE_TESTE(CaixaQueEmiteANFCe) {
    EnderecosSefaz::DefinirBaseDeTeste(qEnvironmentVariable("ARERAV_NFCE_SEFAZ"));
    QFile arquivo(qEnvironmentVariable("ARERAV_NFCE_PFX"));
    if (!arquivo.open(QIODevice::ReadOnly)) return 1;
    // The parent's certificate: the simulated authority trusts the CA of the parent's run.
    const TAmbienteNFCe amb = AmbienteDeTeste(qEnvironmentVariable("ARERAV_NFCE_CA"), arquivo.readAll());
    TDados dados;
    dados.Conexao.Params = TParametrosConexao::DeTexto(qEnvironmentVariable("ARERAV_NFCE_BANCO"));
    dados.Conexao.Conectar();
    dados.nometerminal = QStringLiteral("CAIXA-01");
    dados.idEmpresa = dados.idUsuario = 1;
    const TResultadoNFCeVenda r = TEmissaoNFCeVenda(dados, amb).Emitir(qEnvironmentVariable("ARERAV_NFCE_VENDA").toInt());
    std::printf("RESULTADO %d %d %s\n", static_cast<int>(r.desfecho), r.numero, r.mensagem.toUtf8().constData());
    std::fflush(stdout);
    return 0;
}
}  // namespace

// Two tills close their sales at the same moment on the same server: each
// note takes its own number, both are authorised, and every sale, movement and
// fiscal stock move happens once.
TEST_F(EmissaoNFCeServidorMorto, DoisCaixasEmitemAoMesmoTempoComNumerosProprios) {
    TServidorFirebird servidor;
    const TParametrosConexao p = CopiaMigradaNoServidor(servidor);
    auto sql = [&](const QString& s) { ExecutarNoServidor(p, s); };
    SemearLoja(sql);
    VendaDeTeste(sql, 901);
    VendaDeTeste(sql, 902);
    TSefazSimulada sim(NotasDeTeste::PastaEsquemas());
    const QString pfx = CertificadosDeTeste::Gravar(NaPasta("loja.pfx"), PfxDaLoja());
    QProcess caixas[2];
    int venda = 900;
    for (QProcess& c : caixas) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ARERAV_NFCE_BANCO"), p.ComoTexto());
        env.insert(QStringLiteral("ARERAV_NFCE_SEFAZ"), sim.Base());
        env.insert(QStringLiteral("ARERAV_NFCE_CA"), sim.ArquivoCA());
        env.insert(QStringLiteral("ARERAV_NFCE_PFX"), pfx);
        env.insert(QStringLiteral("ARERAV_NFCE_VENDA"), QString::number(++venda));
        env.insert(VariavelDoFilho(), QStringLiteral("CaixaQueEmiteANFCe"));
        c.setProcessEnvironment(env);
        c.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        c.start(QCoreApplication::applicationFilePath(), {});
    }
    QStringList saidas;
    for (QProcess& c : caixas) {
        ASSERT_TRUE(c.waitForFinished(120000));
        saidas << QString::fromUtf8(c.readAllStandardOutput()).trimmed();
    }
    const QString autorizada = QStringLiteral("RESULTADO %1 ").arg(static_cast<int>(TDesfechoNFCeVenda::Autorizada));
    EXPECT_EQ(saidas.filter(autorizada).size(), 2) << saidas.join(" | ").toStdString();
    EXPECT_EQ(Valor(p, "select list(NUMERO, ',') from (select NUMERO from NFCE_MASTER where SITUACAO = 'T' order by NUMERO)"), "1,2");
    EXPECT_EQ(Valor(p, "select count(*) from VENDAS_MASTER where CODIGO in (901, 902) and SITUACAO = 'F' and FLAG_NFCE = 'S'"), "2");
    EXPECT_EQ(Valor(p, "select count(*) from CONTAS_MOVIMENTO where FKVENDA in (901, 902)"), "2");
    EXPECT_EQ(Valor(p, "select cast(QTD_FISCAL as integer) from PRODUTO where CODIGO = 1"), "6");
    EXPECT_EQ(sim.Autorizadas().size(), 2);
}

// On line too, an item whose CFOP an NFC-e does not accept stops the note
// before it is signed and sent: one message per item, the sale stays open
// and nothing reaches the authority.
TEST_F(EmissaoNFCe, CFOPRecusadoNaoSaiParaASefazEAVendaFicaAberta) {
    Sql("update PRODUTO set CFOP = '6102' where CODIGO = 1");
    Venda(521);
    const TResultadoNFCeVenda r = Emitir(521);
    EsperarCFOPRecusado(521, r);
    EXPECT_TRUE(r.mensagem.contains("6102")) << r.mensagem.toStdString();
    // Corrected, the same sale goes out and is authorised.
    Sql("update PRODUTO set CFOP = '5102' where CODIGO = 1");
    EXPECT_EQ(Emitir(521).desfecho, TDesfechoNFCeVenda::Autorizada);
}

namespace {
// A state registration whose check digits are right for `uf`, found by the
// state's own rule (the authority refuses any other).
QString IEValidaDe(const QString& uf) {
    static const char* prefixos[] = {"", "0", "1", "2", "01", "10", "11", "12", "15", "24", "28", "03", "04", "05", "06", "07", "08", "09"};
    for (int tamanho = 8; tamanho <= 14; ++tamanho)
        for (const char* pre : prefixos) {
            const QString prefixo = QString::fromLatin1(pre);
            if (prefixo.size() + 3 > tamanho) continue;
            const QString meio = QString(tamanho - prefixo.size() - 3, QLatin1Char('3'));
            for (int fim = 0; fim < 1000; ++fim) {
                const QString ie = prefixo + meio + QStringLiteral("%1").arg(fim, 3, 10, QLatin1Char('0'));
                if (ConferirInscricaoEstadual(ie, uf).isEmpty()) return ie;
            }
        }
    return {};
}

struct TEstadoDeTeste {
    const char* uf;
    const char* cUF;
    const char* municipio;   // its capital
};
const TEstadoDeTeste kEstados[] = {
    {"SP", "35", "3550308"}, {"MG", "31", "3106200"}, {"PR", "41", "4106902"}, {"RS", "43", "4314902"},
    {"BA", "29", "2927408"}, {"AM", "13", "1302603"}, {"GO", "52", "5208707"}, {"MS", "50", "5002704"},
    {"MT", "51", "5103403"}, {"PE", "26", "2611606"}, {"MA", "21", "2111300"}, {"AC", "12", "1200401"},
};
}  // namespace

// Each state's note goes to its own authority's address, and its QR code and
// key address are the state's, from the table of official addresses.
TEST_F(EmissaoNFCe, CadaEstadoEmiteNoSeuEnderecoComOSeuQrCode) {
    Sql("update PRODUTO set QTD_FISCAL = 1000 where CODIGO = 1");
    int venda = 700;
    for (const TEstadoDeTeste& e : kEstados) {
        SCOPED_TRACE(e.uf);
        const QString ie = IEValidaDe(QString::fromLatin1(e.uf));
        ASSERT_FALSE(ie.isEmpty());
        Sql(QStringLiteral("update EMPRESA set UF = '%1', ID_UF = '%2', ID_CIDADE = '%3', IE = '%4' where CODIGO = 1")
                .arg(e.uf, e.cUF, e.municipio, ie));
        amb = AmbienteDeTeste(sim->ArquivoCA());
        amb.config.UF = QString::fromLatin1(e.uf);
        TConfigClienteSefaz cc;
        cc.uf = amb.config.UF;
        cc.modelo = "65";
        cc.arquivoCAs = sim->ArquivoCA();
        cc.limiteSegundos = 2;
        amb.cliente = std::make_shared<TClienteSefaz>(cc, amb.certificado);
        Venda(++venda);
        const size_t antes = sim->Chamadas().size();
        const TResultadoNFCeVenda r = Emitir(venda);
        ASSERT_EQ(r.desfecho, TDesfechoNFCeVenda::Autorizada) << r.mensagem.toStdString() << sim->UltimoErro().toStdString();
        const auto chamadas = sim->Chamadas();
        ASSERT_GT(chamadas.size(), antes + 1);
        EXPECT_EQ(chamadas[antes].caminho, QUrl(EnderecosSefaz::Endereco(e.uf, "65", 2, TServicoSefaz::StatusServico)).path());
        EXPECT_EQ(chamadas[antes + 1].raiz, "enviNFe");
        EXPECT_EQ(chamadas[antes + 1].caminho, QUrl(EnderecosSefaz::Endereco(e.uf, "65", 2, TServicoSefaz::Autorizacao)).path());
        const QString qr = sim->UltimoQrCode();
        EXPECT_TRUE(qr.startsWith(EnderecosSefaz::UrlQrCode(e.uf, 2) + "?p=" + r.chave)) << qr.toStdString();
        EXPECT_TRUE(Nota(venda, "XML").contains("<urlChave>" + EnderecosSefaz::UrlChave(e.uf, 2) + "</urlChave>"));
        EXPECT_EQ(r.chave.left(2), QString::fromLatin1(e.cUF));
    }
}

// A batch received (103): its result is asked for by the receipt at the
// authority's mean time, on the program's clock; authorised then, one note,
// kept as nfeProc in the database and on disk.
TEST_F(EmissaoNFCe, LoteRecebidoEAutorizadoPeloReciboDaUmaNotaSo) {
    Relogio::Congelar(QDateTime::currentDateTime());
    QTemporaryDir pasta;
    amb.config.PathNFe = pasta.path();
    Venda(801);
    TSefazSimulada::TPasso p;
    p.cStat = 107;
    sim->Roteirizar(p);
    p.cStat = 103;
    p.tMed = 3;
    sim->Roteirizar(p);
    p = {};
    p.cStat = 105;
    sim->Roteirizar(p);   // first receipt query: still processing
    const int64_t antes = Relogio::Ticks();
    const TResultadoNFCeVenda r = Emitir(801);
    Relogio::Soltar();
    ASSERT_EQ(r.desfecho, TDesfechoNFCeVenda::Autorizada) << r.mensagem.toStdString() << sim->UltimoErro().toStdString();
    EXPECT_EQ(sim->Requisicoes().count("enviNFe"), 1);
    EXPECT_EQ(sim->Requisicoes().count("consReciNFe"), 2);
    EXPECT_GE(Relogio::Ticks() - antes, 0);
    EXPECT_EQ(Texto("select count(*) from NFCE_MASTER where FK_VENDA = 801"), "1");
    EXPECT_EQ(Nota(801, "SITUACAO"), "T");
    EXPECT_EQ(Nota(801, "PROTOCOLO"), sim->Autorizadas().value(r.chave));
    const QString xml = Nota(801, "XML");
    EXPECT_TRUE(xml.contains("<nfeProc")) << xml.left(120).toStdString();
    Guardar(801, "nfce-lote-recebido-nfeproc.xml");
    QFile disco(QDir(pasta.path()).filePath(r.chave + "-nfe.xml"));
    ASSERT_TRUE(disco.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(disco.readAll()), xml);
}

// Received (103) and then no result: the key is queried, and without an
// authorisation the sale ends by the pending-number path, never as rejected;
// trying again sends no second note.
TEST_F(EmissaoNFCe, LoteRecebidoSemResultadoFicaPendenteENaoGeraSegundaNota) {
    Relogio::Congelar(QDateTime::currentDateTime());
    Venda(811);
    TSefazSimulada::TPasso p;
    p.cStat = 107;
    sim->Roteirizar(p);
    p.cStat = 103;
    sim->Roteirizar(p);
    for (int i = 0; i < TTransmissorNFCe::ConsultasDeRecibo; ++i) {
        p = {};
        p.cStat = 105;
        sim->Roteirizar(p);
    }
    const TResultadoNFCeVenda r = Emitir(811);
    Relogio::Soltar();
    EXPECT_EQ(r.desfecho, TDesfechoNFCeVenda::Contingencia) << r.mensagem.toStdString();
    EXPECT_NE(Nota(811, "SITUACAO"), "R");
    EXPECT_EQ(sim->Requisicoes().count("consSitNFe"), 1);
    EXPECT_EQ(Texto("select count(*) from NFCE_NUMERO_PENDENTE where FK_VENDA = 811 and SITUACAO = 'P'"), "1");
    const int envios = sim->Requisicoes().count("enviNFe");
    const TResultadoNFCeVenda de_novo = Emitir(811);
    EXPECT_NE(de_novo.desfecho, TDesfechoNFCeVenda::Autorizada);
    EXPECT_EQ(sim->Requisicoes().count("enviNFe"), envios);
    EXPECT_EQ(Texto("select count(*) from NFCE_MASTER where FK_VENDA = 811"), "1");
    EXPECT_TRUE(sim->Autorizadas().isEmpty());
}

// Answers that are not this note's authorisation never close the sale as
// authorised: the key is queried and the unanswered number set aside.
TEST_F(EmissaoNFCe, RespostaQueNaoEDaNotaNuncaAutoriza) {
    struct {
        const char* nome;
        std::function<void(TSefazSimulada::TPasso&)> passo;
    } casos[] = {
        {"chave alheia", [](TSefazSimulada::TPasso& p) { p.chaveAlheia = QString(43, QLatin1Char('3')) + "5"; }},
        {"digest alheio", [](TSefazSimulada::TPasso& p) { p.digestAlheio = true; }},
        {"outro ambiente", [](TSefazSimulada::TPasso& p) { p.ambienteAlheio = true; }},
        {"lote 100 sem protocolo", [](TSefazSimulada::TPasso& p) { p.semProtocolo = true; }},
        {"protocolo sem nProt", [](TSefazSimulada::TPasso& p) { p.semNProt = true; }},
        {"corpo cortado", [](TSefazSimulada::TPasso& p) { p.bruto = "<?xml version=\"1.0\"?><soap:Envelope xmlns:soap=\"x\"><soap:Bo"; }},
        {"pagina HTML", [](TSefazSimulada::TPasso& p) { p.bruto = "<html><body>503 Service Unavailable</body></html>"; }},
    };
    int venda = 820;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        Venda(++venda);
        TSefazSimulada::TPasso p;
        p.cStat = 107;
        sim->Roteirizar(p);
        p.cStat = 100;
        c.passo(p);
        sim->Roteirizar(p);
        const TResultadoNFCeVenda r = Emitir(venda);
        EXPECT_NE(r.desfecho, TDesfechoNFCeVenda::Autorizada);
        EXPECT_EQ(r.desfecho, TDesfechoNFCeVenda::Contingencia) << r.mensagem.toStdString();
        EXPECT_NE(Nota(venda, "SITUACAO"), "T");
        EXPECT_TRUE(Texto(QStringLiteral("select coalesce(PROTOCOLO, '') from NFCE_MASTER where FK_VENDA = %1").arg(venda))
                        .isEmpty());
        EXPECT_EQ(Texto(QStringLiteral("select count(*) from NFCE_NUMERO_PENDENTE where FK_VENDA = %1").arg(venda)), "1");
    }
    EXPECT_TRUE(sim->Autorizadas().isEmpty());
}

// A send without answer whose key query says cancelled (the note's own
// authorisation inside): the note is stored cancelled, with the
// cancellation's protocol, and nothing authorised moves.
TEST_F(EmissaoNFCe, ConsultaCanceladaComAutorizacaoDentroGuardaCancelada) {
    Venda(851);
    TSefazSimulada::TPasso p;
    p.cStat = 107;
    sim->Roteirizar(p);
    p.cStat = 100;
    p.segundosSemResposta = 4;   // authorised, but the answer never arrives
    sim->Roteirizar(p);
    p = {};
    p.cStat = 101;
    sim->Roteirizar(p);   // the key query: cancelled
    const TResultadoNFCeVenda r = Emitir(851);
    EXPECT_EQ(r.desfecho, TDesfechoNFCeVenda::Cancelada) << r.mensagem.toStdString();
    EXPECT_EQ(Nota(851, "SITUACAO"), "C");
    const QString prot = Nota(851, "PROTOCOLO");
    EXPECT_FALSE(prot.isEmpty());
    EXPECT_NE(prot, sim->Autorizadas().value(r.chave));
    EXPECT_EQ(Texto("select cast(QTD_FISCAL as integer) from PRODUTO where CODIGO = 1"), "10");
}

// The note's dates are the issuer's legal time, whatever the computer's zone.
TEST_F(EmissaoNFCe, DataHoraDaNotaNoFusoDoEmitente) {
    // 01:30 UTC on 1 December: still 30 November in Brazil.
    Relogio::Congelar(QDateTime(QDate(2026, 12, 1), QTime(1, 30), QTimeZone(0)));
    struct {
        const char* uf;
        const char* cUF;
        const char* municipio;
        const char* dhEmi;
    } casos[] = {
        {"SP", "35", "3550308", "2026-11-30T22:30:00-03:00"},
        {"AM", "13", "1302603", "2026-11-30T21:30:00-04:00"},   // Manaus
        {"AM", "13", "1301407", "2026-11-30T20:30:00-05:00"},   // Eirunepé, western Amazonas
        {"PE", "26", "2605459", "2026-11-30T23:30:00-02:00"},   // Fernando de Noronha
        {"MT", "51", "5103403", "2026-11-30T21:30:00-04:00"},
    };
    int venda = 860;
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.uf) + ' ' + c.municipio);
        Sql(QStringLiteral("update EMPRESA set UF = '%1', ID_UF = '%2', ID_CIDADE = '%3' where CODIGO = 1")
                .arg(c.uf, c.cUF, c.municipio));
        Venda(++venda);
        TEmissaoNFCeVenda e(*dados, amb);
        const int nota = e.GerarNFCeDaVenda(venda);
        TNFe nfe = e.PreencherNFCe(venda, nota, true);
        EXPECT_EQ(FormatarDataHoraUTC(nfe.infNFe.ide.dhEmi), c.dhEmi);
        EXPECT_EQ(FormatarDataHoraUTC(nfe.infNFe.ide.dhCont), c.dhEmi);
        ChaveAcesso::Preencher(nfe);
        EXPECT_EQ(nfe.infNFe.Id.mid(3 + 2, 4), "2611");   // the key's year and month
        QrCodeNFCe::TDados qr;
        qr.idCSC = QStringLiteral("1");
        qr.CSC = QStringLiteral("CSC");
        qr.digestValue = QStringLiteral("AAAA");
        EXPECT_EQ(QrCodeNFCe::Texto(nfe, qr).section('|', 3, 3), "30");   // the QR code's day
    }
    Relogio::Soltar();
}

// PIS/COFINS (and IBS/CBS) leave out of their base the ICMS as the note shows it.
TEST_F(EmissaoNFCe, BaseDoPisCofinsTiraOICMSDaNota) {
    struct {
        const char* cst;
        const char* reducao;
        int crt;
        const char* basePis;
    } casos[] = {
        {"000", "0", 3, "82.00"},       // 18 % of 100
        {"020", "33.33", 3, "88.00"},   // base 66.67: ICMS 12.00 on the note
        {"040", "0", 3, "100.00"},      // no ICMS on the note
        {"041", "0", 3, "100.00"},
        {"060", "0", 3, "100.00"},
        {"000", "0", 1, "100.00"},      // Simples Nacional: none on the note
    };
    int venda = 880;
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.cst) + ' ' + c.reducao + " CRT " + std::to_string(c.crt));
        Sql(QStringLiteral("update EMPRESA set CRT = %1 where CODIGO = 1").arg(c.crt));
        Sql(QStringLiteral("update PRODUTO set CSTICMS = '%1', REDUCAO_BASE = %2, ALIQ_ICM = 18, ALIQ_PIS = 1.65 where CODIGO = 1")
                .arg(c.cst, c.reducao));
        Venda(++venda);
        Sql(QStringLiteral("update VENDAS_DETALHE set QTD = 1, PRECO = 100, VALOR_ITEM = 100, TOTAL = 100 where FKVENDA = %1").arg(venda));
        Sql(QStringLiteral("update VENDAS_MASTER set SUBTOTAL = 100, TOTAL = 100, DINHEIRO = 100, TROCO = 0 where CODIGO = %1").arg(venda));
        TEmissaoNFCeVenda e(*dados, amb);
        const int nota = e.GerarNFCeDaVenda(venda);
        EXPECT_EQ(Texto(QStringLiteral("select BASE_PIS_ICMS from NFCE_DETALHE where FKVENDA = %1").arg(nota)), c.basePis);
        EXPECT_EQ(Texto(QStringLiteral("select BASE_COFINS_ICMS from NFCE_DETALHE where FKVENDA = %1").arg(nota)), c.basePis);
    }
}

// In Ceará, with the payment binding required, the stand-alone machine's card
// lines are asked in line order before the note is built: the captured
// machine, brand and authorisation go into the note's card group; cancelling
// the second stops the note with the first kept bound.
TEST_F(EmissaoNFCe, CartaoDeMaquinaAvulsaVinculadoNoCearaAntesDaNota) {
    const QString ie = IEValidaDe(QStringLiteral("CE"));
    ASSERT_FALSE(ie.isEmpty());
    Sql(QStringLiteral("update EMPRESA set UF = 'CE', ID_UF = '23', ID_CIDADE = '2304400', IE = '%1', OBRIG_VINC_PAG = 'S', "
                       "DT_VIGENCIA_VINC_PAG = null where CODIGO = 1").arg(ie));
    amb.config.UF = QStringLiteral("CE");
    TConfigClienteSefaz cc;
    cc.uf = amb.config.UF;
    cc.modelo = "65";
    cc.arquivoCAs = sim->ArquivoCA();
    cc.limiteSegundos = 2;
    amb.cliente = std::make_shared<TClienteSefaz>(cc, amb.certificado);
    Sql("insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO, ATIVO, EXIGE_CAPTURA_CART) values (77, 'CREDITO MAQUININHA', 'C', "
        "'S', 'S')");
    Venda(901);
    Sql("update VENDAS_FPG set VALOR = 3.50 where CODIGO = 901");
    Sql("insert into VENDAS_FPG (CODIGO, VENDAS_MASTER, ID_FORMA, TIPO, VALOR) values (902, 901, 77, 'C', 2.00)");
    Sql("insert into VENDAS_FPG (CODIGO, VENDAS_MASTER, ID_FORMA, TIPO, VALOR) values (903, 901, 77, 'C', 3.00)");
    QStringList pedidos;
    bool cancelaASegunda = true;
    DefinirCapturaPagamento([&](TDados&, const QString& descricao, TPagamentoCapturado& c) {
        pedidos << descricao;
        if (pedidos.size() == 2 && cancelaASegunda) return false;
        c = {QStringLiteral("16501555000157"), QStringLiteral("T-77"), QStringLiteral("Visa"),
             QStringLiteral("AUT%1").arg(pedidos.size())};
        return true;
    });
    try {
        Emitir(901);
        ADD_FAILURE() << "o cancelamento da vinculacao devia parar a nota";
    } catch (const std::exception& e) {
        EXPECT_EQ(MensagemDaExcecao(e),
                  QStringLiteral("[Gerar NFCe] Vinculacao do pagamento (CE) cancelada. Finalizacao abortada."));
    }
    EXPECT_EQ(pedidos, (QStringList{"CREDITO MAQUININHA    Valor: R$ 2,00", "CREDITO MAQUININHA    Valor: R$ 3,00"}));
    EXPECT_EQ(Texto("select list(coalesce(CODIGOAUTORIZACAO, '-') || '/' || coalesce(TP_INTEGRA, '-'), ' ') from (select * "
                    "from VENDAS_FPG where VENDAS_MASTER = 901 and ID_FORMA = 77 order by CODIGO)"),
              "AUT1/2 -/-");
    EXPECT_EQ(sim->Requisicoes().count("enviNFe"), 0);

    // F4 again asks only for the line still unbound, and the note carries both.
    pedidos.clear();
    cancelaASegunda = false;
    pedidos << QStringLiteral("(primeira ja vinculada)");
    const TResultadoNFCeVenda r = Emitir(901);
    ASSERT_EQ(r.desfecho, TDesfechoNFCeVenda::Autorizada) << r.mensagem.toStdString() << sim->UltimoErro().toStdString();
    EXPECT_EQ(pedidos.size(), 2);
    const QString xml = Nota(901, "XML");
    EXPECT_TRUE(xml.contains("<card><tpIntegra>2</tpIntegra><CNPJ>16501555000157</CNPJ><tBand>01</tBand><cAut>AUT1</cAut>"
                             "<idTermPag>T-77</idTermPag></card>"))
        << xml.toStdString();
    EXPECT_TRUE(xml.contains("<cAut>AUT2</cAut>"));
    Guardar(901, "nfce-pagamento-vinculado-ce.xml");
    DefinirCapturaPagamento({});
}
