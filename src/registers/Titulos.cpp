/*
 * Keeps a receivable title's totals, balance and state in step with its receipts. The receipts in
 * CRRECEBIMENTO are the source: both a new receipt and a reversal sum them afresh and rewrite the
 * title, instead of adding to or subtracting from the stored totals. The receipt row must
 * therefore be inserted or deleted before the sums are taken.
 */
#include "registers/Titulos.h"

#include "core/data/Dados.h"
#include "core/log/Log.h"
#include "platform/db/Consulta.h"

namespace {
struct TSomas {
    Decimal juros, desconto, recebido;
};

// SUM over no rows gives null, so COALESCE turns a title without receipts into three zeros. An
// aggregate without GROUP BY returns one row, which is why there is no empty check.
TSomas SomasDosRecebimentos(TDados& d, int titulo) {
    TConsulta q(d.Conexao, QStringLiteral("SELECT COALESCE(SUM(JUROS), 0), COALESCE(SUM(DESCONTO), 0), "
                                          "COALESCE(SUM(VALOR_RECEBIDO), 0) FROM CRRECEBIMENTO WHERE FKRECEBER = :T"));
    q.Param(QStringLiteral("T")) = titulo;
    q.Abrir();
    return {q.Campo(0).ComoDecimal(), q.Campo(1).ComoDecimal(), q.Campo(2).ComoDecimal()};
}

Decimal ValorDoTitulo(TDados& d, int titulo, QString& situacao) {
    TConsulta q(d.Conexao, QStringLiteral("SELECT VALOR, SITUACAO FROM CRECEBER WHERE CODIGO = :T"));
    q.Param(QStringLiteral("T")) = titulo;
    q.Abrir();
    if (q.Vazia()) throw Excecao(QString::fromUtf8("O título %1 não existe mais.").arg(titulo));
    situacao = q.Campo(1).ComoTexto().trimmed();
    return q.Campo(0).ComoDecimal();
}

// The discount comes apart from the sums because it also includes what sale returns abated. The
// balance is rounded to cents here, after the callers have chosen the state from the unrounded
// figure. A null date clears DATA_RECEBIMENTO.
void Regravar(TDados& d, int titulo, const TSomas& s, const Decimal& desconto, const Decimal& saldo,
              const QVariant& data, const QString& situacao) {
    TConsulta q(d.Conexao, QStringLiteral("UPDATE CRECEBER SET DESCONTO = :DESCONTO, JUROS = :JUROS, VRECEBIDO = :RECEBIDO, "
                                          "VL_RESTANTE = :RESTANTE, DATA_RECEBIMENTO = :DATA, SITUACAO = :SITUACAO "
                                          "WHERE CODIGO = :T"));
    q.Param(QStringLiteral("DESCONTO")) = QVariant::fromValue(desconto);
    q.Param(QStringLiteral("JUROS")) = QVariant::fromValue(s.juros);
    q.Param(QStringLiteral("RECEBIDO")) = QVariant::fromValue(s.recebido);
    q.Param(QStringLiteral("RESTANTE")) = QVariant::fromValue(saldo.Arredondado(2));
    q.Param(QStringLiteral("DATA")) = data;
    q.Param(QStringLiteral("SITUACAO")) = situacao;
    q.Param(QStringLiteral("T")) = titulo;
    q.Executar();
}
}  // namespace

// Returns a reference so that another module can assign its own function. The callers invoke it
// without a test, so it must always hold something callable; the default abates zero.
TAbatimentoDevolucao& AbatimentoDeDevolucaoVenda() {
    static TAbatimentoDevolucao abatimento = [](TDados&, int) { return Decimal(0, 2); };
    return abatimento;
}

QString SituacaoAposRecebimento(const Decimal& saldo, bool lote) {
    // The two modes part below one cent: a balance of 0.014 rounds to 0.01 and gives 'T', but in a
    // batch it stays 0.014 and gives 'P'. A negative balance gives 'T'.
    const Decimal s = lote ? saldo.Truncado(3) : saldo.Arredondado(2);
    return s <= Decimal(1, 2) ? QStringLiteral("T") : QStringLiteral("P");
}

void RecalcularTituloAposRecebimento(TDados& d, int titulo, const QDate& data, bool lote) {
    QString atual;
    const Decimal valor = ValorDoTitulo(d, titulo, atual);
    const TSomas s = SomasDosRecebimentos(d, titulo);
    const Decimal desconto = s.desconto + AbatimentoDeDevolucaoVenda()(d, titulo);
    // Interest is part of the money received but pays off none of the title. With a title of 100,
    // 55 received including 5 of interest, and a discount of 10, the balance is 100 - (55 - 5 +
    // 10) = 40.
    const Decimal saldo = valor - (s.recebido - s.juros + desconto);
    Regravar(d, titulo, s, desconto, saldo, data, SituacaoAposRecebimento(saldo, lote));
}

void EstornarRecebimento(TDados& d, int recebimento) {
    TConsulta r(d.Conexao, QStringLiteral("SELECT FKRECEBER FROM CRRECEBIMENTO WHERE CODIGO = :R"));
    r.Param(QStringLiteral("R")) = recebimento;
    r.Abrir();
    if (r.Vazia()) throw Excecao(QString::fromUtf8("O recebimento %1 não existe mais.").arg(recebimento));
    const int titulo = r.Campo(0).ComoInteiro();
    d.GravarAtomico(QStringLiteral("estorno do recebimento %1").arg(recebimento), [&] {
        // The receipt's money leaves the cash book with it: its rows carry the receipt's code.
        for (const char* sql : {"DELETE FROM CAIXA WHERE FKRECEBER = :R", "DELETE FROM CRRECEBIMENTO WHERE CODIGO = :R"}) {
            TConsulta q(d.Conexao, QLatin1String(sql));
            q.Param(QStringLiteral("R")) = recebimento;
            q.Executar();
        }
        // Read after the deletes, so the sums no longer include the reversed receipt.
        // ValorDoTitulo fills in the stored state, which stays when money remains received and no
        // balance is owed.
        QString situacao;
        const Decimal valor = ValorDoTitulo(d, titulo, situacao);
        const TSomas s = SomasDosRecebimentos(d, titulo);
        const Decimal desconto = s.desconto + AbatimentoDeDevolucaoVenda()(d, titulo);
        const Decimal saldo = valor - (s.recebido - s.juros + desconto);
        // Tested first, so a title with nothing received goes back to 'A' whatever its balance.
        // For a title of 100 paid by 60 and 40, reversing the 40 leaves 'P'; reversing the 60 as
        // well gives 'A'.
        if (s.recebido.EhZero())
            situacao = QStringLiteral("A");
        else if (saldo > Decimal())
            situacao = QStringLiteral("P");
        Regravar(d, titulo, s, desconto, saldo, QVariant(), situacao);
    });
    LogInfo(QStringLiteral("Financeiro"), QStringLiteral("estorno de recebimento"),
            QStringLiteral("recebimento %1 do titulo %2").arg(recebimento).arg(titulo));
}
