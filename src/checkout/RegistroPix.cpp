/*
 * Stores the dynamic PIX charges in the PIX table and reads them back as TLinhaPix records.
 * RegistrarCobrancaGerada opens the life of a charge, and the CODIGO it returns is the key that
 * AtualizarStatus, MarcarDevolvido and RegistrarPagamento need later. Writes run inside
 * EmTransacaoPropria, and their queries must be given the transaction handed to the lambda; reads
 * go straight over the connection. DaVenda and Listar share one column list and one reader, so
 * those two must change together.
 */
#include "checkout/RegistroPix.h"

#include "core/data/Dados.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "platform/db/Transacao.h"

namespace {
// Ler reads these columns by position, 0 for CODIGO up to 8 for DATAHORA_PAGO, so a column
// inserted in the middle shifts the indexes there. A charge whose FK_VENDA is NULL reads as sale
// 0.
const QString kColunas = QStringLiteral("CODIGO, coalesce(FK_VENDA, 0), TXID, E2EID, STATUS, PSP, VALOR, DATAHORA, DATAHORA_PAGO");

QList<TLinhaPix> Ler(TConsulta& q) {
    QList<TLinhaPix> r;
    for (q.Abrir(); !q.Eof(); q.Proximo()) {
        TLinhaPix l;
        l.Codigo = q.Campo(0).ComoInteiro();
        l.Venda = q.Campo(1).ComoInteiro();
        l.TxId = q.Campo(2).ComoTexto().trimmed();
        l.E2EId = q.Campo(3).ComoTexto().trimmed();
        l.Status = q.Campo(4).ComoTexto().trimmed();
        l.PSP = q.Campo(5).ComoTexto().trimmed();
        l.Valor = q.Campo(6).EhNulo() ? Decimal() : q.Campo(6).ComoDecimal();
        l.DataHora = q.Campo(7).ComoDataHora();
        // An unpaid row keeps the default, invalid QDateTime, so isValid() tells the two apart.
        if (!q.Campo(8).EhNulo()) l.DataHoraPago = q.Campo(8).ComoDataHora();
        r << l;
    }
    return r;
}
}  // namespace

namespace RegistroPix {
int LinhaPixDaVenda(TDados& d, int venda) {
    // The left join keeps lines whose payment method no longer exists; the coalesce then counts
    // them as using no TEF, and they still qualify.
    TConsulta q(d.Conexao, QStringLiteral("SELECT FIRST 1 v.CODIGO FROM VENDAS_FPG v LEFT JOIN FORMA_PAGAMENTO f ON f.CODIGO = v.ID_FORMA "
                                          "WHERE v.VENDAS_MASTER = :V AND v.TIPO = 'I' AND v.VALOR > 0 AND COALESCE(f.USA_TEF, 'N') <> 'S' "
                                          "AND COALESCE(f.USA_SUPERTEF, 'N') <> 'S' ORDER BY v.CODIGO"));
    q.Param(QStringLiteral("V")) = venda;
    q.Abrir();
    return q.Vazia() ? 0 : q.Campo(0).ComoInteiro();
}

int RegistrarCobrancaGerada(TDados& d, int venda, const QString& txid, const QString& psp, const Decimal& valor) {
    // Stored in FK_VENDA_FPG; 0 covers both a charge without a sale and a sale without a fitting
    // line.
    const int linha = venda > 0 ? LinhaPixDaVenda(d, venda) : 0;
    int codigo = 0;
    EmTransacaoPropria(d.Conexao, [&](TTransacao& tr) {
        // Drawn under the same transaction as the insert. The variable is captured by reference
        // because it has to outlive the lambda.
        codigo = d.Numerador(QStringLiteral("PIX"), QStringLiteral("CODIGO"), QStringLiteral("N"), {}, {}, &tr);
        TConsulta q(d.Conexao, QStringLiteral("INSERT INTO PIX (CODIGO, FK_VENDA, FK_VENDA_FPG, ID_PIX, TXID, STATUS, PSP, VALOR, DATAHORA) "
                                              "VALUES (:C, :V, :L, :ID, :TX, 'ATIVA', :PSP, :VALOR, :DH)"),
                    &tr);
        q.Param(QStringLiteral("C")) = codigo;
        q.Param(QStringLiteral("V")) = venda;
        q.Param(QStringLiteral("L")) = linha;
        // One txid fills two columns of different widths: an id of 50 characters stays whole in
        // ID_PIX and loses its last 10 in TXID.
        q.Param(QStringLiteral("ID")) = txid.left(80);
        q.Param(QStringLiteral("TX")) = txid.left(40);
        q.Param(QStringLiteral("PSP")) = psp.left(30);
        q.Param(QStringLiteral("VALOR")).ComoDecimal(valor.ComEscala(2));
        q.Param(QStringLiteral("DH")) = Relogio::Agora();
        q.Executar();
    });
    return codigo;
}

void AtualizarStatus(TDados& d, int codigo, const QString& status) {
    EmTransacaoPropria(d.Conexao, [&](TTransacao& tr) {
        TConsulta q(d.Conexao, QStringLiteral("UPDATE PIX SET STATUS = :S WHERE CODIGO = :C"), &tr);
        q.Param(QStringLiteral("S")) = status.left(40);
        q.Param(QStringLiteral("C")) = codigo;
        q.Executar();
    });
}

void MarcarDevolvido(TDados& d, int codigo) { AtualizarStatus(d, codigo, QStringLiteral("DEVOLVIDA")); }

void RegistrarPagamento(TDados& d, int codigo, int venda, const QString& e2eid, const QString& txid) {
    // Blank counts as missing: an e2eid of only spaces with txid "abc" gives "abc".
    const QString referencia = e2eid.trimmed().isEmpty() ? txid.trimmed() : e2eid.trimmed();
    EmTransacaoPropria(d.Conexao, [&](TTransacao& tr) {
        TConsulta q(d.Conexao, QStringLiteral("UPDATE PIX SET STATUS = 'CONCLUIDA', E2EID = :E, DATAHORA_PAGO = :DH WHERE CODIGO = :C"), &tr);
        q.Param(QStringLiteral("E")) = e2eid.trimmed().left(40);
        q.Param(QStringLiteral("DH")) = Relogio::Agora();
        q.Param(QStringLiteral("C")) = codigo;
        q.Executar();
        // Leaves only the lambda, after the charge itself has been updated.
        if (venda <= 0) return;
        // Runs in the same transaction as the charge's update, so both stand or fall together.
        // Lines that already have a reference are skipped, so a repeated call does not replace it.
        TConsulta v(d.Conexao,
                    QStringLiteral("UPDATE VENDAS_FPG v SET v.CODIGOPAGAMENTOPIX = :R WHERE v.VENDAS_MASTER = :V AND v.TIPO = 'I' "
                                   "AND (v.CODIGOPAGAMENTOPIX IS NULL OR TRIM(v.CODIGOPAGAMENTOPIX) = '') AND NOT EXISTS (SELECT 1 "
                                   "FROM FORMA_PAGAMENTO f WHERE f.CODIGO = v.ID_FORMA AND (f.USA_TEF = 'S' OR f.USA_SUPERTEF = 'S'))"),
                    &tr);
        v.Param(QStringLiteral("R")) = referencia.left(250);
        v.Param(QStringLiteral("V")) = venda;
        v.Executar();
    });
}

QList<TLinhaPix> DaVenda(TDados& d, int venda, const QString& status) {
    // The CAST gives the parameter a definite type and a length of 40; a comparison with '' alone
    // would not tell Firebird how long the value may be.
    TConsulta q(d.Conexao, QStringLiteral("SELECT ") + kColunas +
                               QStringLiteral(" FROM PIX WHERE FK_VENDA = :V AND (CAST(:S AS VARCHAR(40)) = '' OR STATUS = :S) ORDER BY CODIGO"));
    q.Param(QStringLiteral("V")) = venda;
    q.Param(QStringLiteral("S")) = status;
    return Ler(q);
}

Decimal ConcluidoDaVenda(TDados& d, int venda) {
    TConsulta q(d.Conexao, QStringLiteral("SELECT SUM(VALOR) FROM PIX WHERE FK_VENDA = :V AND STATUS = 'CONCLUIDA'"));
    q.Param(QStringLiteral("V")) = venda;
    q.Abrir();
    // SUM without matching rows still returns one row, holding NULL, which is why the test is for
    // null and not for an empty result.
    return q.Campo(0).EhNulo() ? Decimal() : q.Campo(0).ComoDecimal();
}

QList<TLinhaPix> Listar(TDados& d, const QDate& de, const QDate& ate, const QString& status) {
    const QString s = status.trimmed().toUpper() == QLatin1String("TODOS") ? QString() : status.trimmed().toUpper();
    TConsulta q(d.Conexao, QStringLiteral("SELECT ") + kColunas +
                               QStringLiteral(" FROM PIX WHERE DATAHORA >= :DE AND DATAHORA < :ATE AND (CAST(:S AS VARCHAR(40)) = '' OR (CAST(:S AS VARCHAR(40)) = 'REMOVIDA' AND "
                                              "STATUS STARTING WITH 'REMOVIDA') OR STATUS = :S) ORDER BY DATAHORA DESC, CODIGO DESC"));
    // Half-open range: with de and ate on the same day it runs from that day's 00:00 up to the
    // next day's 00:00, so a charge at 23:59:59.500 is still included.
    q.Param(QStringLiteral("DE")) = QDateTime(de, QTime(0, 0));
    q.Param(QStringLiteral("ATE")) = QDateTime(ate.addDays(1), QTime(0, 0));
    q.Param(QStringLiteral("S")) = s;
    return Ler(q);
}
}  // namespace RegistroPix
