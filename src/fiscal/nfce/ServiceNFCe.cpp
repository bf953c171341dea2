/*
 * Sends a stored NFC-e again, writes the authority's answer to its NFCE_MASTER row, and runs the
 * queries behind the panel. From the queue, RetransmitirPelaFila calls RetransmitirContingencia,
 * which reserves the row, reads it, sends its XML or queries its key, and lets Aplicar store the
 * outcome; RegistrarTentativa then counts the attempt. DesfechoPorStatus maps the answer's status
 * to a situation letter, after ConfirmarDuplicidade has settled a duplicate. Terminals coordinate
 * through the row itself: its situation and the time of its last attempt decide who may send and
 * whether an outcome may still be written.
 */
#include "fiscal/nfce/ServiceNFCe.h"
#include "platform/fiscal/ChaveAcesso.h"

#include "platform/base/Excecao.h"
#include "platform/db/Consulta.h"
#include "platform/db/Transacao.h"
#include "platform/fiscal/ClienteSefaz.h"

#include <QStringList>

namespace {
const QString kMarca = QStringLiteral("SVC_DBG");

// Whether an outcome takes the note out of the queue (ABERTO = 'N'). SeInsistente leaves it open
// until three attempts are already counted on the row, a test made in Aplicar.
enum class TFecho { Nao, Sim, SeInsistente };
// The situation letter to store and the closing rule that goes with it. A default value means no
// decision, and Aplicar then leaves the row untouched.
struct TDesfecho {
    QString situacao;   // empty: the note keeps its situation
    TFecho fecha = TFecho::Nao;
};

// What an answer makes of a note that the queue sends. 204/539 never reach
// here: a duplicate is settled by a key query first.
TDesfecho DesfechoPorStatus(int cStat) {
    // Example: 100 gives 'T' and closes the note, 110 gives 'X' and closes it, and 108 gives an
    // empty outcome, so the note can be sent again later.
    switch (cStat) {
    case 100: case 120: case 150: return {QStringLiteral("T"), TFecho::Sim};
    case 101: case 135: case 151: case 155: case 218: return {QStringLiteral("C"), TFecho::Sim};
    case 110: case 301: case 302: case 303: return {QStringLiteral("X"), TFecho::Sim};
    // No answer, or the service stopped (108/109): the note stays queued as it was.
    case 0: case 108: case 109: return {};
    // Every status not listed above counts as a rejection, so a new final status needs its own
    // case or its notes end up as 'R'.
    default: return {QStringLiteral("R"), TFecho::SeInsistente};
    }
}
}  // namespace

// m_contingencia receives the addresses of m_log and m_transmissor, so it is declared after them
// in the class: C++ builds members in declaration order, whatever the order written here. The
// connection is held by reference and must outlive the service.
TServiceNFCe::TServiceNFCe(TConexao& AConexao, std::shared_ptr<TClienteSefaz> cliente, int idUsuario)
    : m_conexao(AConexao), m_log(AConexao, idUsuario), m_transmissor(std::move(cliente)),
      m_contingencia(AConexao, &m_transmissor, &m_log) {}

void TServiceNFCe::Rastro(int fk, const QString& evento, const QString& detalhe) {
    m_log.Rastro(kMarca, fk, 0, evento, detalhe);
}

bool TServiceNFCe::Reservar(int fk) { return ReservarParaEnvio(fk, false); }

// The UPDATE is both test and lock: it stamps the current time only where the last attempt is over
// a minute old, and the affected row count tells whether this caller won. Example: with a last
// attempt at 10:00:30, a try at 10:01:00 changes no row and one at 10:01:31 changes one. A null
// time reads as 1900, so a note that was not tried yet passes. Nothing releases the reservation;
// it lapses with the minute.
bool TServiceNFCe::ReservarParaEnvio(int fk, bool incluirDuplicidade) {
    int linhas = 0;
    try {
        EmTransacaoPropria(m_conexao, [&](TTransacao& tr) {
            TConsulta q(m_conexao,
                        QStringLiteral("UPDATE NFCE_MASTER SET ULTIMA_TENTATIVA = CURRENT_TIMESTAMP WHERE CODIGO = :C "
                                       "AND SITUACAO IN ('G', 'R', 'O', :D) AND COALESCE(ULTIMA_TENTATIVA, "
                                       "CAST('01.01.1900' AS TIMESTAMP)) < DATEADD(MINUTE, -1, CURRENT_TIMESTAMP)"),
                        &tr);
            q.Param("C").ComoInteiro(fk);
            // The parameter has to hold something in either case; 'G' is already in the list, so
            // repeating it widens nothing.
            q.Param("D").ComoTexto(incluirDuplicidade ? QStringLiteral("D") : QStringLiteral("G"));
            q.Executar();
            linhas = q.RegistrosAfetados();
        });
    } catch (const std::exception& e) {
        // A database error is not read as a lost race: it is traced and the caller goes on as if
        // the note were reserved.
        Rastro(fk, QStringLiteral("SVC_LOCK_ERR"), MensagemDaExcecao(e));
        return true;
    }
    if (linhas == 0) {
        Rastro(fk, QStringLiteral("SVC_RACE_SKIP"),
               QStringLiteral("Outra instancia ja esta processando (ou SITUACAO mudou); pulando"));
        return false;
    }
    Rastro(fk, QStringLiteral("SVC_LOCK_OK"), QStringLiteral("Reserva otimista adquirida (janela 1 minuto)"));
    return true;
}

// Reserves, reads, then takes one of three ways: an empty XML stops here, an unsigned one with a
// 44-character key is only queried, and the rest is sent. It does not count the attempt;
// RetransmitirPelaFila does that afterwards, so the count read here covers earlier attempts only.
TResultadoTransmissaoNFCe TServiceNFCe::RetransmitirContingencia(int fk) {
    Rastro(fk, QStringLiteral("SVC_INI"), QStringLiteral("RetransmitirContingencia entrou"));
    TResultadoTransmissaoNFCe r;
    // The reservation comes before the read, so the XML and key used below are those found once
    // the note is held.
    if (!Reservar(fk)) {
        r.xMotivo = QStringLiteral("Em processamento por outra instancia");
        return r;
    }
    TNota n;
    try {
        TTransacao tr(m_conexao, TOpcoesTransacao::Leitura());
        tr.Iniciar();
        TConsulta q(m_conexao,
                    QStringLiteral("SELECT NUMERO, CHAVE, FK_VENDA, XML, COALESCE(TENTATIVAS_TRANSMISSAO, 0) AS TENT "
                                   "FROM NFCE_MASTER WHERE CODIGO = :C"),
                    &tr);
        q.Param("C").ComoInteiro(fk);
        q.Abrir();
        if (q.Vazia()) {
            tr.Commit();
            Rastro(fk, QStringLiteral("SVC_NOTFOUND"), {});
            m_log.RegistrarExcecao(fk, 0, QStringLiteral("RetransmitirContingencia: NFCE_MASTER nao encontrada"));
            r.xMotivo = QStringLiteral("NFCE_MASTER nao encontrada");
            return r;
        }
        n.numero = q.Campo("NUMERO").ComoInteiro();
        // Trimmed because the tests below compare the length with 44, and padding would make a
        // good key fail them.
        n.chave = q.Campo("CHAVE").ComoTexto().trimmed();
        n.fkVenda = q.Campo("FK_VENDA").ComoInteiro();
        n.xml = q.Campo("XML").ComoTexto();
        n.tentativas = q.Campo("TENT").ComoInteiro();
        // The read ends here, before any exchange with the authority, so this transaction does not
        // stay open while waiting for an answer.
        tr.Commit();
    } catch (const std::exception& e) {
        const QString m = MensagemDaExcecao(e);
        Rastro(fk, QStringLiteral("SVC_ERR_SELECT"), m);
        m_log.RegistrarExcecao(fk, 0, QStringLiteral("RetransmitirContingencia: erro lendo NFCE_MASTER: ") + m);
        r.xMotivo = QStringLiteral("Erro lendo NFCE_MASTER: ") + m;
        return r;
    }
    Rastro(fk, QStringLiteral("SVC_LIDO"),
           QStringLiteral("num=%1 chave_len=%2 xml_len=%3").arg(n.numero).arg(n.chave.size()).arg(n.xml.size()));
    // The situation is left as it was: there is nothing to send, and the alert tells the operator
    // to regenerate the XML.
    if (n.xml.trimmed().isEmpty()) {
        Rastro(fk, QStringLiteral("SVC_SEM_XML"), QStringLiteral("XML vazio - sai sem enviar"));
        m_log.RegistrarAlerta(fk, QStringLiteral("XML vazio em NFCE_MASTER - retransmissao automatica nao consegue. "
                                                 "Use F5 no Quintavera para regenerar o XML."));
        r.xMotivo = QStringLiteral("XML vazio - requer regeneracao manual");
        return r;
    }
    if (!n.xml.contains(QLatin1String("<Signature")) && n.chave.size() == 44) {
        // An unsigned XML cannot be sent again: ask what the authority knows of the key.
        Rastro(fk, QStringLiteral("SVC_SEM_ASSIN"), QStringLiteral("XML sem assinatura - vai consultar chave na SEFAZ"));
        r = m_transmissor.Consultar(n.chave, n.xml);
        Rastro(fk, QStringLiteral("SVC_CONS_RES"),
               QStringLiteral("cStat=%1 motivo=%2 prot=%3").arg(r.cStat).arg(r.xMotivo.left(80), r.Protocolo));
        // Status 101 is not a success but is still a definite answer about the key: Aplicar stores
        // it as 'C'. Other failures leave the situation alone and ask for manual action.
        if (r.Sucesso || r.cStat == 101) {
            if (r.Sucesso) r.XMLAssinado = n.xml;
            m_log.RegistrarRetorno(fk, n.fkVenda, r.cStat, r.xMotivo, n.chave, r.XMLAssinado);
            Aplicar(fk, n, r);
            return r;
        }
        Rastro(fk, QStringLiteral("SVC_ALERTA_F5"), QStringLiteral("NFCe nao consta na SEFAZ (cStat=%1). Use F5 manual.").arg(r.cStat));
        r.xMotivo = QStringLiteral("SEFAZ %1: %2. Use F5 manual.").arg(r.cStat).arg(r.xMotivo.left(100));
        // The count excludes the current attempt: with 2 stored the note stays in the queue, with
        // 3 it is closed. Only ABERTO changes, so the situation still shows the note as unsent. A
        // failure of this write is ignored, and a later attempt with the same answer tries it
        // again.
        if ((r.cStat == 215 || r.cStat == 217) && n.tentativas > 2) {
            try {
                EmTransacaoPropria(m_conexao, [&](TTransacao& tr) {
                    TConsulta q(m_conexao, QStringLiteral("UPDATE NFCE_MASTER SET ABERTO = 'N' WHERE CODIGO = :C"), &tr);
                    q.Param("C").ComoInteiro(fk);
                    q.Executar();
                });
                Rastro(fk, QStringLiteral("SVC_PAUSA_FILA"),
                       QStringLiteral("NFCe marcada ABERTO=N apos 3+ cStat 215/217. F5 manual reabilita automaticamente."));
            } catch (const std::exception&) {
            }
        }
        return r;
    }
    Rastro(fk, QStringLiteral("SVC_ENVIANDO"), QStringLiteral("Vai carregar XML assinado no ACBr e chamar Enviar"));
    m_log.RegistrarEnvio(fk, n.fkVenda, QStringLiteral("CT"),
                         QStringLiteral("Retransmissao em lote a partir do XML em NFCE_MASTER (chave %1)").arg(n.chave));
    Rastro(fk, QStringLiteral("SVC_PRE_ENVIAR"), QStringLiteral("Lote=%1 chamando FTransmissor.Enviar").arg(n.numero));
    r = m_transmissor.Enviar(n.xml, QString::number(n.numero));
    Rastro(fk, QStringLiteral("SVC_POS_ENVIAR"),
           QStringLiteral("cStat=%1 motivo=%2 prot=%3").arg(r.cStat).arg(r.xMotivo, r.Protocolo));
    // A key from the answer is used only when it is a key (44 digits that check).
    if (!ChaveAcesso::Conferida(r.Chave) && n.chave.size() == 44) r.Chave = n.chave;
    // Logged before the duplicate check, because r may be replaced there and the log would lose
    // the answer to the sending itself.
    m_log.RegistrarRetorno(fk, n.fkVenda, r.cStat, r.xMotivo, r.Chave, r.XMLAssinado);
    if (CStatDuplicidade(r.cStat) || r.cStat == 204 || r.cStat == 539) r = ConfirmarDuplicidade(fk, n, r);
    Aplicar(fk, n, r);
    return r;
}

// A duplicate answer only says the number is taken: the note counts as
// authorised when the query of its own key says so; a key the authority does
// not have as authorised is a real duplicate ("D"); no answer keeps it queued.
TResultadoTransmissaoNFCe TServiceNFCe::ConfirmarDuplicidade(int fk, const TNota& nota,
                                                             const TResultadoTransmissaoNFCe& r) {
    // Three results are possible for a 204. A successful query replaces the answer, so its status
    // and protocol are applied. A query answered without success returns the 204, which Aplicar
    // stores as 'D'. A query with status 0 sets the status to 0, and Aplicar writes nothing.
    TResultadoTransmissaoNFCe c = m_transmissor.Consultar(r.Chave, nota.xml);
    m_log.RegistrarConsulta(fk, c.cStat, c.xMotivo);
    Rastro(fk, QStringLiteral("SVC_DUP_CONS"),
           QStringLiteral("duplicidade cStat=%1 consulta cStat=%2").arg(r.cStat).arg(c.cStat));
    if (c.Sucesso) {
        // Aplicar skips an empty XML, so the stored one is passed on to keep the result complete
        // for the caller too.
        if (c.XMLAssinado.isEmpty()) c.XMLAssinado = nota.xml;
        return c;
    }
    TResultadoTransmissaoNFCe d = r;
    d.Sucesso = false;
    if (c.cStat == 0) d.cStat = 0;   // no answer to the query: try again later
    return d;
}

// Builds one UPDATE from what the answer brought: an empty protocol, an empty XML or a key that
// fails its check leaves that column as it is. Errors and lost races are traced, not thrown, so
// the caller's result stays the authority's answer.
void TServiceNFCe::Aplicar(int fk, const TNota& nota, const TResultadoTransmissaoNFCe& r) {
    Rastro(fk, QStringLiteral("SVC_APL_INI"),
           QStringLiteral("cStat=%1 prot=%2 xml_len=%3").arg(r.cStat).arg(r.Protocolo).arg(r.XMLAssinado.size()));
    TDesfecho d = DesfechoPorStatus(r.cStat);
    // A duplicate status that arrives here has been through the key query without being confirmed
    // as authorised. DesfechoPorStatus would make it 'R', so it is overridden.
    if (r.cStat == 204 || r.cStat == 539) d = {QStringLiteral("D"), TFecho::Sim};
    if (d.situacao.isEmpty()) {
        Rastro(fk, QStringLiteral("SVC_APL_FIM"), QStringLiteral("Concluido sit= fechar=False"));
        return;
    }
    bool fecha = d.fecha == TFecho::Sim;
    // Example: a rejection with 2 attempts stored gives 'R' and stays open; with 3 stored it gives
    // 'R' and is closed.
    if (d.fecha == TFecho::SeInsistente && nota.tentativas >= 3) {
        fecha = true;
        Rastro(fk, QStringLiteral("SVC_PAUSA_FILA"),
               QStringLiteral("Rejeicao persistente cStat=%1 apos 3+ tentativas. Marcando ABERTO=N. Use F5 manual para "
                              "reativar.")
                   .arg(r.cStat));
    }
    // One statement, one commit: a crash leaves either the old row or the
    // whole outcome (situation, protocol, key and XML together).
    QStringList campos{QStringLiteral("SITUACAO = :SIT")};
    if (fecha) campos << QStringLiteral("FLAG = 'N'") << QStringLiteral("ABERTO = 'N'");
    const QString prot = r.Protocolo.trimmed();
    if (!prot.isEmpty()) campos << QStringLiteral("PROTOCOLO = :PROT");
    const bool chaveBoa = ChaveAcesso::Conferida(r.Chave);
    if (chaveBoa) campos << QStringLiteral("CHAVE = :CHAVE");
    if (!r.XMLAssinado.trimmed().isEmpty()) campos << QStringLiteral("XML = :XML");
    int linhas = 0;
    try {
        EmTransacaoPropria(m_conexao, [&](TTransacao& tr) {
            // The situation is tested again because it may have changed during the exchange: a
            // note that meanwhile became 'T', 'C' or 'X' matches no row and keeps its state. 'D'
            // is accepted since a duplicate can be sent again.
            TConsulta q(m_conexao,
                        QStringLiteral("UPDATE NFCE_MASTER SET %1 WHERE CODIGO = :CODIGO AND SITUACAO IN ('G', 'R', 'O', 'D')")
                            .arg(campos.join(QStringLiteral(", "))),
                        &tr);
            q.Param("SIT").ComoTexto(d.situacao);
            // Each optional parameter is bound under the same condition that added its column
            // above; the two lists must change together.
            if (!prot.isEmpty()) q.Param("PROT").ComoTexto(prot.left(20));
            if (chaveBoa) q.Param("CHAVE").ComoTexto(r.Chave);
            if (!r.XMLAssinado.trimmed().isEmpty()) q.Param("XML").ComoTexto(r.XMLAssinado);
            q.Param("CODIGO").ComoInteiro(fk);
            q.Executar();
            linhas = q.RegistrosAfetados();
        });
    } catch (const std::exception& e) {
        Rastro(fk, QStringLiteral("SVC_APL_ERR_SIT"), MensagemDaExcecao(e));
        return;
    }
    if (linhas == 0) {
        Rastro(fk, QStringLiteral("SVC_APL_RACE"), QStringLiteral("Outra instancia ja alterou SITUACAO; abortando aplicacao"));
        return;
    }
    Rastro(fk, QStringLiteral("SVC_APL_FIM"),
           QStringLiteral("Concluido sit=%1 fechar=%2").arg(d.situacao, fecha ? QStringLiteral("True") : QStringLiteral("False")));
}

// Also renews ULTIMA_TENTATIVA, so the one-minute wait of ReservarParaEnvio starts again from the
// end of the attempt.
void TServiceNFCe::RegistrarTentativa(int fk, int cStat, const QString& xMotivo) {
    const QString motivo = xMotivo.trimmed();
    try {
        EmTransacaoPropria(m_conexao, [&](TTransacao& tr) {
            QString sql = QStringLiteral("UPDATE NFCE_MASTER SET TENTATIVAS_TRANSMISSAO = COALESCE(TENTATIVAS_TRANSMISSAO, 0) + 1, "
                                         "ULTIMA_TENTATIVA = CURRENT_TIMESTAMP");
            if (!motivo.isEmpty()) sql += QStringLiteral(", ULTIMO_CSTAT = :CSTAT, ULTIMO_XMOTIVO = :XMOTIVO");
            else if (cStat != 0) sql += QStringLiteral(", ULTIMO_CSTAT = :CSTAT");
            TConsulta q(m_conexao, sql + QStringLiteral(" WHERE CODIGO = :CODIGO"), &tr);
            // Follows the SQL built above: a reason brings the status column with it even when the
            // status is 0, as happens after an exception.
            if (!motivo.isEmpty() || cStat != 0) q.Param("CSTAT").ComoInteiro(cStat);
            if (!motivo.isEmpty()) q.Param("XMOTIVO").ComoTexto(motivo.left(1024));
            q.Param("CODIGO").ComoInteiro(fk);
            q.Executar();
        });
    } catch (const std::exception&) {
        // Counting is advisory: the next scan counts again.
    }
}

bool TServiceNFCe::RetransmitirPelaFila(int AFkVenda, int fk) {
    try {
        const TResultadoTransmissaoNFCe r = RetransmitirContingencia(fk);
        // Without both a status and a reason, the reason already on the row is kept, so a silent
        // authority does not erase the last useful message.
        if (r.cStat != 0 && !r.xMotivo.isEmpty()) {
            // Title and suggested action are joined and trimmed, so two blank parts give an empty
            // text and the raw reason is used instead.
            QString texto = (r.Mensagem.Titulo + QLatin1Char(' ') + r.Mensagem.AcaoSugerida).trimmed();
            if (texto.isEmpty()) texto = r.xMotivo;
            RegistrarTentativa(fk, r.cStat, texto);
        } else {
            RegistrarTentativa(fk, r.cStat, {});
        }
        return r.Sucesso;
    } catch (const std::exception& e) {
        const QString m = MensagemDaExcecao(e);
        m_log.RegistrarExcecao(fk, AFkVenda, QStringLiteral("Fila retransmissao: ") + m);
        // Prefix and text make at most 9 + 950 = 959 characters, within the 1024 that
        // RegistrarTentativa keeps.
        RegistrarTentativa(fk, 0, QStringLiteral("Excecao: ") + m.left(950));
        return false;
    }
}

void TServiceNFCe::ContarResumo(int& APendentes, int& AContingencia, int& ARejeitadas, int& AAutorizadasHoje) {
    APendentes = AContingencia = ARejeitadas = AAutorizadasHoje = 0;
    try {
        TTransacao tr(m_conexao, TOpcoesTransacao::Leitura());
        tr.Iniciar();
        // One pass gives the four counts, each row adding 1 or 0 to each sum. They are read by
        // position below, so the order of the sums matters. A null ABERTO counts as open, and
        // contingency has no date limit, so older notes still show.
        TConsulta q(m_conexao,
                    QStringLiteral("SELECT "
                                   "SUM(IIF(SITUACAO = 'G' AND COALESCE(ABERTO, 'S') <> 'N' AND DATA_EMISSAO = CURRENT_DATE, 1, 0)), "
                                   "SUM(IIF(SITUACAO = 'O', 1, 0)), "
                                   "SUM(IIF(SITUACAO = 'R' AND DATA_EMISSAO = CURRENT_DATE, 1, 0)), "
                                   "SUM(IIF(SITUACAO = 'T' AND DATA_EMISSAO = CURRENT_DATE, 1, 0)) FROM NFCE_MASTER"),
                    &tr);
        q.Abrir();
        APendentes = q.Campo(0).ComoInteiro();
        AContingencia = q.Campo(1).ComoInteiro();
        ARejeitadas = q.Campo(2).ComoInteiro();
        AAutorizadasHoje = q.Campo(3).ComoInteiro();
        tr.Commit();
    } catch (const std::exception&) {
        // Zeroed again because a failure midway could leave some counts filled and others not.
        APendentes = AContingencia = ARejeitadas = AAutorizadasHoje = 0;
    }
}

bool TServiceNFCe::ConsultarStatusServico(int& ACStat, QString& AxMotivo) {
    const TResultadoTransmissaoNFCe r = m_transmissor.StatusServico();
    ACStat = r.cStat;
    AxMotivo = r.xMotivo;
    return r.cStat == 107;
}

// Only asks and logs; the answer is not applied to a note. The log gets 0 as the note because just
// the key is known here.
TResultadoTransmissaoNFCe TServiceNFCe::ConsultarChave(const QString& AChave) {
    const TResultadoTransmissaoNFCe r = m_transmissor.Consultar(AChave);
    m_log.RegistrarConsulta(0, r.cStat, r.xMotivo);
    return r;
}

int TServiceNFCe::CodigoMasterPorVenda(int AFkVenda) {
    try {
        TTransacao tr(m_conexao, TOpcoesTransacao::Leitura());
        tr.Iniciar();
        // A sale may have more than one note; the highest code wins, so codes 10 and 14 give 14.
        TConsulta q(m_conexao, QStringLiteral("SELECT FIRST 1 CODIGO FROM NFCE_MASTER WHERE FK_VENDA = :V ORDER BY CODIGO DESC"), &tr);
        q.Param("V").ComoInteiro(AFkVenda);
        q.Abrir();
        const int c = q.Vazia() ? 0 : q.Campo(0).ComoInteiro();
        tr.Commit();
        return c;
    } catch (const std::exception&) {
        return 0;
    }
}

// Builds the SQL from the filter, then binds it. Only fixed letters are joined into the text;
// dates, numbers and the typed search go as parameters. The query belongs to the caller and is
// left open on the result.
void TServiceNFCe::CarregarPainel(TConsulta& ADataSet, const TFiltroPainelNFCe& f) {
    QStringList situacoes;
    if (f.IncluiPendente) situacoes << QStringLiteral("'G'");
    if (f.IncluiAutorizada) situacoes << QStringLiteral("'T'");
    if (f.IncluiCancelada) situacoes << QStringLiteral("'C'");
    if (f.IncluiDenegada) situacoes << QStringLiteral("'X'");
    if (f.IncluiInutilizada) situacoes << QStringLiteral("'I'");
    if (f.IncluiRejeitada) situacoes << QStringLiteral("'R'");
    QString sql = QStringLiteral(
        "SELECT N.CODIGO, N.FK_VENDA, N.NUMERO, N.SERIE, N.DATA_EMISSAO, N.HORA_EMISSAO, N.CHAVE, N.SITUACAO, N.FLAG, "
        "N.ABERTO, N.FLAG_CONTINGENCIA, N.DH_CONTINGENCIA, N.TENTATIVAS_TRANSMISSAO, N.ULTIMA_TENTATIVA, N.ULTIMO_CSTAT, "
        "N.ULTIMO_XMOTIVO, N.TOTAL, N.CPF_NOTA, N.ID_CLIENTE, P.RAZAO AS CLIENTE_RAZAO "
        "FROM NFCE_MASTER N LEFT JOIN PESSOA P ON P.CODIGO = N.ID_CLIENTE "
        "WHERE N.DATA_EMISSAO BETWEEN :DI AND :DF");
    // With nothing ticked the condition is dropped. Situations 'O' and 'D' have no tick of their
    // own, so they appear only in that case.
    if (!situacoes.isEmpty()) sql += QStringLiteral(" AND N.SITUACAO IN (%1)").arg(situacoes.join(QLatin1Char(',')));
    // Contingency narrows the list instead of adding to it: ticked together with pending, it shows
    // 'G' notes that carry the flag.
    if (f.IncluiContingencia) sql += QStringLiteral(" AND N.FLAG_CONTINGENCIA = 'S'");
    if (f.Serie > 0) sql += QStringLiteral(" AND N.SERIE = :SERIE");
    if (f.Numero > 0) sql += QStringLiteral(" AND N.NUMERO = :NUMERO");
    const QString busca = f.BuscaTexto.trimmed();
    if (!busca.isEmpty()) sql += QStringLiteral(" AND (N.CHAVE CONTAINING :B OR N.CPF_NOTA CONTAINING :B2)");
    sql += QStringLiteral(" ORDER BY N.DATA_EMISSAO DESC, N.NUMERO DESC");
    // Closed before the SQL is replaced, so the same query can be loaded again with another
    // filter.
    ADataSet.Fechar();
    ADataSet.DefinirSQL(sql);
    ADataSet.Param("DI").ComoData(f.DataInicial);
    ADataSet.Param("DF").ComoData(f.DataFinal);
    // These conditions repeat the ones that built the SQL; a parameter bound without its clause,
    // or the reverse, would not match the statement.
    if (f.Serie > 0) ADataSet.Param("SERIE").ComoTexto(QString::number(f.Serie));
    if (f.Numero > 0) ADataSet.Param("NUMERO").ComoInteiro(f.Numero);
    if (!busca.isEmpty()) {
        ADataSet.Param("B").ComoTexto(busca);
        ADataSet.Param("B2").ComoTexto(busca);
    }
    ADataSet.Abrir();
}

// Newest first; CODIGO settles the order of rows logged at the same instant, which is likely as
// one retransmission writes several.
void TServiceNFCe::CarregarLog(TConsulta& ADataSet, int AFkNfceMaster) {
    ADataSet.Fechar();
    ADataSet.DefinirSQL(QStringLiteral("SELECT DATAHORA, EVENTO, CSTAT, XMOTIVO, MENSAGEM, ID_USUARIO, ID_TERMINAL, TIPO_EMISSAO, "
                                       "CHAVE FROM LOG_NFCE WHERE FK_NFCE_MASTER = :N ORDER BY DATAHORA DESC, CODIGO DESC"));
    ADataSet.Param("N").ComoInteiro(AFkNfceMaster);
    ADataSet.Abrir();
}
