/*
 * Writes the remittance files a bank receives and reads the return files it sends back, both as
 * text of fixed-width records in the 240 or 400 layout. EscreverRemessa validates the request,
 * picks one of the layout builders by layout and bank, and joins the lines they fill through
 * TLinhaCnab into one byte array. LerRetorno goes the other way: it takes the layout from the line
 * width and hands the lines to Retorno240 or Retorno400, which read fields through TLeitor and
 * give each title its occurrence type and description. Anything invalid raises Excecao, so a
 * caller gets a whole result or none.
 */
#include "platform/fiscal/boleto/Cnab.h"

#include "platform/base/Excecao.h"
#include "platform/base/TextoAnsi.h"
#include "platform/fiscal/boleto/BancosBoleto.h"
#include "platform/fiscal/boleto/CodigoBoleto.h"

#include <QHash>

namespace boleto {

// ---------------------------------------------------------------- lines

namespace {
// Only printable ASCII goes into a bank file.
QString Ascii(const QString& texto) {
    // Accents go first, so that an accented letter stays a letter; the loop below turns into a
    // blank only what is still outside 32 to 126. It replaces one for one, so it doesn't shift the
    // text.
    QString t = TextoSemAcentos(texto).toUpper();
    for (QChar& c : t)
        if (c.unicode() < 32 || c.unicode() > 126) c = QLatin1Char(' ');
    return t;
}
// Keeps only 0 to 9, so "12.345-6" becomes "123456"; a text without digits gives an empty string.
QString Digitos(const QString& texto) {
    QString d;
    for (QChar c : texto)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) d += c;
    return d;
}
}  // namespace

// Positions count from 1, as in the banks' layout tables, hence the -1 on the string index. The
// text is cut and padded after its conversion to ASCII, so exactly `tamanho` characters replace
// `tamanho` characters and the fields to the right stay in place.
TLinhaCnab& TLinhaCnab::Texto(int inicio, int tamanho, const QString& valor) {
    const QString t = Ascii(valor.trimmed()).left(tamanho).leftJustified(tamanho, QLatin1Char(' '));
    m_.replace(inicio - 1, tamanho, t);
    return *this;
}

// The replacement keeps the record's width only because Zeros is asked for exactly `tamanho`
// characters; a result of another length would shift every field after it. `campo` names the field
// for the error text.
TLinhaCnab& TLinhaCnab::Numero(int inicio, int tamanho, const QString& digitos, const char* campo) {
    m_.replace(inicio - 1, tamanho, Zeros(digitos, tamanho, campo));
    return *this;
}

// Goes through the digits form, so a negative number would bring its minus sign along; counters
// and sequence numbers passed here must not be negative.
TLinhaCnab& TLinhaCnab::Numero(int inicio, int tamanho, qint64 valor, const char* campo) {
    return Numero(inicio, tamanho, QString::number(valor), campo);
}

// Writes an amount with two implied decimals and no separator: 1234.5 becomes the digits 123450.
// Percentages go through here too, so 2% is written as 200.
TLinhaCnab& TLinhaCnab::Valor(int inicio, int tamanho, const Decimal& valor, const char* campo) {
    const Decimal c = valor.Arredondado(2);
    // The sign is tested after the rounding, so -0.001 counts as zero and passes, while -0.01
    // raises. The check has to come before the digits are written, because a numeric field has no
    // room for a sign.
    if (c.Mantissa() < 0) throw Excecao(QString::fromUtf8("%1 negativo no arquivo CNAB.").arg(QString::fromUtf8(campo)));
    return Numero(inicio, tamanho, c.Mantissa(), campo);
}

// An invalid date becomes zeros, which is how callers leave a date empty. Only a width of 8 gives
// a four-digit year; the other width in use is 6. 7 March 2025 is 07032025 or 070325.
TLinhaCnab& TLinhaCnab::Data(int inicio, int tamanho, const QDate& data) {
    const QString t = !data.isValid() ? QString(tamanho, QLatin1Char('0'))
                                      : data.toString(tamanho == 8 ? QStringLiteral("ddMMyyyy") : QStringLiteral("ddMMyy"));
    m_.replace(inicio - 1, tamanho, t);
    return *this;
}

// ---------------------------------------------------------------- occurrences

const QStringList& TiposDeOcorrencia() {
    // Each type that the code table below or its fallback can yield is in this list, so a type
    // added there belongs here as well.
    static const QStringList tipos = {
        QStringLiteral("toRetornoRegistroConfirmado"),      QStringLiteral("toRetornoRegistroRecusado"),
        QStringLiteral("toRetornoLiquidado"),               QStringLiteral("toRetornoBaixado"),
        QStringLiteral("toRetornoBaixaAutomatica"),         QStringLiteral("toRetornoAbatimentoConcedido"),
        QStringLiteral("toRetornoAbatimentoCancelado"),     QStringLiteral("toRetornoVencimentoAlterado"),
        QStringLiteral("toRetornoLiquidadoEmCartorio"),     QStringLiteral("toRetornoLiquidadoAposBaixaOuNaoRegistro"),
        QStringLiteral("toRetornoLiquidadoParcialmente"),   QStringLiteral("toRetornoRecebimentoInstrucaoProtestar"),
        QStringLiteral("toRetornoProtestado"),              QStringLiteral("toRetornoDebitoTarifas"),
        QStringLiteral("toRetornoOutrasOcorrencias"),
    };
    return tipos;
}

namespace {
// Both pointers refer to string literals, which live as long as the program; nothing has to be
// freed.
struct TCodigo {
    const char* tipo;
    const char* descricao;
};
// The key is the two-character code with its leading zero, so "2" would not find "02". One table
// serves both layouts and every bank, so changing an entry changes how all return files are read.
// It is built once, on the first call.
const QHash<QString, TCodigo>& Codigos() {
    static const QHash<QString, TCodigo> codigos = {
        {QStringLiteral("02"), {"toRetornoRegistroConfirmado", "02-Entrada Confirmada"}},
        {QStringLiteral("03"), {"toRetornoRegistroRecusado", "03-Entrada Rejeitada"}},
        {QStringLiteral("06"), {"toRetornoLiquidado", "06-Liquidacao"}},
        {QStringLiteral("09"), {"toRetornoBaixado", "09-Baixa"}},
        {QStringLiteral("10"), {"toRetornoBaixaAutomatica", "10-Baixado conforme instrucoes"}},
        {QStringLiteral("12"), {"toRetornoAbatimentoConcedido", "12-Abatimento Concedido"}},
        {QStringLiteral("13"), {"toRetornoAbatimentoCancelado", "13-Abatimento Cancelado"}},
        {QStringLiteral("14"), {"toRetornoVencimentoAlterado", "14-Vencimento Alterado"}},
        {QStringLiteral("15"), {"toRetornoLiquidadoEmCartorio", "15-Liquidacao em Cartorio"}},
        {QStringLiteral("17"), {"toRetornoLiquidadoAposBaixaOuNaoRegistro", "17-Liquidacao apos Baixa ou Titulo nao Registrado"}},
        {QStringLiteral("19"), {"toRetornoRecebimentoInstrucaoProtestar", "19-Confirmacao de Instrucao de Protesto"}},
        {QStringLiteral("23"), {"toRetornoProtestado", "23-Remessa a Cartorio"}},
        {QStringLiteral("28"), {"toRetornoDebitoTarifas", "28-Debito de Tarifas/Custas"}},
    };
    return codigos;
}
}  // namespace

// Doesn't fail: a blank code or one that is not in the table counts as toRetornoOutrasOcorrencias.
QString TipoDaOcorrencia(const QString& codigo) {
    const auto it = Codigos().constFind(codigo.trimmed());
    return it == Codigos().cend() ? QStringLiteral("toRetornoOutrasOcorrencias") : QString::fromLatin1(it->tipo);
}

// An unknown code stays visible in the description: "33" gives "33-Outras Ocorrencias".
QString DescricaoDaOcorrencia(const QString& codigo) {
    const auto it = Codigos().constFind(codigo.trimmed());
    return it == Codigos().cend() ? codigo.trimmed() + QStringLiteral("-Outras Ocorrencias") : QString::fromLatin1(it->descricao);
}

// ---------------------------------------------------------------- remittance

namespace {
const QString kFimDeLinha = QStringLiteral("\r\n");
// Segments P and Q of a title take two of a lot's 99,999 record numbers.
constexpr qsizetype kTitulosPorLote = 49998;

// Returns the payer's document as 11 digits (CPF) or 14 (CNPJ). Any other length raises with the
// document as typed and the payer's name, so the user can find the customer; one bad payer stops
// the whole remittance.
QString DocumentoDoSacado(const TSacadoCnab& s) {
    const QString d = Digitos(s.CnpjCpf);
    if (d.size() != 11 && d.size() != 14)
        throw Excecao(QStringLiteral("Erro com CPF/CNPJ Cliente: \r\n") + s.CnpjCpf + QStringLiteral(" | ") + s.Nome);
    return d;
}
// Decides by length alone, so the punctuation must be gone already: "12.345.678/0001-95" has 18
// characters and would be taken for a person's document.
QString TipoInscricao(const QString& documento) { return documento.size() == 14 ? QStringLiteral("2") : QStringLiteral("1"); }

// Pads the bank number to three digits, 1 to "001"; a longer number is not cut.
QString Banco3(int banco) { return QString::number(banco).rightJustified(3, QLatin1Char('0')); }

// Builds the file as nested envelopes: a file header, then for each lot a header, the titles'
// segments and a trailer, and last the file trailer. The trailers carry counts and totals, so they
// can only be filled after the records they close.
QStringList Remessa240(const TCedenteCnab& c, int sequencia, const QDateTime& geracao, const QList<TTituloRemessa>& titulos) {
    const QString banco = Banco3(c.Banco);
    const QString cnpj = Digitos(c.CnpjCpf);
    QStringList linhas;
    TLinhaCnab h(240);
    // Position 143 says which way the file travels: 1 here, while Retorno240 accepts only a header
    // with 2 there. Lot "0000" and record type 0 mark the file header.
    h.Texto(1, 3, banco).Texto(4, 4, QStringLiteral("0000")).Texto(8, 1, QStringLiteral("0"))
        .Texto(18, 1, TipoInscricao(cnpj)).Numero(19, 14, cnpj, "CNPJ do cedente").Texto(33, 20, c.Convenio)
        .Numero(53, 5, c.Agencia, "Agência").Texto(58, 1, c.AgenciaDigito).Numero(59, 12, c.Conta, "Conta")
        .Texto(71, 1, c.ContaDigito).Texto(73, 30, c.Nome).Texto(103, 30, c.NomeBanco).Texto(143, 1, QStringLiteral("1"))
        .Data(144, 8, geracao.date()).Texto(152, 6, geracao.time().toString(QStringLiteral("HHmmss")))
        .Numero(158, 6, sequencia, "Sequência da remessa").Texto(164, 3, QStringLiteral("089")).Numero(167, 5, 0);
    linhas << h.Linha();
    // A lot numbers its records in five digits: a larger remittance goes in
    // several lots of the same file.
    int lotes = 0;
    // The test on `lotes` makes an empty list still produce one lot with its header and trailer.
    // With 60,000 titles, lot 1 takes 49,998 and lot 2 the other 10,002; the loop then ends at
    // 99,996.
    for (qsizetype inicio = 0; inicio < titulos.size() || lotes == 0; inicio += kTitulosPorLote) {
        const QString lote = QStringLiteral("%1").arg(++lotes, 4, 10, QLatin1Char('0'));
        // mid() stops at the end of the list, so the last lot simply gets what is left.
        const QList<TTituloRemessa> doLote = titulos.mid(inicio, kTitulosPorLote);
        TLinhaCnab l(240);
        l.Texto(1, 3, banco).Texto(4, 4, lote).Texto(8, 1, QStringLiteral("1")).Texto(9, 1, QStringLiteral("R"))
            .Texto(10, 2, QStringLiteral("01")).Texto(14, 3, QStringLiteral("045")).Texto(18, 1, TipoInscricao(cnpj))
            .Numero(19, 15, cnpj, "CNPJ do cedente").Texto(34, 20, c.Convenio).Numero(54, 5, c.Agencia, "Agência")
            .Texto(59, 1, c.AgenciaDigito).Numero(60, 12, c.Conta, "Conta").Texto(72, 1, c.ContaDigito).Texto(74, 30, c.Nome)
            .Numero(184, 8, sequencia, "Sequência da remessa").Data(192, 8, geracao.date()).Numero(200, 8, 0);
        linhas << l.Linha();
        // Numbers the segments P, Q and R in one run and starts again in each lot. Every segment
        // must advance it exactly once, since the lot trailer derives its record count from it.
        int registro = 0;
        Decimal total(0, 2);
        for (const TTituloRemessa& t : doLote) {
            const QString doc = DocumentoDoSacado(t.Sacado);
            const bool juros = t.PercJurosMes > Decimal(), protesto = t.DiasProtesto > 0;
            TLinhaCnab p(240);
            // Segment P holds the title itself. With interest it writes code 2, the day after the
            // due date and the monthly rate: a title due on 10/03/2025 at 1% gets 2, 11032025 and
            // 100; without interest it gets code 3, a zero date and a zero rate. Protest follows
            // the same pattern, code 1 with the number of days or code 3 with zero. Code and value
            // depend on the same flag and must change together.
            p.Texto(1, 3, banco).Texto(4, 4, lote).Texto(8, 1, QStringLiteral("3")).Numero(9, 5, ++registro)
                .Texto(14, 1, QStringLiteral("P")).Texto(16, 2, QStringLiteral("01")).Numero(18, 5, c.Agencia, "Agência")
                .Texto(23, 1, c.AgenciaDigito).Numero(24, 12, c.Conta, "Conta").Texto(36, 1, c.ContaDigito)
                .Texto(38, 20, t.NossoNumero).Texto(58, 1, QStringLiteral("1")).Texto(59, 1, QStringLiteral("1"))
                .Texto(60, 1, QStringLiteral("1")).Texto(61, 1, QStringLiteral("2")).Texto(62, 1, QStringLiteral("2"))
                .Texto(63, 15, t.NumeroDocumento).Data(78, 8, t.Vencimento).Valor(86, 15, t.Valor).Numero(101, 5, 0)
                .Texto(106, 1, QStringLiteral("0")).Numero(107, 2, QStringLiteral("02")).Texto(109, 1, QStringLiteral("N"))
                .Data(110, 8, t.DataDocumento).Texto(118, 1, juros ? QStringLiteral("2") : QStringLiteral("3"))
                .Data(119, 8, juros ? t.Vencimento.addDays(1) : QDate()).Valor(127, 15, juros ? t.PercJurosMes : Decimal(), "Juros ao mês")
                .Texto(142, 1, QStringLiteral("0")).Numero(143, 8, 0).Valor(151, 15, Decimal()).Valor(166, 15, Decimal())
                .Valor(181, 15, Decimal()).Texto(196, 25, t.SeuNumero).Texto(221, 1, protesto ? QStringLiteral("1") : QStringLiteral("3"))
                .Numero(222, 2, protesto ? t.DiasProtesto : 0, "Dias para protesto")
                .Texto(224, 1, QStringLiteral("0")).Numero(225, 3, 0).Texto(228, 2, QStringLiteral("09")).Numero(230, 10, 0);
            linhas << p.Linha();
            const QString cep = Digitos(t.Sacado.Cep);
            QString endereco = t.Sacado.Logradouro.trimmed();
            // The comma is added only when there is a number: "Rua A, 120", or just "Rua A".
            if (!t.Sacado.Numero.trimmed().isEmpty()) endereco += QStringLiteral(", ") + t.Sacado.Numero.trimmed();
            TLinhaCnab q(240);
            // Segment Q holds the payer and comes directly after its P, under the next record
            // number. Only the first eight digits of the postal code are used, so that extra ones
            // can't overrun the field.
            q.Texto(1, 3, banco).Texto(4, 4, lote).Texto(8, 1, QStringLiteral("3")).Numero(9, 5, ++registro)
                .Texto(14, 1, QStringLiteral("Q")).Texto(16, 2, QStringLiteral("01")).Texto(18, 1, TipoInscricao(doc))
                .Numero(19, 15, doc, "CPF/CNPJ do sacado").Texto(34, 40, t.Sacado.Nome).Texto(74, 40, endereco)
                .Texto(114, 15, t.Sacado.Bairro).Numero(129, 8, cep.left(8), "CEP do sacado").Texto(137, 15, t.Sacado.Cidade)
                .Texto(152, 2, t.Sacado.UF).Texto(154, 1, QStringLiteral("0")).Numero(155, 15, 0).Numero(210, 3, 0)
                .Numero(213, 20, 0);
            linhas << q.Linha();
            // The fine goes in the optional segment R.
            if (t.PercMulta > Decimal()) {
                TLinhaCnab r(240);
                // R is written only for titles with a fine, so a title takes two or three records.
                // The 2 in position 66 goes with a percentage: a fine of 2% is written as 200 and
                // counts from the day after the due date. The discount fields before it stay at
                // zero.
                r.Texto(1, 3, banco).Texto(4, 4, lote).Texto(8, 1, QStringLiteral("3")).Numero(9, 5, ++registro)
                    .Texto(14, 1, QStringLiteral("R")).Texto(16, 2, QStringLiteral("01")).Texto(18, 1, QStringLiteral("0"))
                    .Numero(19, 8, 0).Valor(27, 15, Decimal()).Texto(42, 1, QStringLiteral("0")).Numero(43, 8, 0)
                    .Valor(51, 15, Decimal()).Texto(66, 1, QStringLiteral("2")).Data(67, 8, t.Vencimento.addDays(1))
                    .Valor(75, 15, t.PercMulta, "Multa");
                linhas << r.Linha();
            }
            // Each value is rounded before it is added, so the trailer matches the sum of the
            // amounts printed in the P segments. Three titles of 0.334 are written as 0.33 each
            // and total 0.99; rounding only the sum would give 1.00.
            total += t.Valor.Arredondado(2);
        }
        TLinhaCnab tl(240);
        // The +2 counts the lot's own header and trailer: two titles, one of them with a fine,
        // make five segments and a count of 7. The number of titles is a separate field, because
        // segments and titles differ.
        tl.Texto(1, 3, banco).Texto(4, 4, lote).Texto(8, 1, QStringLiteral("5")).Numero(18, 6, registro + 2)
            .Numero(24, 6, doLote.size()).Valor(30, 17, total, "Total da remessa");
        linhas << tl.Linha();
    }
    TLinhaCnab ta(240);
    // This trailer counts itself, and it isn't in `linhas` yet, hence the +1. One title without a
    // fine gives five lines before it and a count of 6.
    ta.Texto(1, 3, banco).Texto(4, 4, QStringLiteral("9999")).Texto(8, 1, QStringLiteral("9")).Numero(18, 6, lotes)
        .Numero(24, 6, linhas.size() + 1).Numero(30, 6, 0);
    linhas << ta.Linha();
    return linhas;
}

// The interest of one day late, in money: the monthly rate over 30 days.
Decimal MoraPorDia(const TTituloRemessa& t) {
    // A rate of zero or below means no interest, and the field gets zero.
    if (!(t.PercJurosMes > Decimal())) return Decimal();
    // 3000 is 30 days times the 100 of the percentage. 1,500.00 at 2% a month gives 3,000 / 3,000
    // = 1.00 a day. Multiplying first leaves a single rounding, at the end.
    return (t.Valor * t.PercJurosMes).Dividido(Decimal(3000, 0), 2);
}

// The 400 layout used when the bank has no builder of its own; with the banks Remessa400DoBanco
// admits, that is 237. The file is flat: a header, one detail per title and a trailer, with no
// lots or totals.
QStringList Remessa400(const TCedenteCnab& c, int sequencia, const QDateTime& geracao, const QList<TTituloRemessa>& titulos) {
    QStringList linhas;
    TLinhaCnab h(400);
    // The header identifies the beneficiary by CodigoCedente alone; agency and account appear only
    // in the details.
    h.Texto(1, 1, QStringLiteral("0")).Texto(2, 1, QStringLiteral("1")).Texto(3, 7, QStringLiteral("REMESSA"))
        .Texto(10, 2, QStringLiteral("01")).Texto(12, 15, QStringLiteral("COBRANCA")).Numero(27, 20, c.CodigoCedente, "Código do cedente")
        .Texto(47, 30, c.Nome).Texto(77, 3, Banco3(c.Banco)).Texto(80, 15, c.NomeBanco).Data(95, 6, geracao.date())
        .Texto(109, 2, QStringLiteral("MX")).Numero(111, 7, sequencia, "Sequência da remessa").Numero(395, 6, 1);
    linhas << h.Linha();
    // The header has already taken number 1, so the first detail is 2.
    int seq = 1;
    for (const TTituloRemessa& t : titulos) {
        const QString doc = DocumentoDoSacado(t.Sacado);
        const QString cep = Digitos(t.Sacado.Cep);
        QString endereco = t.Sacado.Logradouro.trimmed();
        if (!t.Sacado.Numero.trimmed().isEmpty()) endereco += QStringLiteral(", ") + t.Sacado.Numero.trimmed();
        // The parts make 1 + 3 + 5 + 7 + 1 = 17 characters, the width of the field at position 21.
        // Wallet 9, agency 1234, account 56789 and digit 0 give "00090123400567890".
        const QString empresa = QStringLiteral("0") + Zeros(c.Carteira, 3, "Carteira") + Zeros(c.Agencia, 5, "Agência") +
                                Zeros(c.Conta, 7, "Conta") + Zeros(c.ContaDigito, 1, "Dígito da conta");
        TLinhaCnab d(400);
        // A protest takes both instruction fields: with five days, 157 gets 06 and 159 gets 5, and
        // the title's own Instrucao1 and Instrucao2 are not sent; without protest they are. The
        // fine has only four digits, so 2% is 0200. Of the nosso número the last 11 digits are
        // used, which drops anything stored in front of them. Interest goes as money per day, not
        // as the rate.
        d.Texto(1, 1, QStringLiteral("1")).Numero(2, 5, 0).Texto(7, 1, QStringLiteral("0")).Numero(8, 5, 0).Numero(13, 7, 0)
            .Texto(20, 1, QStringLiteral("0")).Texto(21, 17, empresa).Texto(38, 25, t.SeuNumero).Numero(63, 3, 0)
            .Texto(66, 1, t.PercMulta > Decimal() ? QStringLiteral("2") : QStringLiteral("0")).Valor(67, 4, t.PercMulta, "Multa").Numero(71, 11, Digitos(t.NossoNumero).right(11), "Nosso número")
            .Texto(82, 1, QStringLiteral("0")).Numero(83, 10, 0).Texto(93, 1, QStringLiteral("2")).Texto(94, 1, QStringLiteral("N"))
            .Texto(109, 2, QStringLiteral("01")).Texto(111, 10, t.NumeroDocumento).Data(121, 6, t.Vencimento)
            .Valor(127, 13, t.Valor).Numero(140, 3, 0).Numero(143, 5, 0).Numero(148, 2, QStringLiteral("01"))
            .Texto(150, 1, QStringLiteral("N")).Data(151, 6, t.DataDocumento)
            .Numero(157, 2, t.DiasProtesto > 0 ? QStringLiteral("06") : t.Instrucao1, "Instrução 1")
            .Numero(159, 2, t.DiasProtesto > 0 ? QString::number(t.DiasProtesto) : t.Instrucao2, "Instrução 2")
            .Valor(161, 13, MoraPorDia(t), "Mora por dia").Numero(174, 6, 0).Valor(180, 13, Decimal())
            .Valor(193, 13, Decimal()).Valor(206, 13, Decimal()).Numero(219, 2, doc.size() == 14 ? 2 : 1)
            .Numero(221, 14, doc, "CPF/CNPJ do sacado").Texto(235, 40, t.Sacado.Nome).Texto(275, 40, endereco)
            .Numero(327, 8, cep.left(8), "CEP do sacado").Texto(335, 60, t.Sacado.Bairro + QLatin1Char(' ') + t.Sacado.Cidade +
                                                                        QLatin1Char(' ') + t.Sacado.UF)
            .Numero(395, 6, ++seq);
        linhas << d.Linha();
    }
    TLinhaCnab tr(400);
    // The trailer takes the next number, so it also tells how many lines the file has: two titles
    // give 1 for the header, 2 and 3 for the details and 4 here.
    tr.Texto(1, 1, QStringLiteral("9")).Numero(395, 6, ++seq);
    linhas << tr.Linha();
    return linhas;
}
// Itaú's own 400 layout: the account as agency, "00", account and its check
// digit; the wallet by number and code; interest of one day in money, the
// protest days in the detail, and the fine in a record of type 2.
QStringList Remessa400Itau(const TCedenteCnab& c, int sequencia, const QDateTime& geracao, const QList<TTituloRemessa>& titulos) {
    QStringList linhas;
    TLinhaCnab h(400);
    // Bank number and name are fixed, since EscreverRemessa comes here only for bank 341.
    h.Texto(1, 1, QStringLiteral("0")).Texto(2, 1, QStringLiteral("1")).Texto(3, 7, QStringLiteral("REMESSA"))
        .Texto(10, 2, QStringLiteral("01")).Texto(12, 15, QStringLiteral("COBRANCA")).Numero(27, 4, c.Agencia, "Agência")
        .Texto(31, 2, QStringLiteral("00")).Numero(33, 5, c.Conta, "Conta").Numero(38, 1, c.ContaDigito, "Dígito da conta")
        .Texto(47, 30, c.Nome).Texto(77, 3, QStringLiteral("341")).Texto(80, 15, QStringLiteral("BANCO ITAU SA"))
        .Data(95, 6, geracao.date()).Numero(395, 6, 1);
    // This header has no field for the remittance's number; EscreverRemessa still requires it to
    // be at least 1.
    Q_UNUSED(sequencia);
    linhas << h.Linha();
    const QString cnpj = Digitos(c.CnpjCpf);
    int seq = 1;
    for (const TTituloRemessa& t : titulos) {
        const QString doc = DocumentoDoSacado(t.Sacado);
        QString endereco = t.Sacado.Logradouro.trimmed();
        if (!t.Sacado.Numero.trimmed().isEmpty()) endereco += QStringLiteral(", ") + t.Sacado.Numero.trimmed();
        const bool protesto = t.DiasProtesto > 0;
        TLinhaCnab d(400);
        // Here a protest replaces only the first instruction, with 09, and its days go to position
        // 392; the title's Instrucao2 is sent either way. The nosso número keeps its last eight
        // digits, and the wallet has a field of its own instead of being part of the account
        // block.
        d.Texto(1, 1, QStringLiteral("1")).Numero(2, 2, cnpj.size() == 14 ? 2 : 1).Numero(4, 14, cnpj, "CNPJ do cedente")
            .Numero(18, 4, c.Agencia, "Agência").Texto(22, 2, QStringLiteral("00")).Numero(24, 5, c.Conta, "Conta")
            .Numero(29, 1, c.ContaDigito, "Dígito da conta").Numero(34, 4, 0).Texto(38, 25, t.SeuNumero)
            .Numero(63, 8, Digitos(t.NossoNumero).right(8), "Nosso número").Numero(71, 13, 0)
            .Numero(84, 3, c.Carteira, "Carteira").Texto(108, 1, QStringLiteral("I")).Texto(109, 2, QStringLiteral("01"))
            .Texto(111, 10, t.NumeroDocumento).Data(121, 6, t.Vencimento).Valor(127, 13, t.Valor)
            .Texto(140, 3, QStringLiteral("341")).Numero(143, 5, 0).Texto(148, 2, QStringLiteral("01")).Texto(150, 1, QStringLiteral("N"))
            .Data(151, 6, t.DataDocumento).Numero(157, 2, protesto ? QStringLiteral("09") : t.Instrucao1, "Instrução 1")
            .Numero(159, 2, t.Instrucao2, "Instrução 2").Valor(161, 13, MoraPorDia(t), "Mora por dia").Numero(174, 6, 0)
            .Valor(180, 13, Decimal()).Valor(193, 13, Decimal()).Valor(206, 13, Decimal()).Numero(219, 2, doc.size() == 14 ? 2 : 1)
            .Numero(221, 14, doc, "CPF/CNPJ do sacado").Texto(235, 30, t.Sacado.Nome).Texto(275, 40, endereco)
            .Texto(315, 12, t.Sacado.Bairro).Numero(327, 8, Digitos(t.Sacado.Cep).left(8), "CEP do sacado")
            .Texto(335, 15, t.Sacado.Cidade).Texto(350, 2, t.Sacado.UF).Data(386, 6, QDate())
            .Numero(392, 2, protesto ? t.DiasProtesto : 0, "Dias para protesto").Numero(395, 6, ++seq);
        linhas << d.Linha();
        // The fine record must directly follow its detail, as it holds nothing that names the
        // title. It uses a sequence number too: one title with a fine gives header 1, detail 2,
        // fine 3 and trailer 4.
        if (t.PercMulta > Decimal()) {
            TLinhaCnab m(400);
            m.Texto(1, 1, QStringLiteral("2")).Texto(2, 1, QStringLiteral("2")).Data(3, 8, t.Vencimento.addDays(1))
                .Valor(11, 13, t.PercMulta, "Multa").Numero(395, 6, ++seq);
            linhas << m.Linha();
        }
    }
    TLinhaCnab tr(400);
    tr.Texto(1, 1, QStringLiteral("9")).Numero(395, 6, ++seq);
    linhas << tr.Linha();
    return linhas;
}
// Banco do Brasil's 400 layout for a seven-digit agreement: the agency and
// account with their check digits, the agreement, a detail of type 7 whose
// nosso número is the agreement followed by the title's ten digits, the
// wallet and its variation (the configuration's modality), the protest days in the detail and the fine in a
// record of type 5.
QStringList Remessa400BancoDoBrasil(const TCedenteCnab& c, int sequencia, const QDateTime& geracao,
                                    const QList<TTituloRemessa>& titulos) {
    // Prepared once because the same seven characters go into the header and twice into each
    // detail, alone and as the start of the nosso número. Being padded already, they are written
    // as text.
    const QString convenio = Zeros(c.Convenio, 7, "Convênio");
    QStringList linhas;
    TLinhaCnab h(400);
    h.Texto(1, 1, QStringLiteral("0")).Texto(2, 1, QStringLiteral("1")).Texto(3, 7, QStringLiteral("REMESSA"))
        .Texto(10, 2, QStringLiteral("01")).Texto(12, 8, QStringLiteral("COBRANCA")).Numero(27, 4, c.Agencia, "Agência")
        .Texto(31, 1, c.AgenciaDigito.left(1)).Numero(32, 8, c.Conta, "Conta").Texto(40, 1, c.ContaDigito.left(1))
        .Numero(41, 6, 0).Texto(47, 30, c.Nome).Texto(77, 18, QStringLiteral("001BANCODOBRASIL")).Data(95, 6, geracao.date())
        .Numero(101, 7, sequencia, "Sequência da remessa").Texto(130, 7, convenio).Numero(395, 6, 1);
    linhas << h.Linha();
    const QString cnpj = Digitos(c.CnpjCpf);
    int seq = 1;
    for (const TTituloRemessa& t : titulos) {
        const QString doc = DocumentoDoSacado(t.Sacado);
        QString endereco = t.Sacado.Logradouro.trimmed();
        if (!t.Sacado.Numero.trimmed().isEmpty()) endereco += QStringLiteral(", ") + t.Sacado.Numero.trimmed();
        const bool protesto = t.DiasProtesto > 0;
        TLinhaCnab d(400);
        // Positions 64 to 80 form the 17-digit nosso número: agreement 1234567 and title 42 give
        // 12345670000000042. Taking the last ten digits works whether the stored number has the
        // agreement in front or not. A protest sends 06 as the first instruction, passes an empty
        // second one and puts the days at position 392, so the title's own instructions go out
        // only without protest.
        d.Texto(1, 1, QStringLiteral("7")).Numero(2, 2, cnpj.size() == 14 ? 2 : 1).Numero(4, 14, cnpj, "CNPJ do cedente")
            .Numero(18, 4, c.Agencia, "Agência").Texto(22, 1, c.AgenciaDigito.left(1)).Numero(23, 8, c.Conta, "Conta")
            .Texto(31, 1, c.ContaDigito.left(1)).Texto(32, 7, convenio).Texto(39, 25, t.SeuNumero)
            .Texto(64, 7, convenio).Numero(71, 10, Digitos(t.NossoNumero).right(10), "Nosso número").Numero(81, 2, 0)
            .Numero(83, 2, 0).Numero(92, 3, c.Modalidade.trimmed(), "Variação da carteira").Numero(95, 1, 0).Numero(96, 6, 0)
            .Numero(107, 2, c.Carteira.trimmed(), "Carteira").Texto(109, 2, QStringLiteral("01")).Texto(111, 10, t.NumeroDocumento)
            .Data(121, 6, t.Vencimento).Valor(127, 13, t.Valor).Texto(140, 3, QStringLiteral("001")).Numero(143, 4, 0)
            .Texto(148, 2, QStringLiteral("01")).Texto(150, 1, QStringLiteral("N")).Data(151, 6, t.DataDocumento)
            .Numero(157, 2, protesto ? QStringLiteral("06") : t.Instrucao1, "Instrução 1")
            .Numero(159, 2, protesto ? QString() : t.Instrucao2, "Instrução 2").Valor(161, 13, MoraPorDia(t), "Mora por dia")
            .Numero(174, 6, 0).Valor(180, 13, Decimal()).Valor(193, 13, Decimal()).Valor(206, 13, Decimal())
            .Numero(219, 2, doc.size() == 14 ? 2 : 1).Numero(221, 14, doc, "CPF/CNPJ do sacado").Texto(235, 37, t.Sacado.Nome)
            .Texto(275, 40, endereco).Texto(315, 12, t.Sacado.Bairro).Numero(327, 8, Digitos(t.Sacado.Cep).left(8), "CEP do sacado")
            .Texto(335, 15, t.Sacado.Cidade).Texto(350, 2, t.Sacado.UF)
            .Numero(392, 2, protesto ? t.DiasProtesto : 0, "Dias para protesto").Numero(395, 6, ++seq);
        linhas << d.Linha();
        if (t.PercMulta > Decimal()) {
            TLinhaCnab m(400);
            // Like Itaú's fine record, it belongs to the detail just before it and takes its own
            // sequence number, but the date has six digits and the percentage twelve.
            m.Texto(1, 1, QStringLiteral("5")).Texto(2, 2, QStringLiteral("99")).Texto(4, 1, QStringLiteral("2"))
                .Data(5, 6, t.Vencimento.addDays(1)).Valor(11, 12, t.PercMulta, "Multa").Numero(395, 6, ++seq);
            linhas << m.Linha();
        }
    }
    TLinhaCnab tr(400);
    tr.Texto(1, 1, QStringLiteral("9")).Numero(395, 6, ++seq);
    linhas << tr.Linha();
    return linhas;
}
}  // namespace

// Must agree with the choice in EscreverRemessa: a bank added here without a branch there would
// get the records of Remessa400.
bool Remessa400DoBanco(int banco) { return banco == 237 || banco == 341 || banco == 1; }

QString MensagemSemRemessa400(int banco) {
    // May be null for a bank outside the table; the message then shows the three-digit number
    // without a name.
    const TBancoConhecido* b = BancoPorNumero(banco);
    return QString::fromUtf8("A remessa CNAB 400 do banco %1 não é gerada por este sistema: o layout de 400 posições deste banco "
                             "não está disponível aqui, e um arquivo em outro layout seria recusado pelo banco.\r\nEscolha o "
                             "layout CNAB 240 em Financeiro > Boleto > Configuração.")
        .arg(b ? QStringLiteral("%1 - %2").arg(banco, 3, 10, QLatin1Char('0')).arg(b->Nome) : Banco3(banco));
}

// Every line is built in memory before anything is returned, so an error in the last title leaves
// no partial file behind.
QByteArray EscreverRemessa(TLayoutCnab layout, const TCedenteCnab& cedente, int sequencia, const QDateTime& geracao,
                           const QList<TTituloRemessa>& titulos) {
    if (sequencia < 1) throw Excecao(QString::fromUtf8("Sequência da remessa inválida: %1.").arg(sequencia));
    // Only the 400 layout depends on the bank; the 240 one is written for any bank number.
    // Refusing here, before the choice below, means its last branch is reached only by a bank
    // known to use it.
    if (layout == TLayoutCnab::Cnab400 && !Remessa400DoBanco(cedente.Banco)) throw Excecao(MensagemSemRemessa400(cedente.Banco));
    const QStringList linhas = layout == TLayoutCnab::Cnab240 ? Remessa240(cedente, sequencia, geracao, titulos)
                               : cedente.Banco == 341        ? Remessa400Itau(cedente, sequencia, geracao, titulos)
                               : cedente.Banco == 1          ? Remessa400BancoDoBrasil(cedente, sequencia, geracao, titulos)
                                                             : Remessa400(cedente, sequencia, geracao, titulos);
    // join() puts the line ending only between lines, so the last record gets its own. In Latin-1
    // each character is one byte: a 240 record takes 242 bytes with its ending.
    return (linhas.join(kFimDeLinha) + kFimDeLinha).toLatin1();
}

QString NomeDaRemessa(int banco, int sequencia) {
    // Bank 237 and sequence 12 give CB237000012.REM. A sequence above 999999 makes the name longer
    // instead of being cut.
    return QStringLiteral("CB%1%2.REM").arg(Banco3(banco)).arg(sequencia, 6, 10, QLatin1Char('0'));
}

// ---------------------------------------------------------------- return

namespace {
// Reads fields of one return line by the 1-based positions that TLinhaCnab uses for writing, and
// keeps the line's number in the file for error messages. It relies on LerRetorno having checked
// the line's width.
class TLeitor {
public:
    TLeitor(const QString& linha, int numero) : m_l(linha), m_n(numero) {}
    QString Texto(int inicio, int tamanho) const { return m_l.mid(inicio - 1, tamanho).trimmed(); }
    // Unlike Texto, keeps the blanks, which matters for record types, for checking digits and for
    // reason codes read in pairs.
    QString Bruto(int inicio, int tamanho) const { return m_l.mid(inicio - 1, tamanho); }
    qint64 Numero(int inicio, int tamanho, const char* campo) const {
        const QString t = Bruto(inicio, tamanho);
        // A blank field counts as zero, but one that is only partly blank is tested with its
        // blanks included. The widest number read is 15 digits, well within a qint64.
        if (t.trimmed().isEmpty()) return 0;
        if (!SoDigitos(t)) Falhar(campo);
        return t.toLongLong();
    }
    // The reverse of TLinhaCnab::Valor: 000000000012345 is 123.45.
    Decimal Valor(int inicio, int tamanho, const char* campo) const { return Decimal(Numero(inicio, tamanho, campo), 2); }
    QDate Data(int inicio, int tamanho, const char* campo) const {
        const QString t = Bruto(inicio, tamanho);
        // Blanks or all zeros mean that the bank gave no date; the result is a null QDate, not an
        // error.
        if (t.trimmed().isEmpty() || t == QString(tamanho, QLatin1Char('0'))) return {};
        if (!SoDigitos(t)) Falhar(campo);
        QDate d = QDate::fromString(t, tamanho == 8 ? QStringLiteral("ddMMyyyy") : QStringLiteral("ddMMyy"));
        // Qt reads a two-digit year as 19xx, so 070325 comes out as 1925 and is moved to 2025.
        if (d.isValid() && tamanho == 6 && d.year() < 2000) d = d.addYears(100);
        // Digits alone don't make a date: 31022025 gets this far and raises here.
        if (!d.isValid()) Falhar(campo);
        return d;
    }
    // Quotes the first 20 characters of the line, not the field that failed; the line number and
    // `campo` locate the error. Since it never returns, callers go on without an else, as
    // Retorno240 does before it uses `atual`.
    [[noreturn]] void Falhar(const char* campo) const {
        throw Excecao(QString::fromUtf8("Arquivo de retorno inválido na linha %1: %2 \"%3\".")
                          .arg(m_n)
                          .arg(QString::fromUtf8(campo))
                          .arg(m_l.left(20).trimmed()));
    }

private:
    QString m_l;
    int m_n;
};

// Splits the field into two-character reasons and drops blanks and "00", which fill unused places:
// "03A400  " gives "03" and "A4". A single character left at the end is ignored.
QStringList Motivos(const QString& texto) {
    QStringList m;
    for (int i = 0; i + 2 <= texto.size(); i += 2) {
        const QString c = texto.mid(i, 2).trimmed();
        if (!c.isEmpty() && c != QLatin1String("00")) m << c;
    }
    return m;
}

// Needs Codigo to be set already; both readers call it once the code has been read.
void Preencher(TOcorrenciaRetorno& o) {
    o.Tipo = TipoDaOcorrencia(o.Codigo);
    o.Descricao = DescricaoDaOcorrencia(o.Codigo);
}

// A title comes in two records: segment T opens it with its identification and occurrence, and the
// U that follows adds the amounts paid and the dates.
TArquivoRetorno Retorno240(const QStringList& linhas) {
    TArquivoRetorno r;
    r.Layout = TLayoutCnab::Cnab240;
    // Points into r.Titulos. The list grows only in the T branch, which sets the pointer again at
    // once, so a reallocation can't leave it dangling.
    TOcorrenciaRetorno* atual = nullptr;
    for (int i = 0; i < linhas.size(); ++i) {
        TLeitor l(linhas[i], i + 1);
        const QString tipo = l.Bruto(8, 1);
        if (tipo == QLatin1String("0")) {
            // Keeps a remittance file, which has 1 in this position, from being read as a return.
            if (l.Bruto(143, 1) != QLatin1String("2")) l.Falhar("o cabeçalho não é de retorno");
            r.Banco = static_cast<int>(l.Numero(1, 3, "banco"));
            r.DataArquivo = l.Data(144, 8, "data do arquivo");
            r.NumeroArquivo = static_cast<int>(l.Numero(158, 6, "número do arquivo"));
        } else if (tipo == QLatin1String("3")) {
            // Segments other than T and U are skipped without error. A T that gets no U stays in
            // the list, with the payment fields as TOcorrenciaRetorno starts them.
            const QString segmento = l.Bruto(14, 1);
            if (segmento == QLatin1String("T")) {
                r.Titulos.append(TOcorrenciaRetorno());
                atual = &r.Titulos.last();
                atual->Codigo = l.Bruto(16, 2);
                atual->NossoNumero = l.Texto(38, 20);
                atual->NumeroDocumento = l.Texto(59, 15);
                atual->Vencimento = l.Data(74, 8, "vencimento");
                atual->ValorDocumento = l.Valor(82, 15, "valor do título");
                atual->BancoLiquidacao = l.Texto(97, 3);
                atual->AgenciaLiquidacao = l.Texto(100, 6);
                atual->SeuNumero = l.Texto(106, 25);
                atual->ValorDespesaCobranca = l.Valor(199, 15, "tarifa");
                atual->Motivos = Motivos(l.Bruto(214, 10));
                Preencher(*atual);
            } else if (segmento == QLatin1String("U")) {
                // Without this check the amounts of a stray U would be written through a null
                // pointer.
                if (!atual) l.Falhar("segmento U sem o segmento T");
                atual->ValorMoraJuros = l.Valor(18, 15, "juros");
                atual->ValorDesconto = l.Valor(33, 15, "desconto");
                atual->ValorAbatimento = l.Valor(48, 15, "abatimento");
                atual->ValorPago = l.Valor(78, 15, "valor pago");
                atual->ValorRecebido = l.Valor(93, 15, "valor creditado");
                atual->ValorOutrosCreditos = l.Valor(123, 15, "outros créditos");
                atual->DataOcorrencia = l.Data(138, 8, "data da ocorrência");
                atual->DataCredito = l.Data(146, 8, "data do crédito");
                // Closes the title, so a second U raises instead of overwriting the amounts of the
                // first.
                atual = nullptr;
            }
        } else if (tipo != QLatin1String("1") && tipo != QLatin1String("5") && tipo != QLatin1String("9")) {
            // Lot headers, lot trailers and the file trailer (1, 5 and 9) hold nothing used here
            // and are passed over; their counts are not compared with what was read.
            l.Falhar("tipo de registro");
        }
    }
    return r;
}

// Where each bank's 400 detail keeps what differs from the common layout;
// values, dates and the paying agency sit at the same places for all.
struct TDetalhe400 {
    // The defaults describe the common layout, and DetalheDoBanco changes only what differs. Zero
    // in Origem or TamMotivos means that the bank's detail has no such field.
    QChar Tipo = QLatin1Char('1');
    int SeuNumero = 38, NossoNumero = 71, TamNossoNumero = 12, Motivos = 319, TamMotivos = 10, Origem = 302, DataCredito = 296;
    int Despesas = 176, TamDespesas = 13;
};

// A bank without a branch here gets the common positions unchanged.
TDetalhe400 DetalheDoBanco(int banco) {
    TDetalhe400 d;
    if (banco == 341) {
        // Itaú: the 8-digit nosso número again at 127, the errors at 378; no origin.
        d.NossoNumero = 127;
        d.TamNossoNumero = 8;
        d.Motivos = 378;
        d.TamMotivos = 8;
        d.Origem = 0;
    } else if (banco == 1) {
        // Banco do Brasil (seven-digit agreement): detail of type 7; of the
        // 17-digit nosso número the agreement's 7 lead, the title's 10 follow.
        d.Tipo = QLatin1Char('7');
        // One position later than in the common layout, the same place where
        // Remessa400BancoDoBrasil writes SeuNumero.
        d.SeuNumero = 39;
        d.NossoNumero = 71;
        d.TamNossoNumero = 10;
        d.TamMotivos = 0;
        d.Origem = 0;
        // The credit date (176 to 181) and the expenses (182 to 188) share the 13 positions that
        // hold only expenses in the common layout, so these values must change together.
        d.DataCredito = 176;
        d.Despesas = 182;
        d.TamDespesas = 7;
    }
    return d;
}

// The header has to come before the details, because its bank number decides both the type a
// detail has and where its fields are.
TArquivoRetorno Retorno400(const QStringList& linhas) {
    TArquivoRetorno r;
    r.Layout = TLayoutCnab::Cnab400;
    TDetalhe400 p;
    for (int i = 0; i < linhas.size(); ++i) {
        TLeitor l(linhas[i], i + 1);
        const QString tipo = l.Bruto(1, 1);
        if (tipo == QLatin1String("0")) {
            if (l.Bruto(2, 1) != QLatin1String("2")) l.Falhar("o cabeçalho não é de retorno");
            r.Banco = static_cast<int>(l.Numero(77, 3, "banco"));
            r.DataArquivo = l.Data(95, 6, "data do arquivo");
            // For Banco do Brasil the number is where Remessa400BancoDoBrasil puts its sequence,
            // seven digits at 101; for the others it is five digits at 109. Banco must already be
            // set, so it is read first.
            r.NumeroArquivo = static_cast<int>(l.Numero(r.Banco == 1 ? 101 : 109, r.Banco == 1 ? 7 : 5, "número do arquivo"));
            p = DetalheDoBanco(r.Banco);
        } else if (tipo == QString(p.Tipo)) {
            TOcorrenciaRetorno o;
            o.SeuNumero = l.Texto(p.SeuNumero, 25);
            o.NossoNumero = l.Texto(p.NossoNumero, p.TamNossoNumero);
            o.Codigo = l.Bruto(109, 2);
            o.DataOcorrencia = l.Data(111, 6, "data da ocorrência");
            o.NumeroDocumento = l.Texto(117, 10);
            o.Vencimento = l.Data(147, 6, "vencimento");
            o.ValorDocumento = l.Valor(153, 13, "valor do título");
            o.BancoLiquidacao = l.Texto(166, 3);
            o.AgenciaLiquidacao = l.Texto(169, 5);
            o.ValorDespesaCobranca = l.Valor(p.Despesas, p.TamDespesas, "despesas");
            o.ValorAbatimento = l.Valor(228, 13, "abatimento");
            o.ValorDesconto = l.Valor(241, 13, "desconto");
            o.ValorPago = l.Valor(254, 13, "valor pago");
            o.ValorMoraJuros = l.Valor(267, 13, "juros");
            o.ValorOutrosCreditos = l.Valor(280, 13, "outros créditos");
            o.DataCredito = l.Data(p.DataCredito, 6, "data do crédito");
            // Without the test, position 0 would become index -1 and mid() would return the first
            // characters of the record as the origin.
            if (p.Origem > 0) o.Origem = l.Texto(p.Origem, 3);
            if (p.TamMotivos > 0) o.Motivos = Motivos(l.Bruto(p.Motivos, p.TamMotivos));
            // Only one paid amount is read from this layout, so it serves as the received one too;
            // the 240 layout has a separate field for each.
            o.ValorRecebido = o.ValorPago;
            Preencher(o);
            r.Titulos << o;
        } else if (tipo != QLatin1String("9") && !(r.Banco == 1 && tipo == QLatin1String("5"))) {
            // Type 5 is accepted only for Banco do Brasil. Any other unknown type raises rather
            // than being skipped, so a type 7 detail under a header of bank 341 stops the reading
            // instead of losing a title.
            l.Falhar("tipo de registro");
        }
    }
    return r;
}
}  // namespace

TArquivoRetorno LerRetorno(const QByteArray& conteudo) {
    // Latin-1 gives one character per byte, so positions in the string are the positions in the
    // file; a multi-byte decoding could shift them.
    QStringList linhas = QString::fromLatin1(conteudo).split(QLatin1Char('\n'));
    // Accepts lines that end in CRLF or in LF alone. Blank lines at the end are then removed,
    // since they would fail the width check below.
    for (QString& l : linhas)
        if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
    while (!linhas.isEmpty() && linhas.last().trimmed().isEmpty()) linhas.removeLast();
    if (linhas.isEmpty()) throw Excecao(QString::fromUtf8("Arquivo de retorno vazio."));
    // The first line's width alone decides the layout for the whole file.
    const int largura = linhas.first().size();
    if (largura != 240 && largura != 400)
        throw Excecao(QString::fromUtf8("Arquivo de retorno com linhas de %1 posições: esperadas 240 ou 400.").arg(largura));
    // All widths are checked before any field is read, so the readers never reach past the end of
    // a line. A blank line in the middle fails here, with its line number.
    for (int i = 0; i < linhas.size(); ++i)
        if (linhas[i].size() != largura)
            throw Excecao(QString::fromUtf8("Arquivo de retorno inválido na linha %1: tem %2 posições, esperadas %3.")
                              .arg(i + 1)
                              .arg(linhas[i].size())
                              .arg(largura));
    return largura == 240 ? Retorno240(linhas) : Retorno400(linhas);
}

}  // namespace boleto
