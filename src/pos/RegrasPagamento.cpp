/*
 * Decides how a sale's payments go into the fiscal note and which data they need. A payment's type
 * and its TEF result are reduced to one letter, and RegraDoPagamento turns that letter into a
 * payment code or a blocking message. ValidarPagamentosDaNota runs the stored payments through the
 * same rule, so validation and code agree, while ValorPagoNoAto sums what was not sold on credit
 * terms. The rest finds the institution's CNPJ for a PIX payment and turns typed search text into
 * numbers in text form.
 */
#include "pos/RegrasPagamento.h"

#include "core/data/Validacao.h"
#include "core/log/Log.h"
#include "platform/db/Consulta.h"

namespace {
bool EhS(const QString& texto) { return texto.trimmed().compare(QLatin1String("S"), Qt::CaseInsensitive) == 0; }

const QString kFiscal = QStringLiteral("Fiscal");
}  // namespace

// 1 is debit, 2 credit and 0 unknown; LetraDoPagamento relies on these numbers.
int TipoCartaoTEF(const QString& modalidade) {
    const QString m = modalidade.trimmed().toUpper();
    if (m == QLatin1String("D")) return 1;
    if (m == QLatin1String("C")) return 2;
    return 0;
}

QString LetraModalidadeTEF(bool debito, bool credito) {
    // Credit wins when both flags are set.
    if (credito) return QStringLiteral("C");
    if (debito) return QStringLiteral("D");
    return QString();
}

QChar LetraDoPagamento(const QString& tipo, bool fezTEF, int modalidade) {
    // What the TEF reported outranks the registered type: type "A" with modality 1 becomes 'E',
    // with 2 'C'. With modality 0 the type's own first letter stands, so "A" reaches the block in
    // RegraDoPagamento.
    if (fezTEF && modalidade == 1) return QLatin1Char('E');
    if (fezTEF && modalidade == 2) return QLatin1Char('C');
    const QString t = tipo.trimmed().toUpper();
    return t.isEmpty() ? QChar() : t.at(0);
}

TRegraPagamento RegraDoPagamento(const QString& tipo, bool fezTEF, int modalidade, bool usaCreditoCliente,
                                 bool temCodigoPix) {
    TRegraPagamento r;
    r.Letra = LetraDoPagamento(tipo, fezTEF, modalidade);
    switch (r.Letra.unicode()) {
    // The null QChar of a blank type.
    case 0:
        r.Bloqueio = QString::fromUtf8("A forma de pagamento está sem Tipo. Informe o Tipo no cadastro de Formas de "
                                       "Pagamento.");
        break;
    case 'A':
        // 'A' arrives here either with a TEF of unknown modality or with no TEF at all; each has
        // its own message, and both block.
        r.Bloqueio = fezTEF ? QString::fromUtf8("A transação TEF desta venda não informou se foi débito ou crédito. "
                                                "Refaça o pagamento pelo TEF ou feche a venda em Cartão de Crédito ou "
                                                "Cartão de Débito.")
                            : QString::fromUtf8("A forma de pagamento \"Cartão TEF\" exige a transação no PinPad. Sem o "
                                                "TEF, feche a venda em Cartão de Crédito ou Cartão de Débito.");
        break;
    case 'B': r.TPag = 15; break;
    case 'C': r.TPag = 3; r.Cartao = true; break;
    case 'D': r.TPag = 1; break;
    case 'E': r.TPag = 4; r.Cartao = true; break;
    case 'F': r.TPag = 5; break;
    case 'I':
        // A stored PIX code makes the payment dynamic (17); without one it is static (20).
        r.TPag = temCodigoPix ? 17 : 20;
        r.Pix = true;
        r.PixDinamico = temCodigoPix;
        break;
    // Just the description is set here, as for 'V': TPag keeps the initial value TRegraPagamento
    // gives it.
    case 'N': r.XPag = QStringLiteral("Outros"); break;
    case 'O': r.TPag = 13; break;
    case 'P': r.TPag = 12; break;
    case 'Q': r.TPag = 2; break;
    // Counts as a card only when it went through the TEF.
    case 'R': r.TPag = 11; r.Cartao = fezTEF; break;
    case 'T':
        // A form that uses the customer's credit goes as 5 (store credit); otherwise 99, which
        // carries a description.
        r.TPag = usaCreditoCliente ? 5 : 99;
        if (!usaCreditoCliente) r.XPag = QStringLiteral("Outros");
        break;
    case 'V': r.XPag = QString::fromUtf8("Convênio"); break;
    case 'X': r.TPag = 16; break;
    default:
        // An unknown letter blocks the note instead of going out under a guessed code.
        r.Bloqueio = QString::fromUtf8("A forma de pagamento está com o Tipo \"") + r.Letra +
                     QString::fromUtf8("\", que o sistema não sabe levar para a nota. Corrija o Tipo no cadastro de "
                                       "Formas de Pagamento.");
    }
    return r;
}

int TPagDoPagamento(const QString& tipo, bool fezTEF, int modalidade, bool usaCreditoCliente, bool temCodigoPix) {
    return RegraDoPagamento(tipo, fezTEF, modalidade, usaCreditoCliente, temCodigoPix).TPag;
}

bool PagamentoAPrazo(const QString& tipo, bool usaCreditoCliente) {
    if (usaCreditoCliente) return false;
    const QString t = tipo.trimmed().toUpper();
    // The length test is needed because contains() is also true for an empty text and for "BF".
    // Unlike LetraDoPagamento, a longer type is not reduced to its first letter.
    return t.size() == 1 && QStringLiteral("BFV").contains(t);
}

QString ValidarPagamentosDaNota(TConexao& conexao, int venda) {
    // The left join keeps payments whose form is no longer registered: they are still checked,
    // with 'N' for the customer credit. Zero amounts are ignored.
    TConsulta q(conexao, QStringLiteral("SELECT vf.TIPO, vf.FEZ_TEF, vf.TEF_MODALIDADE, vf.CODIGOPAGAMENTOPIX, "
                                        "fp.DESCRICAO, COALESCE(fp.USA_CREDITO_CLIENTE, 'N') AS USA_CREDITO_CLIENTE "
                                        "FROM VENDAS_FPG vf LEFT JOIN FORMA_PAGAMENTO fp ON fp.CODIGO = vf.ID_FORMA "
                                        "WHERE vf.VENDAS_MASTER = :VENDA AND vf.VALOR > 0 ORDER BY vf.CODIGO"));
    q.Param(QStringLiteral("VENDA")) = venda;
    q.Abrir();
    for (q.Primeiro(); !q.Eof(); q.Proximo()) {
        const TRegraPagamento r = RegraDoPagamento(
            q.Campo(QStringLiteral("TIPO")).ComoTexto(), EhS(q.Campo(QStringLiteral("FEZ_TEF")).ComoTexto()),
            TipoCartaoTEF(q.Campo(QStringLiteral("TEF_MODALIDADE")).ComoTexto()),
            EhS(q.Campo(QStringLiteral("USA_CREDITO_CLIENTE")).ComoTexto()),
            !q.Campo(QStringLiteral("CODIGOPAGAMENTOPIX")).ComoTexto().trimmed().isEmpty());
        // Stops at the first blocked payment, in code order; an empty result means that none was
        // blocked.
        if (!r.Bloqueio.isEmpty())
            return q.Campo(QStringLiteral("DESCRICAO")).ComoTexto().trimmed() + QStringLiteral(": ") + r.Bloqueio;
    }
    return QString();
}

Decimal ValorPagoNoAto(TConexao& conexao, int venda) {
    TConsulta q(conexao, QStringLiteral("SELECT vf.TIPO, vf.VALOR, COALESCE(fp.USA_CREDITO_CLIENTE, 'N') AS USA "
                                        "FROM VENDAS_FPG vf LEFT JOIN FORMA_PAGAMENTO fp ON fp.CODIGO = vf.ID_FORMA "
                                        "WHERE vf.VENDAS_MASTER = :VENDA AND vf.VALOR > 0"));
    q.Param(QStringLiteral("VENDA")) = venda;
    q.Abrir();
    Decimal total(0, 2);
    for (q.Primeiro(); !q.Eof(); q.Proximo())
        if (!PagamentoAPrazo(q.Campo(0).ComoTexto(), EhS(q.Campo(2).ComoTexto()))) total += q.Campo(1).ComoDecimal();
    return total;
}

QString CNPJDoPSP(const QString& psp) {
    static const QList<QPair<QString, QString>> tabela = {
        {"BANCO DO BRASIL", "00000000000191"}, {"GERENCIANET/EFI", "09089356000118"}, {"SANTANDER", "90400888000142"},
        {"SICOOB", "02038232000164"},          {"BRADESCO", "60746948000112"},        {"MERCADO PAGO", "10573521000191"},
        {"ITAU", "60701190000104"},            {"SICREDI", "01181521000155"},         {"BANCO INTER", "00416968000101"},
        {"C6 BANK", "31872495000172"},         {"BANRISUL", "92702067000196"},        {"AILOS", "05463212000129"},
        {"PAGSEGURO", "08561701000101"},       {"CIELO", "01027058000191"}};
    // The names in the table are in capitals, so the text is raised before an exact comparison; a
    // partial name finds nothing.
    const QString nome = psp.trimmed().toUpper();
    for (const auto& [n, cnpj] : tabela)
        if (n == nome) return cnpj;
    return QString();
}

QString CNPJInstituicaoPix(TConexao& conexao, const QString& referencia, const QString& cnpjInformado, bool fezTEF) {
    // Cut to 128 to match the casts in the query below.
    const QString ref = referencia.trimmed().left(128);
    QString candidato, psp;
    // A TEF payment brings its own CNPJ, and the reference then serves just the log. Otherwise the
    // latest PIX row with this reference, as E2EID or TXID, names the PSP.
    if (fezTEF) {
        candidato = cnpjInformado.trimmed();
    } else if (!ref.isEmpty()) {
        TConsulta q(conexao, QStringLiteral("SELECT FIRST 1 PSP FROM PIX WHERE CAST(E2EID AS VARCHAR(128)) = :R "
                                            "OR CAST(TXID AS VARCHAR(128)) = :R ORDER BY CODIGO DESC"));
        q.Param(QStringLiteral("R")) = ref;
        q.Abrir();
        if (!q.Vazia()) {
            psp = q.Campo(0).ComoTexto();
            candidato = CNPJDoPSP(psp);
        }
    }
    const QString tef = fezTEF ? QStringLiteral("True") : QStringLiteral("False");
    // Reached by a TEF without a CNPJ, a blank or unmatched reference, or a PSP outside the table.
    // The empty result goes with a warning in the log.
    if (candidato.isEmpty()) {
        LogAviso(kFiscal, QStringLiteral("PIX dinamico sem o CNPJ da instituicao"),
                 QStringLiteral("referencia %1 | psp \"%2\" | TEF %3").arg(ref, psp, tef));
        return QString();
    }
    // CNPJs from the table and from the TEF both pass this test. Punctuation is not removed, so
    // "00.000.000/0001-91" is refused.
    const bool soDigitos = candidato.size() == 14 && std::all_of(candidato.cbegin(), candidato.cend(),
                                                                 [](QChar c) { return c.isDigit(); });
    if (!soDigitos || !CnpjValido(candidato)) {
        LogAviso(kFiscal, QStringLiteral("PIX dinamico: CNPJ da instituicao invalido"),
                 QStringLiteral("%1 | referencia %2 | psp \"%3\" | TEF %4").arg(candidato, ref, psp, tef));
        return QString();
    }
    return candidato;
}

QString BuscaComoDecimal(const QString& texto) {
    QString t = texto.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    int digitos = 0, pontos = 0;
    for (const QChar c : t) {
        // isDigit() also accepts digits of other scripts, hence the limit to ASCII.
        if (c.isDigit() && c.unicode() < 128) ++digitos;
        else if (c == QLatin1Char('.')) ++pontos;
        else return QString();
    }
    // "12,50" gives "12.50"; "1.234,56" ends up with two points and gives an empty text, as do
    // "-5" and a lone comma.
    return digitos > 0 && pontos <= 1 ? t : QString();
}

QString BuscaComoInteiro(const QString& texto) {
    const QString t = texto.trimmed();
    // "-1" stands for "not a number", for blank text and for any character other than 0 to 9, a
    // sign included. Length is not checked: a long run of digits comes back whole.
    if (t.isEmpty()) return QStringLiteral("-1");
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return QStringLiteral("-1");
    return t;
}
