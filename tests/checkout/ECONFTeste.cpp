// The financial-reconciliation events (ECONF) of a sale's card payments,
// signed by the fiscal engine and sent to the simulated authority, which
// checks each batch against the official schema and its signature.
#include "checkout/DmECONF.h"
#include "core/DadosDeTeste.h"
#include "core/data/Segredos.h"
#include "platform/fiscal/Assinatura.h"
#include "platform/fiscal/CertificadosDeTeste.h"
#include "platform/fiscal/ClienteSefaz.h"
#include "platform/fiscal/EventoNFe.h"
#include "platform/fiscal/NotasDeTeste.h"
#include "sim/sefaz/SefazSimulada.h"
#include "support/Filho.h"
#include "support/LojaNoServidor.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <cstdio>
#include <gtest/gtest.h>

namespace {
// Sends the card payments of sales as ECONF events to a simulated authority and checks the answer,
// the database rows and how many requests arrived. Free functions seed the company, its
// certificate and a sale through whatever SQL runner they are given, so the same seeding serves
// the in-process fixture and the shared server. Most tests then drive the module through send or
// cancel and read the row back; one builds and signs the events directly, without module or
// database. The last runs two child processes against one server. The authority's address is set
// per process, so fixture and child each set it before sending.
const char* kChave = "23261211222333000181650010000000011000000019";

// A company in Ceará that must report its card payments, with its fiscal settings.
void SemearLojaCE(const std::function<void(const QString&)>& Sql) {
    Sql("update or insert into EMPRESA (CODIGO, RAZAO, CNPJ, IE, UF, CRT, OBRIG_VINC_PAG) values (1, 'LOJA DE TESTE LTDA', "
        "'11.222.333/0001-81', '110042490114', 'CE', 3, 'S') matching (CODIGO)");
    // The certificate password stored here must be the one GravarCertificadoDaLoja gives the .pfx.
    // The three values go in one arg call, so a percent sign inside a protected text is not taken
    // for a placeholder.
    Sql(QStringLiteral("update or insert into VENDAS_PARAMETROS (EMPRESA, AMBIENTE, VERSAODF, UF, IDTOKEN, TOKEN, "
                       "SENHACERTIFICADO, PATHSCHEMAS) values (1, 1, 4, 'CE', '000001', '%1', '%2', '%3') matching (EMPRESA)")
            .arg(ProtegerSegredo(TSefazSimulada::CSCDeTeste), ProtegerSegredo("pfx"), NotasDeTeste::PastaEsquemas()));
    Sql("update or insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO) values (2, 'CARTAO', 'C') matching (CODIGO)");
}

void GravarCertificadoDaLoja(const QString& pasta) {
    QDir().mkpath(pasta);
    CertificadosDeTeste::Gravar(pasta + "/loja.pfx", CertificadosDeTeste::Pfx(NotasDeTeste::CnpjEmitente, "LOJA DE TESTE LTDA", "pfx"));
}

// Sale `venda` with its authorised NFC-e of key `chave` and the payment lines
// (type, integration, payer CNPJ), 5,00 each.
void VendaComCartoes(const std::function<void(const QString&)>& Sql, int venda,
                     const QList<std::tuple<QString, QString, QString>>& linhas, const QString& chave) {
    Sql(QStringLiteral("insert into VENDAS_MASTER (CODIGO, FKEMPRESA, SITUACAO, TOTAL) values (%1, 1, 'F', 10)").arg(venda));
    // The sale's number serves as the note's CODIGO, FK_VENDA and NUMERO alike: arg replaces every
    // %1 at once, leaving %2 for the key.
    Sql(QStringLiteral("insert into NFCE_MASTER (CODIGO, FK_VENDA, MODELO, SERIE, NUMERO, SITUACAO, CHAVE, FKEMPRESA) values (%1, "
                       "%1, '65', '1', %1, 'T', '%2', 1)").arg(venda).arg(chave));
    // Payment codes are the sale times ten plus the line: sale 702 gets 7021 and 7022. Up to ten
    // lines fit before a sale runs into the codes of the next one. An empty payer is written as an
    // empty string, not as null.
    int n = 0;
    for (const auto& [tipo, integra, pagador] : linhas)
        Sql(QStringLiteral("insert into VENDAS_FPG (CODIGO, VENDAS_MASTER, ID_FORMA, TIPO, VALOR, TP_INTEGRA, CNPJ_PAG, "
                           "CNPJ_ADQUIRENTE, CODIGOAUTORIZACAO, BANDEIRA) values (%1, %2, 2, '%3', 5, '%4', '%5', "
                           "'01027058000191', 'AUT1', 'VISA')")
                .arg(venda * 10 + ++n)
                .arg(venda)
                .arg(tipo, integra, pagador));
}

class ECONF : public TesteComDados {
protected:
    // The order matters: the base opens the database that the seeding writes to, and the simulator
    // must exist before its address and CA file can be handed on.
    void SetUp() override {
        TesteComDados::SetUp();
        SemearLojaCE([this](const QString& s) { Sql(s); });
        sim = std::make_unique<TSefazSimulada>(NotasDeTeste::PastaEsquemas());
        EnderecosSefaz::DefinirBaseDeTeste(sim->Base());
        modulo = std::make_unique<TDmECONF>(*dados);
        modulo->PastaCertificados = NaPasta("Certificados");
        GravarCertificadoDaLoja(modulo->PastaCertificados);
        modulo->ArquivoCAs = sim->ArquivoCA();
        modulo->PastaEsquemas = NotasDeTeste::PastaEsquemas();
    }
    // Takes things down in the reverse order of SetUp. The module was built on the base's data, so
    // it goes before the base's TearDown; left to its destructor it would outlive that call.
    // Clearing the address keeps later tests in this process from calling a simulator that is
    // gone.
    void TearDown() override {
        modulo.reset();
        EnderecosSefaz::DefinirBaseDeTeste({});
        sim.reset();
        TesteComDados::TearDown();
    }
    // Uses the same access key for any sale, which suffices while a test creates just one.
    void Venda(int venda, const QList<std::tuple<QString, QString, QString>>& linhas) {
        VendaComCartoes([this](const QString& s) { Sql(s); }, venda, linhas, QLatin1String(kChave));
    }
    TResultadoECONF Enviar(int venda) {
        TResultadoECONF r;
        modulo->EnviarECONF(venda, r);
        return r;
    }
    // Counts what the simulator received rather than what the module reports, so an unchanged
    // count shows that nothing was sent.
    int Eventos() { return static_cast<int>(sim->Requisicoes().count("envEvento")); }
    // Gives status, sequence and answer code as one text, such as REGISTRADO/1/135. In SQL a null
    // in any of the three makes the whole text null, so a column left unfilled fails the
    // comparison too.
    QString Linha(int conc) {
        return Texto(QStringLiteral("select STATUS || '/' || N_SEQ_EVENTO || '/' || COD_STATUS from CONC_FINANCEIRA where CODIGO = %1")
                         .arg(conc));
    }

    std::unique_ptr<TSefazSimulada> sim;
    std::unique_ptr<TDmECONF> modulo;
};
}  // namespace

// Cash and integrated cards are not reported: no row, no request.
TEST_F(ECONF, DinheiroECartaoIntegradoNaoEnviamNada) {
    // Each line is left out for its own reason: the first is cash although its integration is 2,
    // the second is a card but integrated (1).
    Venda(701, {{"D", "2", ""}, {"C", "1", ""}});
    const TResultadoECONF r = Enviar(701);
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(Texto("select count(*) from CONC_FINANCEIRA"), "0");
    EXPECT_EQ(Eventos(), 0);
}

// Registered (135); sent again, nothing goes and the answer says it is registered.
TEST_F(ECONF, RegistradoUmaVezSo) {
    // Both lines are reported: C becomes payment type 03 and E becomes 04. The first has no payer
    // and its row keeps the field empty.
    Venda(702, {{"C", "2", ""}, {"E", "2", "00012345000199"}});
    const TResultadoECONF r = Enviar(702);
    ASSERT_TRUE(r.Ok) << r.Mensagem.toStdString() << r.Erro.toStdString() << sim->UltimoErro().toStdString();
    EXPECT_EQ(Linha(r.FkConc), "REGISTRADO/1/135");
    EXPECT_FALSE(Texto(QStringLiteral("select PROTOCOLO from CONC_FINANCEIRA where CODIGO = %1").arg(r.FkConc)).isEmpty());
    // Each line's payment: the payer defaults to the company; "000..." stays as typed in the row.
    EXPECT_EQ(Texto(QStringLiteral("select list(T_PAG || ':' || V_PAG || ':' || coalesce(CNPJ_PAG, '') || ':' || UF_PAG || ':' || "
                                   "T_BAND, ' ') from CONC_FINANCEIRA_DET where FK_CONC = %1").arg(r.FkConc)),
              "03:5.00::CE:01 04:5.00:00012345000199:CE:01");
    EXPECT_EQ(Eventos(), 1);
    const TResultadoECONF de_novo = Enviar(702);
    EXPECT_TRUE(de_novo.Ok);
    EXPECT_EQ(de_novo.Mensagem, "ECONF ja registrado para esta nota");
    // Still one request after two calls: the second answer came from the stored row, not from the
    // authority.
    EXPECT_EQ(Eventos(), 1);
}

// A rejected event is sent again on its own row and sequence, its payments rewritten.
TEST_F(ECONF, RejeitadoReenviadoNaMesmaLinhaESequencia) {
    Venda(703, {{"C", "2", ""}});
    TSefazSimulada::TPasso recusa;
    recusa.cStat = 573 + 1;
    recusa.xMotivo = QStringLiteral("Rejeicao: duplicidade de evento");
    // The scripted refusal serves one request; the second sending gets the simulator's normal
    // answer, 135.
    sim->Roteirizar(recusa);
    const TResultadoECONF r1 = Enviar(703);
    EXPECT_FALSE(r1.Ok);
    EXPECT_EQ(Linha(r1.FkConc), "REJEITADO/1/574");
    const TResultadoECONF r2 = Enviar(703);
    ASSERT_TRUE(r2.Ok) << r2.Mensagem.toStdString() << r2.Erro.toStdString();
    EXPECT_EQ(r2.FkConc, r1.FkConc);
    EXPECT_EQ(Linha(r2.FkConc), "REGISTRADO/1/135");
    EXPECT_EQ(Texto("select count(*) from CONC_FINANCEIRA"), "1");
    // The sale has one card line, so a resend that added payments instead of replacing them would
    // show 2 here.
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from CONC_FINANCEIRA_DET where FK_CONC = %1").arg(r2.FkConc)), "1");
}

// Cancelling: without a protocol nothing is asked of the authority; a
// registered one is cancelled on its own row, and the next sending makes a
// new row with the next sequence.
TEST_F(ECONF, CancelamentoDoEventoRegistrado) {
    Venda(704, {{"C", "2", ""}});
    // Written directly and without PROTOCOLO, the state in which a cancellation has nothing to
    // refer to.
    Sql("insert into CONC_FINANCEIRA (CODIGO, FK_VENDA, CHAVE_NFE, N_SEQ_EVENTO, TP_EVENTO, STATUS) values (900, 704, "
        "'23261211222333000181650010000000011000000019', 1, '110750', 'REJEITADO')");
    TResultadoECONF sem;
    modulo->CancelarECONF(900, sem);
    EXPECT_FALSE(sem.Ok);
    EXPECT_EQ(sem.Erro, "ECONF original sem protocolo - nada a cancelar.");
    EXPECT_EQ(Eventos(), 0);
    // Clears the rejected row; otherwise the sending below could take it up again, as the previous
    // test shows, instead of starting from an empty table.
    Sql("delete from CONC_FINANCEIRA");
    const TResultadoECONF r = Enviar(704);
    ASSERT_TRUE(r.Ok) << r.Erro.toStdString() << sim->UltimoErro().toStdString();
    TResultadoECONF c;
    modulo->CancelarECONF(r.FkConc, c);
    ASSERT_TRUE(c.Ok) << c.Mensagem.toStdString() << c.Erro.toStdString() << sim->UltimoErro().toStdString();
    EXPECT_EQ(Linha(r.FkConc).section('/', 0, 0), "CANCELADO");
    const TResultadoECONF novo = Enviar(704);
    ASSERT_TRUE(novo.Ok);
    // The cancelled row stays as it was and the sale gets a second one, whose sequence goes from 1
    // to 2.
    EXPECT_NE(novo.FkConc, r.FkConc);
    EXPECT_EQ(Linha(novo.FkConc), "REGISTRADO/2/135");
}

// The events as the engine signs them: the official schemas of both kinds,
// and the signature checked by xmlsec1; a payer beginning with "000" goes
// without the payer group.
TEST(EventoECONF, EsquemaEAssinatura) {
    const auto certificado = TCertificadoA1::DeBytes(CertificadosDeTeste::Pfx(NotasDeTeste::CnpjEmitente, "LOJA", "pfx"), "pfx");
    TEventoNFe e;
    e.tipo = TTipoEventoNFe::ConciliacaoFinanceira;
    e.CNPJ = NotasDeTeste::CnpjEmitente;
    e.chNFe = QString::fromLatin1(kChave);
    e.dhEvento = QDateTime::currentDateTime();
    e.verAplic = QStringLiteral("1.00");
    // The values are positional, so they must follow the field order of the payment type.
    e.detPag.push_back({QStringLiteral("03"), Decimal(500, 2), QDate::currentDate(), QString::fromLatin1(NotasDeTeste::CnpjEmitente),
                        QStringLiteral("CE"), QStringLiteral("01027058000191"), QStringLiteral("01"), QStringLiteral("AUT1")});
    // No payer, state, acquirer, brand or authorisation: this line is why the XML below holds a
    // single CNPJPag for two payments.
    e.detPag.push_back({QStringLiteral("04"), Decimal(250, 2), QDate::currentDate(), {}, {}, {}, {}, {}});
    // The cancellation shares key, issuer and time with the event, but carries the protocol being
    // cancelled in place of payments.
    TEventoNFe c = e;
    c.tipo = TTipoEventoNFe::CancelamentoConciliacao;
    c.detPag.clear();
    c.nProtEvento = QStringLiteral("123456789012345");
    for (const TEventoNFe& ev : {e, c}) {
        TDocXml doc = EventoNFe::MontarAssinado({ev}, 1, *certificado, NotasDeTeste::PastaEsquemas());
        const QString arquivo = NotasDeTeste::Artefato(QStringLiteral("econf-%1.xml").arg(static_cast<int>(ev.tipo)));
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(XmlDoDocumento(doc.get()));
        // Closing flushes the buffer; the signature check reads the file from disk.
        f.close();
        EXPECT_TRUE(CertificadosDeTeste::Xmlsec1Confere(arquivo, QStringLiteral("infEvento"))) << arquivo.toStdString();
    }
    const QByteArray xml = XmlDoDocumento(EventoNFe::Montar({e}, 1).get());
    EXPECT_EQ(xml.count("<CNPJPag>"), 1);
    EXPECT_TRUE(xml.contains("<descEvento>ECONF</descEvento>"));
}

namespace {
// A till sending the events of its sales (the codes in ARERAV_ECONF_VENDAS)
// to the simulated authority, on the server copy.
FILHO_DE_TESTE(CaixaQueEnviaOECONF) {
    EnderecosSefaz::DefinirBaseDeTeste(qEnvironmentVariable("ARERAV_ECONF_SEFAZ"));
    TDados dados;
    dados.Conexao.Params = TParametrosConexao::DeTexto(qEnvironmentVariable("ARERAV_ECONF_BANCO"));
    dados.Conexao.Conectar();
    dados.idEmpresa = dados.idUsuario = 1;
    TDmECONF modulo(dados);
    modulo.PastaCertificados = qEnvironmentVariable("ARERAV_ECONF_CERTIFICADOS");
    modulo.ArquivoCAs = qEnvironmentVariable("ARERAV_ECONF_CA");
    modulo.PastaEsquemas = NotasDeTeste::PastaEsquemas();
    int falhas = 0;
    // A failed sale does not stop the rest. The number of failures is returned, and the parent
    // expects an exit code of 0.
    for (const QString& v : qEnvironmentVariable("ARERAV_ECONF_VENDAS").split(',')) {
        TResultadoECONF r;
        modulo.EnviarECONF(v.toInt(), r);
        if (!r.Ok) {
            ++falhas;
            std::fprintf(stderr, "venda %s: %s %s\n", qPrintable(v), qPrintable(r.Mensagem), qPrintable(r.Erro));
        }
    }
    return falhas;
}

class ECONFDoisCaixas : public TesteComPasta {};
}  // namespace

// Two tills report their sales' card payments at the same moment on one
// server: every event row and payment row takes a key of its own.
TEST_F(ECONFDoisCaixas, ChavesDistintasComDoisCaixasAoMesmoTempo) {
    TServidorFirebird servidor;
    const TParametrosConexao p = CopiaMigradaNoServidor(servidor);
    auto sql = [&](const QString& s) { ExecutarNoServidor(p, s); };
    SemearLojaCE(sql);
    QStringList vendas[2];
    for (int i = 0; i < 16; ++i) {
        const int venda = 2000 + i;
        // The four-digit sale number completes the key: 30 + 4 + 10 digits make 44, and each note
        // gets a different one.
        VendaComCartoes(sql, venda, {{"C", "2", ""}, {"E", "2", ""}},
                        QStringLiteral("232612112223330001816500100000") + QString::number(venda) + QStringLiteral("1000000019"));
        // Alternates the sales, eight per till: one takes 2000, 2002 and so on, the other 2001,
        // 2003 and so on.
        vendas[i % 2] << QString::number(venda);
    }
    TSefazSimulada sim(NotasDeTeste::PastaEsquemas());
    const QString certificados = NaPasta("Certificados");
    GravarCertificadoDaLoja(certificados);
    QProcess caixas[2];
    // Both children start before either is waited for; waiting inside this loop would run them one
    // after the other.
    for (int c = 0; c < 2; ++c)
        IniciarFilho(caixas[c], "CaixaQueEnviaOECONF",
                     {{"ARERAV_ECONF_BANCO", p.ComoTexto()}, {"ARERAV_ECONF_SEFAZ", sim.Base()}, {"ARERAV_ECONF_CA", sim.ArquivoCA()},
                      {"ARERAV_ECONF_CERTIFICADOS", certificados}, {"ARERAV_ECONF_VENDAS", vendas[c].join(',')},
                      {"QUINTAVERA_PASTA", Pasta()}});
    for (QProcess& c : caixas) {
        ASSERT_TRUE(c.waitForFinished(300000));
        EXPECT_EQ(c.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(c.exitCode(), 0);
    }
    // Read only to explain a failure; if the log cannot be opened, the message is simply empty.
    QFile log(Pasta() + "LogECONF.txt");
    log.open(QIODevice::ReadOnly);
    // A lost or unregistered event lowers the first number, a repeated key the second. Sixteen
    // sales give 16 events and, with two card lines each, the 32 payments checked next.
    EXPECT_EQ(Valor(p, "select count(*) || '/' || count(distinct CODIGO) from CONC_FINANCEIRA where STATUS = 'REGISTRADO'"), "16/16")
        << log.readAll().toStdString();
    EXPECT_EQ(Valor(p, "select count(*) || '/' || count(distinct CODIGO) from CONC_FINANCEIRA_DET"), "32/32");
}
