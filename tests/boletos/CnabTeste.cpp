// CNAB files: the remittance as the bank checks it (widths, ASCII, counts and
// totals of the trailers), a payer document of a wrong size refused, and the
// return files the simulated bank writes read back field by field.
#include "platform/base/Excecao.h"
#include "platform/fiscal/boleto/Cnab.h"
#include "sim/banco/RetornoDoBanco.h"

#include <gtest/gtest.h>

namespace {
using namespace boleto;
Decimal D(const char* t) { return *Decimal::Ler(QLatin1String(t)); }

TCedenteCnab Cedente(int banco) {
    TCedenteCnab c;
    c.Banco = banco;
    c.NomeBanco = QStringLiteral("BANCO");
    c.Nome = QString::fromUtf8("Comércio São João Ltda");
    c.CnpjCpf = QStringLiteral("12345678000195");
    c.Agencia = QStringLiteral("1234");
    c.AgenciaDigito = QStringLiteral("5");
    c.Conta = QStringLiteral("7654321");
    c.ContaDigito = QStringLiteral("0");
    c.Convenio = QStringLiteral("1234567");
    c.CodigoCedente = QStringLiteral("4455667");
    c.Carteira = QStringLiteral("09");
    return c;
}

QList<TTituloRemessa> Titulos() {
    QList<TTituloRemessa> t;
    const char* valores[] = {"100.00", "250.35", "0.99"};
    const char* docs[] = {"12345678909", "11222333000181", "98765432100"};
    for (int i = 0; i < 3; ++i) {
        TTituloRemessa r;
        r.NossoNumero = QString::number(101 + i);
        r.NumeroDocumento = QString::number(101 + i);
        r.SeuNumero = QString::number(9000 + i);
        r.EspecieDoc = QStringLiteral("DM");
        r.Vencimento = QDate(2026, 5, 10).addDays(i * 30);
        r.DataDocumento = QDate(2026, 4, 10);
        r.Valor = D(valores[i]);
        r.Instrucao1 = QStringLiteral("00");
        r.Instrucao2 = QStringLiteral("00");
        r.Sacado = {QString::fromUtf8("José da Conceição"), QLatin1String(docs[i]), QString::fromUtf8("Rua Ênio"), QStringLiteral("12"),
                    QStringLiteral("Centro"), QString::fromUtf8("Belém"), QStringLiteral("PA"), QStringLiteral("66010-000")};
        t << r;
    }
    return t;
}

TEST(Cnab, RemessaDe240e400PassaNaConferenciaDoBanco) {
    const QDateTime geracao(QDate(2026, 4, 20), QTime(10, 30, 15));
    for (TLayoutCnab layout : {TLayoutCnab::Cnab240, TLayoutCnab::Cnab400}) {
        const QByteArray arquivo = EscreverRemessa(layout, Cedente(237), 7, geracao, Titulos());
        EXPECT_EQ(banco_simulado::ConferirRemessa(arquivo), QString());
        const QStringList linhas = QString::fromLatin1(arquivo).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        const bool l240 = layout == TLayoutCnab::Cnab240;
        EXPECT_EQ(linhas.size(), l240 ? 2 + 6 + 2 : 1 + 3 + 1);
        for (const QString& l : linhas) EXPECT_EQ(l.size(), l240 ? 240 : 400);
        EXPECT_FALSE(arquivo.contains("Belém"));
        EXPECT_TRUE(arquivo.contains("JOSE DA CONCEICAO"));
        if (l240) {
            const QString trailer = linhas[linhas.size() - 2];
            EXPECT_EQ(trailer.mid(17, 6), QStringLiteral("000008"));      // batch records
            EXPECT_EQ(trailer.mid(23, 6), QStringLiteral("000003"));      // titles
            EXPECT_EQ(trailer.mid(29, 17), QStringLiteral("00000000000035134"));  // 351,34
            EXPECT_EQ(linhas.last().mid(23, 6), QStringLiteral("000010"));
            EXPECT_EQ(linhas[0].mid(157, 6), QStringLiteral("000007"));
            EXPECT_EQ(linhas[2].mid(85, 15), QStringLiteral("000000000010000"));
        } else {
            EXPECT_EQ(linhas[0].mid(110, 7), QStringLiteral("0000007"));
            EXPECT_EQ(linhas[2].mid(126, 13), QStringLiteral("0000000025035"));
        }
        banco_simulado::GuardarCnab(l240 ? QStringLiteral("remessa_240.REM") : QStringLiteral("remessa_400.REM"), arquivo);
    }
}

TEST(Cnab, RemessaGrandeVaiEmVariosLotesDoMesmoArquivo) {
    QList<TTituloRemessa> muitos;
    const QList<TTituloRemessa> tres = Titulos();
    for (int i = 0; i < 49999; ++i) muitos << tres[i % 3];
    const QByteArray arquivo = EscreverRemessa(TLayoutCnab::Cnab240, Cedente(237), 8, QDateTime(QDate(2026, 4, 20), QTime(9, 0)), muitos);
    EXPECT_EQ(banco_simulado::ConferirRemessa(arquivo), QString());
    const QStringList linhas = QString::fromLatin1(arquivo).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(linhas.size(), 1 + (1 + 2 * 49998 + 1) + (1 + 2 + 1) + 1);
    const QString segundo = linhas[1 + 1 + 2 * 49998 + 1];
    EXPECT_EQ(segundo.mid(3, 5), QStringLiteral("00021"));  // lot 2's header
    EXPECT_EQ(linhas[linhas.size() - 2].mid(23, 6), QStringLiteral("000001"));  // one title in it
    EXPECT_EQ(linhas.last().mid(17, 6), QStringLiteral("000002"));  // two lots
    EXPECT_EQ(linhas.last().mid(23, 6).toInt(), linhas.size());
    // A file of one lot read by the bank as before.
    EXPECT_EQ(banco_simulado::ConferirRemessa(EscreverRemessa(TLayoutCnab::Cnab240, Cedente(237), 9,
                                                              QDateTime(QDate(2026, 4, 20), QTime(9, 0)), tres)),
              QString());
}

TEST(Cnab, DocumentoDoPagadorForaDe11ou14DigitosParaARemessa) {
    QList<TTituloRemessa> t = Titulos();
    t[1].Sacado.CnpjCpf = QStringLiteral("123.456.789-0");
    try {
        EscreverRemessa(TLayoutCnab::Cnab240, Cedente(1), 1, QDateTime::currentDateTime(), t);
        FAIL();
    } catch (const Excecao& e) {
        EXPECT_EQ(MensagemDaExcecao(e), QString::fromUtf8("Erro com CPF/CNPJ Cliente: \r\n123.456.789-0 | José da Conceição"));
    }
    t = Titulos();
    t[0].Valor = D("-1");
    EXPECT_THROW(EscreverRemessa(TLayoutCnab::Cnab400, Cedente(237), 1, QDateTime::currentDateTime(), t), Excecao);
}

TEST(Cnab, RetornoQueOBancoEscreveVoltaIgual) {
    banco_simulado::TOcorrenciaDoBanco pago;
    pago.Codigo = QStringLiteral("06");
    pago.NossoNumero = QStringLiteral("000000000123");
    pago.NumeroDocumento = QStringLiteral("000123");
    pago.SeuNumero = QStringLiteral("55");
    pago.Vencimento = QDate(2026, 5, 10);
    pago.DataOcorrencia = QDate(2026, 5, 9);
    pago.DataCredito = QDate(2026, 5, 11);
    pago.ValorDocumento = D("100.00");
    pago.ValorPago = D("101.50");
    pago.ValorRecebido = D("99.00");
    pago.Juros = D("1.50");
    pago.Desconto = D("0.25");
    pago.Abatimento = D("0.10");
    pago.Despesa = D("2.50");
    pago.OutrosCreditos = D("0.05");
    banco_simulado::TOcorrenciaDoBanco recusado;
    recusado.Codigo = QStringLiteral("03");
    recusado.NossoNumero = QStringLiteral("7");
    recusado.NumeroDocumento = QStringLiteral("7");
    recusado.Motivos = QStringLiteral("0812");
    for (TLayoutCnab layout : {TLayoutCnab::Cnab240, TLayoutCnab::Cnab400}) {
        const QByteArray bytes = banco_simulado::EscreverRetorno(layout, 237, 42, QDate(2026, 5, 11), {pago, recusado});
        const TArquivoRetorno r = LerRetorno(bytes);
        ASSERT_EQ(r.Titulos.size(), 2);
        EXPECT_EQ(r.Banco, 237);
        EXPECT_EQ(r.NumeroArquivo, 42);
        EXPECT_EQ(r.DataArquivo, QDate(2026, 5, 11));
        const TOcorrenciaRetorno& o = r.Titulos[0];
        EXPECT_EQ(o.Tipo, QStringLiteral("toRetornoLiquidado"));
        EXPECT_EQ(o.NumeroDocumento, QStringLiteral("000123"));
        EXPECT_EQ(o.NossoNumero, QStringLiteral("000000000123"));
        EXPECT_EQ(o.SeuNumero, QStringLiteral("55"));
        EXPECT_EQ(o.ValorDocumento, D("100.00"));
        EXPECT_EQ(o.ValorPago, D("101.50"));
        EXPECT_EQ(o.ValorMoraJuros, D("1.50"));
        EXPECT_EQ(o.ValorDesconto, D("0.25"));
        EXPECT_EQ(o.ValorAbatimento, D("0.10"));
        EXPECT_EQ(o.ValorDespesaCobranca, D("2.50"));
        EXPECT_EQ(o.ValorOutrosCreditos, D("0.05"));
        EXPECT_EQ(o.Vencimento, QDate(2026, 5, 10));
        EXPECT_EQ(o.DataOcorrencia, QDate(2026, 5, 9));
        EXPECT_EQ(o.DataCredito, QDate(2026, 5, 11));
        EXPECT_EQ(r.Titulos[1].Tipo, QStringLiteral("toRetornoRegistroRecusado"));
        EXPECT_EQ(r.Titulos[1].Motivos, (QStringList{QStringLiteral("08"), QStringLiteral("12")}));
        EXPECT_GE(r.Titulos[1].Ordinal(), 0);
        banco_simulado::GuardarCnab(layout == TLayoutCnab::Cnab240 ? QStringLiteral("retorno_240.RET") : QStringLiteral("retorno_400.RET"),
                                        bytes);
    }
}

TEST(Cnab, RetornoMalFormadoNomeiaALinha) {
    QByteArray bytes = banco_simulado::EscreverRetorno(TLayoutCnab::Cnab240, 1, 1, QDate(2026, 5, 11), {banco_simulado::TOcorrenciaDoBanco()});
    struct {
        std::function<void(QByteArray&)> estragar;
        const char* inicio;
    } casos[] = {
        {[](QByteArray& b) { b.insert(300, 'X'); }, "Arquivo de retorno inválido na linha 2: tem 241 posições"},
        {[](QByteArray& b) { b.replace(242 * 2 + 81, 1, "A"); }, "Arquivo de retorno inválido na linha 3: valor do título"},
        {[](QByteArray& b) { b = b.left(100); }, "Arquivo de retorno com linhas de 100 posições"},
        {[](QByteArray& b) { b.clear(); }, "Arquivo de retorno vazio."},
    };
    for (const auto& c : casos) {
        QByteArray b = bytes;
        c.estragar(b);
        try {
            LerRetorno(b);
            ADD_FAILURE() << c.inicio;
        } catch (const Excecao& e) {
            EXPECT_TRUE(MensagemDaExcecao(e).startsWith(QString::fromUtf8(c.inicio))) << MensagemDaExcecao(e).toStdString();
        }
    }
}
// Fine, monthly interest and protest: segment P's interest and protest codes,
// the fine in segment R (only when there is one), and the 400 detail's fields.
TEST(Cnab, MultaJurosEProtestoVaoAoBanco) {
    const QDateTime geracao(QDate(2026, 4, 20), QTime(10, 30, 15));
    QList<TTituloRemessa> t = Titulos().mid(0, 2);
    t[0].PercMulta = D("2.00");
    t[0].PercJurosMes = D("1.00");
    t[0].DiasProtesto = 5;
    const QByteArray a240 = EscreverRemessa(TLayoutCnab::Cnab240, Cedente(237), 8, geracao, t);
    EXPECT_EQ(banco_simulado::ConferirRemessa(a240), QString());
    const QStringList l = QString::fromLatin1(a240).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(l.size(), 2 + 3 + 2 + 2);
    // Title 1: P, Q, R.
    EXPECT_EQ(l[2].mid(13, 1), QStringLiteral("P"));
    EXPECT_EQ(l[2].mid(117, 1), QStringLiteral("2"));
    EXPECT_EQ(l[2].mid(118, 8), QStringLiteral("11052026"));
    EXPECT_EQ(l[2].mid(126, 15), QStringLiteral("000000000000100"));
    EXPECT_EQ(l[2].mid(220, 3), QStringLiteral("105"));
    EXPECT_EQ(l[4].mid(13, 1), QStringLiteral("R"));
    EXPECT_EQ(l[4].mid(8, 5), QStringLiteral("00003"));
    EXPECT_EQ(l[4].mid(65, 1), QStringLiteral("2"));
    EXPECT_EQ(l[4].mid(66, 8), QStringLiteral("11052026"));
    EXPECT_EQ(l[4].mid(74, 15), QStringLiteral("000000000000200"));
    // Title 2 without them: exempt interest, no protest, no segment R.
    EXPECT_EQ(l[5].mid(13, 1), QStringLiteral("P"));
    EXPECT_EQ(l[5].mid(117, 1), QStringLiteral("3"));
    EXPECT_EQ(l[5].mid(220, 3), QStringLiteral("300"));
    EXPECT_EQ(l[6].mid(13, 1), QStringLiteral("Q"));
    EXPECT_EQ(l[7].mid(17, 6), QStringLiteral("000007"));

    const QByteArray a400 = EscreverRemessa(TLayoutCnab::Cnab400, Cedente(237), 8, geracao, t);
    EXPECT_EQ(banco_simulado::ConferirRemessa(a400), QString());
    const QStringList d = QString::fromLatin1(a400).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(d.size(), 4);
    EXPECT_EQ(d[1].mid(65, 5), QStringLiteral("20200"));
    EXPECT_EQ(d[1].mid(156, 4), QStringLiteral("0605"));
    // 1 % a month of 100.00 is 0.03 a day.
    EXPECT_EQ(d[1].mid(160, 13), QStringLiteral("0000000000003"));
    EXPECT_EQ(d[2].mid(65, 5), QStringLiteral("00000"));
    EXPECT_EQ(d[2].mid(156, 4), QStringLiteral("0000"));
    EXPECT_EQ(d[2].mid(160, 13), QStringLiteral("0000000000000"));
    banco_simulado::GuardarCnab(QStringLiteral("remessa_multa_juros_protesto_240.rem"), a240);
    banco_simulado::GuardarCnab(QStringLiteral("remessa_multa_juros_protesto_400.rem"), a400);

    // More than 99 days do not fit the layouts: refused, not cut.
    t[0].DiasProtesto = 100;
    EXPECT_THROW(EscreverRemessa(TLayoutCnab::Cnab240, Cedente(237), 8, geracao, t), Excecao);
}

// Itaú takes its own 400 layout: agency, "00", account of five digits with its
// check digit, nosso número of eight, wallet by number and code "I", the
// protest days in the detail and the fine in a record of type 2.
TEST(Cnab, Remessa400DoItauNoLayoutDoItau) {
    TCedenteCnab c = Cedente(341);
    c.Conta = QStringLiteral("12345");
    c.ContaDigito = QStringLiteral("6");
    c.Carteira = QStringLiteral("109");
    QList<TTituloRemessa> t = Titulos().mid(0, 2);
    t[0].PercMulta = D("2.00");
    t[0].PercJurosMes = D("1.50");
    t[0].DiasProtesto = 7;
    const QByteArray a = EscreverRemessa(TLayoutCnab::Cnab400, c, 3, QDateTime(QDate(2026, 4, 20), QTime(9, 0)), t);
    EXPECT_EQ(banco_simulado::ConferirRemessa(a), QString());
    const QStringList l = QString::fromLatin1(a).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(l.size(), 1 + 2 + 1 + 1);
    EXPECT_EQ(l[0].mid(0, 38), QStringLiteral("01REMESSA01COBRANCA       123400123456"));
    EXPECT_EQ(l[0].mid(76, 18), QStringLiteral("341BANCO ITAU SA  "));
    const QString& d = l[1];
    EXPECT_EQ(d.mid(0, 17), QStringLiteral("10212345678000195"));
    EXPECT_EQ(d.mid(17, 12), QStringLiteral("123400123456"));
    EXPECT_EQ(d.mid(62, 8), QStringLiteral("00000101"));
    EXPECT_EQ(d.mid(83, 3), QStringLiteral("109"));
    EXPECT_EQ(d.mid(107, 3), QStringLiteral("I01"));
    EXPECT_EQ(d.mid(139, 3), QStringLiteral("341"));
    EXPECT_EQ(d.mid(156, 2), QStringLiteral("09"));
    // 1.5 % a month of 100.00 is 0.05 a day.
    EXPECT_EQ(d.mid(160, 13), QStringLiteral("0000000000005"));
    EXPECT_EQ(d.mid(220, 14), QStringLiteral("00012345678909"));
    EXPECT_EQ(d.mid(391, 2), QStringLiteral("07"));
    EXPECT_EQ(l[2].mid(0, 23), QStringLiteral("22110520260000000000200"));
    EXPECT_EQ(l[3].mid(391, 2), QStringLiteral("00"));
    EXPECT_EQ(l[4].left(1), QStringLiteral("9"));
    banco_simulado::GuardarCnab(QStringLiteral("remessa_itau_400.rem"), a);
    // An account longer than Itaú's five digits is refused, not cut.
    c.Conta = QStringLiteral("7654321");
    EXPECT_THROW(EscreverRemessa(TLayoutCnab::Cnab400, c, 3, QDateTime(QDate(2026, 4, 20), QTime(9, 0)), t), Excecao);
}

// Banco do Brasil's own 400 layout (seven-digit agreement): agency and
// account with their digits and the agreement in the header, details of type
// 7 whose nosso número is the agreement and the title's ten digits, wallet
// and variation, protest days in the detail and the fine in a record 5.
TEST(Cnab, Remessa400DoBancoDoBrasilNoLayoutDoBanco) {
    TCedenteCnab c = Cedente(1);
    c.Carteira = QStringLiteral("17");
    c.Modalidade = QStringLiteral("019");
    QList<TTituloRemessa> t = Titulos().mid(0, 2);
    t[0].PercMulta = D("2.00");
    t[0].PercJurosMes = D("1.50");
    t[0].DiasProtesto = 5;
    const QByteArray a = EscreverRemessa(TLayoutCnab::Cnab400, c, 12, QDateTime(QDate(2026, 4, 20), QTime(9, 0)), t);
    EXPECT_EQ(banco_simulado::ConferirRemessa(a), QString());
    const QStringList l = QString::fromLatin1(a).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(l.size(), 1 + 2 + 1 + 1);
    struct { int linha, inicio, tamanho; const char* esperado; } campos[] = {
        {0, 1, 19, "01REMESSA01COBRANCA"},   {0, 27, 14, "12345076543210"}, {0, 77, 16, "001BANCODOBRASIL"},
        {0, 95, 6, "200426"},                {0, 101, 7, "0000012"},         {0, 130, 7, "1234567"},
        {1, 1, 17, "70212345678000195"},     {1, 18, 14, "12345076543210"},  {1, 32, 7, "1234567"},
        {1, 39, 4, "9000"},                  {1, 64, 17, "12345670000000101"}, {1, 92, 3, "019"},
        {1, 107, 4, "1701"},                 {1, 111, 3, "101"},             {1, 121, 19, "1005260000000010000"},
        {1, 140, 3, "001"},                  {1, 157, 4, "0600"},            {1, 161, 13, "0000000000005"},
        {1, 219, 16, "0100012345678909"},    {1, 235, 17, "JOSE DA CONCEICAO"}, {1, 392, 2, "05"},
        {2, 1, 22, "5992110526000000000200"}, {3, 1, 1, "7"},                 {3, 392, 2, "00"},
        {3, 64, 17, "12345670000000102"},    {4, 1, 1, "9"},
    };
    for (const auto& k : campos)
        EXPECT_EQ(l[k.linha].mid(k.inicio - 1, k.tamanho), QLatin1String(k.esperado)) << k.linha << ":" << k.inicio;
    banco_simulado::GuardarCnab(QStringLiteral("remessa_bb_400.rem"), a);
    // An agreement of more than seven digits is refused, not cut.
    c.Convenio = QStringLiteral("12345678");
    EXPECT_THROW(EscreverRemessa(TLayoutCnab::Cnab400, c, 12, QDateTime(QDate(2026, 4, 20), QTime(9, 0)), t), Excecao);
}

// The 400 return read in each bank's own layout: the nosso número where and
// as long as the bank puts it, the reasons of a refusal, the other fields the
// same for all.
TEST(Cnab, Retorno400DeCadaBancoNoSeuLayout) {
    banco_simulado::TOcorrenciaDoBanco pago;
    pago.NossoNumero = QStringLiteral("000000000123");
    pago.NumeroDocumento = QStringLiteral("000123");
    pago.SeuNumero = QStringLiteral("55");
    pago.Vencimento = QDate(2026, 5, 10);
    pago.DataOcorrencia = QDate(2026, 5, 9);
    pago.DataCredito = QDate(2026, 5, 11);
    pago.ValorDocumento = D("100.00");
    pago.ValorPago = D("101.50");
    pago.Juros = D("1.50");
    pago.Despesa = D("2.50");
    banco_simulado::TOcorrenciaDoBanco recusado;
    recusado.Codigo = QStringLiteral("03");
    recusado.NossoNumero = QStringLiteral("7");
    recusado.Motivos = QStringLiteral("0812");
    struct { int banco; const char* nosso; QStringList motivos; const char* artefato; } casos[] = {
        {237, "000000000123", {QStringLiteral("08"), QStringLiteral("12")}, "retorno_bradesco_400.ret"},
        {341, "00000123", {QStringLiteral("08"), QStringLiteral("12")}, "retorno_itau_400.ret"},
        {1, "0000000123", {}, "retorno_bb_400.ret"},
    };
    for (const auto& k : casos) {
        const QByteArray bytes = banco_simulado::EscreverRetorno(TLayoutCnab::Cnab400, k.banco, 42, QDate(2026, 5, 11), {pago, recusado});
        const TArquivoRetorno r = LerRetorno(bytes);
        ASSERT_EQ(r.Titulos.size(), 2) << k.banco;
        EXPECT_EQ(r.Banco, k.banco);
        EXPECT_EQ(r.NumeroArquivo, 42) << k.banco;
        const TOcorrenciaRetorno& o = r.Titulos[0];
        EXPECT_EQ(o.NossoNumero, QLatin1String(k.nosso)) << k.banco;
        EXPECT_EQ(o.Tipo, QStringLiteral("toRetornoLiquidado")) << k.banco;
        EXPECT_EQ(o.SeuNumero, QStringLiteral("55")) << k.banco;
        EXPECT_EQ(o.NumeroDocumento, QStringLiteral("000123")) << k.banco;
        EXPECT_EQ(o.ValorDocumento, D("100.00")) << k.banco;
        EXPECT_EQ(o.ValorPago, D("101.50")) << k.banco;
        EXPECT_EQ(o.ValorMoraJuros, D("1.50")) << k.banco;
        EXPECT_EQ(o.ValorDespesaCobranca, D("2.50")) << k.banco;
        EXPECT_EQ(o.DataCredito, QDate(2026, 5, 11)) << k.banco;
        EXPECT_EQ(r.Titulos[1].Tipo, QStringLiteral("toRetornoRegistroRecusado")) << k.banco;
        EXPECT_EQ(r.Titulos[1].Motivos, k.motivos) << k.banco;
        banco_simulado::GuardarCnab(QLatin1String(k.artefato), bytes);
    }
}
}  // namespace
