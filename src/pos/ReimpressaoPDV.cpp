/*
 * Builds the roll receipt of an order as a list of tagged text lines, and reads the sales and
 * NFC-e that can be printed again. TextoDoPedido and TextoPedidoDoTitulo both load the sale
 * through LerVendaDoPedido, let Corpo write everything from the heading to the instalments, and
 * then add their own closing lines. One TFormaDoPedido goes down to the block writers to tell the
 * printouts apart, and the item discounts summed by Itens travel on to Totais. An empty list as
 * the result means there is nothing to print. The two Preparar functions only fill in a query for
 * a list and leave the opening to the caller.
 */
#include "pos/ReimpressaoPDV.h"

#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "platform/db/Consulta.h"
#include "catalog/SerieProduto.h"
#include "pos/ConsultasPDV.h"
#include "pos/RegrasCupomPedido.h"
#include "pos/RegrasPagamento.h"

#include <QDateTime>
#include <QLocale>

namespace {
// The trimming matters beyond looks: the tests against "C" and "DELIVERY" further down must also
// hold for a value the database pads with blanks.
QString Texto(const TConsulta& q, const char* campo) { return q.Campo(QLatin1String(campo)).ComoTexto().trimmed(); }
Decimal Valor(const TConsulta& q, const char* campo) { return q.Campo(QLatin1String(campo)).ComoDecimal(); }

// An amount as the receipt writes it: decimal comma, at least `inteiros`
// digits before it, thousands grouped with points when asked.
QString Brasil(const Decimal& v, int inteiros, bool milhar) {
    QLocale br(QLocale::Portuguese, QLocale::Brazil);
    // pt_BR groups thousands by default, so 1234.5 gives "1.234,50"; with this option it gives
    // "1234,50".
    if (!milhar) br.setNumberOptions(QLocale::OmitGroupSeparator);
    // The absolute value is formatted so that the zeros put in front later do not land before a
    // minus sign; the sign comes back at the end.
    QString t = br.toString(qAbs(v.ParaDouble()), 'f', 2);
    const int virgula = int(t.indexOf(QLatin1Char(',')));
    int digitos = 0;
    // Only digits count towards the minimum width, so the grouping point in "1.234,50" is skipped
    // and the count is 4.
    for (int i = 0; i < virgula; ++i) digitos += t[i].isDigit() ? 1 : 0;
    // With `inteiros` 2, an amount of 5 has one digit before the comma and becomes "05,00"; -5
    // becomes "-05,00" once the sign is back.
    if (digitos < inteiros) t.prepend(QString(inteiros - digitos, QLatin1Char('0')));
    return v < Decimal() ? QLatin1Char('-') + t : t;
}
// Decimal point and no grouping, whatever the locale; the payment and instalment lines use this
// form, the totals use Brasil.
QString Ponto2(const Decimal& v) { return QString::number(v.ParaDouble(), 'f', 2); }
// Pads to four digits but never cuts: 7 gives "0007" and 12345 stays "12345".
QString Quatro(int n) { return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')); }

// What tells the printouts of one sale apart: the DAV at the closing and its
// reprint, and the order of a receivable title printed from the console.
struct TFormaDoPedido {
    // Adds the reprint mark to the heading and makes the customer block show the sale's stored
    // time instead of the current one.
    bool Reimpressao = false;
    // Switches the heading to "NOTA No.", drops the discount column and adds the serials; it also
    // decides whether ComEndereco is looked at.
    bool DoTitulo = false;
    // Read only together with DoTitulo; for a DAV the sale's TELA decides about the address.
    bool ComEndereco = false;
};

// Writes the company's data and the document number. The company is taken from d.idEmpresa, which
// is also the sale's own company because LerVendaDoPedido filters by the same id.
void Cabeca(TDados& d, int venda, int colunas, const QDateTime& agora, const TFormaDoPedido& f, QStringList& l) {
    TConsulta e(d.Conexao, QStringLiteral("select FANTASIA, ENDERECO, NUMERO, BAIRRO, CIDADE, UF, FONE from EMPRESA where "
                                          "CODIGO = :E"));
    e.Param(QStringLiteral("E")).ComoInteiro(d.idEmpresa);
    e.Abrir();
    l << QStringLiteral("</ce><n>") + Texto(e, "FANTASIA") + QStringLiteral("</n>")
      << Texto(e, "ENDERECO") + QLatin1Char(',') + Texto(e, "NUMERO")
      << Texto(e, "BAIRRO") + QStringLiteral(" - ") + Texto(e, "CIDADE") + QLatin1Char('-') + Texto(e, "UF")
      << QStringLiteral("Fone: ") + Texto(e, "FONE") << QStringLiteral("</linha_simples>")
      << QStringLiteral("<n>") +
             CentralizarEntreAsteriscos((f.DoTitulo ? QStringLiteral("NOTA No. ") : QStringLiteral("DAV No. ")) + Quatro(venda),
                                        colunas) +
             QStringLiteral("</n>");
    // This is the moment of the reprint; the time of the sale itself appears in the customer
    // block, so a reprint carries both.
    if (f.Reimpressao) l << QStringLiteral("* REIMPRESSAO ") + agora.toString(QStringLiteral("dd/MM/yyyy hh:mm")) + QStringLiteral(" *");
    l << (f.DoTitulo ? QStringLiteral("</linha_simples>") : QStringLiteral("</linha_dupla>"));
}

// Writes the customer and sale data from the row LerVendaDoPedido opened, so `v` must still be
// open and on that row. A sale without a customer has ID_CLIENTE 0 and prints "0000=>" with no
// name.
void Cliente(const TConsulta& v, const QDateTime& agora, const TFormaDoPedido& f, QStringList& l) {
    const bool reimpressao = f.Reimpressao;
    l << QStringLiteral("</ae>Cliente...: ") + Quatro(v.Campo(QStringLiteral("ID_CLIENTE")).ComoInteiro()) +
             QStringLiteral("=>") + Texto(v, "RAZAO");
    // The title's order follows the caller's choice; a DAV shows the address just for a delivery
    // sale, whatever the letter case stored in TELA.
    if (f.DoTitulo ? f.ComEndereco : Texto(v, "TELA").toUpper() == QLatin1String("DELIVERY"))
        l << QStringLiteral("CNPJ/CPF..:") + Texto(v, "CNPJ")
          << QStringLiteral("Endereco..: ") + Texto(v, "ENDERECO") + QLatin1Char(',') + Texto(v, "NUMERO")
          << QStringLiteral("Comp......:") + Texto(v, "COMPLEMENTO") << QStringLiteral("Bairro....: ") + Texto(v, "BAIRRO")
          << QStringLiteral("Cidade....: ") + Texto(v, "MUNICIPIO") + QLatin1Char('-') + Texto(v, "UF")
          << QStringLiteral("CEP.......: ") + Texto(v, "CEP");
    // A reprint tells when the sale was made; the order at the closing, when it is printed.
    const QTime hora = !reimpressao || v.Campo(QStringLiteral("HORA")).EhNulo() ? agora.time()
                                                                                : v.Campo(QStringLiteral("HORA")).Valor().toTime();
    l << QStringLiteral("Telefone..: ") + Texto(v, "FONE1") + QLatin1Char(' ') + Texto(v, "CELULAR1")
      << QStringLiteral("Emitido em:") + v.Campo(QStringLiteral("DATA_EMISSAO")).ComoData().toString(QStringLiteral("dd/MM/yyyy"))
      << QStringLiteral("Hora......:") + hora.toString(QStringLiteral("hh:mm:ss"))
      << QStringLiteral("Vendedor..:") + Texto(v, "VENDEDOR") << QStringLiteral("</linha_simples>");
}

// The item block; false (nothing added) for a sale without items. The item
// discounts are added up in `descontos`. The title's order has no discount
// column and names the serial sold in each item.
bool Itens(TDados& d, int venda, int colunas, const TFormaDoPedido& f, QStringList& l, Decimal& descontos) {
    const bool comDesconto = !f.DoTitulo;
    TConsulta q(d.Conexao, QStringLiteral("select D.CODIGO, D.ID_PRODUTO, P.DESCRICAO, D.QTD, D.UNIDADE, coalesce(D.PRECO, 0) as PRECO, "
                                          "coalesce(D.VDESCONTO, 0) as VDESCONTO, coalesce(D.TOTAL, 0) as TOTAL from "
                                          "VENDAS_DETALHE D left join PRODUTO P on P.CODIGO = D.ID_PRODUTO where D.FKVENDA = :V "
                                          "order by D.ITEM, D.CODIGO"));
    q.Param(QStringLiteral("V")).ComoInteiro(venda);
    q.Abrir();
    // Leaving before anything is added to `l` lets the caller drop the whole receipt instead of
    // printing one with an empty item block.
    if (q.Vazia()) return false;
    // The item lines are laid out for the width ColunasDaBobina returns for `colunas`, which is
    // passed as text; the centred titles of the other blocks use `colunas` directly.
    const int largura = ColunasDaBobina(QString::number(colunas));
    for (const QString& c : CabecalhoItensCupom(largura, comDesconto)) l << QStringLiteral("<c><n>") + c + QStringLiteral("</c></n>");
    if (!f.DoTitulo) l << QStringLiteral("</linha_simples>");
    for (; !q.Eof(); q.Proximo()) {
        const QString codigo = Texto(q, "ID_PRODUTO");
        // The product is left joined, so an item whose product row is gone still prints, for
        // example as "PRODUTO 123".
        const QString descricao = q.Campo(QStringLiteral("DESCRICAO")).EhNulo() ? QStringLiteral("PRODUTO ") + codigo
                                                                               : Texto(q, "DESCRICAO");
        for (const QString& s : LinhaItemCupom(codigo, descricao, largura)) l << QStringLiteral("<c>") + s + QStringLiteral("</c>");
        // Three decimals with a point and no grouping, independent of the computer's locale: 1.5
        // gives "1.500" and 1234.5 gives "1234.500".
        const QString qtd = QLocale::c().toString(Valor(q, "QTD").ParaDouble(), 'f', 3);
        l << QStringLiteral("<c>") +
                 LinhasDoItem(qtd, Texto(q, "UNIDADE"), largura, Valor(q, "PRECO"), Valor(q, "VDESCONTO"), Valor(q, "TOTAL"),
                              comDesconto) +
                 QStringLiteral("</c>");
        // The serial is looked up by the code of the sale's item row, not by the product, since
        // the same product can be sold in several items with different serials.
        if (f.DoTitulo)
            for (const QString& s : LinhaSerieDoItem(TSerieProduto::SerieDoItemVenda(d, q.Campo(QStringLiteral("CODIGO")).ComoInteiro()), largura))
                l << QStringLiteral("<c>") + s + QStringLiteral("</c>");
        // Summed even when the discount column is not printed, because Totais needs the figure for
        // the title's order too.
        descontos = descontos + Valor(q, "VDESCONTO");
    }
    return true;
}

// Writes the amounts of the sale. Without d.TerminalCaixa just the total appears; subtotal,
// discount, amount paid and change belong to a terminal that works as a till.
void Totais(TDados& d, const TConsulta& v, int venda, const Decimal& descontos, const TFormaDoPedido& f, QStringList& l) {
    l << QStringLiteral("</linha_simples>");
    if (d.TerminalCaixa) {
        // The item discounts are taken off the stored subtotal: 1250 with 15.50 of item discounts
        // prints "1.234,50". This is the one amount printed with grouping.
        l << (f.DoTitulo ? QStringLiteral("</ae>SubtTotal..: ") : QStringLiteral("<ae><n>SubtTotal..: ")) +
                 Brasil(Valor(v, "SUBTOTAL") - descontos, 2, true);
        // The sale's own discount wins when it is above zero, and the two are not added together.
        // With DESCONTO 0 and items discounted by 3 and 2, the line shows "05,00"; with DESCONTO 8
        // it shows "08,00". When both are zero there is no discount line.
        const Decimal desconto = Valor(v, "DESCONTO") > Decimal() ? Valor(v, "DESCONTO") : descontos;
        if (desconto > Decimal()) l << QStringLiteral("Desconto...: ") + Brasil(desconto, 2, false);
    }
    l << QStringLiteral("Total......: ") + Brasil(Valor(v, "TOTAL"), 1, false);
    // ValorPagoNoAto leaves out what is paid later, so a sale of 100 with 40 in cash and 60 on
    // credit shows "40,00" here, while Pagamentos still lists both lines.
    if (d.TerminalCaixa)
        l << QStringLiteral("Valor Pago.: ") + Brasil(ValorPagoNoAto(d.Conexao, venda), 1, false)
          << QStringLiteral("Troco......: ") + Brasil(Valor(v, "TROCO"), 1, false);
    if (!f.DoTitulo) l << QStringLiteral("<mp_espaco>");
}

// Lists the positive payment lines in the order they were recorded. The title is written before
// the loop, so it appears even when the sale has no such line, and a line whose payment method is
// gone keeps its value with dots in place of the description.
void Pagamentos(TDados& d, int venda, int colunas, QStringList& l) {
    TConsulta q(d.Conexao, QStringLiteral("select F.DESCRICAO, P.VALOR from VENDAS_FPG P left join FORMA_PAGAMENTO F on "
                                          "F.CODIGO = P.ID_FORMA where P.VENDAS_MASTER = :V and P.VALOR > 0 order by P.CODIGO"));
    q.Param(QStringLiteral("V")).ComoInteiro(venda);
    q.Abrir();
    l << QStringLiteral("<n>") + CentralizarEntreAsteriscos(QStringLiteral("Forma de pagamento"), colunas) + QStringLiteral("</n>");
    // The name is filled with dots to 20 characters, so "DINHEIRO" gets twelve; a longer name is
    // not cut and pushes its value to the right.
    for (; !q.Eof(); q.Proximo())
        l << Texto(q, "DESCRICAO").leftJustified(20, QLatin1Char('.')) + QStringLiteral(": ") + Ponto2(Valor(q, "VALOR"));
}

// Prints the receivables of the sale by due date, two to a line, and nothing at all, not even the
// title, when there are none. The query does not look at whether a title has been paid.
void Parcelas(TDados& d, int venda, int colunas, QStringList& l) {
    TConsulta q(d.Conexao, QStringLiteral("select DTVENCIMENTO, VALOR from CRECEBER where FK_VENDA = :V order by DTVENCIMENTO, "
                                          "CODIGO"));
    q.Param(QStringLiteral("V")).ComoInteiro(venda);
    q.Abrir();
    if (q.Vazia()) return;
    l << QStringLiteral("<n>") + CentralizarEntreAsteriscos(QStringLiteral("Parcelas"), colunas) + QStringLiteral("</n>");
    // Holds the first instalment of a pair until the second arrives; empty means that no
    // instalment is waiting.
    QString linha;
    for (; !q.Eof(); q.Proximo()) {
        const QString parcela = q.Campo(QStringLiteral("DTVENCIMENTO")).ComoData().toString(QStringLiteral("dd/MM/yyyy")) +
                                QLatin1Char(' ') + Ponto2(Valor(q, "VALOR"));
        if (linha.isEmpty()) {
            linha = parcela;
        } else {
            l << linha + QLatin1Char(' ') + parcela;
            linha.clear();
        }
    }
    // An odd count leaves one instalment waiting: with three, the first two share a line and the
    // third is written here alone.
    if (!linha.isEmpty()) l << linha;
}
}

void PrepararNFCeParaReimprimir(TDados& d, const QDate& de, const QDate& ate, TConsulta& q) {
    (void)d;
    // The customer is left joined, so a note issued without one stays in the list with an empty
    // CLIENTE.
    q.DefinirSQL(QStringLiteral("select N.CODIGO, N.NUMERO, N.DATA_EMISSAO, P.RAZAO as CLIENTE, N.TOTAL from NFCE_MASTER N "
                                "left join PESSOA P on P.CODIGO = N.ID_CLIENTE where N.DATA_EMISSAO between :DE and :ATE and "
                                "N.SITUACAO in ('T', 'O') order by N.NUMERO desc"));
    q.Param(QStringLiteral("DE")).ComoData(de);
    q.Param(QStringLiteral("ATE")).ComoData(ate);
}

// Situacao is returned, not tested, so a caller that needs a transmitted or contingency note has
// to check it. The note may also have disappeared since the list was read, hence the optional.
std::optional<TNFCeParaReimprimir> LerNFCeParaReimprimir(TDados& d, int codigo) {
    TConsulta q(d.Conexao, QStringLiteral("select CODIGO, NUMERO, SERIE, SITUACAO, XML, coalesce(TRIB_FED, 0) as TRIB_FED, "
                                          "coalesce(TRIB_EST, 0) as TRIB_EST, coalesce(TRIB_MUN, 0) as TRIB_MUN from NFCE_MASTER "
                                          "where CODIGO = :C"));
    q.Param(QStringLiteral("C")).ComoInteiro(codigo);
    q.Abrir();
    if (q.Vazia()) return std::nullopt;
    // The values follow the order in which the struct declares its fields, and the first two are
    // read by position in the select; changing either order moves values silently. The XML is
    // taken as stored, without the trimming that Texto does.
    return TNFCeParaReimprimir{q.Campo(0).ComoInteiro(), q.Campo(1).ComoInteiro(), Texto(q, "SERIE"), Texto(q, "SITUACAO"),
                               q.Campo(QStringLiteral("XML")).ComoTexto(), Valor(q, "TRIB_FED"), Valor(q, "TRIB_EST"),
                               Valor(q, "TRIB_MUN")};
}

void PrepararVendasParaReimprimir(TDados& d, const QDate& de, const QDate& ate, TConsulta& q) {
    // The comparison with 'C' is not true for a null SITUACAO, so such a sale is left out together
    // with the cancelled ones.
    q.DefinirSQL(QStringLiteral("select V.CODIGO, V.DATA_EMISSAO, P.RAZAO as CLIENTE, V.SITUACAO, V.TOTAL from VENDAS_MASTER V "
                                "left join PESSOA P on P.CODIGO = V.ID_CLIENTE where V.FKEMPRESA = :E and V.DATA_EMISSAO "
                                "between :DE and :ATE and V.SITUACAO <> 'C' order by V.CODIGO desc"));
    q.Param(QStringLiteral("E")).ComoInteiro(d.idEmpresa);
    q.Param(QStringLiteral("DE")).ComoData(de);
    q.Param(QStringLiteral("ATE")).ComoData(ate);
}

int ColunasDaReimpressao(TDados& d) {
    TConsulta q(d.Conexao, QStringLiteral("select coalesce(COLUNAS, 0) from VENDAS_TERMINAIS where NOME = :N"));
    q.Param(QStringLiteral("N")).ComoTexto(NomeDoTerminal(d));
    q.Abrir();
    // A computer without a row, a null width and a zero or negative one all end in the default of
    // 48.
    const int colunas = q.Vazia() ? 0 : q.Campo(0).ComoInteiro();
    return colunas > 0 ? colunas : 48;
}

// The flag true is the whole difference from the print at the closing: it adds the mark and keeps
// the sale's own time.
QStringList TextoReimpressaoPedido(TDados& d, int venda, int colunas, const QDateTime& agora) {
    return TextoDoPedido(d, venda, colunas, agora, true);
}

// Sets the statement and opens it, so the caller gets `v` ready to read and tests Vazia for a
// missing sale. The joins are left joins: a sale lacking a customer or salesperson still returns
// its row. The company's UF has an alias of its own because the customer's UF is in the same
// select.
void LerVendaDoPedido(TDados& d, int venda, TConsulta& v) {
    v.DefinirSQL(QStringLiteral(
        "select V.SITUACAO, V.TELA, V.DATA_EMISSAO, V.HORA, coalesce(V.SUBTOTAL, 0) as SUBTOTAL, "
        "coalesce(V.DESCONTO, 0) as DESCONTO, coalesce(V.TOTAL, 0) as TOTAL, coalesce(V.TROCO, 0) as "
        "TROCO, V.OBSERVACOES, V.FORMA_PAGAMENTO, coalesce(V.ID_CLIENTE, 0) as ID_CLIENTE, P.RAZAO, P.CNPJ, P.ENDERECO, "
        "P.NUMERO, P.COMPLEMENTO, P.BAIRRO, P.MUNICIPIO, P.UF, P.CEP, P.FONE1, P.CELULAR1, "
        "S.NOME as VENDEDOR, E.CIDADE as CIDADE_EMPRESA, E.UF as UF_EMPRESA from VENDAS_MASTER V left join PESSOA P on "
        "P.CODIGO = V.ID_CLIENTE left join VENDEDORES S on S.CODIGO = V.FK_VENDEDOR left join EMPRESA E on E.CODIGO = "
        "V.FKEMPRESA where V.CODIGO = :V and V.FKEMPRESA = :E"));
    v.Param(QStringLiteral("V")).ComoInteiro(venda);
    v.Param(QStringLiteral("E")).ComoInteiro(d.idEmpresa);
    v.Abrir();
}

namespace {
// Everything from the items to the receivables; false for a sale without items.
bool Corpo(TDados& d, const TConsulta& v, int venda, int colunas, const QDateTime& agora, const TFormaDoPedido& f,
           QStringList& l) {
    // The items are built first in a list of their own, for two reasons: a sale without items must
    // leave `l` untouched, and Totais needs the discounts that come out of this pass. They join
    // the receipt only after the heading and the customer.
    QStringList itens;
    Decimal descontos;
    if (!Itens(d, venda, colunas, f, itens, descontos)) return false;
    Cabeca(d, venda, colunas, agora, f, l);
    Cliente(v, agora, f, l);
    l << itens;
    Totais(d, v, venda, descontos, f, l);
    if (d.TerminalCaixa) Pagamentos(d, venda, colunas, l);
    Parcelas(d, venda, colunas, l);
    const QString obs = Texto(v, "OBSERVACOES");
    if (!obs.isEmpty()) l << QStringLiteral("</linha_simples>") << obs;
    return true;
}
}  // namespace

// Refuses with a message and an empty list, so a caller has just to test for empty and need not
// warn the operator again.
QStringList TextoDoPedido(TDados& d, int venda, int colunas, const QDateTime& agora, bool reimpressao) {
    TConsulta v(d.Conexao);
    LerVendaDoPedido(d, venda, v);
    if (v.Vazia()) {
        Informar(QStringLiteral("Nada encontrado"), QStringLiteral("Venda %1").arg(venda) + QString::fromUtf8(" não encontrada nesta empresa."));
        return {};
    }
    // Tested here as well as in the list's query, since this function accepts any sale code and a
    // sale can be cancelled after the list was read.
    if (Texto(v, "SITUACAO") == QLatin1String("C")) {
        Avisar(QString::fromUtf8("Atenção"), QStringLiteral("A venda %1 ").arg(venda) + QString::fromUtf8("está CANCELADA. Reimpressão não permitida."));
        return {};
    }
    QStringList l;
    if (!Corpo(d, v, venda, colunas, agora, TFormaDoPedido{reimpressao, false, false}, l)) {
        Avisar(QString::fromUtf8("Atenção"), QStringLiteral("A venda %1 ").arg(venda) + QString::fromUtf8("não possui itens."));
        return {};
    }
    l << QStringLiteral("</linha_simples>") << QStringLiteral("</linha_simples>")
      << QStringLiteral("<ce><n>DOCUMENTO NAO FISCAL</n></ce>") << QStringLiteral("<ce>!!DAV DEVE SER FINALIZADO!!</ce>")
      << QString::fromUtf8("<ce>**Obrigado Pela Preferência**</ce>") << QStringLiteral("</linha_dupla>")
      << QStringLiteral("</corte>");
    return l;
}

// Works silently, unlike TextoDoPedido: a missing sale or one without items simply gives an empty
// list, and SITUACAO is not tested.
QStringList TextoPedidoDoTitulo(TDados& d, int venda, int colunas, bool comEndereco, const QDateTime& agora) {
    TConsulta v(d.Conexao);
    LerVendaDoPedido(d, venda, v);
    QStringList l;
    // The order of the test matters: Corpo reads the fields of `v` and may run only when there is
    // a row.
    if (v.Vazia() || !Corpo(d, v, venda, colunas, agora, TFormaDoPedido{false, true, comEndereco}, l)) return {};
    l << QStringLiteral("</linha_simples>") << QStringLiteral("</ae>Declaro ter recebido a mercadoria, ")
      << QStringLiteral("Assinatura:") << QStringLiteral("</linha_simples>") << QStringLiteral("<ce><n>DOCUMENTO NAO FISCAL</n></ce>")
      << QString::fromUtf8("<ce>**Obrigado Pela Preferência**</ce>") << QStringLiteral("</linha_dupla>")
      << QString::fromUtf8("Relatório emitido em ") + agora.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"))
      << QStringLiteral("</corte>");
    return l;
}
