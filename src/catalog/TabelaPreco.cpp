/*
 * Lists, checks and writes the price tables of a company and the product rows inside them. Writes
 * go through Gravar, which runs the body in its own transaction and hands failures to the conflict
 * translation; after a successful write the cached price tables are dropped. Rule violations come
 * back as a TRecusaTabelaPreco, empty on success, while database failures are raised. A table in
 * mode 'P' works by one percentage, and one in mode 'F' by its rows, each with a price or a
 * factor. The remaining functions only word those values for the windows.
 */
#include "catalog/TabelaPreco.h"

#include "catalog/PrecoPorTabela.h"
#include "catalog/PrecoVenda.h"
#include "core/data/Dados.h"
#include "core/data/ExcecoesDados.h"
#include "core/log/Log.h"
#include "platform/db/Consulta.h"
#include "platform/db/ErroBanco.h"
#include "platform/db/Transacao.h"

#include <functional>

namespace {
const QString kArea = QStringLiteral("TabelaPreco");
const Decimal kCem = Decimal::DeInteiro(100);

// A null column reads as zero, which the rest of this code treats as "no rate", "no price" or "no
// factor".
Decimal DecimalDe(const TCampo& c) { return c.EhNulo() ? Decimal() : c.ComoDecimal(); }

// An empty text answers false, so a blank search is not mistaken for a product code.
bool SoDigitos(const QString& t) {
    for (QChar c : t)
        if (!c.isDigit()) return false;
    return !t.isEmpty();
}

// A write in a unit of work of its own; another computer holding the rows
// past the lock wait reaches the user as the conflict, not the engine's text.
void Gravar(TDados& d, const QString& assunto, const std::function<void(TTransacao&)>& corpo) {
    try {
        // The body must do its work through the transaction it receives. It captures the caller's
        // variables by reference, so what it assigned before failing stays assigned.
        EmTransacaoPropria(d.Conexao, corpo);
    } catch (...) {
        RelancarComoConflito(kArea, assunto);
    }
}

TRecusaTabelaPreco Recusa(const QString& titulo, const QString& mensagem, const QString& campo = {}) {
    return {titulo, mensagem, campo};
}
}  // namespace

// ---------------------------------------------------------------- the tables

QList<TTabelaPreco> ListarTabelasPreco(TDados& d, const QString& busca) {
    const QString texto = busca.trimmed();
    // The count is a subquery rather than a join, so a table without products is still listed,
    // with 0.
    QString sql = QStringLiteral("select t.CODIGO, t.DESCRICAO, t.MODO, t.ACRESCIMO, t.ATIVO, (select count(*) from "
                                 "TABELA_PRECO_PROD_DETALHE i where i.FK_TAB_PRECO = t.CODIGO) from TABELA_PRECO t where "
                                 "t.FKEMPRESA = :E");
    // Position looks for the text literally, so a "%" or "_" typed by the user is not a wildcard,
    // as it would be with LIKE. The parameter :T exists only when this piece is added, hence the
    // same test again before binding it.
    if (!texto.isEmpty()) sql += QStringLiteral(" and position(upper(:T) in upper(t.DESCRICAO)) > 0");
    sql += QStringLiteral(" order by t.DESCRICAO, t.CODIGO");
    TConsulta q(d.Conexao, sql);
    q.Param(QStringLiteral("E")).ComoInteiro(d.idEmpresa);
    if (!texto.isEmpty()) q.Param(QStringLiteral("T")).ComoTexto(texto);
    q.Abrir();
    QList<TTabelaPreco> tabelas;
    for (q.Primeiro(); !q.Eof(); q.Proximo()) {
        TTabelaPreco t;
        t.Codigo = q.Campo(0).ComoInteiro();
        t.Descricao = q.Campo(1).ComoTexto().trimmed();
        t.Modo = q.Campo(2).ComoTexto().trimmed();
        t.Acrescimo = DecimalDe(q.Campo(3));
        // Anything but "S", a null included, reads as inactive.
        t.Ativo = q.Campo(4).ComoTexto().trimmed() == QLatin1String("S");
        t.QtdProdutos = q.Campo(5).ComoInteiro();
        tabelas.append(t);
    }
    return tabelas;
}

QString TextoDoModo(const TTabelaPreco& t) {
    return t.PorProduto() ? QString::fromUtf8("preços por produto") : QStringLiteral("% em tudo");
}

QString TextoDoAcrescimo(const TTabelaPreco& t) { return t.PorProduto() ? QString::fromUtf8("—") : AteDuasCasas(t.Acrescimo); }

QString TextoDoAtivo(const TTabelaPreco& t) { return t.Ativo ? QStringLiteral("Sim") : QString::fromUtf8("Não"); }

QString TextoDaQtdProdutos(const TTabelaPreco& t) {
    return t.QtdProdutos == 0 ? QString::fromUtf8("—") : QString::number(t.QtdProdutos);
}

QString RodapeDasTabelas(int quantas) {
    return quantas > 0 ? QStringLiteral("%1 tabela(s)").arg(quantas) : QStringLiteral("nenhuma tabela cadastrada");
}

TEfeitoDaTaxa EfeitoDaTaxa(const QString& modo, const Decimal& taxa) {
    // Tested before the rate, because a table in mode 'F' may still carry a rate that has no
    // effect there.
    if (modo.trimmed() == QLatin1String("F"))
        return {QString::fromUtf8("Preços próprios por produto — monte a lista no F7 | Produtos. A taxa não é usada neste modo."),
                TCorDoEfeito::Cinza};
    if (taxa.EhZero())
        return {QString::fromUtf8("Sem taxa, esta tabela não muda preço nenhum — informe a taxa."), TCorDoEfeito::Cinza};
    // The sign picks the word and the colour, so the text shows the rate without it. A rate of -10
    // gives DESCONTO, 10%, a price of 100 - 10 = 90,00 and green; a rate of 15 gives ACRÉSCIMO and
    // 115,00 in brown.
    const Decimal absoluta = taxa < Decimal() ? Decimal() - taxa : taxa;
    const bool desconto = taxa < Decimal();
    const QString fim = QString::fromUtf8("%1 de %2% no preço de cada item — produto de R$ 100,00 sai por R$ %3 para os "
                                          "clientes desta tabela.")
                            .arg(desconto ? QStringLiteral("DESCONTO") : QString::fromUtf8("ACRÉSCIMO"), AteDuasCasas(absoluta),
                                 DuasCasas(desconto ? kCem - absoluta : kCem + absoluta));
    return {fim, desconto ? TCorDoEfeito::Verde : TCorDoEfeito::Marrom};
}

TRecusaTabelaPreco GravarTabelaPreco(TDados& d, TTabelaPreco& t) {
    t.Descricao = t.Descricao.trimmed();
    if (t.Descricao.isEmpty()) return Recusa(QString::fromUtf8("Atenção"), QString::fromUtf8("Dê um nome à tabela."), QStringLiteral("nome"));
    // The description and mode are normalised in the caller's object, and those changes remain
    // even if the save is refused or fails.
    if (t.Modo.trimmed().isEmpty()) t.Modo = QStringLiteral("P");
    // At -100 the price would be zero and below it negative. Mode 'F' skips the check since its
    // rate is not used.
    if (!t.PorProduto() && t.Acrescimo <= Decimal::DeInteiro(-100))
        return Recusa(QString::fromUtf8("Atenção"),
                      QStringLiteral("Desconto de 100% ou mais deixaria produto de graça. Corrija a taxa."),
                      QStringLiteral("taxa"));
    // The number is worked out in a local copy and given to the caller's table after the
    // transaction succeeds. If the insert fails, t.Codigo stays 0 and the next attempt is again
    // treated as a new table.
    int codigo = t.Codigo;
    Gravar(d, QStringLiteral("tabela %1").arg(codigo), [&](TTransacao& tr) {
        const bool nova = codigo <= 0;
        if (nova)
            codigo = d.Numerador(QStringLiteral("TABELA_PRECO"), QStringLiteral("CODIGO"), QStringLiteral("N"), {}, {}, &tr);
        TConsulta q(d.Conexao,
                    nova ? QStringLiteral("insert into TABELA_PRECO (CODIGO, DESCRICAO, FKEMPRESA, ATIVO, ACRESCIMO, MODO) "
                                          "values (:C, :D, :E, :A, :X, :M)")
                         : QStringLiteral("update TABELA_PRECO set DESCRICAO = :D, ATIVO = :A, ACRESCIMO = :X, MODO = :M "
                                          "where CODIGO = :C"),
                    &tr);
        q.Param(QStringLiteral("C")).ComoInteiro(codigo);
        q.Param(QStringLiteral("D")).ComoTexto(t.Descricao);
        // The update has no :E parameter, so the company of an existing table is left as it was.
        if (nova) q.Param(QStringLiteral("E")).ComoInteiro(d.idEmpresa);
        q.Param(QStringLiteral("A")).ComoTexto(t.Ativo ? QStringLiteral("S") : QStringLiteral("N"));
        q.Param(QStringLiteral("X")).ComoDecimal(t.Acrescimo.Arredondado(2));
        q.Param(QStringLiteral("M")).ComoTexto(t.Modo);
        q.Executar();
    });
    t.Codigo = codigo;
    // Must come after the write has finished: dropped earlier, the cache could be filled again
    // with the old prices. A failed write raises and does not get here.
    LimparCacheTabelaPreco();
    return {};
}

// ---------------------------------------------------------------- the products of a table

bool PesquisarProdutosParaTabela(TDados& d, const QString& texto, QList<TProdutoParaTabela>& produtos, QString& dica) {
    const QString t = texto.trimmed();
    const bool numero = SoDigitos(t);
    // Digits of any length may search, since "7" can be a whole product code, while "ab" is turned
    // away. Returning here leaves both the list and the hint untouched.
    if (!t.isEmpty() && !numero && t.size() < 3) return false;
    QString filtro;
    if (numero)
        filtro = QStringLiteral(" and (CODIGO = :N or CODBARRA = :T)");
    else if (!t.isEmpty())
        filtro = QStringLiteral(" and position(upper(:T) in upper(DESCRICAO)) > 0");
    // A product with a null ATIVO counts as active. The limit of 300 applies to every search, in
    // order of description.
    TConsulta q(d.Conexao, QStringLiteral("select first 300 CODIGO, DESCRICAO, PR_VENDA from PRODUTO where coalesce(ATIVO, "
                                          "'S') = 'S'") +
                               filtro + QStringLiteral(" order by DESCRICAO"));
    if (numero) {
        bool ok = false;
        // A barcode such as 7891234567895 does not fit an int, so the conversion fails and 0 is
        // bound as the code. The row is then found through CODBARRA, which is compared with the
        // text as typed.
        const int n = t.toInt(&ok);
        q.Param(QStringLiteral("N")).ComoInteiro(ok ? n : 0);
    }
    if (!t.isEmpty()) q.Param(QStringLiteral("T")).ComoTexto(t);
    q.Abrir();
    // Cleared after the query has opened, so a database error there leaves the previous list in
    // place.
    produtos.clear();
    for (q.Primeiro(); !q.Eof(); q.Proximo())
        produtos.append({q.Campo(0).ComoInteiro(), q.Campo(1).ComoTexto().trimmed(), DecimalDe(q.Campo(2))});
    if (produtos.isEmpty())
        dica = QStringLiteral("nenhum produto encontrado");
    else
        dica = t.isEmpty() ? QStringLiteral("mostrando os 300 primeiros") : QString();
    return true;
}

QList<TItemTabelaPreco> ItensDaTabelaPreco(TDados& d, int tabela) {
    // The left join keeps a row whose product no longer exists; it appears with an empty
    // description and a zero list price, and can still be removed.
    TConsulta q(d.Conexao, QStringLiteral("select i.CODIGO, i.FK_PRODUTO, p.DESCRICAO, p.PR_VENDA, i.VALOR, i.FATOR from "
                                          "TABELA_PRECO_PROD_DETALHE i left join PRODUTO p on p.CODIGO = i.FK_PRODUTO where "
                                          "i.FK_TAB_PRECO = :T order by p.DESCRICAO, i.CODIGO"));
    q.Param(QStringLiteral("T")).ComoInteiro(tabela);
    q.Abrir();
    QList<TItemTabelaPreco> itens;
    for (q.Primeiro(); !q.Eof(); q.Proximo())
        itens.append({q.Campo(0).ComoInteiro(), q.Campo(1).ComoInteiro(), q.Campo(2).ComoTexto().trimmed(),
                      DecimalDe(q.Campo(3)), DecimalDe(q.Campo(4)), DecimalDe(q.Campo(5))});
    return itens;
}

// Counts the rows that have a price or a factor above zero, not all rows: with three rows of which
// one has both at zero, the summary says 2.
QString ResumoDosItens(const QList<TItemTabelaPreco>& itens) {
    int comPreco = 0;
    for (const TItemTabelaPreco& i : itens)
        if (i.Valor > Decimal() || i.Fator > Decimal()) ++comPreco;
    return comPreco > 0 ? QString::fromUtf8("%1 produto(s) com preço").arg(comPreco)
                        : QString::fromUtf8("nenhum produto com preço nesta tabela");
}

TRecusaTabelaPreco IncluirProdutoNaTabela(TDados& d, int tabela, const TProdutoParaTabela& produto, int& item) {
    const TRecusaTabelaPreco jaEsta =
        Recusa(QString::fromUtf8("Atenção"), QStringLiteral("\"") + produto.Descricao + QString::fromUtf8("\" já está nesta tabela."));
    // Set from two places: the check inside the transaction, and the constraint error raised when
    // the insert loses a race. Both end in the same refusal.
    bool repetido = false;
    try {
        Gravar(d, QStringLiteral("tabela %1, produto %2").arg(tabela).arg(produto.Codigo), [&](TTransacao& tr) {
            TConsulta existe(d.Conexao, QStringLiteral("select count(*) from TABELA_PRECO_PROD_DETALHE where FK_TAB_PRECO = :T "
                                                       "and FK_PRODUTO = :P"),
                             &tr);
            existe.Param(QStringLiteral("T")).ComoInteiro(tabela);
            existe.Param(QStringLiteral("P")).ComoInteiro(produto.Codigo);
            existe.Abrir();
            // Leaving the body here ends the transaction with nothing written and no number taken,
            // and `item` keeps the caller's value.
            if (existe.Campo(0).ComoInteiro() > 0) {
                repetido = true;
                return;
            }
            item = d.Numerador(QStringLiteral("TABELA_PRECO_PROD_DETALHE"), QStringLiteral("CODIGO"), QStringLiteral("N"), {},
                               {}, &tr);
            // The price is read from PRODUTO by the insert itself, not taken from produto.PrVenda,
            // which may have aged in the search list. The factor starts at 0, since a row is
            // priced by one or the other.
            TConsulta i(d.Conexao, QStringLiteral("insert into TABELA_PRECO_PROD_DETALHE (CODIGO, FK_TAB_PRECO, FKEMPRESA, "
                                                  "FK_PRODUTO, VALOR, FATOR) values (:C, :T, :E, :P, (select "
                                                  "coalesce(PR_VENDA, 0) from PRODUTO where CODIGO = :P2), 0)"),
                        &tr);
            i.Param(QStringLiteral("C")).ComoInteiro(item);
            i.Param(QStringLiteral("T")).ComoInteiro(tabela);
            i.Param(QStringLiteral("E")).ComoInteiro(d.idEmpresa);
            i.Param(QStringLiteral("P")).ComoInteiro(produto.Codigo);
            i.Param(QStringLiteral("P2")).ComoInteiro(produto.Codigo);
            i.Executar();
        });
    } catch (const EBancoDeDados& e) {
        // Another computer put the product in the table between the look and the insert.
        if (e.Tipo() != TTipoErroBanco::Restricao) throw;
        repetido = true;
    }
    if (repetido) return jaEsta;
    LimparCacheTabelaPreco();
    return {};
}

TRecusaTabelaPreco GravarItemDaTabela(TDados& d, TItemTabelaPreco& item) {
    if (item.Valor <= Decimal() && item.Fator <= Decimal())
        return Recusa(QStringLiteral("Falta preencher"),
                      QString::fromUtf8("Informe o Preço ou o Fator deste produto.\r\n\r\nLinha sem os dois não vale nada na "
                                        "venda."));
    // A row with price 10 and factor 1.2 is saved as 10 and 0. With a price of zero or less, the
    // factor is kept and the price is stored as given.
    if (item.Valor > Decimal()) item.Fator = Decimal();
    Gravar(d, QStringLiteral("linha %1").arg(item.Codigo), [&](TTransacao& tr) {
        TConsulta u(d.Conexao, QStringLiteral("update TABELA_PRECO_PROD_DETALHE set VALOR = :V, FATOR = :F where CODIGO = :C"),
                    &tr);
        u.Param(QStringLiteral("V")).ComoDecimal(item.Valor.Arredondado(2));
        // Bound without rounding, unlike the price, so the column's own scale decides what is
        // kept. The read below brings that value back to the screen.
        u.Param(QStringLiteral("F")).ComoDecimal(item.Fator);
        u.Param(QStringLiteral("C")).ComoInteiro(item.Codigo);
        u.Executar();
    });
    LimparCacheTabelaPreco();
    // What the database holds now; a failed read leaves the row as typed.
    try {
        TConsulta q(d.Conexao, QStringLiteral("select VALOR, FATOR from TABELA_PRECO_PROD_DETALHE where CODIGO = :C"));
        q.Param(QStringLiteral("C")).ComoInteiro(item.Codigo);
        q.Abrir();
        if (!q.Vazia()) {
            item.Valor = DecimalDe(q.Campo(0));
            item.Fator = DecimalDe(q.Campo(1));
        }
    } catch (const std::exception& e) {
        // The write has already succeeded by now, so a failed read is logged and not raised;
        // raising would tell the user that the save had failed.
        LogAviso(kArea, QStringLiteral("linha da tabela nao relida"), MensagemDaExcecao(e));
    }
    return {};
}

void RetirarProdutoDaTabela(TDados& d, int item) {
    Gravar(d, QStringLiteral("linha %1").arg(item), [&](TTransacao& tr) {
        TConsulta x(d.Conexao, QStringLiteral("delete from TABELA_PRECO_PROD_DETALHE where CODIGO = :C"), &tr);
        x.Param(QStringLiteral("C")).ComoInteiro(item);
        x.Executar();
    });
    LimparCacheTabelaPreco();
}

// PreencherPrecosDaTabela does not check the percentage, so this must be asked before calling it.
// -100 is refused and -99 passes.
QString RecusaDoPreenchimento(const Decimal& percentual) {
    if (percentual > Decimal::DeInteiro(-100)) return {};
    return QStringLiteral("Com -100% ou menos o produto sairia de graça. Informe um valor maior.");
}

QString PerguntaDoPreenchimento(int quantos, const Decimal& percentual) {
    return QString::fromUtf8("Recalcular o preço dos %1 produtos desta tabela para %2% sobre a lista?\r\n\r\nUm produto de R$ "
                             "100,00 passa a sair por R$ %3.")
        .arg(quantos)
        .arg(AteDuasCasas(percentual), DuasCasas(kCem + percentual));
}

int PreencherPrecosDaTabela(TDados& d, int tabela, const Decimal& percentual) {
    // The percentage becomes a multiplier with four decimal places: 10 gives 110 / 100 = 1.1000,
    // and -12.5 gives 0.8750.
    const Decimal fator = (kCem + percentual).Dividido(kCem, 4);
    int linhas = 0;
    Gravar(d, QStringLiteral("tabela %1").arg(tabela), [&](TTransacao& tr) {
        // Starts from the product's list price and not from the row's current VALOR, so filling
        // twice with 10% does not add up: a product of 50.00 gives 55.00 both times. Prices typed
        // by hand in the table are overwritten. The inner cast fixes the parameter's type at four
        // places, and the outer one brings the result to cents.
        TConsulta u(d.Conexao, QStringLiteral("update TABELA_PRECO_PROD_DETALHE i set VALOR = cast((select coalesce(PR_VENDA, 0) "
                                              "from PRODUTO p where p.CODIGO = i.FK_PRODUTO) * cast(:F as numeric(18,4)) as "
                                              "numeric(18,2)), FATOR = 0 where i.FK_TAB_PRECO = :T"),
                    &tr);
        u.Param(QStringLiteral("F")).ComoDecimal(fator);
        u.Param(QStringLiteral("T")).ComoInteiro(tabela);
        u.Executar();
        linhas = u.RegistrosAfetados();
    });
    LimparCacheTabelaPreco();
    LogInfo(kArea, QStringLiteral("fator aplicado em lote"),
            QStringLiteral("tabela %1, fator %2, %3 produto(s)").arg(tabela).arg(fator.ComEscala(2).ParaTexto()).arg(linhas));
    return linhas;
}
