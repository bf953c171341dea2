// The terminal's emission mode (manual switch, then the authority's status),
// the transmitter's events and key extraction, the panel's counts and lists,
// and a note whose answer arrived just as the database server died.
#include "fiscal/nfce/ContingenciaNFCe.h"
#include "fiscal/nfce/ServiceNFCe.h"
#include "platform/db/Conexao.h"
#include "platform/db/Consulta.h"
#include "platform/db/Transacao.h"
#include "platform/fiscal/Assinatura.h"
#include "platform/fiscal/CertificadosDeTeste.h"
#include "platform/fiscal/ClienteSefaz.h"
#include "platform/fiscal/EventoNFe.h"
#include "platform/fiscal/NotasDeTeste.h"
#include "platform/fiscal/Xml.h"
#include "sim/sefaz/SefazSimulada.h"
#include "support/BancoMigrado.h"
#include "support/SqlDeTeste.h"
#include "support/LojaNoServidor.h"

#include <arpa/inet.h>
#include <csignal>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Tries NFC-e emission against a simulated authority and a migrated Firebird database: the choice
// between normal and contingency mode, event answers, panel queries and recovery after the
// database server is killed. The helpers build a certificate, a client that points at the
// simulator and stored notes, and the fixture joins them in one TServiceNFCe whose transmitter,
// contingency and log are exercised. An answer is scripted with Roteirizar before the call that
// consumes it, and the request counters tell whether the authority was asked at all. The
// simulator's address is a global setting, so it is cleared after use.
std::shared_ptr<TCertificadoA1> Certificado() {
    return TCertificadoA1::DeBytes(CertificadosDeTeste::Pfx(NotasDeTeste::CnpjEmitente, "LOJA DE TESTE LTDA", "pfx"), "pfx");
}
std::shared_ptr<TClienteSefaz> Cliente(const TSefazSimulada& sim, std::shared_ptr<TCertificadoA1> cert) {
    TConfigClienteSefaz cc;
    cc.uf = "SP";
    cc.modelo = "65";
    cc.arquivoCAs = sim.ArquivoCA();
    // Must stay below the 5 seconds of silence used in ModoDeEmissaoDoTerminal, otherwise the
    // silent authority would still answer in time.
    cc.limiteSegundos = 3;
    return std::make_shared<TClienteSefaz>(cc, std::move(cert));
}

// A note as the sale closing leaves it: signed XML, situation `sit`, emitted `dias` days ago.
int Nota(TConexao& c, const TCertificadoA1& cert, int numero, const QString& sit = "O", int dias = 0,
         const QString& cpf = {}, const QString& contingencia = "N") {
    // The key and the XML come from the same call, so the stored CHAVE matches the signed
    // document.
    const auto [chave, xml] = NotasDeTeste::NFCeAssinada(numero, cert);
    // Codes follow from the number: note 4 becomes master 604 for sale 904. Numbers must therefore
    // not repeat within a test.
    const int codigo = 600 + numero;
    // The server's own current_date is the starting point, so "today" here is the same day the
    // queries see. The cast gives the parameter a definite type inside the expression.
    TConsulta q(c, "insert into NFCE_MASTER (CODIGO, NUMERO, SERIE, MODELO, FKEMPRESA, FK_VENDA, CHAVE, XML, SITUACAO, "
                   "DATA_EMISSAO, CPF_NOTA, FLAG_CONTINGENCIA) values (:C, :N, '1', '65', 1, :V, :K, :X, :S, "
                   "dateadd(day, -1 * cast(:D as integer), current_date), :CPF, :FC)");
    q.Param("C").ComoInteiro(codigo);
    q.Param("N").ComoInteiro(numero);
    q.Param("V").ComoInteiro(900 + numero);
    q.Param("K").ComoTexto(chave);
    q.Param("X").ComoTexto(QString::fromUtf8(xml));
    q.Param("S").ComoTexto(sit);
    q.Param("D").ComoInteiro(dias);
    // A note without a CPF holds null, not an empty text.
    if (cpf.isEmpty()) q.Param("CPF").Nulo();
    else q.Param("CPF").ComoTexto(cpf);
    q.Param("FC").ComoTexto(contingencia);
    q.Executar();
    // Committed so that other transactions see the note, and so that it survives the killing of
    // the server in the last test.
    c.Transacao().Commit();
    return codigo;
}

class ContingenciaNFCeTeste : public ::testing::Test {
protected:
    void SetUp() override {
        con = banco.Conectar();
        // The address is redirected before the service exists, so no request of a test can go to a
        // real authority.
        EnderecosSefaz::DefinirBaseDeTeste(sim.Base());
        cert = Certificado();
        svc = std::make_unique<TServiceNFCe>(*con, Cliente(sim, cert), 1);
    }
    void TearDown() override { EnderecosSefaz::DefinirBaseDeTeste({}); }

    // Members are destroyed in reverse order: the service goes before the connection it was built
    // on, and the connection before its database.
    TBancoMigrado banco;
    std::unique_ptr<TConexao> con;
    TSefazSimulada sim{NotasDeTeste::PastaEsquemas()};
    std::shared_ptr<TCertificadoA1> cert;
    std::unique_ptr<TServiceNFCe> svc;
};
}  // namespace

TEST(TransmissorNFCe, ChaveEncontradaNoXmlOuNosTextosDaResposta) {
    const QString k44 = QStringLiteral("35261211222333000181650010000000011000000017");
    // The note's XML comes first, then the query's reason, then the send's. In the first case the
    // send text has an extra 9 in front of the key, so cutting 44 digits from it would give a
    // different key; only the XML gives the right one. An Id that is too short yields no key.
    const struct {
        QString xml, consulta, envio, chave;
    } casos[] = {
        {QStringLiteral("<NFe><infNFe versao=\"4.00\" Id=\"NFe%1\">").arg(k44), "", "9" + k44, k44},
        {"", "Rejeicao [chNFe:" + k44 + "12]", "", k44},          // 46 digits: the first 44
        {"", "", "Duplicidade [chNFe:" + k44 + "]", k44},          // only the send's reason has it
        {"", "Rejeicao " + k44.left(43), "", ""},                  // 43 digits: no key
        {"<NFe><infNFe Id=\"NFe123\">", "", "", ""},
    };
    for (const auto& c : casos) EXPECT_EQ(TTransmissorNFCe::ExtrairChave(c.xml, c.consulta, c.envio), c.chave) << c.consulta.toStdString();
}

TEST_F(ContingenciaNFCeTeste, EventoAceitoPorStatus) {
    const auto [chave, nota] = NotasDeTeste::NFCeAssinada(31, *cert);
    // The authority takes events only on a note it holds.
    ASSERT_TRUE(svc->Transmissor().Enviar(QString::fromUtf8(nota), QStringLiteral("1")).Sucesso);
    TEventoNFe e;
    e.CNPJ = NotasDeTeste::CnpjEmitente;
    e.chNFe = chave;
    e.dhEvento = QDateTime::currentDateTime();
    e.nProt = QStringLiteral("135260000000001");
    e.xJust = QStringLiteral("Cancelamento pedido pelo cliente na loja");
    // Signed once and sent again for each scripted answer, so only the answer varies between
    // cases.
    const QByteArray xml = XmlDoDocumento(EventoNFe::MontarAssinado({e}, 1, *cert, NotasDeTeste::PastaEsquemas()).get());
    // Only this event's own answer counts: a processed batch (128) without
    // it, an answer for another key or one without its protocol number is
    // no answer at all (status 0).
    const struct {
        // Success needs 135, 136 or 155. With 573 and 580 the event did get its own answer, so the
        // code is kept although the result is a failure.
        int cStat;
        bool semRetEvento, outraChave, semNProt;
        int esperado;
        bool sucesso;
    } casos[] = {{135, false, false, false, 135, true},  {136, false, false, false, 136, true},
                 {155, false, false, false, 155, true},  {128, true, false, false, 0, false},
                 {135, false, true, false, 0, false},    {135, false, false, true, 0, false},
                 {573, false, false, false, 573, false}, {580, false, false, false, 580, false}};
    for (const auto& c : casos) {
        TSefazSimulada::TPasso p;
        p.cStat = c.cStat;
        p.semProtocolo = c.semRetEvento;
        // A well-formed key of another note, so the answer is rejected for not matching and not
        // for being malformed.
        if (c.outraChave) p.chaveAlheia = NotasDeTeste::NFCeAssinada(32, *cert).first;
        p.semNProt = c.semNProt;
        // Has to come before the send, because the simulator plays the step on the request that
        // follows.
        sim.Roteirizar(p);
        const TResultadoTransmissaoNFCe r = svc->Transmissor().EnviarEvento(xml);
        EXPECT_EQ(r.cStat, c.esperado) << c.cStat << ' ' << sim.UltimoErro().toStdString();
        EXPECT_EQ(r.Sucesso, c.sucesso) << c.cStat;
    }
    // No authority at all: a failure with a translated text, nothing raised.
    EnderecosSefaz::DefinirBaseDeTeste(QStringLiteral("https://127.0.0.1:%1").arg(PortaLivre()));
    // The address now points at a port where nobody listens, so the connection itself fails and no
    // code exists to report. TearDown clears this address as well.
    const TResultadoTransmissaoNFCe r = svc->Transmissor().EnviarEvento(xml);
    EXPECT_FALSE(r.Sucesso);
    EXPECT_EQ(r.cStat, 0);
    EXPECT_FALSE(r.Mensagem.Titulo.isEmpty());
}

TEST_F(ContingenciaNFCeTeste, ModoDeEmissaoDoTerminal) {
    // The manual switch is stored in this row, so the terminal has to exist before it can be
    // turned on or off.
    ExecutarSql(*con, "insert into VENDAS_TERMINAIS (NOME, CONTINGENCIA) values ('CAIXA-1', 'N')");
    TLogNFCe log(*con, 1, "CAIXA-1");
    TContingenciaNFCe cont(*con, &svc->Transmissor(), &log, "CAIXA-1");
    const struct {
        const char* nome;
        bool manual;
        int statusServico;   // 0: the authority keeps silent
        TStatusEmissao modo;
        // 9 is the offline contingency of the NFC-e and 1 the normal emission.
        int tpEmis;
        int pedidos;         // status requests that reached the authority
    } casos[] = {
        {"sefaz em operacao", false, 107, TStatusEmissao::seOnline, 1, 1},
        {"sefaz paralisada", false, 108, TStatusEmissao::seOffline, 9, 1},
        {"sefaz muda", false, 0, TStatusEmissao::seOffline, 9, 1},
        {"contingencia manual nao pergunta a sefaz", true, 107, TStatusEmissao::seContingenciaManual, 9, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Written in every case, also when false, so no case depends on the state the previous one
        // left.
        cont.DefinirContingenciaManual(c.manual);
        EXPECT_EQ(ValorConfirmado(*con, "select CONTINGENCIA from VENDAS_TERMINAIS where NOME = 'CAIXA-1'"), c.manual ? "S" : "N");
        TSefazSimulada::TPasso p;
        // For the silent authority the scripted code is still 107, only held back for 5 seconds.
        // The client gives up after 3, so the offline mode results from the timeout and not from
        // the code.
        p.cStat = c.statusServico ? c.statusServico : 107;
        p.segundosSemResposta = c.statusServico ? 0 : 5;
        // The manual case sends no request, so a step scripted for it would stay unused.
        if (!c.manual) sim.Roteirizar(p);
        // Requests and log rows add up over the cases, so each case compares the difference from
        // its own start.
        const int antes = sim.Requisicoes().count("consStatServ");
        const int logsAntes = ValorConfirmado(*con, "select count(*) from LOG_NFCE where EVENTO = 'CONTINGENCIA' and MENSAGEM starting 'Modo:'").toInt();
        EXPECT_EQ(cont.Avaliar(), c.modo);
        EXPECT_EQ(cont.TipoEmissao(), c.tpEmis);
        // Counted after both Avaliar and TipoEmissao, which shows that asking for the type does
        // not query the authority a second time.
        EXPECT_EQ(sim.Requisicoes().count("consStatServ") - antes, c.pedidos);
        // Only a decision to leave the normal emission is logged.
        EXPECT_EQ(ValorConfirmado(*con, "select count(*) from LOG_NFCE where EVENTO = 'CONTINGENCIA' and MENSAGEM starting 'Modo:'").toInt() - logsAntes,
                  c.modo == TStatusEmissao::seOnline ? 0 : 1);
    }
    // Of the four calls that set the switch, only the one turning it on may write this text.
    EXPECT_EQ(ValorConfirmado(*con, "select count(*) from LOG_NFCE where MENSAGEM = 'Contingencia manual ATIVADA no terminal CAIXA-1'"), "1");
    EXPECT_EQ(TContingenciaNFCe::StatusParaTipoEmissao(TStatusEmissao::seContingenciaManual), "OF");
}

TEST_F(ContingenciaNFCeTeste, NotaMarcadaEmContingencia) {
    const int nota = Nota(*con, *cert, 41);
    // The 300-character reason is cut to 256, while the justification is stored whole.
    svc->Contingencia().MarcarContingencia(nota, QString(300, QLatin1Char('m')), QStringLiteral("Sefaz sem resposta no fechamento"));
    // Code 0 stands for no note: nothing is marked and nothing logged, so the count below stays at
    // 1.
    svc->Contingencia().MarcarContingencia(0, QStringLiteral("nenhuma"), {});
    // Joins four columns in one text: the flag S, the reason's length 256, the justification and a
    // + when the contingency time is filled in.
    EXPECT_EQ(ValorConfirmado(*con, QStringLiteral("select FLAG_CONTINGENCIA || char_length(MOTIVO_CONTINGENCIA) || X_JUST || "
                                         "iif(DH_CONTINGENCIA is null, '-', '+') from NFCE_MASTER where CODIGO = %1").arg(nota)),
              "S256Sefaz sem resposta no fechamento+");
    EXPECT_EQ(ValorConfirmado(*con, "select count(*) from LOG_NFCE where EVENTO = 'CONTINGENCIA'"), "1");
}

TEST_F(ContingenciaNFCeTeste, CartoesEListaDoPainel) {
    Nota(*con, *cert, 1, "G");
    Nota(*con, *cert, 2, "G", 3);                 // pending, but not today
    Nota(*con, *cert, 3, "O", 5, {}, "S");        // contingency of any date
    Nota(*con, *cert, 4, "R");
    Nota(*con, *cert, 5, "T", 0, "12345678909");
    Nota(*con, *cert, 6, "T", 0, "98765432100");
    const int fechada = Nota(*con, *cert, 7, "G");
    // Closing note 7 takes it out of the pending count, but the list below still shows it.
    ExecutarSql(*con, QStringLiteral("update NFCE_MASTER set ABERTO = 'N' where CODIGO = %1").arg(fechada));
    // Starts at -1 so that a counter ContarResumo fails to set cannot pass for a real zero.
    int pend = -1, cont = -1, rej = -1, aut = -1;
    svc->ContarResumo(pend, cont, rej, aut);
    // Pending is note 1 alone, since note 2 is three days old and note 7 is closed. Contingency is
    // note 3 despite its five days, rejected is note 4, and authorised are notes 5 and 6.
    EXPECT_EQ(QString("%1 %2 %3 %4").arg(pend).arg(cont).arg(rej).arg(aut), "1 1 1 2");

    const QDate hoje = QDate::currentDate();
    // Takes the filter by value, so the dates filled in here do not leak into the caller's. Ten
    // days back is enough to reach note 3, the oldest.
    auto numeros = [&](TFiltroPainelNFCe f) {
        if (!f.DataInicial.isValid()) f.DataInicial = hoje.addDays(-10);
        if (!f.DataFinal.isValid()) f.DataFinal = hoje;
        TConsulta q(*con);
        svc->CarregarPainel(q, f);
        QStringList n;
        for (; !q.Eof(); q.Proximo()) n << q.Campo("NUMERO").ComoTexto();
        return n.join(',');
    };
    TFiltroPainelNFCe f;
    // With no situation chosen the list is not limited by situation at all.
    EXPECT_EQ(numeros(f), "7,6,5,4,1,2,3");       // newest date first, then highest number
    // Chosen situations add up: authorised gives 6 and 5, rejected gives 4.
    f.IncluiAutorizada = f.IncluiRejeitada = true;
    EXPECT_EQ(numeros(f), "6,5,4");
    f = {};
    f.IncluiContingencia = true;
    EXPECT_EQ(numeros(f), "3");
    f = {};
    // The blanks around the text are ignored, and it may match inside a CPF: 5432 occurs in
    // 98765432100 of note 6 but not in 12345678909 of note 5.
    f.BuscaTexto = QStringLiteral(" 5432 ");
    EXPECT_EQ(numeros(f), "6");
    f = {};
    f.Numero = 2;
    EXPECT_EQ(numeros(f), "2");
    f = {};
    // Both ends of the range are included, so a single day can be asked for.
    f.DataInicial = f.DataFinal = hoje.addDays(-3);
    EXPECT_EQ(numeros(f), "2");

    // Sale 904 belongs to note 4; a sale without a note gives 0.
    EXPECT_EQ(svc->CodigoMasterPorVenda(904), 604);
    EXPECT_EQ(svc->CodigoMasterPorVenda(12345), 0);
    svc->Log().RegistrarAlerta(604, QStringLiteral("primeiro"));
    svc->Log().RegistrarAlerta(604, QStringLiteral("segundo"));
    TConsulta log(*con);
    svc->CarregarLog(log, 604);
    // The query already stands on its first row, and the latest alert comes first even when two
    // are written right after each other.
    EXPECT_EQ(log.Campo("MENSAGEM").ComoTexto(), "segundo");
}

namespace {
// Tries a real connection to the local port and closes the socket whether or not it succeeded. A
// false result means that nobody accepts connections there any more.
bool PortaAberta(int porta) {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(porta));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(s);
    return ok;
}
}  // namespace

// The authority authorised the note, and the database server died before the
// answer was written. The next run finds the note by its key at the authority
// (a second send is a duplicate) and records it authorised, once.
TEST(NFCeServidorMorto, RespostaPerdidaComOServidorEResolvidaPelaChave) {
    // This test starts a server process of its own, because it kills that process halfway.
    TServidorFirebird servidor;
    const TParametrosConexao p = CopiaMigradaNoServidor(servidor);
    TSefazSimulada sim(NotasDeTeste::PastaEsquemas());
    EnderecosSefaz::DefinirBaseDeTeste(sim.Base());
    const auto cert = Certificado();
    int nota = 0;
    {
        // The block ends the life of this connection and its service before the server is started
        // again, so nothing from the broken session is reused.
        TConexao c;
        c.Params = p;
        c.Conectar();
        nota = Nota(c, *cert, 51);
        const qint64 pid = servidor.Pid();
        // Runs when the authority has decided but its answer is still held back. SIGKILL leaves
        // the server no time for an orderly shutdown, and waiting until the port refuses
        // connections ensures the database is gone when the answer arrives.
        sim.AntesDeResponder = [&] {
            ::kill(static_cast<pid_t>(pid), SIGKILL);
            while (PortaAberta(servidor.Porta())) ::usleep(50000);
        };
        TServiceNFCe svc(c, Cliente(sim, cert), 1);
        const TResultadoTransmissaoNFCe r = svc.RetransmitirContingencia(nota);
        EXPECT_TRUE(r.Sucesso);   // the authority did authorise it
        // The hook refers to pid, which ends with this block, and must not run for the later
        // requests.
        sim.AntesDeResponder = nullptr;
    }
    servidor.Matar();
    servidor.Iniciar();
    ASSERT_EQ(sim.Autorizadas().size(), 1);
    // Taken from the authority, the only side that knows the protocol at this point.
    const QString protocolo = sim.Autorizadas().begin().value();
    // The note is still in situation O without a protocol, which proves that the answer really was
    // lost.
    EXPECT_EQ(Valor(p, QStringLiteral("select SITUACAO || coalesce(PROTOCOLO, '-') from NFCE_MASTER where CODIGO = %1").arg(nota)), "O-");

    TConexao c;
    c.Params = p;
    c.Conectar();
    // The next start, once the one-minute reservation is over.
    ExecutarSql(c, QStringLiteral("update NFCE_MASTER set ULTIMA_TENTATIVA = dateadd(minute, -2, current_timestamp) where CODIGO = %1").arg(nota));
    c.Transacao().Commit();
    TServiceNFCe svc(c, Cliente(sim, cert), 1);
    // 951 is the sale of note 51, by the 900 + number rule in Nota.
    EXPECT_TRUE(svc.RetransmitirPelaFila(951, nota));
    // Situation T, FLAG and ABERTO both N, and the protocol of the first authorisation, not a new
    // one.
    EXPECT_EQ(ValorConfirmado(c, QStringLiteral("select SITUACAO || FLAG || ABERTO || PROTOCOLO from NFCE_MASTER where CODIGO = %1").arg(nota)),
              "TNN" + protocolo);
    EXPECT_EQ(sim.Autorizadas().size(), 1);
    // Two sends in all, the lost one and the duplicate, then one query by key that recovers the
    // protocol. The authority still holds a single note.
    EXPECT_EQ(sim.Requisicoes().count("enviNFe"), 2);
    EXPECT_EQ(sim.Requisicoes().count("consSitNFe"), 1);
    // A third run finds nothing left to send.
    ExecutarSql(c, QStringLiteral("update NFCE_MASTER set ULTIMA_TENTATIVA = dateadd(minute, -2, current_timestamp) where CODIGO = %1").arg(nota));
    c.Transacao().Commit();
    // The last attempt was moved back again, so the refusal comes from the note being authorised
    // already and not from the reservation.
    EXPECT_FALSE(svc.RetransmitirContingencia(nota).Sucesso);
    EXPECT_EQ(sim.Requisicoes().count("enviNFe"), 2);
    c.Desconectar();
    // No fixture does this here, so the test clears the global address itself.
    EnderecosSefaz::DefinirBaseDeTeste({});
}
