/*
 * Settles NF-e numbers that were sent without an answer and then replaced by a contingency issue.
 * RegistrarERenumerar stores the old number and gives the note its new one; later Resolver asks
 * Sefaz about each stored key and has the number cancelled, voided or left for a person. SITUACAO
 * carries the state: 'P' pending, 'C' cancelled, 'I' voided, 'X' needing attention. Each row is
 * worked under its own row lock, held from Reservar to Marcar, while the rows added to NFE_MASTER
 * go through a separate transaction.
 */
#include "fiscal/rules/NumeroPendenteNFe.h"

#include "core/data/Dados.h"
#include "core/log/Log.h"
#include "fiscal/rules/ComponenteNFe.h"
#include "fiscal/rules/RegrasContingenciaNFe.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "platform/db/Transacao.h"
#include "platform/fiscal/EventoNFe.h"
#include "platform/fiscal/ProcNFe.h"
#include "platform/fiscal/Xml.h"

#include <QRegularExpression>
#include <vector>

namespace {
const QString kNFe = QStringLiteral("NFe");

// One pending row as read at the start of Resolver. tentativas is more than a counter: Reservar
// compares it with the table to notice that another computer has handled the row since.
struct TPendente {
    int codigo = 0, numero = 0, nota = 0, tentativas = 0;
    QString serie, chave, xml;
    QDateTime dataHora, ultima;
};

// What came of one number. motivo goes to the table and the log, resumo into the text returned to
// the caller; Resolver turns an empty situacao into 'P' or 'X'.
struct TDesfecho {
    QString situacao;          // empty: a failure (one more attempt)
    QString motivo, resumo;
    int cStat = 0;
};

// Letters are kept along with digits, so "12.ABC.345/01DE-35" becomes "12ABC34501DE35". Upper case
// comes first because the pattern would drop small letters.
QString CnpjLimpo(const QString& cnpj) {
    QString s = cnpj.toUpper();
    s.remove(QRegularExpression(QStringLiteral("[^0-9A-Z]")));
    return s;
}

// The row is claimed by an update whose transaction stays open until the
// outcome is marked: the row lock is the claim. Another computer that tries
// the same row meanwhile gets a lock conflict at once and skips it; one that
// comes after finds it moved (attempts or situation changed). A program that
// dies mid-way loses its connection, and the server drops the lock with it.
bool Reservar(TConexao& c, TTransacao& tr, const TPendente& p) {
    // True only when exactly one row was updated. If the list was read with 2 attempts and another
    // computer has since left 3, no row matches and the number is skipped.
    try {
        TConsulta q(c, QStringLiteral("UPDATE NFE_NUMERO_PENDENTE SET ULTIMA_TENTATIVA = CURRENT_TIMESTAMP WHERE CODIGO = :C "
                                      "AND SITUACAO = 'P' AND COALESCE(TENTATIVAS, 0) = :T"), &tr);
        q.Param("C").ComoInteiro(p.codigo);
        q.Param("T").ComoInteiro(p.tentativas);
        q.Executar();
        return q.RegistrosAfetados() == 1;
    } catch (const std::exception& e) {
        // Whatever the database raised, a lock conflict or another error, the row is left alone
        // and its attempts do not go up.
        LogInfo(kNFe, QStringLiteral("numero pendente: em uso por outro computador"),
                QStringLiteral("numero %1: %2").arg(p.numero).arg(MensagemDaExcecao(e)));
        return false;
    }
}

TOpcoesTransacao SemEsperarTrava() {
    TOpcoesTransacao o;
    o.esperarTrava = false;
    return o;
}

// Closes an attempt inside the claiming transaction. Every mark adds one to TENTATIVAS, also when
// the row stays 'P', which is what makes a stale list fail in Reservar. RESOLVIDO_EM is filled
// only for 'I' and 'C'.
void Marcar(TConexao& c, TTransacao& tr, const TPendente& p, const QString& situacao, const QString& motivo) {
    const bool resolvido = situacao == QLatin1String("I") || situacao == QLatin1String("C");
    TConsulta q(c, QStringLiteral("UPDATE NFE_NUMERO_PENDENTE SET SITUACAO = :S, MOTIVO = :M, ULTIMA_TENTATIVA = CURRENT_TIMESTAMP, "
                                  "TENTATIVAS = COALESCE(TENTATIVAS, 0) + 1%1 WHERE CODIGO = :C AND SITUACAO = 'P'")
                       .arg(resolvido ? QStringLiteral(", RESOLVIDO_EM = CURRENT_TIMESTAMP") : QString()), &tr);
    q.Param("S").ComoTexto(situacao);
    q.Param("M").ComoTexto(motivo.left(500));
    q.Param("C").ComoInteiro(p.codigo);
    q.Executar();
}

// The NF-e row of an old number, when the company has none for it.
void LinhaDoNumero(TDados& d, int empresa, const TPendente& p, const QString& chave, const QString& situacao,
                   const QString& protocolo, const QString& obs, const QString& xml, const QString& xmlCanc) {
    // Runs apart from the transaction that holds the claim, so this row can remain even if the
    // mark on the pending number is lost. The count below then keeps the repeated attempt from
    // adding a second row.
    EmTransacaoPropria(d.Conexao, [&](TTransacao& tr) {
        TConsulta e(d.Conexao, QStringLiteral("SELECT COUNT(*) FROM NFE_MASTER WHERE FKEMPRESA = :E AND MODELO = '55' AND SERIE = :S "
                                              "AND NUMERO = :N"), &tr);
        e.Param("E").ComoInteiro(empresa);
        e.Param("S").ComoTexto(p.serie);
        e.Param("N").ComoInteiro(p.numero);
        e.Abrir();
        // Any row with this company, series and number is enough, whatever its situation; it is
        // left as it is.
        if (e.Campo(0).ComoInteiro() > 0) return;
        TConsulta q(d.Conexao, QStringLiteral(
                                   "INSERT INTO NFE_MASTER (CODIGO, NUMERO, CHAVE, MODELO, SERIE, DATA_EMISSAO, DATA_SAIDA, HORA_EMISSAO, "
                                   "ID_EMITENTE, FKEMPRESA, ID_CLIENTE, FK_USUARIO, FK_CAIXA, FK_VENDEDOR, SUBTOTAL, TOTAL, SITUACAO, "
                                   "FLAG, PROTOCOLO, OBSCONTRIBUINTE, XML, XML_CANCELAMENTO) VALUES (:CODIGO, :N, :K, '55', :S, :D, :D, "
                                   ":H, :E, :E, 0, :U, 0, 0, 0, 0, :SIT, 'N', :P, :OBS, :X, :XC)"), &tr);
        q.Param("CODIGO").ComoInteiro(d.CodigoNFe(QStringLiteral("NFE_MASTER")));
        q.Param("N").ComoInteiro(p.numero);
        q.Param("K").ComoTexto(chave.left(50));
        q.Param("S").ComoTexto(p.serie);
        // The dates come from the moment the number was put aside, not from the old note's XML.
        // The one parameter fills both the issue and the exit date, as :E fills both issuer and
        // company.
        q.Param("D").ComoData(p.dataHora.date());
        q.Param("H").ComoDataHora(p.dataHora);
        q.Param("E").ComoInteiro(empresa);
        q.Param("U").ComoInteiro(d.idUsuario);
        q.Param("SIT").ComoTexto(situacao);
        // The protocol and the two XML columns receive NULL rather than empty text when there is
        // nothing to store.
        if (protocolo.isEmpty()) q.Param("P").Nulo();
        else q.Param("P").ComoTexto(protocolo.left(20));
        q.Param("OBS").ComoTexto(obs);
        if (xml.isEmpty()) q.Param("X").Nulo();
        else q.Param("X").ComoTexto(xml);
        if (xmlCanc.isEmpty()) q.Param("XC").Nulo();
        else q.Param("XC").ComoTexto(xmlCanc);
        q.Executar();
    });
}

// Called when the query shows the old number authorised: the operation already has its contingency
// note, so the old one must not stand beside it. Needs the authorisation protocol found by that
// query. A failure is returned with an empty situacao, not raised from the sending.
TDesfecho Cancelar(TDados& d, TComponenteNFe& comp, int empresa, const QString& cnpj, const TPendente& p,
                   const QString& protocolo) {
    LogInfo(kNFe, QStringLiteral("numero pendente: cancelando"), QStringLiteral("chave %1 protocolo %2").arg(p.chave, protocolo));
    TEventoNFe e;
    e.tipo = TTipoEventoNFe::Cancelamento;
    e.tpAmb = comp.Ambiente();
    e.CNPJ = cnpj;
    e.chNFe = p.chave;
    e.dhEvento = Relogio::Agora();
    e.nSeqEvento = 1;
    e.nProt = protocolo;
    e.xJust = QStringLiteral("NF-e substituida por emissao em contingencia apos falha de comunicacao com a Sefaz");
    // Stays 0 if signing or sending raises, which leads to the failure branch at the end.
    int cStat = 0;
    QString erro, xmlCanc;
    try {
        TDocXml lote = EventoNFe::MontarAssinado({e}, 1, comp.Certificado(), comp.PastaEsquemas());
        const QByteArray envio = XmlDoDocumento(lote.get());
        const TRespostaSefaz r = comp.Cliente().EnviarEvento(envio);
        const TJulgamentoSefaz j = JulgamentoSefaz::Evento(r, p.chave, QStringLiteral("110111"), 1, comp.Ambiente());
        // Copied before the event's XML is put together. If that last step raises, an accepted
        // cancellation still counts as one and the row is written without its cancellation XML.
        cStat = j.cStat;
        erro = j.xMotivo;
        if (!j.protocolo.xml.isEmpty()) xmlCanc = QString::fromUtf8(ProcNFe::MontarEvento(envio, j.protocolo.xml));
    } catch (const std::exception& ex) {
        erro = MensagemDaExcecao(ex);
    }
    TDesfecho r;
    r.cStat = cStat;
    // 573 is Sefaz's duplicate-event answer. It belongs here because an earlier attempt may have
    // been registered and its reply lost; the repeat then ends as 'C' instead of failing until the
    // attempts run out.
    if (cStat == 135 || cStat == 136 || cStat == 155 || cStat == 573) {
        LinhaDoNumero(d, empresa, p, p.chave, QStringLiteral("3"), protocolo,
                      QStringLiteral("Numero enviado sem resposta da Sefaz antes da contingencia; tinha sido autorizado e foi cancelado."),
                      p.xml, xmlCanc);
        r.situacao = QStringLiteral("C");
        r.motivo = QStringLiteral("Cancelada (cStat %1): a operacao foi documentada pela nota em contingencia.").arg(cStat);
        r.resumo = QStringLiteral("NF-e %1 (serie %2): tinha sido autorizada sem a resposta chegar e foi CANCELADA.").arg(p.numero).arg(p.serie);
    } else if (cStat == 501) {
        // Goes straight to 'X' without further attempts, since asking again cannot bring the
        // deadline back.
        r.situacao = QStringLiteral("X");
        r.motivo = QStringLiteral("A NF-e ") + p.chave + QStringLiteral(" foi AUTORIZADA e o prazo do cancelamento venceu (501): procure o "
                                                                        "contador para o cancelamento extemporaneo.");
    } else {
        // situacao stays empty, so the number gets another attempt while its limit allows.
        r.motivo = QStringLiteral("Cancelamento nao registrado (cStat %1): %2").arg(cStat).arg(erro);
    }
    return r;
}

TDesfecho Inutilizar(TDados& d, TComponenteNFe& comp, int empresa, const QString& cnpj, const TPendente& p) {
    // ResolverUm has set the component to the old key's form of issue; the voiding request is sent
    // under the normal one.
    comp.DefinirFormaEmissao(TFormaEmissao::teNormal);
    LogInfo(kNFe, QStringLiteral("numero pendente: inutilizando"), QStringLiteral("numero %1 serie %2").arg(p.numero).arg(p.serie));
    TInutilizacaoNFe i;
    i.tpAmb = comp.Ambiente();
    // The access key opens with the two-digit state code followed by year and month. A key
    // starting with 3524 gives cUF "35" and ano 24; if those two digits are not a number, the year
    // comes from the stored date, 2024 giving 24.
    i.cUF = p.chave.left(2);
    bool ok = false;
    const int ano = p.chave.mid(2, 2).toInt(&ok);
    i.ano = ok ? ano : p.dataHora.date().year() % 100;
    i.CNPJ = cnpj;
    i.mod = QStringLiteral("55");
    // A series that is not a number is sent as 0.
    i.serie = p.serie.toInt(&ok);
    if (!ok) i.serie = 0;
    // The request works on a range; equal ends limit it to this one number.
    i.nNFIni = i.nNFFin = p.numero;
    i.xJust = QStringLiteral("Numero de NF-e enviado sem resposta da Sefaz e nao autorizado, substituido por emissao em contingencia");
    int cStat = 0;
    QString motivo, erro;
    try {
        TDocXml doc = InutilizacaoNFe::MontarAssinado(i, comp.Certificado(), comp.PastaEsquemas());
        const TRespostaSefaz r = comp.Cliente().Inutilizar(XmlDoDocumento(doc.get()));
        cStat = r.cStat;
        motivo = r.xMotivo.trimmed();
    } catch (const std::exception& ex) {
        erro = MensagemDaExcecao(ex);
    }
    TDesfecho r;
    r.cStat = cStat;
    // 256 and 563 are Sefaz's answers for a number already voided or a range already requested.
    // They count as success so that a repeat after a lost reply can finish.
    if (cStat == 102 || cStat == 256 || cStat == 563) {
        // The text takes the place of the key because Sefaz has no note under it. Situation '5'
        // marks the voided number, where cancelled ones receive '3'.
        LinhaDoNumero(d, empresa, p, QStringLiteral("CHAVE NAO GERADA"), QStringLiteral("5"), {},
                      QStringLiteral("Numero enviado sem resposta da Sefaz antes da contingencia; nao constava na Sefaz e foi inutilizado."),
                      {}, {});
        r.situacao = QStringLiteral("I");
        r.motivo = QStringLiteral("Numero inutilizado (cStat %1): a nota nao constava na Sefaz.").arg(cStat);
        r.resumo = QStringLiteral("NF-e %1 (serie %2): não constava na Sefaz e foi inutilizada.").arg(p.numero).arg(p.serie);
    } else {
        // Either the service's reason or the exception's text is normally blank, and trimmed
        // removes the space this leaves at the end. Passing both to a single arg keeps a percent
        // sign in the first from being taken as a place mark.
        r.motivo = QStringLiteral("Inutilizacao nao homologada (cStat %1): %2 %3").arg(cStat).arg(motivo, erro).trimmed();
    }
    return r;
}

// Asks Sefaz about the old key before doing anything, since the answer decides between cancelling,
// voiding and simply recording. Runs while Resolver holds the claim on the row.
TDesfecho ResolverUm(TDados& d, TComponenteNFe& comp, int empresa, const QString& cnpj, const TPendente& p) {
    const TFormaEmissao tipo = TipoEmissaoDaChaveNFe(p.chave);
    LogPasso(kNFe, QStringLiteral("numero pendente: consultando a chave antiga"),
             QStringLiteral("numero %1 serie %2 | chave %3 | %4").arg(p.numero).arg(p.serie, p.chave, NomeTipoEmissaoNFe(tipo)));
    comp.LimparNotas();
    // The form of issue is read from the key itself, so the query follows the way the old note was
    // sent and not the component's current setting.
    AplicarFormaEmissaoNFe(comp, tipo);
    int cStat = 0;
    QString erro, protocolo;
    try {
        TNotaEnviada nota;
        if (!p.xml.trimmed().isEmpty()) nota = TNotaEnviada::DoXml(p.xml.toUtf8());
        // Set after the XML is read, so the stored key and the current environment prevail.
        // Without XML these two are all the answer can be compared with.
        nota.chave = p.chave;
        nota.tpAmb = comp.Ambiente();
        const TJulgamentoSefaz j = JulgamentoSefaz::Consulta(comp.Cliente().ConsultarProtocolo(p.chave), nota);
        cStat = j.cStat;
        if (!j.xMotivo.isEmpty()) erro = j.xMotivo;
        // For a note already cancelled the number comes from protocoloNota, otherwise from
        // protocolo. Cancelar sends it in the event, and it is also stored in the NFE_MASTER row.
        protocolo = (j.desfecho == TDesfechoSefaz::Cancelada ? j.protocoloNota.nProt : j.protocolo.nProt).trimmed();
        if (j.desfecho == TDesfechoSefaz::SemRespostaValida && JulgamentoSefaz::StatusAutoriza(cStat)) {
            // An answer not about this note settles nothing.
            erro = j.divergencia;
            // Zero matches none of the outcomes below. Keeping the code would send the number on
            // to Cancelar on the strength of an answer that does not fit the note.
            cStat = 0;
        }
    } catch (const std::exception& ex) {
        erro = MensagemDaExcecao(ex);
    }
    TDesfecho r;
    r.cStat = cStat;
    if (cStat == 100 || cStat == 150) {
        r = Cancelar(d, comp, empresa, cnpj, p, protocolo);
        // Puts back the query's code so the log shows what Sefaz said about the key; the
        // cancellation's own code remains in motivo.
        r.cStat = cStat;
    } else if (cStat == 101 || cStat == 135 || cStat == 151 || cStat == 155) {
        // Cancelled before this attempt: nothing is sent, and only the missing NFE_MASTER row is
        // added, without cancellation XML.
        LinhaDoNumero(d, empresa, p, p.chave, QStringLiteral("3"), protocolo,
                      QStringLiteral("Numero enviado sem resposta da Sefaz antes da contingencia; ja constava cancelado."), p.xml, {});
        r.situacao = QStringLiteral("C");
        r.motivo = QStringLiteral("A NF-e ja constava cancelada na Sefaz (cStat %1).").arg(cStat);
        r.resumo = QStringLiteral("NF-e %1 (serie %2): já constava cancelada.").arg(p.numero).arg(p.serie);
    } else if (CStatDenegado(cStat)) {
        // Neither cancelled nor voided here; the number leaves the queue at once and no NFE_MASTER
        // row is written.
        r.situacao = QStringLiteral("X");
        r.motivo = QStringLiteral("A NF-e ") + p.chave + QStringLiteral(" consta DENEGADA na Sefaz (cStat %1): procure o contador.").arg(cStat);
    } else if (cStat == 217) {
        // 217 means Sefaz has no such note, so there is nothing to cancel and the unused number is
        // voided.
        r = Inutilizar(d, comp, empresa, cnpj, p);
    } else {
        // Covers every other code as well as 0 after an exception or a mismatched answer. The
        // number stays in the queue until its attempts run out.
        r.motivo = QStringLiteral("Consulta sem desfecho (cStat %1): %2").arg(cStat).arg(erro);
    }
    return r;
}
}  // namespace

// Puts the old number aside and renumbers the note. False means it was not done and the reason is
// in the log, so the caller must not go on as if the note had its new number.
bool TNumeroPendenteNFe::RegistrarERenumerar(TConexao& c, int aFkNFe, int aEmpresa, const QString& aSerie, int aNumeroAntigo,
                                            const QString& aChaveAntiga, const QString& aXmlAntigo, int aNumeroNovo,
                                            const QString& aCnfNovo) {
    const QString chave = aChaveAntiga.trimmed();
    // Resolver relies on these values later: it consults by the 44-character key, and a new number
    // equal to the old would put the number still in use up for cancelling or voiding.
    if (aFkNFe <= 0 || aNumeroAntigo <= 0 || aNumeroNovo <= 0 || aNumeroNovo == aNumeroAntigo || chave.size() != 44) {
        LogErro(kNFe, QStringLiteral("numero pendente: dados insuficientes para registrar"),
                QStringLiteral("nota %1 | antigo %2 | novo %3 | chave \"%4\"").arg(aFkNFe).arg(aNumeroAntigo).arg(aNumeroNovo).arg(chave));
        return false;
    }
    try {
        // Both statements stand or fall together. A pending row without the renumbering would let
        // Resolver cancel or void a number the note still carries; a renumbering without the row
        // would lose track of the old one.
        EmTransacaoPropria(c, [&](TTransacao& tr) {
            TConsulta i(c, QStringLiteral("INSERT INTO NFE_NUMERO_PENDENTE (CODIGO, FKEMPRESA, SERIE, NUMERO, CHAVE, XML, FK_NFE_MASTER, "
                                          "DATAHORA, SITUACAO, TENTATIVAS) VALUES (GEN_ID(GEN_NFE_NUMERO_PENDENTE, 1), :E, :S, :N, "
                                          ":K, :X, :F, CURRENT_TIMESTAMP, 'P', 0)"), &tr);
            i.Param("E").ComoInteiro(aEmpresa);
            i.Param("S").ComoTexto(aSerie.trimmed().left(10));
            i.Param("N").ComoInteiro(aNumeroAntigo);
            i.Param("K").ComoTexto(chave);
            i.Param("X").ComoTexto(aXmlAntigo);
            i.Param("F").ComoInteiro(aFkNFe);
            i.Executar();
            // Key, XML and protocol belong to the old number, so they are cleared along with the
            // marks of the unanswered sending; the note can then be issued afresh with the new
            // CNF.
            TConsulta u(c, QStringLiteral("UPDATE NFE_MASTER SET NUMERO = :N, CNF = :CNF, CHAVE = NULL, XML = NULL, PROTOCOLO = NULL, "
                                          "ENVIO_SEM_RESPOSTA = NULL, CONT_RECUSA = NULL WHERE CODIGO = :C"), &tr);
            u.Param("N").ComoInteiro(aNumeroNovo);
            u.Param("CNF").ComoTexto(aCnfNovo);
            u.Param("C").ComoInteiro(aFkNFe);
            u.Executar();
            // Raising from inside the transaction also discards the pending row just inserted.
            if (u.RegistrosAfetados() != 1)
                throw Excecao(QStringLiteral("a NF-e %1 nao foi encontrada para receber o numero novo").arg(aFkNFe));
        });
    } catch (const std::exception& e) {
        LogErro(kNFe, QStringLiteral("numero pendente: nao registrou"), MensagemDaExcecao(e));
        return false;
    }
    LogAviso(kNFe, QStringLiteral("NF-e sem resposta: numero guardado para regularizar"),
             QStringLiteral("nota %1 | numero %2 (chave %3) -> contingencia no numero %4").arg(aFkNFe).arg(aNumeroAntigo).arg(chave).arg(aNumeroNovo));
    return true;
}

// A database error also gives 0, so 0 does not prove that no number is pending.
int TNumeroPendenteNFe::Contar(TConexao& c, const QString& aSituacao, int aEmpresa) {
    try {
        TConsulta q(c, QStringLiteral("SELECT COUNT(*) FROM NFE_NUMERO_PENDENTE WHERE SITUACAO = :S AND FKEMPRESA = :E"));
        q.Param("S").ComoTexto(aSituacao);
        q.Param("E").ComoInteiro(aEmpresa);
        q.Abrir();
        return q.Campo(0).ComoInteiro();
    } catch (const std::exception&) {
        return 0;
    }
}

// Works through the company's pending numbers at least ten minutes old: one put aside at 10:00 is
// first taken at 10:10. Returns how many ended cancelled or voided, and aResumo gets one line for
// each of those and for each that needs attention. Numbers left pending appear only in the log.
int TNumeroPendenteNFe::Resolver(TDados& d, TComponenteNFe* comp, const QString& aCnpjEmitente, QString& aResumo) {
    aResumo.clear();
    if (!comp) return 0;
    const QString cnpj = CnpjLimpo(aCnpjEmitente);
    const int empresa = d.idEmpresa;
    std::vector<TPendente> lista;
    try {
        // Only the logged company's numbers: another company's are consulted
        // and cancelled under its own certificate, never this one.
        TConsulta q(d.Conexao, QStringLiteral("SELECT CODIGO, NUMERO, SERIE, CHAVE, XML, COALESCE(FK_NFE_MASTER, 0), DATAHORA, "
                                              "COALESCE(TENTATIVAS, 0), ULTIMA_TENTATIVA FROM NFE_NUMERO_PENDENTE WHERE SITUACAO = 'P' "
                                              "AND FKEMPRESA = :E AND DATAHORA <= DATEADD(-10 MINUTE TO CURRENT_TIMESTAMP) ORDER BY CODIGO"));
        q.Param("E").ComoInteiro(empresa);
        q.Abrir();
        // The whole list is read before any work, so this query is closed when the exchanges with
        // Sefaz begin. Its data may be stale by the time a row's turn comes, which Reservar
        // checks.
        for (; !q.Eof(); q.Proximo()) {
            TPendente p;
            p.codigo = q.Campo(0).ComoInteiro();
            p.numero = q.Campo(1).ComoInteiro();
            p.serie = q.Campo(2).ComoTexto().trimmed();
            p.chave = q.Campo(3).ComoTexto().trimmed();
            p.xml = q.Campo(4).ComoTexto();
            p.nota = q.Campo(5).ComoInteiro();
            p.dataHora = q.Campo(6).ComoDataHora();
            p.tentativas = q.Campo(7).ComoInteiro();
            if (!q.Campo(8).EhNulo()) p.ultima = q.Campo(8).ComoDataHora();
            lista.push_back(p);
        }
    } catch (const std::exception& e) {
        LogErro(kNFe, QStringLiteral("numero pendente: lista ilegivel"), MensagemDaExcecao(e));
        return 0;
    }
    int resolvidos = 0;
    QStringList resumo;
    for (const TPendente& p : lista) {
        // One try per number: an exception is logged and the loop goes on to the next.
        try {
            bool reservado = false;
            TDesfecho r;
            // The order is fixed: claim, resolve, mark. The exchange with Sefaz happens inside
            // this transaction so that the lock lasts until the outcome is written; ending it
            // earlier would let another computer act on the same number.
            EmTransacaoPropria(d.Conexao, [&](TTransacao& tr) {
                reservado = Reservar(d.Conexao, tr, p);
                if (!reservado) return;
                r = ResolverUm(d, *comp, empresa, cnpj, p);
                // The fifth failure is the last: with 3 earlier attempts 3 + 1 = 4 keeps the row
                // at 'P', with 4 the sum reaches 5 and it becomes 'X', which later runs no longer
                // select.
                if (r.situacao.isEmpty()) r.situacao = p.tentativas + 1 < 5 ? QStringLiteral("P") : QStringLiteral("X");
                Marcar(d.Conexao, tr, p, r.situacao, r.motivo);
            }, SemEsperarTrava());
            if (!reservado) continue;
            // Counted after the transaction call has returned, so a number whose mark raised is
            // not included.
            if (r.situacao == QLatin1String("I") || r.situacao == QLatin1String("C")) ++resolvidos;
            if (r.situacao == QLatin1String("X"))
                r.resumo = QStringLiteral("NF-e %1 (serie %2): precisa de atenção -- o motivo está no NFe.log de hoje.").arg(p.numero).arg(p.serie);
            if (!r.resumo.isEmpty()) resumo << r.resumo;
            LogInfo(kNFe, QStringLiteral("numero pendente: resultado"),
                    QStringLiteral("numero %1 | nota %2 | consulta %3 | desfecho \"%4\"")
                        .arg(p.numero).arg(p.nota).arg(r.cStat).arg(r.situacao == QLatin1String("P") ? QString() : r.situacao));
            if (r.situacao == QLatin1String("P") || r.situacao == QLatin1String("X"))
                LogAviso(kNFe, QStringLiteral("numero pendente: falha ao resolver"), QStringLiteral("numero %1: %2").arg(p.numero).arg(r.motivo));
        } catch (const std::exception& e) {
            LogErro(kNFe, QStringLiteral("numero pendente: falha ao resolver"), QStringLiteral("numero %1: %2").arg(p.numero).arg(MensagemDaExcecao(e)));
        }
    }
    // ResolverUm leaves the component in the form of the last key consulted; without this the next
    // note would be issued in that form.
    comp->DefinirFormaEmissao(TFormaEmissao::teNormal);
    aResumo = resumo.join(QLatin1Char('\n')).trimmed();
    return resolvidos;
}
