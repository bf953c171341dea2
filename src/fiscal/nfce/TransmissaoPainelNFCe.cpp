/*
 * Carries one stored note from its database row to a recorded outcome. Transmitir compares the row
 * with the grid and reserves the note, Enviar obtains and sends the XML, Desfecho chooses the new
 * state from the answer, and Gravar stores it. TNota travels through these steps with what was
 * read, what was sent and the error text. The outcome is stored before the attempt is logged, so a
 * logging failure cannot change what the operator is told. The builder is shared by the whole
 * process and must be installed before a note that needs rebuilding is sent.
 */
#include "fiscal/nfce/TransmissaoPainelNFCe.h"
#include "platform/fiscal/ChaveAcesso.h"

#include "core/data/Dados.h"
#include "core/log/Log.h"
#include "fiscal/nfce/LogNFCe.h"
#include "fiscal/nfce/ServiceNFCe.h"
#include "fiscal/nfe/CertificadoLocal.h"
#include "fiscal/nfe/ConfiguracaoNFe.h"
#include "fiscal/nfe/MensagemSEFAZ.h"
#include "platform/base/Excecao.h"
#include "platform/db/Consulta.h"
#include "platform/db/Transacao.h"
#include "platform/fiscal/ClienteSefaz.h"
#include "platform/fiscal/ProcNFe.h"
#include "platform/fiscal/XmlNFe.h"

#include <QStringList>

namespace {
const QString kFiscal = QStringLiteral("Fiscal");
const QString kCRLF = QStringLiteral("\r\n");

// A function-local static is created on first use, so installing the builder does not depend on
// the order in which other globals are initialised.
std::shared_ptr<IMontadorNFCePainel>& Montador() {
    static std::shared_ptr<IMontadorNFCePainel> m;
    return m;
}

// These four states can still be sent. The WHERE clause in Gravar lists the same four, so a change
// here must be made there too.
bool Aguardando(const QString& s) {
    return s == QLatin1String("G") || s == QLatin1String("O") || s == QLatin1String("R") || s == QLatin1String("D");
}
bool Cancelamento(int c) { return c == 101 || c == 218; }
bool Denegacao(int c) { return c == 110 || c == 301 || c == 302 || c == 303; }
bool Duplicidade(int c) { return c == 204 || c == 539; }
}  // namespace

void DefinirMontadorNFCePainel(std::shared_ptr<IMontadorNFCePainel> montador) { Montador() = std::move(montador); }
std::shared_ptr<IMontadorNFCePainel> MontadorNFCePainel() { return Montador(); }

// The first two lines hold the row as Transmitir read it; the last is filled by Enviar.
// xmlGuardado stays as read, which lets the key repair start from the stored document.
struct TTransmissaoPainelNFCe::TNota {
    int codigo = 0, numero = 0, venda = 0;
    QString situacao, protocolo, xmlGuardado, contingencia;
    QString xmlEnviado, chave, excecao;
};

// The client is copied, not moved, because both m_cliente and the transmitter need it. The data
// object is held by reference and must outlive this one.
TTransmissaoPainelNFCe::TTransmissaoPainelNFCe(TDados& dados, std::shared_ptr<TClienteSefaz> cliente,
                                               std::shared_ptr<IMontadorNFCePainel> montador)
    : d(dados), m_cliente(cliente), m_montador(std::move(montador)), m_transmissor(cliente) {}

// Checks shape only: 44 characters, with capitals allowed just at indexes 6 to 19, the issuer's
// tax number. The check digit is not computed here, so callers that store a key also use
// ChaveAcesso::Conferida.
bool TTransmissaoPainelNFCe::ChaveNFCeValida(const QString& k) {
    if (k.size() != 44) return false;
    for (int i = 0; i < 44; ++i) {
        const QChar c = k.at(i);
        const bool digito = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        const bool maiuscula = c >= QLatin1Char('A') && c <= QLatin1Char('Z');
        if (i >= 6 && i < 20 ? !(digito || maiuscula) : !digito) return false;
    }
    return true;
}

QString TTransmissaoPainelNFCe::ExtrairChaveDoTexto(const QString& texto) {
    QStringList corridas;
    QString atual;
    // The added space closes a run that reaches the end of the text; without it a key in last
    // place would be lost.
    for (const QChar c : texto + QLatin1Char(' ')) {
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))) {
            atual += c;
        } else {
            // Runs shorter than 44 cannot hold a key and are dropped. Lowercase letters and
            // punctuation end a run.
            if (atual.size() >= 44) corridas << atual;
            atual.clear();
        }
    }
    // A run may have extra characters stuck to the key, so each start is tried. For "NFE" followed
    // by a key the run has 47 characters: starts 0 to 2 fail on a letter in first place and start
    // 3 matches.
    for (const QString& r : corridas)
        for (int i = 0; i + 44 <= r.size(); ++i)
            if (ChaveNFCeValida(r.mid(i, 44))) return r.mid(i, 44);
    return {};
}

TEnvioPainelNFCe TTransmissaoPainelNFCe::Transmitir(int nota, const QString& naGrade, bool todos) {
    TEnvioPainelNFCe res;
    TNota n;
    n.codigo = nota;
    try {
        // The read has its own short transaction, committed before the network is used, so it does
        // not stay open while the authority answers.
        TTransacao tr(d.Conexao, TOpcoesTransacao::Leitura());
        tr.Iniciar();
        TConsulta q(d.Conexao, QStringLiteral("SELECT SITUACAO, PROTOCOLO, XML, FK_VENDA, NUMERO, COALESCE(FLAG_CONTINGENCIA, 'N') "
                                              "FROM NFCE_MASTER WHERE CODIGO = :C"),
                    &tr);
        q.Param("C").ComoInteiro(nota);
        q.Abrir();
        if (!q.Vazia()) {
            n.situacao = q.Campo(0).ComoTexto().trimmed();
            n.protocolo = q.Campo(1).ComoTexto().trimmed();
            n.xmlGuardado = q.Campo(2).ComoTexto();
            n.venda = q.Campo(3).ComoInteiro();
            n.numero = q.Campo(4).ComoInteiro();
            n.contingencia = q.Campo(5).ComoTexto().trimmed();
        }
        tr.Commit();
    } catch (const std::exception& e) {
        LogAviso(kFiscal, QStringLiteral("F5: situacao da nota nao lida"), MensagemDaExcecao(e));
        // With the grid's state as a fallback, the comparison below finds no difference and the
        // reservation decides whether to go on.
        n.situacao = naGrade.trimmed();
    }
    // A stale list stops here: with "G" in the grid and "T" in the row, nothing is sent. A missing
    // row leaves the state empty, passes this test and ends at the next one.
    if (!n.situacao.isEmpty() && n.situacao != naGrade.trimmed()) {
        res.desfecho = TEnvioPainelNFCe::Conflito;
        if (!todos) {
            res.titulo = QStringLiteral("Falta preencher");
            res.mensagem = QStringLiteral("Esta NFCe foi atualizada por outro terminal (SITUACAO atual no banco: ") + n.situacao +
                           QStringLiteral(", no grid: ") + naGrade.trimmed() + QStringLiteral(").") + kCRLF +
                           QStringLiteral("A lista vai ser atualizada. Se ainda for necessario retransmitir, selecione novamente e tente.");
        }
        return res;
    }
    // A note that is not waiting returns the default result, Nada with no text.
    if (!Aguardando(n.situacao)) return res;
    // The queue's reservation: one sender per note at a time, whoever it is.
    TServiceNFCe svc(d.Conexao, m_cliente, d.idUsuario);
    // Taken only after the checks above, so a note that will not be sent is not reserved. A
    // refusal is logged in list runs too, though its dialog text is then left out.
    if (!svc.ReservarParaEnvio(nota, true)) {
        res.desfecho = TEnvioPainelNFCe::Conflito;
        if (!todos) {
            res.titulo = QString::fromUtf8("Atenção");
            res.mensagem = QString::fromUtf8("Esta NFC-e está sendo transmitida agora por outro terminal ou pela fila "
                                             "automática.\r\nAguarde um minuto e, se ainda for preciso, tente de novo.");
        }
        LogInfo(kFiscal, QStringLiteral("F5: nota reservada por outro"), QStringLiteral("nota %1").arg(nota));
        return res;
    }
    return Enviar(n, todos);
}

TEnvioPainelNFCe TTransmissaoPainelNFCe::Enviar(TNota& n, bool todos) {
    TEnvioPainelNFCe res;
    // A note signed off-line was printed with its key and QR code: it goes
    // out exactly as signed.
    const bool assinadaOffline = n.situacao == QLatin1String("O") && n.xmlGuardado.contains(QLatin1String("<Signature"));
    // A failure in this block returns before sending, with Recusado and the warning flag. No
    // outcome is stored and RegistrarResultadoDoEnvio is not called.
    try {
        if (assinadaOffline) {
            n.xmlEnviado = n.xmlGuardado;
        } else {
            // The builder is required only on this branch; a note already signed off-line goes out
            // without one.
            if (!m_montador) throw Excecao(QString::fromUtf8("A montagem da NFC-e não está disponível neste programa."));
            // Must come before MontarNFCe, which builds from the rows this call refreshes. It is
            // skipped once the note has a protocol or is flagged as contingency.
            if (n.protocolo.isEmpty() && n.contingencia != QLatin1String("S")) m_montador->AtualizarItensPeloCadastro(d, n.codigo);
            // StatusServico reports a failure as cStat 0 instead of throwing, so a timeout counts
            // as off-line just like any answer other than 107.
            const bool online = m_transmissor.StatusServico().cStat == 107;
            n.xmlEnviado = m_montador->MontarNFCe(d, n.codigo, online);
        }
    } catch (const std::exception& e) {
        res.desfecho = TEnvioPainelNFCe::Recusado;
        res.titulo = QStringLiteral("Falha");
        res.mensagem = MensagemDaExcecao(e);
        res.aviso = true;
        LogErro(kFiscal, QStringLiteral("F5: nota nao montada"), QStringLiteral("nota %1 | %2").arg(n.codigo).arg(res.mensagem));
        return res;
    }
    // The key is taken from the XML about to be sent, since a rebuild may give another one than
    // the row holds. It is the key used for the recovery query and the log.
    n.chave = TTransmissorNFCe::ChaveDoXml(n.xmlEnviado);
    LogPasso(kFiscal, QStringLiteral("F5: enviando a NFC-e"), QStringLiteral("nota %1 | chave %2").arg(n.codigo).arg(n.chave));
    const TResultadoTransmissaoNFCe r = m_transmissor.Enviar(n.xmlEnviado, QStringLiteral("1"));
    // cStat 0 means no usable answer. The text is kept because both the operator's message and the
    // log row need it.
    if (r.cStat == 0) n.excecao = r.xMotivo.isEmpty() ? r.Divergencia : r.xMotivo;
    // Desfecho runs first so that the note's state is settled before the attempt is recorded.
    res = Desfecho(n, r, todos);
    RegistrarResultadoDoEnvio(n, r, n.excecao);
    return res;
}

TEnvioPainelNFCe TTransmissaoPainelNFCe::Desfecho(TNota& n, const TResultadoTransmissaoNFCe& r, bool todos) {
    TEnvioPainelNFCe res;
    res.cStat = r.cStat;
    // Shared by the direct answer and the recovery query. Authorization is reported only if Gravar
    // changed the row; otherwise the result is Conflito without a message.
    auto autorizada = [&](const TResultadoTransmissaoNFCe& com, bool pelaConsulta) {
        if (!Gravar(n, QStringLiteral("T"), com, true, true)) {
            res.desfecho = TEnvioPainelNFCe::Conflito;
            return;
        }
        res.desfecho = TEnvioPainelNFCe::Autorizada;
        res.pelaConsulta = pelaConsulta;
        // In a whole-list run the outcome is set but no text, so no dialog appears for each note.
        if (todos) return;
        res.sucesso = true;
        if (pelaConsulta) {
            res.titulo = QStringLiteral("Nota transmitida");
            res.mensagem = QString::fromUtf8("O envio caiu no meio do caminho, mas a consulta confirmou: a NFC-e foi autorizada "
                                             "pela Sefaz.");
            res.observacao = QStringLiteral("Protocolo gravado -- nada precisa ser reenviado.");
        } else {
            res.titulo = QStringLiteral("Pronto");
            res.mensagem = QStringLiteral("NFCe transmitido com sucesso!");
        }
    };
    // Builds a fresh result instead of using res, which is why the outcome and cStat are set again
    // here.
    auto comAviso = [&](TEnvioPainelNFCe::TDesfecho desfecho) {
        TEnvioPainelNFCe m = MensagemRetornoSefaz(r.cStat, r.xMotivo, n.excecao);
        m.desfecho = desfecho;
        m.cStat = r.cStat;
        m.aviso = true;
        return m;
    };
    if (r.Sucesso) {
        autorizada(r, false);
        return res;
    }
    if (Cancelamento(r.cStat)) {
        Gravar(n, QStringLiteral("C"), r, true, true);
        return comAviso(TEnvioPainelNFCe::Cancelada);
    }
    // The refused note keeps its key, protocol and XML in the row, but its dates and times are
    // left untouched.
    if (Denegacao(r.cStat)) {
        Gravar(n, QStringLiteral("X"), r, true, false);
        return comAviso(TEnvioPainelNFCe::Denegada);
    }
    // Stored as D straight away, without the query that 204 and 539 go through below. D is still a
    // waiting state, so the note can be sent again.
    if (r.cStat == 563) {
        Gravar(n, QStringLiteral("D"), r, true, true);
        return comAviso(TEnvioPainelNFCe::Duplicidade);
    }
    // In both cases the authority may already hold the note, so it is asked by key before anything
    // is concluded. If the connection drops after acceptance, the send gives cStat 0, the query
    // finds the authorization, and the note is stored as T with the protocol from the query.
    if (Duplicidade(r.cStat) || r.cStat == 0) {
        LogPasso(kFiscal, QStringLiteral("envio sem resposta - consultando a chave"), n.chave);
        const TResultadoTransmissaoNFCe c = m_transmissor.Consultar(n.chave, n.xmlEnviado);
        if (c.Sucesso) {
            TResultadoTransmissaoNFCe com = c;
            // The XML sent stands in when the query brings none, so the result passed on has a
            // document to store.
            if (com.XMLAssinado.trimmed().isEmpty()) com.XMLAssinado = n.xmlEnviado;
            autorizada(com, true);
            return res;
        }
        if (c.cStat == 0) LogAviso(kFiscal, QStringLiteral("consulta de recuperacao tambem falhou"), c.xMotivo);
        else LogInfo(kFiscal, QStringLiteral("consulta de recuperacao sem autorizacao"),
                     QStringLiteral("cStat=%1 %2").arg(c.cStat).arg(c.xMotivo));
        // Only the state and dates are written first, with comChave false, because the key and XML
        // are settled by the repair that follows.
        if (Duplicidade(r.cStat)) {
            Gravar(n, QStringLiteral("D"), r, false, true);
            CorrigirChaveAposDuplicidade(n, r, c);
            return comAviso(TEnvioPainelNFCe::Duplicidade);
        }
    }
    // No answer, or a rejection: the note stays as it was, waiting.
    TEnvioPainelNFCe m = comAviso(TEnvioPainelNFCe::SemDesfecho);
    // comAviso sets the warning flag for settled answers. It is cleared here because nothing was
    // decided, and a list run then does not stop on this note.
    m.aviso = false;
    return m;
}

// Returns true only when a row was really updated. The two flags choose which columns join the
// UPDATE, and the same conditions must guard the parameters bound below.
bool TTransmissaoPainelNFCe::Gravar(const TNota& n, const QString& situacao, const TResultadoTransmissaoNFCe& r, bool comChave,
                                    bool comDatas) {
    QStringList campos{QStringLiteral("SITUACAO = :SIT"), QStringLiteral("FLAG = 'N'"), QStringLiteral("ABERTO = 'N'")};
    // Values from the answer come first, with those of the note as fallback. The answer's key is
    // used only if it passes the check.
    const QString xml = r.XMLAssinado.trimmed().isEmpty() ? n.xmlEnviado : r.XMLAssinado;
    const QString chave = ChaveAcesso::Conferida(r.Chave) ? r.Chave : n.chave;
    if (comChave) campos << QStringLiteral("CHAVE = :CHAVE") << QStringLiteral("PROTOCOLO = :PROT") << QStringLiteral("XML = :XML");
    // Stays invalid unless the XML yields a date, and that validity decides both the date columns
    // and their parameters.
    QDateTime emissao;
    if (comDatas) {
        try {
            // The dates come from the document that was sent, not from the clock. If it cannot be
            // parsed the error is swallowed, so the new state is still stored, without dates.
            emissao = LerXmlNFe(ProcNFe::Nota(n.xmlEnviado.toUtf8())).infNFe.ide.dhEmi;
        } catch (const std::exception&) {
        }
        if (emissao.isValid())
            campos << QStringLiteral("DATA_EMISSAO = :D") << QStringLiteral("DATA_SAIDA = :D2") << QStringLiteral("HORA_EMISSAO = :H")
                   << QStringLiteral("HORA_SAIDA = :H2");
    }
    int linhas = 0;
    try {
        // One statement, one commit, and only while the note still waits: a
        // note another sender settled meanwhile is left as that one left it.
        EmTransacaoPropria(d.Conexao, [&](TTransacao& tr) {
            TConsulta q(d.Conexao,
                        QStringLiteral("UPDATE NFCE_MASTER SET %1 WHERE CODIGO = :C AND SITUACAO IN ('G', 'R', 'O', 'D')")
                            .arg(campos.join(QStringLiteral(", "))),
                        &tr);
            q.Param("SIT").ComoTexto(situacao);
            if (comChave) {
                q.Param("CHAVE").ComoTexto(chave);
                q.Param("PROT").ComoTexto(r.Protocolo.trimmed().left(20));
                q.Param("XML").ComoTexto(xml);
            }
            if (emissao.isValid()) {
                q.Param("D").ComoData(emissao.date());
                q.Param("D2").ComoData(emissao.date());
                q.Param("H") = emissao.time();
                q.Param("H2") = emissao.time();
            }
            q.Param("C").ComoInteiro(n.codigo);
            q.Executar();
            // Read inside the transaction but needed after it, hence the variable declared outside
            // the lambda.
            linhas = q.RegistrosAfetados();
        });
    } catch (const std::exception& e) {
        // A database error also returns false, so callers cannot tell it from a note already
        // settled; the log entries differ.
        LogErro(kFiscal, QStringLiteral("F5: desfecho nao gravado"), QStringLiteral("nota %1 | %2").arg(n.codigo).arg(MensagemDaExcecao(e)));
        return false;
    }
    if (linhas == 0)
        LogAviso(kFiscal, QStringLiteral("F5: nota ja resolvida por outro"), QStringLiteral("nota %1 | %2").arg(n.codigo).arg(situacao));
    return linhas > 0;
}

// Looks for a valid key in a fixed order: the query's reason, the send's reason, the bracketed
// text of the query, then the note's own. Each step runs only if the one before gave no key that
// checks.
void TTransmissaoPainelNFCe::CorrigirChaveAposDuplicidade(const TNota& n, const TResultadoTransmissaoNFCe& envio,
                                                          const TResultadoTransmissaoNFCe& consulta) {
    const QString base = n.xmlGuardado.trimmed().isEmpty() ? n.xmlEnviado : n.xmlGuardado;
    QString antiga;
    const int pos = base.indexOf(QLatin1String("Id=\""));
    // Seven characters are skipped: the four of Id=" and the three of the NFe prefix. What follows
    // is the 44-character key.
    if (pos >= 0) antiga = base.mid(pos + 7, 44);
    // The authority's key, as its answers tell it; the note's own otherwise.
    // Only a key (44 digits that check) goes into the note's XML and row.
    QString nova = ExtrairChaveDoTexto(consulta.xMotivo);
    if (!ChaveAcesso::Conferida(nova)) nova = ExtrairChaveDoTexto(envio.xMotivo);
    if (!ChaveAcesso::Conferida(nova)) {
        const int a = consulta.xMotivo.indexOf(QLatin1Char('[')), b = consulta.xMotivo.indexOf(QLatin1Char(']'));
        // Covers a bracketed key that the scan above did not accept; the cut to 44 drops anything
        // after it.
        if (a >= 0 && b > a) nova = consulta.xMotivo.mid(a + 1, b - a - 1).trimmed().left(44);
    }
    if (!ChaveAcesso::Conferida(nova)) nova = n.chave;
    // Without a single valid key the row is left as it is.
    if (!ChaveAcesso::Conferida(nova)) return;
    QString xml = base;
    // Replaces each occurrence, so copies of the old key elsewhere in the XML change along with
    // the Id. If no full old key was found, the XML is stored unchanged beside the new key.
    if (antiga.size() == 44) xml.replace(antiga, nova);
    try {
        // A separate transaction from the one in Gravar: if this fails, the state already
        // committed there remains.
        EmTransacaoPropria(d.Conexao, [&](TTransacao& tr) {
            TConsulta q(d.Conexao, QStringLiteral("UPDATE NFCE_MASTER SET CHAVE = :K, XML = :X WHERE CODIGO = :C"), &tr);
            q.Param("K").ComoTexto(nova);
            q.Param("X").ComoTexto(xml);
            q.Param("C").ComoInteiro(n.codigo);
            q.Executar();
        });
        LogInfo(kFiscal, QStringLiteral("chave corrigida apos duplicidade"),
                QStringLiteral("nota %1 | %2 -> %3").arg(n.codigo).arg(antiga, nova));
    } catch (const std::exception& e) {
        LogErro(kFiscal, QStringLiteral("chave nao corrigida apos duplicidade"), MensagemDaExcecao(e));
    }
}

TEnvioPainelNFCe TTransmissaoPainelNFCe::MensagemRetornoSefaz(int cStat, const QString& motivo, const QString& erro) {
    TEnvioPainelNFCe m;
    m.titulo = QString::fromUtf8("Atenção");
    // Without a status code only the text can tell what happened. Texts with these marks are
    // translated by content; "valida" matches in any case, the other two only as written.
    if (cStat == 0 && (erro.toLower().contains(QLatin1String("valida")) || erro.contains(QLatin1String("Element")) ||
                       erro.contains(QLatin1String("ID:")))) {
        const TMensagemSEFAZ t = TraduzirMensagemSEFAZ(erro);
        m.mensagem = t.Titulo + kCRLF + t.Descricao + kCRLF + t.AcaoSugerida;
        return m;
    }
    // Everything else is translated by code. The closing line repeats the raw reason, so the
    // operator sees the authority's words beside the translation.
    const TMensagemSEFAZ t = TraduzirCStat(cStat, cStat == 0 && motivo.isEmpty() ? erro : motivo);
    m.mensagem = t.Titulo + kCRLF + t.Descricao + kCRLF + t.AcaoSugerida + kCRLF + kCRLF + QStringLiteral("cStat ") +
                 QString::number(t.cStat) + QStringLiteral(": ") + (motivo.isEmpty() ? erro : motivo);
    return m;
}

void TTransmissaoPainelNFCe::RegistrarResultadoDoEnvio(const TNota& n, const TResultadoTransmissaoNFCe& r, const QString& excecao) {
    try {
        // The source is picked by what is known: the code if there is one, then the exception
        // text, then the bare reason.
        const TMensagemSEFAZ t = r.cStat != 0            ? TraduzirCStat(r.cStat, r.xMotivo)
                                 : !excecao.isEmpty() ? TraduzirMensagemSEFAZ(excecao)
                                                      : TraduzirCStat(0, r.xMotivo);
        // Falls back step by step so that the summary is rarely empty: translation, then the first
        // 200 characters of the reason, then those of the exception.
        QString curto = (t.Titulo + QLatin1Char(' ') + t.AcaoSugerida).trimmed();
        if (curto.isEmpty()) curto = r.xMotivo.left(200);
        if (curto.isEmpty() && !excecao.isEmpty()) curto = QStringLiteral("Erro: ") + excecao.left(200);
        TServiceNFCe(d.Conexao, m_cliente, d.idUsuario).RegistrarTentativa(n.codigo, t.cStat, curto);
        TLogNFCe log(d.Conexao, d.idUsuario);
        TLogNFCe::TLinha envio;
        envio.fkNfce = n.codigo;
        envio.fkVenda = n.venda;
        envio.evento = QStringLiteral("ENVIO");
        envio.tipoEmissao = QStringLiteral("ON");
        envio.chave = n.chave;
        envio.mensagem = QStringLiteral("Retransmissao manual (F5) pelo Quintavera");
        // Written before the answer's row, so the log reads in order: one line for the send, one
        // for what came back.
        log.Gravar(envio);
        // Copying the first line keeps note, sale and key equal in both rows; the fields that
        // describe the answer are then replaced.
        TLogNFCe::TLinha retorno = envio;
        retorno.tipoEmissao.clear();
        retorno.cStat = r.cStat;
        retorno.mensagem = curto;
        if (r.cStat != 0) {
            retorno.evento = QStringLiteral("RETORNO");
            retorno.xMotivo = r.xMotivo;
        } else {
            retorno.evento = QStringLiteral("EXCECAO");
            retorno.xMotivo = excecao;
        }
        log.Gravar(retorno);
    } catch (const std::exception& e) {
        // By now the outcome has been handled, so a failure to log is only a warning and the
        // result is still returned.
        LogAviso(kFiscal, QStringLiteral("F5: tentativa nao registrada"), MensagemDaExcecao(e));
    }
}

// Reads the configuration and opens the certificate on each call, so changed settings apply to the
// next send. A failure here is raised before the note is read or reserved.
TEnvioPainelNFCe TransmitirNFCeDoPainel(TDados& dados, int nota, const QString& naGrade, bool todos) {
    const TConfiguracaoNFe c = ConfiguracaoNFe::ConfiguraNFe(dados.Conexao, dados.idEmpresa, QStringLiteral("NFCe"), {});
    const TConfigClienteSefaz cc = ConfiguracaoNFe::ConfigDoCliente(c);
    auto cliente = std::make_shared<TClienteSefaz>(cc, ConfiguracaoNFe::AbrirCertificado(c, CertificadoLocal::PastaPadrao()));
    return TTransmissaoPainelNFCe(dados, cliente, MontadorNFCePainel()).Transmitir(nota, naGrade, todos);
}
