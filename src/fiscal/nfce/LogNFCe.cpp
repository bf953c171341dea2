/*
 * Records NFC-e events as rows of LOG_NFCE. Each Registrar method and Rastro fills one TLinha and
 * passes it to Gravar, the single place that writes. Gravar works in a transaction of its own and
 * turns a failed write into a warning in the general log, so a caller need not handle a standard
 * exception from it.
 */
#include "fiscal/nfce/LogNFCe.h"

#include "core/data/Rede.h"
#include "core/log/Log.h"
#include "platform/db/Consulta.h"
#include "platform/db/Transacao.h"

#include <QDateTime>

namespace {
// An empty text is stored as NULL, and a longer one is cut to `limite` characters so that it fits.
void TextoOuNulo(TParametro& p, const QString& v, int limite) {
    if (v.isEmpty()) p.Nulo();
    else p.ComoTexto(v.left(limite));
}
// Zero and negative numbers mean "none" and become NULL. It serves the note and sale codes and
// also cStat, so an event without a status shows NULL, not 0.
void ChaveOuNula(TParametro& p, int v) {
    if (v > 0) p.ComoInteiro(v);
    else p.Nulo();
}
}  // namespace

TLogNFCe::TLogNFCe(TConexao& AConexao, int idUsuario, const QString& terminal)
    : m_conexao(AConexao), m_usuario(idUsuario), m_terminal(terminal.isEmpty() ? Getcomputer() : terminal) {}

// Takes a key from the generator, then inserts the line. The inner catch deals only with a missing
// key; the outer one covers the whole transaction and reports the event's name and the error in
// the general log, so that failing to log does not interrupt the fiscal operation being logged.
void TLogNFCe::Gravar(const TLinha& l) {
    try {
        EmTransacaoPropria(m_conexao, [&](TTransacao& tr) {
            qint64 codigo = 0;
            try {
                TConsulta g(m_conexao, QStringLiteral("SELECT GEN_ID(GEN_LOG_NFCE, 1) AS PROX FROM RDB$DATABASE"), &tr);
                g.Abrir();
                codigo = g.Campo(0).ComoInt64();
            } catch (const std::exception&) {
                // Keeps the row even without the generator; such keys may collide.
                codigo = static_cast<qint32>(QDateTime::currentSecsSinceEpoch());
            }
            TConsulta q(m_conexao,
                        QStringLiteral("INSERT INTO LOG_NFCE (CODIGO, FK_NFCE_MASTER, FK_VENDA, DATAHORA, EVENTO, CSTAT, "
                                       "XMOTIVO, MENSAGEM, ID_USUARIO, ID_TERMINAL, TIPO_EMISSAO, CHAVE, XML_RECEBIDO) "
                                       "VALUES (:C, :N, :V, CURRENT_TIMESTAMP, :E, :S, :X, :M, :U, :T, :TE, :K, :XML)"),
                        &tr);
            q.Param("C").ComoInteiro(codigo);
            ChaveOuNula(q.Param("N"), l.fkNfce);
            ChaveOuNula(q.Param("V"), l.fkVenda);
            q.Param("E").ComoTexto(l.evento.left(20));
            ChaveOuNula(q.Param("S"), l.cStat);
            TextoOuNulo(q.Param("X"), l.xMotivo, 1024);
            TextoOuNulo(q.Param("M"), l.mensagem, 4000);
            q.Param("U").ComoInteiro(m_usuario);
            // A terminal given in the line takes the place of the object's own; Rastro uses this
            // to put its mark in the column.
            q.Param("T").ComoTexto((l.terminal.isEmpty() ? m_terminal : l.terminal).left(60));
            TextoOuNulo(q.Param("TE"), l.tipoEmissao, 2);
            TextoOuNulo(q.Param("K"), l.chave, 50);
            // 1 << 30 is 1073741824 characters, so in practice the XML is stored uncut.
            TextoOuNulo(q.Param("XML"), l.xmlRecebido, 1 << 30);
            q.Executar();
        });
    } catch (const std::exception& e) {
        LogAviso(QStringLiteral("Fiscal"), QStringLiteral("LOG_NFCE nao gravado"),
                 QStringLiteral("%1: %2").arg(l.evento, QString::fromLocal8Bit(e.what())));
    }
}

// The mark goes into ID_TERMINAL in place of the machine's name, so these rows can be told apart
// by it. The detail is cut to 3990, already under the 4000 Gravar allows.
void TLogNFCe::Rastro(const QString& marca, int fkNfce, int fkVenda, const QString& evento, const QString& detalhe) {
    TLinha l;
    l.terminal = marca;
    l.fkNfce = fkNfce;
    l.fkVenda = fkVenda;
    l.evento = evento;
    l.mensagem = detalhe.left(3990);
    Gravar(l);
}

void TLogNFCe::RegistrarEnvio(int n, int v, const QString& tipo, const QString& msg) {
    // The values fill TLinha by position, here and in the methods below, so a field inserted in
    // the middle of the structure would shift them all. The 0 is the status, stored as NULL
    // because no answer has come yet.
    Gravar({n, v, 0, QStringLiteral("ENVIO"), {}, msg, tipo});
}
void TLogNFCe::RegistrarRetorno(int n, int v, int cStat, const QString& xMotivo, const QString& chave,
                                const QString& xml) {
    // The two empty places are the message and the emission type; they must stay for the key and
    // the XML to land in their own columns.
    Gravar({n, v, cStat, QStringLiteral("RETORNO"), xMotivo, {}, {}, chave, xml});
}
void TLogNFCe::RegistrarExcecao(int n, int v, const QString& msg) {
    Gravar({n, v, 0, QStringLiteral("EXCECAO"), {}, msg});
}
void TLogNFCe::RegistrarConsulta(int n, int cStat, const QString& xMotivo) {
    Gravar({n, 0, cStat, QStringLiteral("CONSULTA"), xMotivo});
}
void TLogNFCe::RegistrarCancelamento(int n, int v, int cStat, const QString& xMotivo, const QString& justif) {
    Gravar({n, v, cStat, QStringLiteral("CANCELAMENTO"), xMotivo, justif});
}
void TLogNFCe::RegistrarInutilizacao(int cStat, const QString& xMotivo, const QString& justif) {
    // Belongs to no note or sale, so both codes are 0 and stored as NULL.
    Gravar({0, 0, cStat, QStringLiteral("INUTILIZACAO"), xMotivo, justif});
}
void TLogNFCe::RegistrarContingencia(int n, int v, const QString& motivo) {
    // "CT" goes into TIPO_EMISSAO, which Gravar cuts to two characters; the reason goes into the
    // message, as there is no answer to quote.
    Gravar({n, v, 0, QStringLiteral("CONTINGENCIA"), {}, motivo, QStringLiteral("CT")});
}
void TLogNFCe::RegistrarAlerta(int n, const QString& msg) {
    Gravar({n, 0, 0, QStringLiteral("ALERTA"), {}, msg});
}
void TLogNFCe::RegistrarRetry(int n, int v, int tentativa) {
    // The attempt number exists only within the text, as "Tentativa #3", and has no column of its
    // own.
    Gravar({n, v, 0, QStringLiteral("RETRY"), {}, QStringLiteral("Tentativa #%1").arg(tentativa)});
}
