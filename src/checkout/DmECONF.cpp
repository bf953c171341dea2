/*
 * Reports a sale's non-integrated card payments to the tax authority as an event, cancels such an
 * event, and lists the stored event rows. Sending follows a fixed order: read the card lines, find
 * the note's key, stop if a registered row exists, choose or create the row in CONC_FINANCEIRA,
 * rewrite its payments, transmit, and store the answer on that same row. The row's status drives
 * the next attempt: REGISTRADO ends it early, CANCELADO leads to a new row, and other states are
 * reused. Cancellation starts from a stored row and needs its key and protocol.
 */
#include "checkout/DmECONF.h"

#include "core/data/Dados.h"
#include "core/data/Formatacao.h"
#include "core/data/ServicosFinanceiros.h"
#include "fiscal/nfe/CartaoNFCe.h"
#include "fiscal/nfe/DmNFe.h"
#include "platform/base/Excecao.h"
#include "platform/base/PastaDoPrograma.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "platform/fiscal/ClienteSefaz.h"
#include "platform/fiscal/EventoNFe.h"

#include <QFile>
#include <QTextStream>
#include <map>
#include <memory>
#include <vector>

namespace {
const QString kEConf = QStringLiteral("110750");
const QString kCancelamento = QStringLiteral("110751");

// "LogECONF.txt" beside the program; its own failures are ignored.
void Log(const QString& texto) {
    QFile f(PastaDoPrograma::Arquivo(QStringLiteral("LogECONF.txt")));
    if (!f.open(QIODevice::Append | QIODevice::Text)) return;
    // The temporary stream flushes when it is destroyed at the end of this statement, while the
    // file is still open.
    QTextStream(&f) << Relogio::Agora().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) << ' ' << texto << '\n';
}

// A null column gives a default Decimal, so callers need no null test of their own.
Decimal Dec(const TCampo& c) { return c.EhNulo() ? Decimal() : c.ComoDecimal(); }

// A non-integrated card line of the sale.
struct TCartao {
    QString tipo, autorizacao, cnpjAdquirente, cnpjPag, bandeira;
    Decimal valor;
    // Stays invalid when the sale has no payment date; both the stored row and the event then use
    // the current date.
    QDate data;
    int forma = 0;
};

// The filter sits in the SQL: a null or zero VALOR fails "> 0" and drops out, and TIPO can only be
// 'C' or 'E', which the later choice between "03" and "04" relies on. An empty list makes
// EnviarECONF stop before any row is written.
std::vector<TCartao> CartoesNaoIntegrados(TDados& d, int venda) {
    std::vector<TCartao> r;
    TConsulta q(d.Conexao, QStringLiteral("SELECT TIPO, VALOR, CODIGOAUTORIZACAO, CNPJ_ADQUIRENTE, CNPJ_PAG, BANDEIRA, DT_PAGAMENTO, "
                                          "ID_FORMA FROM VENDAS_FPG WHERE VENDAS_MASTER = :V AND VALOR > 0 AND TIPO IN ('C', 'E') "
                                          "AND TP_INTEGRA = '2' ORDER BY CODIGO"));
    q.Param("V").ComoInteiro(venda);
    q.Abrir();
    for (; !q.Eof(); q.Proximo()) {
        TCartao c;
        c.tipo = q.Campo(0).ComoTexto().trimmed();
        c.valor = Dec(q.Campo(1));
        c.autorizacao = q.Campo(2).ComoTexto().trimmed().left(128);
        // The 14-character tests in EventoDaVenda run on this converted text, not on the column as
        // it is stored.
        c.cnpjAdquirente = SoAlfanumericoMaiusculo(q.Campo(3).ComoTexto());
        c.cnpjPag = SoAlfanumericoMaiusculo(q.Campo(4).ComoTexto());
        c.bandeira = q.Campo(5).ComoTexto().trimmed();
        if (!q.Campo(6).EhNulo()) c.data = q.Campo(6).ComoData();
        c.forma = q.Campo(7).ComoInteiro();
        r.push_back(c);
    }
    return r;
}

// Reads the first column of the first row as trimmed text. No row and a null value both give an
// empty string, so a caller cannot tell them apart, and toInt() on that result gives 0. The
// callback must bind the parameters, as it runs just before the query opens.
QString Um(TDados& d, const QString& sql, const std::function<void(TConsulta&)>& params) {
    TConsulta q(d.Conexao, sql);
    params(q);
    q.Abrir();
    return q.Vazia() || q.Campo(0).EhNulo() ? QString() : q.Campo(0).ComoTexto().trimmed();
}

// Takes the newest NFCE_MASTER row whose key is complete. Testing the length in the SQL keeps a
// later row without a full key from hiding an earlier good one. The result is empty when no row
// qualifies, which EnviarECONF detects by its size.
QString ChaveNFCeDaVenda(TDados& d, int venda) {
    return Um(d, QStringLiteral("SELECT FIRST 1 TRIM(CHAVE) FROM NFCE_MASTER WHERE FK_VENDA = :V AND CHAR_LENGTH(TRIM(CHAVE)) = 44 "
                                "ORDER BY CODIGO DESC"),
              [&](TConsulta& q) { q.Param("V").ComoInteiro(venda); });
}

QString CNPJEmpresa(TDados& d) {
    return SoAlfanumericoMaiusculo(Um(d, QStringLiteral("SELECT CNPJ FROM EMPRESA WHERE CODIGO = :E"),
                                      [&](TConsulta& q) { q.Param("E").ComoInteiro(d.idEmpresa); }));
}

// Sequences run separately for each pair of key and event type, and rows of any status count. With
// no row the COALESCE gives 0 + 1 = 1; if the highest is 2, the next is 3.
int ProximoSeqEvento(TDados& d, const QString& chave, const QString& tipo) {
    return Um(d, QStringLiteral("SELECT COALESCE(MAX(N_SEQ_EVENTO), 0) + 1 FROM CONC_FINANCEIRA WHERE CHAVE_NFE = :K AND TP_EVENTO = :T"),
              [&](TConsulta& q) {
                  q.Param("K").ComoTexto(chave);
                  q.Param("T").ComoTexto(tipo);
              })
        .toInt();
}

// Replaces status, code, protocol, message and time together, so passing an empty protocol erases
// the stored one. DT_REGISTRO is also stamped for rejections and errors, not just for
// registrations. The protocol is cut to 20 characters and the message to 255 before binding.
void AtualizarEvento(TDados& d, int conc, const QString& status, int cStat, const QString& protocolo, const QString& mensagem) {
    d.GravarAtomico(QStringLiteral("evento ECONF %1").arg(conc), [&] {
        TConsulta q(d.Conexao, QStringLiteral("UPDATE CONC_FINANCEIRA SET STATUS = :S, COD_STATUS = :C, PROTOCOLO = :P, MENSAGEM = :M, "
                                              "DT_REGISTRO = :D WHERE CODIGO = :K"));
        q.Param("S").ComoTexto(status);
        q.Param("C").ComoInteiro(cStat);
        q.Param("P").ComoTexto(protocolo.left(20));
        q.Param("M").ComoTexto(mensagem.left(255));
        q.Param("D") = Relogio::Agora();
        q.Param("K").ComoInteiro(conc);
        q.Executar();
    });
}

// The event row: the newest one not registered nor cancelled, reused with its
// sequence and without its payments, or a new "PENDENTE" one.
int EscolherLinha(TDados& d, int venda, const QString& chave, int& sequencia) {
    // Zero means no reusable row was found; the write below branches on it.
    int conc = 0;
    {
        TConsulta q(d.Conexao, QStringLiteral("SELECT FIRST 1 CODIGO, N_SEQ_EVENTO FROM CONC_FINANCEIRA WHERE CHAVE_NFE = :K AND "
                                              "TP_EVENTO = :T AND STATUS NOT IN ('REGISTRADO', 'CANCELADO') ORDER BY N_SEQ_EVENTO DESC, "
                                              "CODIGO DESC"));
        q.Param("K").ComoTexto(chave);
        q.Param("T").ComoTexto(kEConf);
        q.Abrir();
        if (!q.Vazia()) {
            conc = q.Campo(0).ComoInteiro();
            sequencia = q.Campo(1).ComoInteiro();
        }
    }
    d.GravarAtomico(QStringLiteral("evento ECONF da venda %1").arg(venda), [&] {
        if (conc > 0) {
            // The caller inserts the full set of payments again, so those of the earlier attempt
            // must go first or they would be stored twice. The reused row keeps its number and
            // sequence.
            TConsulta q(d.Conexao, QStringLiteral("DELETE FROM CONC_FINANCEIRA_DET WHERE FK_CONC = :C"));
            q.Param("C").ComoInteiro(conc);
            q.Executar();
            return;
        }
        // Reached when the key has no row at all or just registered and cancelled ones. For
        // example, after a cancelled event with sequence 1, the maximum is 1 and the new row gets
        // 2. The number goes back to the caller through the reference, because the event must
        // carry the same one.
        sequencia = ProximoSeqEvento(d, chave, kEConf);
        conc = d.Numerador(QStringLiteral("CONC_FINANCEIRA"), QStringLiteral("CODIGO"), QStringLiteral("N"));
        TConsulta q(d.Conexao, QStringLiteral("INSERT INTO CONC_FINANCEIRA (CODIGO, FK_VENDA, CHAVE_NFE, N_SEQ_EVENTO, TP_EVENTO, STATUS, "
                                              "DT_EVENTO) VALUES (:C, :V, :K, :S, :T, 'PENDENTE', :D)"));
        q.Param("C").ComoInteiro(conc);
        q.Param("V").ComoInteiro(venda);
        q.Param("K").ComoTexto(chave);
        q.Param("S").ComoInteiro(sequencia);
        q.Param("T").ComoTexto(kEConf);
        q.Param("D") = Relogio::Agora();
        q.Executar();
    });
    return conc;
}

// Pads the resolved brand code to two digits: 1 becomes "01" and 99 stays "99". Text that is not a
// number converts to 0 and gives "00".
QString Bandeira(TDados& d, const TCartao& c) {
    const int codigo = CartaoNFCe::BandeiraNFCeResolvida(d.Conexao, c.forma, c.bandeira).toInt();
    return QStringLiteral("%1").arg(codigo, 2, 10, QLatin1Char('0'));
}

// Inserts one row per card line inside a single atomic write. It expects the event to have no
// payments yet, which EscolherLinha ensures by deleting the old ones.
void GravarDetalhesEvento(TDados& d, int conc, const std::vector<TCartao>& cartoes) {
    d.GravarAtomico(QStringLiteral("pagamentos do evento ECONF %1").arg(conc), [&] {
        for (const TCartao& c : cartoes) {
            TConsulta q(d.Conexao, QStringLiteral("INSERT INTO CONC_FINANCEIRA_DET (CODIGO, FK_CONC, T_PAG, V_PAG, D_PAG, CNPJ_PAG, UF_PAG, "
                                                  "CNPJ_IF, T_BAND, C_AUT) VALUES (:C, :F, :T, :V, :D, :CP, 'CE', :CI, :B, :A)"));
            q.Param("C").ComoInteiro(d.Numerador(QStringLiteral("CONC_FINANCEIRA_DET"), QStringLiteral("CODIGO"), QStringLiteral("N")));
            q.Param("F").ComoInteiro(conc);
            // "C" gives "03"; the other type the card query lets through, "E", gives "04".
            // EventoDaVenda makes the same choice, and the two must stay equal for the stored
            // payments to match the event sent.
            q.Param("T").ComoTexto(c.tipo == QLatin1String("C") ? QStringLiteral("03") : QStringLiteral("04"));
            q.Param("V").ComoDecimal(c.valor);
            q.Param("D").ComoData(c.data.isValid() ? c.data : Relogio::Agora().date());
            // The row stores the payer as read from the sale, even when it is empty or when
            // EventoDaVenda leaves the payer group out of the event.
            q.Param("CP").ComoTexto(c.cnpjPag.left(14));
            q.Param("CI").ComoTexto(c.cnpjAdquirente.left(14));
            q.Param("B").ComoTexto(Bandeira(d, c));
            q.Param("A").ComoTexto(c.autorizacao);
            q.Executar();
        }
    });
}

// Builds the event in memory from the same card lines that were stored. The sequence must be the
// one EscolherLinha returned, so that the event and its row agree.
TEventoNFe EventoDaVenda(TDados& d, const QString& chave, int sequencia, const QString& autor, const std::vector<TCartao>& cartoes) {
    TEventoNFe e;
    e.tipo = TTipoEventoNFe::ConciliacaoFinanceira;
    e.CNPJ = autor;
    e.chNFe = chave;
    e.dhEvento = Relogio::Agora();
    e.nSeqEvento = sequencia;
    e.verAplic = QStringLiteral("1.00");
    for (const TCartao& c : cartoes) {
        TPagamentoConciliacao p;
        p.tPag = c.tipo == QLatin1String("C") ? QStringLiteral("03") : QStringLiteral("04");
        p.vPag = c.valor;
        // A date up to 31 December 1899 counts as missing as well as an invalid one. A stored 30
        // December 1899, the zero of serial dates, is therefore sent as today.
        p.dPag = c.data.isValid() && c.data > QDate(1899, 12, 31) ? c.data : Relogio::Agora().date();
        // Without a payer on the card line, the company that issues the event is taken as the
        // payer.
        const QString pagador = c.cnpjPag.isEmpty() ? autor : c.cnpjPag;
        // A payer the authority cannot take (not 14 characters, or a CPF
        // padded with zeros) leaves the whole payer group out.
        if (pagador.size() == 14 && !pagador.startsWith(QLatin1String("000"))) {
            p.CNPJPag = pagador;
            p.UFPag = QStringLiteral("CE");
            // An acquirer of another length is left out alone; the rest of the payer group still
            // goes.
            if (c.cnpjAdquirente.size() == 14) p.CNPJIF = c.cnpjAdquirente;
            p.tBand = Bandeira(d, c);
            p.cAut = c.autorizacao;
        }
        // Added with or without the payer group, so the event reports the type, value and date of
        // each card line.
        e.detPag.push_back(p);
    }
    return e;
}

// The pointer refers into the response, so the response must outlive it; both callers keep it in a
// local variable. Null means the answer holds no result for an event, and the caller then reads
// the status of the response as a whole.
const TRespostaSefaz::TEvento* PrimeiroEvento(const TRespostaSefaz& r) { return r.eventos.empty() ? nullptr : &r.eventos.front(); }

// Creates a fiscal component for each transmission and sends a batch of one event. The three paths
// override the component's own settings just when filled in.
TRespostaSefaz Enviar(TDados& d, const TDmECONF& m, const TEventoNFe& e) {
    TdmNFe nfe(d);
    if (!m.PastaCertificados.isEmpty()) nfe.DefinirPastaCertificados(m.PastaCertificados);
    if (!m.ArquivoCAs.isEmpty()) nfe.DefinirArquivoCAs(m.ArquivoCAs);
    if (!m.PastaEsquemas.isEmpty()) nfe.DefinirPastaEsquemas(m.PastaEsquemas);
    return nfe.EnviarEventos({e}, QStringLiteral("NFCe"));
}
}  // namespace

TDmECONF::TDmECONF(TDados& dados) : d(dados) { Log(QStringLiteral("DmECONF iniciado")); }

// Catches standard exceptions and reports them in Erro. A sale without card lines or without a
// valid key returns the cleared result, with Ok false and both Mensagem and Erro empty, so a false
// Ok alone does not mean a failure.
void TDmECONF::EnviarECONF(int AFkVenda, TResultadoECONF& resultado) {
    resultado = {};
    // Declared outside the try so that the handler knows whether a row already exists to carry the
    // error.
    int conc = 0;
    try {
        const std::vector<TCartao> cartoes = CartoesNaoIntegrados(d, AFkVenda);
        if (cartoes.empty()) return;
        const QString chave = ChaveNFCeDaVenda(d, AFkVenda);
        if (chave.size() != 44) {
            Log(QStringLiteral("Venda %1: chave NFCe ausente/invalida - ECONF nao enviado").arg(AFkVenda));
            return;
        }
        // This test has to come before EscolherLinha, which skips registered rows and would open a
        // new event with the next sequence for a note already reported.
        const QString registrado = Um(d, QStringLiteral("SELECT FIRST 1 CODIGO FROM CONC_FINANCEIRA WHERE CHAVE_NFE = :K AND TP_EVENTO = :T "
                                                        "AND STATUS = 'REGISTRADO'"),
                                      [&](TConsulta& q) {
                                          q.Param("K").ComoTexto(chave);
                                          q.Param("T").ComoTexto(kEConf);
                                      });
        if (!registrado.isEmpty()) {
            resultado.Ok = true;
            resultado.FkConc = registrado.toInt();
            resultado.Mensagem = QStringLiteral("ECONF ja registrado para esta nota");
            return;
        }
        const QString autor = CNPJEmpresa(d);
        int sequencia = 1;
        conc = EscolherLinha(d, AFkVenda, chave, sequencia);
        resultado.FkConc = conc;
        // The row and its payments are written before the transmission, so a rejection or a broken
        // connection has a row to be recorded on.
        GravarDetalhesEvento(d, conc, cartoes);
        const TEventoNFe e = EventoDaVenda(d, chave, sequencia, autor, cartoes);
        Log(QStringLiteral("Enviando ECONF chave=%1 nSeq=%2").arg(chave).arg(sequencia));
        const TRespostaSefaz r = Enviar(d, *this, e);
        const TRespostaSefaz::TEvento* ev = PrimeiroEvento(r);
        if (!ev) {
            resultado.CodStatus = r.cStat;
            resultado.Mensagem = r.xMotivo;
            // REJEITADO keeps the row eligible for EscolherLinha, so the next attempt reuses it
            // with the same sequence.
            AtualizarEvento(d, conc, QStringLiteral("REJEITADO"), r.cStat, QString(), r.xMotivo);
            return;
        }
        resultado.CodStatus = ev->protocolo.cStat;
        resultado.Protocolo = ev->protocolo.nProt;
        resultado.Mensagem = ev->protocolo.xMotivo;
        // These three codes count as registered, and any other becomes REJEITADO. With 135 the row
        // turns REGISTRADO and a later call for the same note stops at the check above without
        // sending.
        const bool ok = resultado.CodStatus == 135 || resultado.CodStatus == 136 || resultado.CodStatus == 573;
        resultado.Ok = ok;
        AtualizarEvento(d, conc, ok ? QStringLiteral("REGISTRADO") : QStringLiteral("REJEITADO"), resultado.CodStatus,
                        resultado.Protocolo, resultado.Mensagem);
        Log(QStringLiteral("ECONF venda %1: %2 - %3").arg(AFkVenda).arg(resultado.CodStatus).arg(resultado.Mensagem));
    } catch (const std::exception& e) {
        resultado.Erro = MensagemDaExcecao(e);
        Log(QStringLiteral("ERRO EnviarECONF venda %1: %2").arg(AFkVenda).arg(resultado.Erro));
        if (conc > 0) {
            // Storing the error can fail for the same reason as the operation itself, such as a
            // lost database. The inner handler logs that second failure and keeps it from reaching
            // the caller.
            try {
                AtualizarEvento(d, conc, QStringLiteral("ERRO"), 0, QString(), resultado.Erro);
            } catch (const std::exception& e2) {
                Log(QStringLiteral("ERRO ao gravar o erro do ECONF %1: %2").arg(conc).arg(MensagemDaExcecao(e2)));
            }
        }
    }
}

// Works from the stored key and protocol, not from the sale. The two exceptions thrown for missing
// data are caught at the end of this same method and come back in Erro. FkConc is filled before
// anything can fail, so an error result still names the row.
void TDmECONF::CancelarECONF(int AFkConc, TResultadoECONF& resultado) {
    resultado = {};
    resultado.FkConc = AFkConc;
    try {
        QString chave, protocolo;
        {
            TConsulta q(d.Conexao, QStringLiteral("SELECT TRIM(CHAVE_NFE), TRIM(PROTOCOLO) FROM CONC_FINANCEIRA WHERE CODIGO = :C"));
            q.Param("C").ComoInteiro(AFkConc);
            q.Abrir();
            if (!q.Vazia()) {
                chave = q.Campo(0).ComoTexto();
                protocolo = q.Campo(1).ComoTexto();
            }
        }
        if (chave.size() != 44) throw Excecao(QStringLiteral("ECONF original sem chave valida."));
        if (protocolo.isEmpty()) throw Excecao(QStringLiteral("ECONF original sem protocolo - nada a cancelar."));
        TEventoNFe e;
        e.tipo = TTipoEventoNFe::CancelamentoConciliacao;
        e.CNPJ = CNPJEmpresa(d);
        e.chNFe = chave;
        e.dhEvento = Relogio::Agora();
        // Counted under the cancellation type, apart from the sequence of the event being
        // cancelled.
        e.nSeqEvento = ProximoSeqEvento(d, chave, kCancelamento);
        e.verAplic = QStringLiteral("1.00");
        // Ties the request to the registration it undoes, which is why an empty protocol is
        // refused above.
        e.nProtEvento = protocolo;
        Log(QStringLiteral("Cancelando ECONF conc=%1 chave=%2").arg(AFkConc).arg(chave));
        const TRespostaSefaz r = Enviar(d, *this, e);
        const TRespostaSefaz::TEvento* ev = PrimeiroEvento(r);
        if (!ev) {
            // The refusal reaches the user; the row keeps the protocol its
            // registration gave, which a later cancellation needs.
            resultado.CodStatus = r.cStat;
            resultado.Mensagem = r.xMotivo;
            return;
        }
        resultado.CodStatus = ev->protocolo.cStat;
        resultado.Protocolo = ev->protocolo.nProt;
        resultado.Mensagem = ev->protocolo.xMotivo;
        // This set differs from the one for sending: 155 is accepted here and 136 is not. With any
        // other code the row stays unchanged, and the answer is just in the result.
        if (resultado.CodStatus == 135 || resultado.CodStatus == 155 || resultado.CodStatus == 573) {
            AtualizarEvento(d, AFkConc, QStringLiteral("CANCELADO"), resultado.CodStatus, resultado.Protocolo, resultado.Mensagem);
            // Set after the write, so if storing CANCELADO fails the result has Ok false and the
            // reason in Erro. Once the row is CANCELADO, EnviarECONF neither stops at it nor
            // reuses it, and the sale can be reported again under a new sequence.
            resultado.Ok = true;
        }
    } catch (const std::exception& e) {
        resultado.Erro = MensagemDaExcecao(e);
        Log(QStringLiteral("ERRO CancelarECONF %1: %2").arg(AFkConc).arg(resultado.Erro));
    }
}

QString TextoDoTipoEvento(const QString& tipo) {
    if (tipo.trimmed() == kEConf) return QStringLiteral("ECONF");
    if (tipo.trimmed() == kCancelamento) return QStringLiteral("Cancelamento ECONF");
    return tipo.trimmed();
}

std::vector<TLinhaConcFinanceira> ListarConcFinanceira(TDados& dados, const QDate& de, const QDate& ate, const QString& status) {
    const bool todos = status.trimmed().isEmpty() || status == QLatin1String("Todos");
    auto q = dados.ConsultaDoConfirmado(
        QStringLiteral("SELECT CODIGO, FK_VENDA, CHAVE_NFE, N_SEQ_EVENTO, TP_EVENTO, STATUS, COD_STATUS, PROTOCOLO, MENSAGEM, "
                       "DT_EVENTO, DT_REGISTRO FROM CONC_FINANCEIRA WHERE CAST(DT_EVENTO AS DATE) BETWEEN :DE AND :ATE%1 "
                       "ORDER BY CODIGO DESC")
            .arg(todos ? QString() : QStringLiteral(" AND STATUS = :S")));
    q->Param("DE").ComoData(de);
    q->Param("ATE").ComoData(ate);
    // The parameter exists only when the filter was added to the SQL, so both must depend on the
    // same flag.
    if (!todos) q->Param("S").ComoTexto(status);
    q->Abrir();
    std::vector<TLinhaConcFinanceira> r;
    for (; !q->Eof(); q->Proximo()) {
        TLinhaConcFinanceira l;
        l.Codigo = q->Campo(0).ComoInteiro();
        l.Venda = q->Campo(1).ComoInteiro();
        l.Chave = q->Campo(2).ComoTexto().trimmed();
        l.Sequencia = q->Campo(3).ComoInteiro();
        l.TipoEvento = q->Campo(4).ComoTexto().trimmed();
        l.TextoTipo = TextoDoTipoEvento(l.TipoEvento);
        l.Status = q->Campo(5).ComoTexto().trimmed();
        l.CodStatus = q->Campo(6).ComoInteiro();
        l.Protocolo = q->Campo(7).ComoTexto().trimmed();
        l.Mensagem = q->Campo(8).ComoTexto().trimmed();
        // Null dates leave the QDateTime invalid, as with the registration time of a row that has
        // no outcome stored yet.
        if (!q->Campo(9).EhNulo()) l.Evento = q->Campo(9).Valor().toDateTime();
        if (!q->Campo(10).EhNulo()) l.Registro = q->Campo(10).Valor().toDateTime();
        r.push_back(l);
    }
    q->Fechar();
    return r;
}

// Keeps one module per TDados, found by its address and owned by the static map until the program
// ends. The lookup inserts a null entry the first time, which the next line fills.
TDmECONF& DmECONF(TDados& dados) {
    static std::map<TDados*, std::unique_ptr<TDmECONF>> instancias;
    auto& m = instancias[&dados];
    if (!m) m = std::make_unique<TDmECONF>(dados);
    return *m;
}

void EnviarECONFDaVenda(TDados& dados, int venda) {
    try {
        // This check runs outside EnviarECONF and its handler, so it needs its own try to keep a
        // failure here from reaching the sale that called it.
        if (!VinculacaoPagObrigatoriaCE(dados)) return;
    } catch (const std::exception& e) {
        Log(QStringLiteral("ERRO EnviarECONF venda %1: %2").arg(venda).arg(MensagemDaExcecao(e)));
        return;
    }
    TResultadoECONF r;
    DmECONF(dados).EnviarECONF(venda, r);
}
