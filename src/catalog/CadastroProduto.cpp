/*
 * Loads, edits, checks and saves one product together with its variants, kit components and lots.
 * A TProdutoEmEdicao holds the screen's values in Campos beside the row as it was read in NoBanco,
 * and the difference between the two decides which columns an update writes. NovoProduto,
 * DuplicarProduto or LerProduto fills it, the field-exit functions adjust it in memory, and
 * GravarProduto validates, asks its questions, writes within one transaction and reads the product
 * again. The code, barcode and price checks inside that transaction depend on their order. The
 * rest serves the option lists and copies products between companies or taxation between products.
 */
#include "catalog/CadastroProduto.h"
#include "platform/base/TextoAnsi.h"

#include "catalog/ComposicaoProduto.h"
#include "catalog/PrecificadorProduto.h"
#include "catalog/ProdutoRepository.h"
#include "catalog/SerieProduto.h"
#include "core/data/Dados.h"
#include "core/data/ExcecoesDados.h"
#include "core/data/PrecosProduto.h"
#include "core/data/Validacao.h"
#include "core/data/VezDeGravar.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "fiscal/rules/ValidadorProdutoFiscal.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "platform/db/ErroBanco.h"
#include "platform/db/Transacao.h"

#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>

namespace {
const QString kProdutos = QStringLiteral("Produtos");
// Stands in CODBARRA for a product without a barcode, so many products may share it: PrepararLinha
// writes it, CodBarraDeOutro does not look for conflicts on it and ClonarCatalogo does not treat
// it as a repeated code. The SQL of ClonarCatalogo spells the same text out, so both must change
// together.
const QString kSemGtin = QStringLiteral("SEM GTIN");
const QString kAtencao = QString::fromUtf8("Atenção");

QDate Hoje() { return Relogio::Agora().date(); }
// Numbers go into Campos as Decimal so that Alterado compares them by value; a column with no
// Decimal on either side is compared as text.
QVariant Dec(const Decimal& v) { return QVariant::fromValue(v); }
QVariant Dec(int v) { return QVariant::fromValue(Decimal::DeInteiro(v)); }
QString TextoDe(const QVariant& v) { return TCampo(QString(), v).ComoTexto(); }
// Null gives zero, and so does text that cannot be read as a number. Text may use a decimal comma:
// "12,5" is read as 12.5.
Decimal DecimalDe(const QVariant& v) {
    const TCampo c(QString(), v);
    if (c.EhNulo()) return Decimal();
    if (v.typeId() == QMetaType::QString) return Decimal::Ler(v.toString().trimmed().replace(',', '.')).value_or(Decimal());
    return c.ComoDecimal();
}
bool Nulo(const QVariant& v) { return v.isNull() || !v.isValid(); }

// The columns of PRODUTO as the database has them: only these are written.
QSet<QString> ColunasDoProduto(TDados& d) {
    // The engine pads its system names with spaces, so without the trim the lookups by plain
    // column name would fail. The joined names GRUPO_SL and DESC_MARCA that LerProduto puts in
    // Campos are dropped at the save through this set.
    TConsulta q(d.Conexao, QStringLiteral("select trim(RDB$FIELD_NAME) from RDB$RELATION_FIELDS where "
                                          "RDB$RELATION_NAME = 'PRODUTO'"));
    q.Abrir();
    QSet<QString> colunas;
    for (q.Primeiro(); !q.Eof(); q.Proximo()) colunas.insert(q.Campo(0).ComoTexto());
    return colunas;
}

// Columns that only the database or a stock movement sets: the register
// never writes them back from what it read.
bool ColunaSoDoBanco(const QString& c) {
    // LerProduto selects p.*, so these columns do arrive in Campos, and a duplicated product may
    // carry them too. EscreverProduto skips them in inserts as well as updates; a new row gets
    // whatever the table gives a column left out of the insert.
    return c == QLatin1String("ONLINE") || c == QLatin1String("QTD_FISCAL") || c == QLatin1String("ESTOQUE_AVARIADO");
}

// Numeric columns that TrocarNulos fills with a Decimal zero. Names the connected database lacks
// are skipped there, so the list may be longer than the table; a text column belongs in kVazioNulo
// instead.
const char* const kZeroNulo[] = {
    "ALIQ_ICM", "ALIQ_PIS", "ALIQ_COF", "ALIQ_IPI", "ALIQ_ICMS_EXTERNO", "REDUCAO_BASE", "MVA", "MVA_NORMAL", "FCP",
    "ORIGEM", "ALIQ_DESON", "ICMS_DIFERIDO", "PERC_CUSTO", "PR_CUSTO", "PR_CUSTO2", "PR_CUSTO_ANTERIOR",
    "PR_VENDA_ANTERIOR", "PR_VENDA_PRAZO", "PRECO_ATACADO", "QTD_ATACADO", "PRECO_PROMO_VAREJO",
    "PRECO_PROMO_ATACADO", "QTD_MIN", "QTD_ATUAL", "ESTOQUE_INICIAL", "E_MEDIO", "COMISSAO", "DESCONTO", "PESO",
    "PESO_LIQ", "PESO_L", "PESO_B", "ULT_COMPRA", "ULT_COMPRA_ANTERIOR", "MARGEM", "ALIQ_IBS_UF", "ALIQ_IBS_MUN",
    "ALIQ_CBS", "ALIQ_IS", "RED_IBS_PERC", "DIF_IBS_PERC", "CRED_PRES_CBS_PERC", "CRED_PRES_IBS_PERC",
    "ALIQ_MONOFASICA_IBS_UF", "ALIQ_MONOFASICA_IBS_MUN", "ALIQ_MONOFASICA_CBS", "PERC_RED_ALIQ_IBS",
    "PERC_RED_ALIQ_CBS", "FATOR_CONV_TRIBUTAVEL", "AD_REM_IBS_UF", "AD_REM_IBS_MUN", "AD_REM_CBS", "QTD_BC_MONO"};
// Text columns, chiefly fiscal codes, that TrocarNulos fills with an empty text. Zero would be a
// wrong filler here, since in a code it is a character like the others and not the absence of a
// value.
const char* const kVazioNulo[] = {
    "CSTICMS", "CSOSN", "CSTE", "CSTS", "CSTIPI", "CST_EXTERNO", "CSOSN_EXTERNO", "CFOP", "CEST", "CST_IBS_CBS",
    "CST_IS", "CCLASSTRIB", "NCM", "NCM_NBS", "COD_BENEFICIO", "COD_ENQ_IPI", "NAT_REC_PIS", "NAT_REC_COFINS",
    "TIPO_TRIBUTACAO", "SITUACAO_TRIBUTARIA", "IND_MONOFASICO_IBSCBS", "CST_IBSCBS_MONO", "IND_BEM_CAPITAL",
    "CST_IBS_DEVOL", "CFOP_DEVOLUCAO", "CST_IBS_EXTERIOR", "UNIDADE_TRIBUTAVEL", "IND_FUNDO_ESTABILIZACAO"};

// Null numbers and texts of the row become 0 and '' before it is written.
void TrocarNulos(TProdutoEmEdicao& p, const QSet<QString>& colunas) {
    // On a product already stored, a null replaced here counts as altered, because Alterado sees
    // null before and a value now. The next save therefore writes the zero even when the user
    // touched nothing in that column.
    for (const char* c : kZeroNulo) {
        const QString col = QLatin1String(c);
        if (colunas.contains(col) && Nulo(p.Campos.value(col))) p.Definir(col, Dec(0));
    }
    for (const char* c : kVazioNulo) {
        const QString col = QLatin1String(c);
        if (colunas.contains(col) && Nulo(p.Campos.value(col))) p.Definir(col, QString());
    }
    // Blank or spaces count as not set as well as null. The column is not looked up in the set
    // first: should the table lack it, EscreverProduto leaves it out.
    if (p.Texto(QStringLiteral("DEDUZ_DESONERACAO")).trimmed().isEmpty())
        p.Definir(QStringLiteral("DEDUZ_DESONERACAO"), QStringLiteral("N"));
}

// A column counts as changed by the user when the row was read and its value
// moved by more than 0,00004 (or it was null and is now neither null nor 0).
bool MudouPeloUsuario(const TProdutoEmEdicao& p, const QString& c) {
    // A new product has no earlier row to compare with, so nothing in it counts as moved. In
    // ReconciliarCusto this means a cost typed above zero is kept on a new product rather than
    // replaced by the calculated one.
    if (p.Novo) return false;
    const QVariant antes = p.NoBanco.value(c);
    const Decimal agora = p.Valor(c);
    // Null before and zero now is no change by the user: TrocarNulos puts that zero there itself,
    // before ReconciliarCusto asks.
    if (Nulo(antes)) return agora != Decimal();
    const Decimal dif = agora - DecimalDe(antes);
    // The comparison is strict and works on the absolute difference: 10 against 10.00004 is the
    // same value, 10 against 10.0001 is a change in either direction.
    return (dif < Decimal() ? -dif : dif) > *Decimal::Ler(QStringLiteral("0.00004"));
}

// The purchase price, costs and cost agree before the row is written; a cost
// typed on the screen that the user meant is kept with the percentage that
// gives it.
void ReconciliarCusto(TProdutoEmEdicao& p) {
    const QString compra = QStringLiteral("PR_CUSTO"), perc = QStringLiteral("PERC_CUSTO"),
                  custo2 = QStringLiteral("PR_CUSTO2");
    // Without a purchase price there is no base for the percentage, so the cost stays as typed.
    // The return also skips the selling price from the margin at the end.
    if (p.Valor(compra) <= Decimal()) return;
    const Decimal tela = p.Valor(custo2).Arredondado(2);
    const Decimal calculado = AplicarPercentual(p.Valor(compra), p.Valor(perc));
    // Tells a change of the base (purchase price or percentage) from a change of the cost itself.
    // Both comparisons look at the row as read, so this works at save time without knowing the
    // order in which the fields were typed.
    const bool mudouBase = MudouPeloUsuario(p, compra) || MudouPeloUsuario(p, perc);
    Decimal dif = tela - calculado;
    if (dif < Decimal()) dif = -dif;
    // The calculated cost wins when the screen has none, or when the base moved and the cost did
    // not. Say the screen still shows 110,00 from before and the new purchase price gives 132,00:
    // the old 110,00 is stale and 132,00 is stored.
    if (tela <= Decimal() || (mudouBase && !MudouPeloUsuario(p, custo2))) {
        p.Definir(custo2, Dec(calculado));
    } else if (dif > *Decimal::Ler(QStringLiteral("0.004"))) {
        // The typed cost wins here and the percentage follows it. With 110,00 calculated and
        // 112,00 on the screen the difference is 2,00, so 112,00 stays and PERC_CUSTO takes the
        // percentage that leads from the purchase price to 112,00. Keeping the old percentage
        // would bring 110,00 back at a later recalculation.
        const Decimal novoPerc = PercentualSobre(p.Valor(compra), tela);
        p.Definir(custo2, Dec(tela));
        p.Definir(perc, Dec(novoPerc));
        LogInfo(kProdutos, QStringLiteral("custo da tela mantido no gravar"),
                QStringLiteral("produto %1 | compra %2 | custo %3 | % custos %4")
                    .arg(p.Codigo())
                    .arg(p.Valor(compra).ParaTexto(), tela.ParaTexto(), novoPerc.ParaTexto()));
    } else {
        // A gap of up to 0,004 is what rounding the screen's cost to two places leaves, not a
        // different cost: 110,00 against 110,003 differs by 0,003 and the calculated value is
        // stored with its decimals.
        p.Definir(custo2, Dec(calculado));
    }
    // The price is filled from the margin just when it is missing, so a typed price is not
    // replaced. This comes after the cost is settled, because the margin is applied to the
    // reconciled PR_CUSTO2 and not to what the screen showed.
    if (p.Valor(QStringLiteral("PR_VENDA")) <= Decimal() && p.Valor(QStringLiteral("MARGEM")) > Decimal())
        p.Definir(QStringLiteral("PR_VENDA"), Dec(PrecoPelaMargem(p.Valor(custo2), p.Valor(QStringLiteral("MARGEM")))));
}

// The refusal of a barcode another product already has; empty when free.
QString CodBarraDeOutro(TDados& d, const TProdutoEmEdicao& p, TTransacao* tr = nullptr) {
    // GravarProduto calls this twice for a new product: first without a transaction, to refuse
    // early, and again with the register's turn held, where the answer can no longer be overtaken
    // by another computer's save.
    const QString barra = p.Texto(QStringLiteral("CODBARRA")).trimmed();
    // A product without a barcode conflicts with nobody, whether the field is blank or already
    // holds the marker.
    if (barra.isEmpty() || barra == kSemGtin) return {};
    TProdutoConflito c;
    ConflitoCodBarra(d.Conexao, barra, QString::number(p.Codigo()), c, tr);
    if (!c.Existe) return {};
    return QString::fromUtf8("Já existe produto cadastrado com este CÓDIGO DE BARRAS!\r\n") + c.Codigo + QStringLiteral("-") +
           c.Descricao;
}

// New products are checked and numbered one computer at a time: holding the
// register's turn until the commit makes a second computer saving the same
// barcode wait, then see the first product and be refused.
void TomarVezDoCadastro(TDados& d, TTransacao& tr) { TomarVez(d.Conexao, tr, QStringLiteral("PRODUTO")); }

// Reads through the save's own transaction and is called after TomarVezDoCadastro, so that no
// other save holding the same turn can take the code between this check and the insert.
bool CodigoEmUso(TDados& d, TTransacao& tr, int codigo) {
    TConsulta q(d.Conexao, QStringLiteral("select 1 from PRODUTO where CODIGO = :C"), &tr);
    q.Param(QStringLiteral("C")).ComoInteiro(codigo);
    q.Abrir();
    return !q.Vazia();
}

// Builds the statement from the row itself. Just names present in the database's own column list
// reach the SQL text, and the values travel as parameters. An update carries the altered columns
// alone, so a column another computer changed meanwhile and this user did not touch keeps the
// other computer's value.
void EscreverProduto(TDados& d, TTransacao& tr, TProdutoEmEdicao& p, const QSet<QString>& colunas) {
    QStringList nomes;
    for (auto it = p.Campos.cbegin(); it != p.Campos.cend(); ++it) {
        // CODIGO is bound apart, as the first insert column or as the update's key; letting it
        // through here would name it twice in an insert.
        if (!colunas.contains(it.key()) || it.key() == QLatin1String("CODIGO") || ColunaSoDoBanco(it.key())) continue;
        // A new product writes each column it holds, as there is no earlier row to differ from.
        if (!p.Novo && !p.Alterado(it.key())) continue;
        nomes << it.key();
    }
    QString sql;
    // With DESCRICAO and NCM to write, the insert reads (CODIGO, DESCRICAO, NCM) values (:CODIGO,
    // :DESCRICAO, :NCM). Columns and markers come from the same list, which keeps them in the same
    // order.
    if (p.Novo) {
        QStringList marcas;
        for (const QString& n : nomes) marcas << QLatin1Char(':') + n;
        sql = QStringLiteral("insert into PRODUTO (CODIGO%1) values (:CODIGO%2)")
                  .arg(nomes.isEmpty() ? QString() : QStringLiteral(", ") + nomes.join(QStringLiteral(", ")),
                       marcas.isEmpty() ? QString() : QStringLiteral(", ") + marcas.join(QStringLiteral(", ")));
    } else {
        // An update with an empty set list is not valid SQL. Leaving here still lets the caller
        // write variants, components and lots, which may have changed while the row did not.
        if (nomes.isEmpty()) return;
        QStringList pares;
        for (const QString& n : nomes) pares << n + QStringLiteral(" = :") + n;
        sql = QStringLiteral("update PRODUTO set %1 where CODIGO = :CODIGO").arg(pares.join(QStringLiteral(", ")));
    }
    TConsulta q(d.Conexao, sql, &tr);
    q.Param(QStringLiteral("CODIGO")).ComoInteiro(p.Codigo());
    // The column name doubles as the parameter name, so the list that built the SQL also binds it.
    // A null in Campos is bound as it is and clears the column.
    for (const QString& n : nomes) q.Param(n) = p.Campos.value(n);
    q.Executar();
}

// Brings PRODUTO_GRADE in line with the list in memory. Rows marked for exclusion are deleted,
// rows read earlier are updated and the others are inserted; the numbers and barcodes drawn on the
// way are put back into the list.
void EscreverGrade(TDados& d, TTransacao& tr, TProdutoEmEdicao& p) {
    const int produto = p.Codigo();
    // Unmarking GRADE removes the product's variants from the database, including those the list
    // in memory does not show, and empties that list.
    if (!p.Marcado(QStringLiteral("GRADE"))) {
        TConsulta q(d.Conexao, QStringLiteral("delete from PRODUTO_GRADE where FK_PRODUTO = :P"), &tr);
        q.Param(QStringLiteral("P")).ComoInteiro(produto);
        q.Executar();
        p.Grade.clear();
        return;
    }
    for (TProdutoEmEdicao::TLinhaGrade& l : p.Grade) {
        if (l.Excluir) {
            // A row added and removed in the same window was never stored, so there is nothing to
            // delete.
            if (l.Codigo <= 0) continue;
            TConsulta q(d.Conexao, QStringLiteral("delete from PRODUTO_GRADE where CODIGO = :C and FK_PRODUTO = :P"), &tr);
            q.Param(QStringLiteral("C")).ComoInteiro(l.Codigo);
            q.Param(QStringLiteral("P")).ComoInteiro(produto);
            q.Executar();
            continue;
        }
        // The number comes before the barcode because the generated barcode is built from it.
        if (l.Codigo <= 0)
            l.Codigo = d.Numerador(QStringLiteral("PRODUTO_GRADE"), QStringLiteral("CODIGO"), QStringLiteral("N"), {}, {}, &tr);
        if (l.CodBarras.trimmed().isEmpty()) l.CodBarras = GerarCodigoBarrasGrade(l.Codigo);
        // A row read with the product moves by what the user changed in it
        // (a till may have sold that variant since); a new row starts at the
        // quantity typed.
        const auto lida = p.QtdGradeLida.constFind(l.Codigo);
        // QtdGradeLida holds the variants LerProduto found, by code. Being in it, and not merely
        // having a code, is what makes a row existing: a new row already has its code by now.
        const bool existente = lida != p.QtdGradeLida.constEnd();
        TConsulta q(d.Conexao,
                    existente ? QStringLiteral("update PRODUTO_GRADE set DESCRICAO = :D, COR = :COR, TAMANHO = :T, QTD = "
                                               "coalesce(QTD, 0) + :Q, PRECO = :PR, PRECO_ATACADO = :PA, CODBARRAS = :B, "
                                               "ATIVO = 'S' where CODIGO = :C and FK_PRODUTO = :P")
                              : QStringLiteral("update or insert into PRODUTO_GRADE (CODIGO, FK_PRODUTO, DESCRICAO, COR, "
                                               "TAMANHO, QTD, PRECO, PRECO_ATACADO, CODBARRAS, ATIVO) values (:C, :P, :D, "
                                               ":COR, :T, :Q, :PR, :PA, :B, 'S') matching (CODIGO)"),
                    &tr);
        // Both statements use the same parameter names, so one set of bindings serves the update
        // and the insert.
        q.Param(QStringLiteral("C")).ComoInteiro(l.Codigo);
        q.Param(QStringLiteral("P")).ComoInteiro(produto);
        q.Param(QStringLiteral("D")).ComoTexto(l.Descricao.toUpper());
        q.Param(QStringLiteral("COR")).ComoTexto(l.Cor.toUpper());
        q.Param(QStringLiteral("T")).ComoTexto(l.Tamanho.toUpper());
        // Say 10 were read and the user typed 12: the update adds 2. If a till sold 3 meanwhile,
        // the stored 7 becomes 9, where writing the typed 12 would have brought the sold units
        // back. A new variant with 5 typed simply starts at 5.
        q.Param(QStringLiteral("Q")).ComoDecimal(existente ? l.Qtd - *lida : l.Qtd);
        q.Param(QStringLiteral("PR")).ComoDecimal(l.Preco);
        q.Param(QStringLiteral("PA")).ComoDecimal(l.PrecoAtacado);
        q.Param(QStringLiteral("B")).ComoTexto(l.CodBarras.trimmed());
        q.Executar();
    }
}

void EscreverComponentes(TDados& d, TTransacao& tr, const TProdutoEmEdicao& p) {
    for (const TProdutoEmEdicao::TComponente& c : p.Componentes) {
        // QuantidadeLida is set for components that came from the database and empty for one added
        // in the window. Read 2 and still 2 is skipped, read 2 and now 3 is written, and an added
        // component is written whatever its quantity.
        if (!c.Excluir && c.QuantidadeLida && *c.QuantidadeLida == c.Quantidade) continue;
        if (c.Excluir)
            ExcluirComponenteKit(d, p.Codigo(), c.Produto, &tr);
        else
            GravarComponenteKit(d, p.Codigo(), c.Produto, c.Quantidade, &tr);
    }
}

void EscreverLotes(TDados& d, TTransacao& tr, TProdutoEmEdicao& p) {
    for (TProdutoEmEdicao::TLote& l : p.Lotes) {
        // Decided before the number is drawn: afterwards Codigo is positive for new lots too, and
        // the choice of statement and of parameters below would go wrong.
        const bool novo = l.Codigo <= 0;
        if (novo) l.Codigo = d.Numerador(QStringLiteral("ESTOQUE_LOTE"), QStringLiteral("CODIGO"), QStringLiteral("N"), {}, {}, &tr);
        TConsulta q(d.Conexao,
                    novo ? QStringLiteral("insert into ESTOQUE_LOTE (CODIGO, FK_PRODUTO, NUMERO_LOTE, DT_FABRICACAO, "
                                          "DT_VALIDADE, QTD, DATA_CADASTRO, ATIVO) values (:C, :P, :N, :F, :V, :Q, :H, 'S')")
                         : QStringLiteral("update ESTOQUE_LOTE set NUMERO_LOTE = :N, DT_FABRICACAO = :F, DT_VALIDADE = :V, "
                                          "QTD = :Q where CODIGO = :C and FK_PRODUTO = :P"),
                    &tr);
        q.Param(QStringLiteral("C")).ComoInteiro(l.Codigo);
        q.Param(QStringLiteral("P")).ComoInteiro(p.Codigo());
        q.Param(QStringLiteral("N")).ComoTexto(l.Numero);
        // A date left blank is an invalid QDate and is stored as null, so a lot may go without
        // manufacture or expiry date.
        q.Param(QStringLiteral("F")) = l.Fabricacao.isValid() ? QVariant(l.Fabricacao) : QVariant();
        q.Param(QStringLiteral("V")) = l.Validade.isValid() ? QVariant(l.Validade) : QVariant();
        q.Param(QStringLiteral("Q")).ComoDecimal(l.Qtd);
        // The :H marker exists in the insert alone, so an update must not bind it; the
        // registration date of a stored lot stays as it was.
        if (novo) q.Param(QStringLiteral("H")).ComoData(Hoje());
        q.Executar();
    }
}

// The initial stock of a new product enters the stock journal, so that the
// movements explain its balance.
void JournalarEstoqueInicial(TDados& d, TTransacao& tr, const TProdutoEmEdicao& p) {
    // PrepararLinha has copied this same amount to QTD_ATUAL, so the journal entry and the balance
    // agree: an initial stock of 5 gives a balance of 5 and one entry of 5. Zero or less makes no
    // entry.
    const Decimal inicial = p.Valor(QStringLiteral("ESTOQUE_INICIAL"));
    if (inicial <= Decimal()) return;
    TConsulta q(d.Conexao, QStringLiteral("insert into ACERTA_ESTOQUE (CODIGO, FKPRODUTO, DATA, QTD_A, QTD_F, E_S) "
                                          "values (:C, :P, :D, :Q, 0, 'E')"),
                &tr);
    q.Param(QStringLiteral("C")).ComoInteiro(
        d.Numerador(QStringLiteral("ACERTA_ESTOQUE"), QStringLiteral("CODIGO"), QStringLiteral("N"), {}, {}, &tr));
    q.Param(QStringLiteral("P")).ComoInteiro(p.Codigo());
    q.Param(QStringLiteral("D")).ComoData(Hoje());
    q.Param(QStringLiteral("Q")).ComoDecimal(inicial);
    q.Executar();
}

// True while the promotion's end date has not passed, its last day included, and neither
// promotional price is above zero. One price is enough to avoid the question, and a product
// without an end date is not asked about. The start date is not considered.
bool PromocaoSemPreco(const TProdutoEmEdicao& p) {
    const QDate fim = TCampo(QString(), p.Campos.value(QStringLiteral("FIM_PROMOCAO"))).ComoData();
    return fim.isValid() && Hoje() <= fim && p.Valor(QStringLiteral("PRECO_PROMO_VAREJO")) <= Decimal() &&
           p.Valor(QStringLiteral("PRECO_PROMO_ATACADO")) <= Decimal();
}

// Steps before the row is written: type and service, code, barcode,
// reference, nulls, cost.
void PrepararLinha(TDados& d, TTransacao& tr, TProdutoEmEdicao& p, const QSet<QString>& colunas) {
    // Works on the row in memory and runs inside the save's transaction, before EscreverProduto.
    // What it fills in becomes part of the differences to write.
    const QString tipo = p.Texto(QStringLiteral("TIPO")).trimmed();
    // SERVICO follows the first two digits of TIPO when the type is new or changed. On a product
    // whose type was not touched the stored flag is left alone.
    if (p.Novo || p.Alterado(QStringLiteral("TIPO")))
        p.Definir(QStringLiteral("SERVICO"), tipo.startsWith(QLatin1String("09")) ? QStringLiteral("S") : QStringLiteral("N"));
    if (p.Novo) {
        // NovoProduto and DuplicarProduto already draw a code, so this is for a row that arrives
        // without one. It has to come before the reference below, which takes the code as its
        // default.
        if (p.Codigo() <= 0)
            p.Definir(QStringLiteral("CODIGO"),
                      d.Numerador(QStringLiteral("PRODUTO"), QStringLiteral("CODIGO"), QStringLiteral("N"), {}, {}, &tr));
        // The opening balance comes from the initial stock whatever QTD_ATUAL held. On a stored
        // product the two columns are independent and this step does not run.
        p.Definir(QStringLiteral("QTD_ATUAL"), Dec(p.Valor(QStringLiteral("ESTOQUE_INICIAL"))));
    }
    if (p.Texto(QStringLiteral("CODBARRA")).trimmed().isEmpty()) p.Definir(QStringLiteral("CODBARRA"), kSemGtin);
    if (p.Texto(QStringLiteral("REFERENCIA")).trimmed().isEmpty())
        p.Definir(QStringLiteral("REFERENCIA"), QString::number(p.Codigo()));
    TrocarNulos(p, colunas);
    ReconciliarCusto(p);
}
}  // namespace

// ---------------------------------------------------------------- the row

int TProdutoEmEdicao::Codigo() const { return TCampo(QString(), Campos.value(QStringLiteral("CODIGO"))).ComoInteiro(); }
// The keys of Campos are upper-case, so the name asked for is raised to match. A column that is
// not there reads like a null one: Valor gives zero for it, and Marcado gives false.
QString TProdutoEmEdicao::Texto(const QString& c) const { return TextoDe(Campos.value(c.toUpper())); }
Decimal TProdutoEmEdicao::Valor(const QString& c) const { return DecimalDe(Campos.value(c.toUpper())); }
// Padding spaces and lower case are accepted; anything but S, null included, counts as not marked.
bool TProdutoEmEdicao::Marcado(const QString& c) const { return Texto(c).trimmed().toUpper() == QLatin1String("S"); }
// Compares the row with what LerProduto kept in NoBanco, and so decides the column list of an
// update. On a new product NoBanco is empty, so each column with a value counts as altered.
bool TProdutoEmEdicao::Alterado(const QString& coluna) const {
    const QString c = coluna.toUpper();
    const QVariant agora = Campos.value(c), antes = NoBanco.value(c);
    // Null on both sides is no change and null on one side is. Zero and null are therefore
    // different here, unlike in Valor, which reads both as zero.
    if (Nulo(agora) || Nulo(antes)) return Nulo(agora) != Nulo(antes);
    // Binary columns are compared byte by byte, since going through text could make different
    // contents look equal.
    if (agora.typeId() == QMetaType::QByteArray || antes.typeId() == QMetaType::QByteArray)
        return agora.toByteArray() != antes.toByteArray();
    // One Decimal side is enough to compare as numbers, so a Decimal 10 and the text "10,00" are
    // equal and a mere difference in format does not cause an update.
    const bool numero = agora.typeId() == qMetaTypeId<Decimal>() || antes.typeId() == qMetaTypeId<Decimal>();
    if (numero) return DecimalDe(agora) != DecimalDe(antes);
    return TextoDe(agora) != TextoDe(antes);
}

// The texts are stored as they stand and other functions rely on them: PrepararLinha and
// MarcarServico test for the 09 prefix, and the first entry is the type of a new product.
// Reordering the list changes that default.
const QStringList& TiposDeItem() {
    static const QStringList tipos = {
        QStringLiteral("00-MERCADORIA PARA REVENDA"), QString::fromUtf8("01-MATÉRIA PRIMA "),
        QStringLiteral("02-EMBALAGEM"), QStringLiteral("03-PRODUTO EM PROCESSO"), QStringLiteral("04-PRODUTO ACABADO"),
        QStringLiteral("05-SUBPRODUTO"), QString::fromUtf8("06-PRODUTO INTERMEDIÁRIO"),
        QStringLiteral("07-MATERIAL DE USO/CONSUMO"), QStringLiteral("08-ATIVO IMOBILIZADO"),
        QString::fromUtf8("09-SERVIÇOS"), QStringLiteral("10-OUTROS INSUMOS"), QStringLiteral("99-OUTROS")};
    return tipos;
}

// ---------------------------------------------------------------- new product

void ValoresDeProdutoNovo(TDados& d, QVariantMap& c) {
    // The code is drawn when the product is started, well before the save and outside any
    // transaction passed in here. That is why GravarProduto checks again that nobody has used it.
    c.insert(QStringLiteral("CODIGO"), d.Numerador(QStringLiteral("PRODUTO"), QStringLiteral("CODIGO"), QStringLiteral("N")));
    for (const char* f : {"ATIVO", "EFISCAL", "PAGA_COMISSAO", "RESTAUTANTE", "IMPCOZ"})
        c.insert(QLatin1String(f), QStringLiteral("S"));
    for (const char* f : {"REMEDIO", "COMPOSICAO", "GRADE", "CONTROLA_ESTOQUE_GRADE", "USA_TAB_PRECO", "COMBUSTIVEL",
                          "SERVICO", "PRECO_VARIAVEL", "USA_IMEI", "SERIAL", "IMPBAR", "CONTROLA_LOTE", "FABRICADO",
                          "PRODUTO_PESADO", "INTERNET", "TRIBUTACAO_MONOFASICA", "IND_MONOFASICO_IBSCBS"})
        c.insert(QLatin1String(f), QStringLiteral("N"));
    for (const char* f : {"TEMPO_ESPERA", "ORIGEM", "ULT_COMPRA", "ULT_COMPRA_ANTERIOR"}) c.insert(QLatin1String(f), 0);
    for (const char* f : {"PR_VENDA", "PR_CUSTO", "MARGEM", "QTD_ATUAL", "QTD_ATACADO", "PR_CUSTO_ANTERIOR",
                          "PR_VENDA_ANTERIOR", "PRECO_ATACADO", "COMISSAO", "DESCONTO", "PR_CUSTO2", "PERC_CUSTO",
                          "ESTOQUE_INICIAL", "REDUCAO_BASE", "FCP"})
        c.insert(QLatin1String(f), Dec(0));
    c.insert(QStringLiteral("QTD_MIN"), Dec(1));
    c.insert(QStringLiteral("E_MEDIO"), Dec(1));
    // NovoSemAlteracao takes this exact NCM as the sign of an untouched product, so the two must
    // change together.
    c.insert(QStringLiteral("NCM"), QStringLiteral("00000000"));
    c.insert(QStringLiteral("UNIDADE"), QStringLiteral("UN"));
    c.insert(QStringLiteral("ORDEM_TOUCH"), QStringLiteral("A"));
    c.insert(QStringLiteral("APLICACAO"), QString());
    c.insert(QStringLiteral("EMPRESA"), d.idEmpresa);
    // The company's taxation defaults, column of the company -> column of the product.
    static const QList<QPair<const char*, const char*>> kFiscais = {
        {"CFOP", "CFOP"},           {"ALIQ_ICMS", "ALIQ_ICM"},      {"ALIQ_PIS", "ALIQ_PIS"},
        {"ALIQ_COF", "ALIQ_COF"},   {"ALIQ_IPI", "ALIQ_IPI"},       {"CST_ICMS", "CSTICMS"},
        {"CST_ENTRADA", "CSTE"},    {"CST_SAIDA", "CSTS"},          {"CST_IPI", "CSTIPI"},
        {"CSOSN", "CSOSN"},         {"CFOP_EXTERNO", "CFOP_EXTERNO"}, {"CST_EXTERNO", "CST_EXTERNO"},
        {"CSOSN_EXTERNO", "CSOSN_EXTERNO"}, {"ALIQ_ICMS_EXTERNO", "ALIQ_ICMS_EXTERNO"}};
    QStringList cols;
    for (const auto& f : kFiscais) cols << QLatin1String(f.first);
    // The result is read by position: the 14 columns of kFiscais are fields 0 to 13, AUTOPECAS is
    // field 14 and CCLASSTRIB field 15. New columns in the list move the last two by themselves,
    // since their positions are taken from its size.
    TConsulta e(d.Conexao, QStringLiteral("select %1, AUTOPECAS, CCLASSTRIB from EMPRESA where CODIGO = :E")
                               .arg(cols.join(QStringLiteral(", "))));
    e.Param(QStringLiteral("E")).ComoInteiro(d.idEmpresa);
    e.Abrir();
    // When the company's row is missing the taxation columns are put in as null rather than left
    // out of the map.
    for (int i = 0; i < kFiscais.size(); ++i) c.insert(QLatin1String(kFiscais[i].second), e.Vazia() ? QVariant() : e.Campo(i).Valor());
    c.insert(QStringLiteral("CEST"), QString());
    c.insert(QStringLiteral("MEDIDAS"), QString());
    c.insert(QStringLiteral("COR"), QStringLiteral("DIVERSAS"));
    c.insert(QStringLiteral("DT_CADASTRO"), Hoje());
    c.insert(QStringLiteral("TIPO"), TiposDeItem().first());
    QString classe = e.Vazia() ? QString() : e.Campo(kFiscais.size() + 1).ComoTexto().trimmed();
    // The class falls back to 000001 when the company has none, and the CST of the same taxes is
    // its first three characters: 000001 gives 000, 200003 would give 200.
    if (classe.isEmpty()) classe = QStringLiteral("000001");
    c.insert(QStringLiteral("CCLASSTRIB"), classe);
    c.insert(QStringLiteral("CST_IBS_CBS"), classe.left(3));
    // Has to come after the flags above were set to N, because the segment turns some of them back
    // to S and the later insert replaces the earlier one.
    if (!e.Vazia()) AplicarPadroesDoSegmento(e.Campo(kFiscais.size()).ComoTexto().trimmed(), c);
}

// The segment must match the text exactly, letter case included. It just turns flags on: an
// unknown or empty segment leaves the defaults as they are.
void AplicarPadroesDoSegmento(const QString& segmento, QVariantMap& c) {
    const QString s = QStringLiteral("S");
    if (segmento == QLatin1String("Calcados e Confeccao") || segmento == QLatin1String("Bazar/Armarinhos") ||
        segmento == QLatin1String("Caca e Pesca"))
        c.insert(QStringLiteral("GRADE"), s);
    if (segmento == QLatin1String("Mercado/Mercearia") || segmento == QLatin1String("Sitios e Fazendas") ||
        segmento == QLatin1String("veterinaria"))
        c.insert(QStringLiteral("CONTROLA_LOTE"), s);
    if (segmento == QLatin1String("Restaurante/Lanchonete")) {
        c.insert(QStringLiteral("CONTROLA_LOTE"), s);
        c.insert(QStringLiteral("COMPOSICAO"), s);
    }
}

// NoBanco stays empty and Novo is set, which is how the save knows to insert. Nothing is written
// to PRODUTO yet.
TProdutoEmEdicao NovoProduto(TDados& d) {
    TProdutoEmEdicao p;
    p.Novo = true;
    ValoresDeProdutoNovo(d, p.Campos);
    return p;
}

// Looks at the description, reference, NCM and group alone, against the values a new product
// starts with. A reference equal to the product's own code still counts as untouched, because
// ReagirAoSairDoCampo fills it in when the user leaves the field blank.
bool NovoSemAlteracao(const TProdutoEmEdicao& p) {
    return p.Novo && p.Texto(QStringLiteral("DESCRICAO")).trimmed().isEmpty() &&
           (p.Texto(QStringLiteral("REFERENCIA")).trimmed().isEmpty() ||
            p.Texto(QStringLiteral("REFERENCIA")).trimmed() == QString::number(p.Codigo())) &&
           p.Texto(QStringLiteral("NCM")).trimmed() == QLatin1String("00000000") &&
           TCampo(QString(), p.Campos.value(QStringLiteral("GRUPO"))).ComoInteiro() == 0;
}

// ---------------------------------------------------------------- reading

TProdutoEmEdicao LerProduto(TDados& d, int codigo) {
    // The group and brand names come along for display under aliases that are not columns of the
    // table. The left joins keep a product without group or brand from disappearing.
    TConsulta q(d.Conexao, QStringLiteral("select p.*, g.DESCRICAO as GRUPO_SL, m.DESCRICAO as DESC_MARCA from PRODUTO p "
                                          "left join GRUPO g on g.CODIGO = p.GRUPO and g.EMPRESA = p.EMPRESA "
                                          "left join MARCA m on m.CODIGO = p.FK_MARCA where p.CODIGO = :C"));
    q.Param(QStringLiteral("C")).ComoInteiro(codigo);
    q.Abrir();
    // The product may have been deleted since it was listed, so a missing row is an error for the
    // caller and not an empty product.
    if (q.Vazia()) throw Excecao(QString::fromUtf8("O produto %1 não existe mais.").arg(codigo));
    TProdutoEmEdicao p;
    p.Novo = false;
    const QStringList nomes = q.NomesDosCampos();
    // Names are raised to upper case here, which the lookups in Campos and NoBanco count on.
    for (int i = 0; i < nomes.size(); ++i) p.Campos.insert(nomes[i].toUpper(), q.Campo(i).Valor());
    // Taken before anything edits the row: this copy is the baseline for Alterado and
    // MudouPeloUsuario, and Definir must not reach it if changes are to be seen.
    p.NoBanco = p.Campos;

    TConsulta g(d.Conexao, QStringLiteral("select CODIGO, CODBARRAS, DESCRICAO, COR, TAMANHO, coalesce(QTD, 0), "
                                          "coalesce(PRECO, 0), coalesce(PRECO_ATACADO, 0) from PRODUTO_GRADE where "
                                          "FK_PRODUTO = :C order by DESCRICAO, COR, TAMANHO"));
    g.Param(QStringLiteral("C")).ComoInteiro(codigo);
    g.Abrir();
    for (g.Primeiro(); !g.Eof(); g.Proximo()) {
        p.Grade.append({g.Campo(0).ComoInteiro(), g.Campo(1).ComoTexto(), g.Campo(2).ComoTexto(), g.Campo(3).ComoTexto(),
                        g.Campo(4).ComoTexto(), g.Campo(5).ComoDecimal(), g.Campo(6).ComoDecimal(),
                        g.Campo(7).ComoDecimal(), false});
        // The quantity as read is kept by variant code, since the one in the list is edited by the
        // user. EscreverGrade subtracts one from the other.
        p.QtdGradeLida.insert(p.Grade.last().Codigo, p.Grade.last().Qtd);
    }
    TConsulta k(d.Conexao, QStringLiteral("select ID_PRODUTO, QUANTIDADE from PRODUTO_COMPOSICAO where FK_PRODUTO = :C "
                                          "order by ID_PRODUTO"));
    k.Param(QStringLiteral("C")).ComoInteiro(codigo);
    k.Abrir();
    // The quantity goes in twice, once to be edited and once as QuantidadeLida, so that
    // EscreverComponentes can skip the components nobody changed.
    for (k.Primeiro(); !k.Eof(); k.Proximo())
        p.Componentes.append({k.Campo(0).ComoInteiro(), k.Campo(1).ComoDecimal(), false, k.Campo(1).ComoDecimal()});
    // Inactive lots are not loaded, so a save leaves them untouched; a lot whose ATIVO is null
    // counts as active.
    TConsulta l(d.Conexao, QStringLiteral("select CODIGO, NUMERO_LOTE, DT_FABRICACAO, DT_VALIDADE, coalesce(QTD, 0) from "
                                          "ESTOQUE_LOTE where FK_PRODUTO = :C and (ATIVO is null or ATIVO = 'S') order by "
                                          "DT_VALIDADE"));
    l.Param(QStringLiteral("C")).ComoInteiro(codigo);
    l.Abrir();
    for (l.Primeiro(); !l.Eof(); l.Proximo())
        p.Lotes.append({l.Campo(0).ComoInteiro(), l.Campo(1).ComoTexto(), l.Campo(2).ComoData(), l.Campo(3).ComoData(),
                        l.Campo(4).ComoDecimal()});
    return p;
}

// ---------------------------------------------------------------- scale code

QString GerarPrefixoBalanca(TDados& d, int codigo) {
    // Builds the text that precedes the value in a scale barcode. An empty result means there is
    // no code yet, no scale is configured, or the configured position leaves no room.
    if (codigo <= 0) return {};
    TConsulta m(d.Conexao, QStringLiteral("select first 1 coalesce(MODELO_BALANCA, 0), BAL_POS_VALOR, ZERO_BALANCA, "
                                          "PREFIXO_BALANCA from VENDAS_PARAMETROS"));
    m.Abrir();
    if (m.Vazia() || m.Campo(0).ComoInteiro() == 0) return {};
    bool ok = false;
    int posicao = m.Campo(1).ComoTexto().trimmed().toInt(&ok);
    // The parameters are kept as text, so blank, unreadable or non-positive ones fall back: the
    // value starts at position 8 and the product code takes 4 digits.
    if (!ok || posicao <= 0) posicao = 8;
    // Before position 3 there is no room for the prefix digit and at least one digit of the code.
    if (posicao < 3) return {};
    int largura = m.Campo(2).ComoTexto().trimmed().toInt(&ok);
    if (!ok || largura <= 0) largura = 4;
    QString prefixo = m.Campo(3).ComoTexto().trimmed().left(1);
    if (prefixo.isEmpty()) prefixo = QStringLiteral("2");
    // With the fallbacks, product 57 gives 2 and 0057, that is 20057, and zeros on the right bring
    // it to 7 characters: 2005700, so the value starts at position 8. The width is a minimum and
    // cuts nothing: product 123456 gives 2123456.
    QString codigoBalanca = prefixo + QString::number(codigo).rightJustified(largura, QLatin1Char('0'));
    while (codigoBalanca.size() < posicao - 1) codigoBalanca += QLatin1Char('0');
    return codigoBalanca;
}

// Moves TIPO and SERVICO together. Setting the flag alone would not last on a new product, because
// PrepararLinha derives SERVICO from TIPO again. Unmarking sends a 09 type back to the first of
// the list, while any other type is kept.
void MarcarServico(TProdutoEmEdicao& p, bool servico) {
    const bool ehServico = p.Texto(QStringLiteral("TIPO")).left(2) == QLatin1String("09");
    if (servico && !ehServico) p.Definir(QStringLiteral("TIPO"), QString::fromUtf8("09-SERVIÇOS"));
    if (!servico && ehServico) p.Definir(QStringLiteral("TIPO"), TiposDeItem().first());
    p.Definir(QStringLiteral("SERVICO"), servico ? QStringLiteral("S") : QStringLiteral("N"));
}

// ---------------------------------------------------------------- save

bool ValidarTributacao(TDados& d, const TProdutoEmEdicao& p, QString& mensagem) {
    TConsulta e(d.Conexao, QStringLiteral("select coalesce(CRT, 0), coalesce(ATIVAR_REFORMA, true), RECOLHE_FCP from EMPRESA "
                                          "where CODIGO = :E"));
    e.Param(QStringLiteral("E")).ComoInteiro(d.idEmpresa);
    e.Abrir();
    // Without a company row the validation still runs, with tax regime 0, the reform rules on and
    // FCP off. A null ATIVAR_REFORMA also counts as on.
    const int crt = e.Vazia() ? 0 : e.Campo(0).ComoInteiro();
    const bool reforma = e.Vazia() || e.Campo(1).Valor().toBool();
    const bool recolheFCP = !e.Vazia() && e.Campo(2).ComoTexto().trimmed().toUpper() == QLatin1String("S");
    // No national nomenclature file is kept here: the local IBPT table decides
    // whether an NCM exists.
    TValidadorProdutoFiscal validador(p.Campos, d.Conexao, {}, crt, reforma, recolheFCP);
    return validador.Validar(mensagem);
}

QString DescricaoOficialNCM(TDados& d, const QString& ncm) {
    // The length test keeps to the eight-character codes of the table, and one row is enough even
    // if the code appears more than once. An unknown NCM gives an empty text.
    TConsulta q(d.Conexao, QStringLiteral("select first 1 DESCRICAO from IBPT where CODIGO = :C and char_length(CODIGO) = 8"));
    q.Param(QStringLiteral("C")).ComoTexto(ncm.trimmed());
    q.Abrir();
    return q.Vazia() ? QString() : q.Campo(0).ComoTexto().trimmed();
}

// A fixed text for people to read, with plain line feeds, unlike the validation messages that
// ProblemasFiscais splits at carriage return and line feed.
QString TextoTabelaNatRec() {
    return QStringLiteral(
        "Tabela de Codigos NAT_REC (Natureza da Receita)\n"
        "Guia Pratico EFD-Contribuicoes - Tabelas 4.3.10 a 4.3.16\n"
        "\n"
        "CST 04 - Tabela 4.3.10 - Receita Monofasica\n"
        "  101 Gasolinas\n  102 Oleo diesel\n  103 GLP\n  201 Produtos farmaceuticos\n  301 Cervejas frias\n"
        "  302 Demais bebidas frias\n  401 Autopecas\n  501 Pneus novos\n"
        "\n"
        "CST 06 - Tabela 4.3.13 - Receita com Aliquota Zero\n"
        "  101 Adubos e fertilizantes\n  102 Defensivos agropecuarios\n  103 Sementes e mudas\n"
        "  201 Livros, jornais e periodicos\n  301 Aeronaves e suas partes\n  401 Produtos da cesta basica\n"
        "\n"
        "CST 07 - Tabela 4.3.14 - Receita Isenta\n"
        "  101 Vendas para Zona Franca de Manaus\n  102 Vendas para Areas de Livre Comercio\n  999 Demais isencoes\n"
        "\n"
        "CST 08 - Tabela 4.3.15 - Receita Sem Incidencia\n"
        "  101 Exportacao direta de mercadorias\n  102 Vendas a Empresa Comercial Exportadora\n"
        "  999 Demais sem incidencia\n"
        "\n"
        "CST 09 - Tabela 4.3.16 - Receita com Suspensao\n"
        "  101 Insumos agropecuarios (Lei 10.925/04)\n  102 Materia-prima/embalagem para industria\n"
        "  999 Demais com suspensao\n"
        "\n"
        "Observacoes:\n"
        "- Esta tabela e parcial. A lista oficial e completa esta no Guia Pratico da EFD-Contribuicoes.\n"
        "- Use 999 (generico) quando nenhum codigo especifico se aplicar.\n"
        "- Para os CST 01, 02 e 05 a natureza da receita nao se aplica.\n"
        "- Deixado em branco no produto, o gerador do arquivo usa o padrao por CST da tabela SPED_NAT_REC_PADRAO.\n"
        "- Preencha so para produtos de categoria especifica (cerveja 301, autopecas 401).\n");
}

// Counts the lines that open with a bullet, so it depends on how the validator writes its message:
// a heading followed by two bulleted lines gives 2, and a message without bullets gives 0.
int ProblemasFiscais(const QString& mensagem) {
    int n = 0;
    for (const QString& linha : mensagem.split(QStringLiteral("\r\n")))
        if (linha.startsWith(QString::fromUtf8("• "))) ++n;
    return n;
}

// Returns false when the user has to go back to the screen, with nothing stored. Database errors
// leave as exceptions after the rollback. On success p is replaced by the product as read back.
// The questions to the user come before the transaction starts, so no lock is held while a box is
// open.
bool GravarProduto(TDados& d, TProdutoEmEdicao& p) {
    // Labels, scale loads and receipts carry the description as it is saved.
    if (TemCaracterDeControle(p.Texto(QStringLiteral("DESCRICAO")))) {
        Avisar(kAtencao, QString::fromUtf8("A descrição do produto tem quebra de linha, tabulação ou outro caractere de controle: "
                                           "tire-os e grave de novo."));
        return false;
    }
    QString problemas;
    if (!ValidarTributacao(d, p, problemas)) {
        Avisar(kAtencao, problemas);
        return false;
    }
    if (PromocaoSemPreco(p) &&
        !Confirmar(QString::fromUtf8("Promoção sem preço"),
                   QString::fromUtf8("Este produto tem promoção com data ainda válida, mas os dois preços de promoção "
                                     "estão zerados. Ele vai continuar saindo pelo preço normal."),
                   {}, {}, QStringLiteral("Gravar assim mesmo"), QStringLiteral("Voltar e corrigir")))
        return false;
    // An early check, made so that the common refusal comes before any work. It cannot settle the
    // matter because the turn is not held yet; the one inside the transaction does.
    if (p.Novo) {
        const QString recusa = CodBarraDeOutro(d, p);
        if (!recusa.isEmpty()) {
            Avisar(kAtencao, recusa);
            return false;
        }
        TProdutoConflito c;
        // An equal description is allowed once the user confirms it, while an equal barcode is
        // refused outright.
        ConflitoDescricao(d.Conexao, p.Texto(QStringLiteral("DESCRICAO")), QString::number(p.Codigo()), c);
        if (c.Existe && !Confirmar(QString::fromUtf8("Confirmação"),
                                   QString::fromUtf8("Já existe produto cadastrado com esta DESCRIÇÃO!\r\nDeseja Continuar ?")))
            return false;
    }
    if (p.Marcado(QStringLiteral("PRODUTO_PESADO")) && p.Texto(QStringLiteral("PREFIXO_BALANCA")).trimmed().isEmpty())
        p.Definir(QStringLiteral("PREFIXO_BALANCA"), GerarPrefixoBalanca(d, p.Codigo()));

    const QSet<QString> colunas = ColunasDoProduto(d);
    // True just when this save turns the serial control on. It must be worked out now, because the
    // read at the end replaces NoBanco and the change could no longer be seen.
    const bool serieLigada = p.Marcado(QStringLiteral("SERIAL")) &&
                             TextoDe(p.NoBanco.value(QStringLiteral("SERIAL"))).trimmed().toUpper() != QLatin1String("S");
    // The price before this save, used both to detect a change and as the old price in the
    // history. A new product, or a negative stored price, starts from zero.
    const Decimal precoAbertura = p.Novo ? Decimal() : std::max(Decimal(), DecimalDe(p.NoBanco.value(QStringLiteral("PR_VENDA"))));
    bool historicoFalhou = false;
    // The save is a unit of work of its own: a transaction another open
    // window left pending on the shared connection is neither joined (its
    // rollback would take this product with it, its commit a half-written
    // one) nor committed here.
    TTransacao tr(d.Conexao);
    tr.Iniciar();
    try {
        if (p.Novo) {
            TomarVezDoCadastro(d, tr);
            // Another computer may have taken this code, or saved the same
            // barcode, while this window was open. The code first: the barcode
            // check leaves out the product's own code.
            if (p.Codigo() > 0 && CodigoEmUso(d, tr, p.Codigo())) {
                // A reference that merely repeated the old code follows the new one: if 120 was
                // taken and 121 is drawn, the reference 120 becomes 121, while a reference the
                // user typed stays.
                const int antigo = p.Codigo();
                p.Definir(QStringLiteral("CODIGO"),
                          d.Numerador(QStringLiteral("PRODUTO"), QStringLiteral("CODIGO"), QStringLiteral("N"), {}, {}, &tr));
                if (p.Texto(QStringLiteral("REFERENCIA")).trimmed() == QString::number(antigo))
                    p.Definir(QStringLiteral("REFERENCIA"), QString::number(p.Codigo()));
                LogAviso(kProdutos, QStringLiteral("codigo do produto novo ja usado"),
                         QStringLiteral("%1 gravado como %2").arg(antigo).arg(p.Codigo()));
            }
            // The register's turn is given back before the refusal is shown:
            // the other computers never wait on a message box.
            const QString recusa = CodBarraDeOutro(d, p, &tr);
            if (!recusa.isEmpty()) {
                tr.Rollback();
                Avisar(kAtencao, recusa);
                return false;
            }
        }
        PrepararLinha(d, tr, p, colunas);
        // Has to wait for PrepararLinha, which may fill the price from the margin, and has to come
        // before EscreverProduto, so that DATA_PRECO goes out in the same statement. Stored 10 and
        // now 12 is a change; a new product with price zero is not.
        const bool mudouPreco = p.Valor(QStringLiteral("PR_VENDA")) != precoAbertura;
        if (mudouPreco) p.Definir(QStringLiteral("DATA_PRECO"), Hoje());
        EscreverProduto(d, tr, p, colunas);
        // A false result does not stop the save: it is remembered and shown after the commit, when
        // the message box holds up no other computer.
        if (mudouPreco) historicoFalhou = !GravaUltimoPreco(d, p.Codigo(), precoAbertura, &tr);
        // These rows carry the product's code, which is final by now, and are written after the
        // product's own row. They share its transaction, so a failure in any of them undoes the
        // product as well.
        EscreverGrade(d, tr, p);
        EscreverComponentes(d, tr, p);
        EscreverLotes(d, tr, p);
        if (p.Novo) JournalarEstoqueInicial(d, tr, p);
        tr.Commit();
    } catch (...) {
        // The rollback comes first, so the locks are gone before the error travels up to whoever
        // shows it.
        DesfazerEmSilencio(tr);
        // Another computer saving this product (or its rows) past the lock
        // wait reaches the user as the conflict, never as the engine's text.
        RelancarComoConflito(kProdutos, QStringLiteral("gravar produto %1").arg(p.Codigo()));
    }
    LogInfo(kProdutos, p.Novo ? QStringLiteral("produto incluido") : QStringLiteral("produto alterado"),
            QStringLiteral("%1 | %2").arg(p.Codigo()).arg(p.Texto(QStringLiteral("DESCRICAO"))));
    if (historicoFalhou) MostrarErro(QStringLiteral("Falha"), QString::fromUtf8("Falha ao gravar último preço"));
    // Reading again brings the stored values, gives the next save a fresh baseline and clears
    // Novo, so that saving once more updates the product instead of inserting it again.
    p = LerProduto(d, p.Codigo());
    const Decimal estoque = p.Valor(QStringLiteral("QTD_ATUAL"));
    if (serieLigada && estoque >= Decimal::DeInteiro(1)) {
        // Counts whole units by cutting the number's text at the decimal point: 3.75 in stock asks
        // for 3 series.
        const qint64 inteiras = estoque.Arredondado(6).ParaTexto().section(QLatin1Char('.'), 0, 0).toLongLong();
        const int disponiveis = TSerieProduto::SeriesDisponiveis(d, p.Codigo());
        // With 5 in stock and 2 series the question is left in PerguntaDeSeries for the caller to
        // ask. The stock is written in Brazilian format without trailing zeros: 10 appears as 10,
        // and 2.5 as 2,5.
        if (inteiras > disponiveis)
            p.PerguntaDeSeries = QString::fromUtf8("O produto tem %1 unidade(s) em estoque e %2 série(s) disponível(is). O "
                                                   "caixa só vende a unidade com série. Cadastrar as séries agora?")
                                     .arg(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(estoque.ParaTexto().toDouble(), 'f', 3)
                                              .remove(QRegularExpression(QStringLiteral(",?0+$"))))
                                     .arg(disponiveis);
    }
    return true;
}

// ---------------------------------------------------------------- price fields

void RecalcularAoSair(TProdutoEmEdicao& p, const QString& campo) {
    // Ties each column that starts a recalculation to the field RecalcularAoSairDoCampo expects.
    // Any other column returns without touching the product.
    static const QHash<QString, TCampoPreco> kCampos = {
        {QStringLiteral("PR_CUSTO"), TCampoPreco::PrCusto},     {QStringLiteral("PERC_CUSTO"), TCampoPreco::PercCusto},
        {QStringLiteral("PR_CUSTO2"), TCampoPreco::PrCusto2},   {QStringLiteral("MARGEM"), TCampoPreco::Margem},
        {QStringLiteral("PR_VENDA"), TCampoPreco::PrVenda},     {QStringLiteral("QTD_ATACADO"), TCampoPreco::QtdAtacado},
        {QStringLiteral("PRECO_ATACADO"), TCampoPreco::PrecoAtacado}};
    const auto it = kCampos.constFind(campo.toUpper());
    if (it == kCampos.cend()) return;
    TPrecosDoProduto precos{p.Valor(QStringLiteral("PR_CUSTO")),  p.Valor(QStringLiteral("PERC_CUSTO")),
                            p.Valor(QStringLiteral("PR_CUSTO2")), p.Valor(QStringLiteral("MARGEM")),
                            p.Valor(QStringLiteral("PR_VENDA")),  p.Valor(QStringLiteral("PR_CUSTO_ANTERIOR"))};
    // The copy must be taken before the call below, which changes the prices in place.
    const TPrecosDoProduto antes = precos;
    RecalcularAoSairDoCampo(precos, *it);
    // Only what the recalculation moved is written back.
    const QList<QPair<QString, Decimal TPrecosDoProduto::*>> colunas = {
        {QStringLiteral("PR_CUSTO"), &TPrecosDoProduto::PrCusto},   {QStringLiteral("PERC_CUSTO"), &TPrecosDoProduto::PercCusto},
        {QStringLiteral("PR_CUSTO2"), &TPrecosDoProduto::PrCusto2}, {QStringLiteral("MARGEM"), &TPrecosDoProduto::Margem},
        {QStringLiteral("PR_VENDA"), &TPrecosDoProduto::PrVenda},
        {QStringLiteral("PR_CUSTO_ANTERIOR"), &TPrecosDoProduto::PrCustoAnterior}};
    // Null prices were read as zero, so writing back an unmoved one would turn a null into zero
    // and make the column look altered. Comparing first avoids that.
    for (const auto& [coluna, membro] : colunas)
        if (precos.*membro != antes.*membro) p.Definir(coluna, Dec(precos.*membro));
}

// Returns true when a rule answered the field, so the caller can tell that values may have
// changed; the price fields return true even if the recalculation moved nothing.
bool ReagirAoSairDoCampo(TProdutoEmEdicao& p, const QString& campo) {
    const QString c = campo.toUpper();
    // Has to name the same columns as kCampos in RecalcularAoSair: a name added just here would
    // report a reaction that did not happen.
    static const QStringList kPrecos = {"PR_CUSTO", "PERC_CUSTO", "PR_CUSTO2", "MARGEM", "PR_VENDA", "QTD_ATACADO",
                                        "PRECO_ATACADO"};
    if (kPrecos.contains(c)) {
        RecalcularAoSair(p, c);
        return true;
    }
    if (c == QLatin1String("REFERENCIA") && p.Texto(c).trimmed().isEmpty()) {
        p.Definir(c, QString::number(p.Codigo()));
        return true;
    }
    // Typing an initial stock of 5 on a new product shows 5 as current stock at once.
    // PrepararLinha repeats the copy at the save, so the two agree even if this event did not run.
    if (c == QLatin1String("ESTOQUE_INICIAL") && p.Novo) {
        p.Definir(QStringLiteral("QTD_ATUAL"), Dec(p.Valor(c)));
        return true;
    }
    // A weighed product alone gets a generated barcode when the field is left blank; for the
    // others PrepararLinha puts the marker at the save.
    if (c == QLatin1String("CODBARRA") && p.Marcado(QStringLiteral("PRODUTO_PESADO")) && p.Texto(c).trimmed().isEmpty()) {
        p.Definir(c, GerarCodigoBarrasInterno(p.Codigo()));
        return true;
    }
    // 365 itself is accepted, and 366 becomes 365.
    if (c == QLatin1String("VALIDADE_BAL") && p.Valor(c) > Decimal::DeInteiro(365)) {
        // The scale's label carries at most a year of validity.
        p.Definir(c, 365);
        LogAviso(QStringLiteral("Produtos"), QStringLiteral("Dias de validade da balanca acima de 365"),
                 QStringLiteral("limitado a 365 no produto %1").arg(p.Codigo()));
        return true;
    }
    // Leaving the wholesale barcode blank asks for a generated one, and a blank main barcode takes
    // the same code. A main barcode already filled in is kept.
    if (c == QLatin1String("COD_BARRA_ATACADO") && p.Texto(c).trimmed().isEmpty()) {
        p.Definir(c, GerarCodigoBarrasInterno(p.Codigo()));
        if (p.Texto(QStringLiteral("CODBARRA")).trimmed().isEmpty()) p.Definir(QStringLiteral("CODBARRA"), p.Texto(c));
        return true;
    }
    return false;
}

// Counts from the last purchase or, without one, from the registration date: bought on the 1st,
// the 11th of the same month shows 10 dia(s). With neither date a dash is shown.
QString TempoDeEstocagem(const TProdutoEmEdicao& p, const QDate& hoje) {
    auto data = [&p](const char* coluna) { return TCampo(QString(), p.Campos.value(QLatin1String(coluna))).ComoData(); };
    const QDate desde = data("DT_ULT_COMP").isValid() ? data("DT_ULT_COMP") : data("DT_CADASTRO");
    return desde.isValid() ? QStringLiteral("%1 dia(s)").arg(desde.daysTo(hoje)) : QString::fromUtf8("—");
}

// ANTATU is shown as stored when it has a value. Without it the text is built as zero before and
// the current stock after: 12.5 in stock gives 0/12,5.
QString EstoqueNaUltimaCompra(const TProdutoEmEdicao& p) {
    const QVariant antes = p.Campos.value(QStringLiteral("ANTATU"));
    if (!antes.isNull() && antes.isValid()) return antes.toString().trimmed();
    return QStringLiteral("0/") + QLocale(QLocale::Portuguese, QLocale::Brazil).toString(p.Valor(QStringLiteral("QTD_ATUAL")).ParaDouble(), 'f', QLocale::FloatingPointShortest);
}

// The marker inside the description is the sole sign of a gift card here, in this exact spelling
// and case, so editing it out of the description makes the product an ordinary one.
bool EhValePresente(const TProdutoEmEdicao& p) {
    return p.Texto(QStringLiteral("DESCRICAO")).contains(QLatin1String("*GIFT-CARD*"));
}

// The dates stay null in the database, while TrocarNulos turns the two prices into zero at the
// save. Without an end date PromocaoSemPreco no longer asks about the product.
void LimparPromocao(TProdutoEmEdicao& p) {
    for (const char* c : {"INICIO_PROMOCAO", "FIM_PROMOCAO", "PRECO_PROMO_VAREJO", "PRECO_PROMO_ATACADO"})
        p.Definir(QLatin1String(c), QVariant());
}

// A promotion without end is stored as one that ends 600 months, or 50 years, from today. The date
// has to be a real one, since PromocaoSemPreco treats a missing end as no promotion.
void PromocaoSemFim(TProdutoEmEdicao& p, const QDate& hoje) {
    p.Definir(QStringLiteral("INICIO_PROMOCAO"), hoje);
    p.Definir(QStringLiteral("FIM_PROMOCAO"), hoje.addMonths(600));
}

// ---------------------------------------------------------------- lists

namespace {
// Runs the queries of the lists below, which must select the value first and the text shown
// second. The parameters are bound by the callback before the query opens; a query without
// parameters passes none.
QList<TOpcao> Opcoes(TDados& d, const QString& sql, const std::function<void(TConsulta&)>& params = {}) {
    TConsulta q(d.Conexao, sql);
    if (params) params(q);
    q.Abrir();
    QList<TOpcao> r;
    for (q.Primeiro(); !q.Eof(); q.Proximo()) r.append({q.Campo(0).Valor(), q.Campo(1).ComoTexto().trimmed()});
    return r;
}
}  // namespace

QList<TOpcao> Fornecedores(TDados& d) {
    // A supplier without a trade name, or with a blank one, is listed by its legal name, and the
    // order follows the name shown. A null ATIVO counts as active.
    return Opcoes(d, QStringLiteral("select CODIGO, coalesce(nullif(trim(FANTASIA), ''), RAZAO) from PESSOA where FORN = "
                                    "'S' and coalesce(ATIVO, 'S') = 'S' order by 2"));
}

void PrepararReferenciasIguais(TDados& d, const QString& referencia, TConsulta& q) {
    (void)d;
    // Sets the SQL and its parameter but does not open the query, which is left to the caller. A
    // blank reference is searched as 0.
    q.DefinirSQL(QStringLiteral("select CODIGO, DESCRICAO, REFERENCIA, COR, MEDIDAS, PR_CUSTO, PR_VENDA, QTD_ATUAL from "
                                "PRODUTO where ATIVO = 'S' and REFERENCIA = :R order by DESCRICAO, REFERENCIA, COR, MEDIDAS"));
    q.Param(QStringLiteral("R")).ComoTexto(referencia.trimmed().isEmpty() ? QStringLiteral("0") : referencia.trimmed());
}

QList<TOpcao> GruposDaEmpresa(TDados& d, int empresa) {
    return Opcoes(d, QStringLiteral("select CODIGO, DESCRICAO from GRUPO where EMPRESA = :E order by DESCRICAO"),
                  [empresa](TConsulta& q) { q.Param(QStringLiteral("E")).ComoInteiro(empresa); });
}
QList<TOpcao> Unidades(TDados& d) {
    return Opcoes(d, QStringLiteral("select CODIGO, CODIGO || ' - ' || DESCRICAO from UNIDADE order by CODIGO"));
}
QList<TOpcao> Marcas(TDados& d) {
    return Opcoes(d, QStringLiteral("select CODIGO, DESCRICAO from MARCA order by DESCRICAO"));
}
QList<TOpcao> PrincipiosAtivos(TDados& d) {
    return Opcoes(d, QStringLiteral("select CODIGO, DESCRICAO from PRINCIPIO_ATIVO order by DESCRICAO"));
}
QList<TOpcao> ProdutosParaComponente(TDados& d, int kit) {
    // Products that are kits themselves are left out, so a kit offers neither another kit nor
    // itself as a component. A null COMPOSICAO counts as not a kit.
    return Opcoes(d, QStringLiteral("select CODIGO, DESCRICAO from PRODUTO where ATIVO = 'S' and coalesce(COMPOSICAO, 'N') "
                                    "<> 'S' and CODIGO <> :K order by DESCRICAO"),
                  [kit](TConsulta& q) { q.Param(QStringLiteral("K")).ComoInteiro(kit); });
}
bool DadosDoComponente(TDados& d, int produto, QString& descricao, Decimal& custo) {
    TConsulta q(d.Conexao, QStringLiteral("select DESCRICAO, coalesce(PR_CUSTO, 0) from PRODUTO where CODIGO = :C"));
    q.Param(QStringLiteral("C")).ComoInteiro(produto);
    q.Abrir();
    // On false the two outputs keep what the caller had in them, so the result must be looked at
    // first.
    if (q.Vazia()) return false;
    descricao = q.Campo(0).ComoTexto();
    custo = q.Campo(1).ComoDecimal();
    return true;
}

// ---------------------------------------------------------------- duplicate and clone

TProdutoEmEdicao DuplicarProduto(TDados& d, int origem) {
    // Builds the copy in memory, to be inserted by a later GravarProduto. It takes the row's
    // columns alone: variants, components and lots of the source do not come along.
    const TProdutoEmEdicao fonte = LerProduto(d, origem);
    TProdutoEmEdicao p;
    p.Novo = true;
    // Left out are what identifies the source, what belongs to its stock, and the two joined names
    // that are not columns of the table.
    static const QStringList kFora = {"CODIGO", "QTD_ATUAL", "CODBARRA", "ESTOQUE_INICIAL", "QTD_FISCAL", "GRUPO_SL", "DESC_MARCA"};
    for (auto it = fonte.Campos.cbegin(); it != fonte.Campos.cend(); ++it)
        if (!kFora.contains(it.key())) p.Campos.insert(it.key(), it.value());
    p.Definir(QStringLiteral("CODIGO"), d.Numerador(QStringLiteral("PRODUTO"), QStringLiteral("CODIGO"), QStringLiteral("N")));
    p.Definir(QStringLiteral("QTD_ATUAL"), Dec(0));
    p.Definir(QStringLiteral("ESTOQUE_INICIAL"), Dec(0));
    // The barcode starts blank, so the copy does not collide with its source at the save; if it
    // stays blank, PrepararLinha puts the marker in.
    p.Definir(QStringLiteral("CODBARRA"), QString());
    p.Definir(QStringLiteral("DT_CADASTRO"), Hoje());
    p.Definir(QStringLiteral("EMPRESA"), d.idEmpresa);
    // A reference that only repeated the source's code would point to the wrong product. Copying
    // product 40 with reference 40 blanks it, and the save then fills in the copy's own code.
    if (p.Texto(QStringLiteral("REFERENCIA")).trimmed() == QString::number(origem)) p.Definir(QStringLiteral("REFERENCIA"), QString());
    return p;
}

int ClonarCatalogo(TDados& d, int origem, int destino) {
    // Copies products of one company to another, without their variants, components or lots, and
    // returns how many. The same company on both sides would duplicate its own register, so
    // nothing is done.
    if (origem == destino) return 0;
    QSet<QString> colunas = ColunasDoProduto(d);
    // CODIGO, EMPRESA, the purchase and selling prices and the stock get values of their own in
    // the insert, and naming them again through the list would repeat them. ONLINE is left out of
    // the copy altogether.
    for (const char* c : {"CODIGO", "EMPRESA", "PR_CUSTO", "PR_VENDA", "QTD_ATUAL", "ONLINE"}) colunas.remove(QLatin1String(c));
    const QStringList lista(colunas.cbegin(), colunas.cend());
    int copiados = 0;
    // Its own unit of work, like the register's save: nothing another window
    // left pending on the connection goes with it.
    EmTransacaoPropria(d.Conexao, [&](TTransacao& tr) {
        TomarVezDoCadastro(d, tr);
        // Leaves out products whose barcode the target already has. A blank barcode or the marker
        // does not count as a match, so products without a barcode are still brought in.
        TConsulta fonte(d.Conexao,
                        QStringLiteral("select CODIGO, trim(coalesce(CODBARRA, '')) from PRODUTO p where p.EMPRESA = :O and "
                                       "not exists (select 1 from PRODUTO t where t.EMPRESA = :D and t.CODBARRA = p.CODBARRA "
                                       "and trim(coalesce(p.CODBARRA, '')) not in ('', 'SEM GTIN')) order by CODIGO"),
                        &tr);
        fonte.Param(QStringLiteral("O")).ComoInteiro(origem);
        fonte.Param(QStringLiteral("D")).ComoInteiro(destino);
        fonte.Abrir();
        QSet<QString> barras;  // two source products of one barcode give the target only the first
        for (fonte.Primeiro(); !fonte.Eof(); fonte.Proximo()) {
            const QString barra = fonte.Campo(1).ComoTexto();
            if (!barra.isEmpty() && barra != kSemGtin) {
                if (barras.contains(barra)) continue;
                barras.insert(barra);
            }
            const int novo = d.Numerador(QStringLiteral("PRODUTO"), QStringLiteral("CODIGO"), QStringLiteral("N"), {}, {}, &tr);
            // The database copies the row itself, with the same column list on both sides, so the
            // order of the set does not matter as long as the two uses share it. In the target
            // company purchase price, selling price and stock start at zero.
            TConsulta q(d.Conexao, QStringLiteral("insert into PRODUTO (CODIGO, EMPRESA, PR_CUSTO, PR_VENDA, QTD_ATUAL, %1) "
                                                  "select :N, :D, 0, 0, 0, %1 from PRODUTO where CODIGO = :C")
                                       .arg(lista.join(QStringLiteral(", "))),
                        &tr);
            q.Param(QStringLiteral("N")).ComoInteiro(novo);
            q.Param(QStringLiteral("D")).ComoInteiro(destino);
            q.Param(QStringLiteral("C")).ComoInteiro(fonte.Campo(0).ComoInteiro());
            q.Executar();
            ++copiados;
        }
    });
    // Reached after the transaction has ended without an error, so the count logged is that of a
    // finished copy.
    LogInfo(kProdutos, QStringLiteral("clonar produtos"),
            QStringLiteral("empresa %1 -> %2 | %3 produto(s)").arg(origem).arg(destino).arg(copiados));
    return copiados;
}

QList<TOpcao> OutrasEmpresas(TDados& d, int atual) {
    return Opcoes(d, QStringLiteral("select CODIGO, coalesce(nullif(trim(FANTASIA), ''), RAZAO) from EMPRESA where "
                                    "CODIGO <> :E order by CODIGO"),
                  [atual](TConsulta& q) { q.Param(QStringLiteral("E")).ComoInteiro(atual); });
}

// ---------------------------------------------------------------- taxation copy

int ReplicarTributacao(TDados& d, TProdutoEmEdicao& p, int origem) {
    // The columns that make up a product's taxation; descriptive, price and stock columns stay
    // out, so the target keeps its own. A new fiscal column has to be added here to be copied.
    static const char* const kColunas[] = {
        "NCM", "NCM_NBS", "CEST", "COD_ENQ_IPI", "EFISCAL", "CFOP", "CFOP_EXTERNO", "CFOP_DEVOLUCAO", "CSTICMS", "CSOSN",
        "CST_EXTERNO", "CSOSN_EXTERNO", "SITUACAO_TRIBUTARIA", "TIPO_TRIBUTACAO", "CSTE", "CSTS", "NAT_REC_PIS",
        "NAT_REC_COFINS", "CSTIPI", "ALIQ_ICM", "ALIQ_PIS", "ALIQ_COF", "ALIQ_IPI", "ALIQ_ICMS_EXTERNO", "REDUCAO_BASE",
        "MVA", "MVA_NORMAL", "FCP", "PST_RET", "ORIGEM", "COD_BENEFICIO", "MOTIVO_DESONERACAO", "DEDUZ_DESONERACAO",
        "ALIQ_DESON", "ICMS_DIFERIDO", "TRIBUTACAO_MONOFASICA", "ISSQN", "FK_LCP", "COMBUSTIVEL", "ANP", "PBIO", "GLP",
        "GNN", "GNI", "CST_IBS_CBS", "CST_IS", "CST_IBS_DEVOL", "CST_IBS_EXTERIOR", "CST_IBSCBS_MONO", "CCLASSTRIB",
        "REGRA_RTC", "SUJEITO_IS", "ALIQ_CBS", "ALIQ_IBS_UF", "ALIQ_IBS_MUN", "ALIQ_IS", "RED_IBS_PERC", "DIF_IBS_PERC",
        "CRED_PRES_CBS_PERC", "CRED_PRES_IBS_PERC", "PERC_RED_ALIQ_IBS", "PERC_RED_ALIQ_CBS", "IND_MONOFASICO_IBSCBS",
        "ALIQ_MONOFASICA_IBS_UF", "ALIQ_MONOFASICA_IBS_MUN", "ALIQ_MONOFASICA_CBS", "AD_REM_IBS_UF", "AD_REM_IBS_MUN",
        "AD_REM_CBS", "IND_BEM_CAPITAL", "IND_FUNDO_ESTABILIZACAO", "UNIDADE_TRIBUTAVEL", "FATOR_CONV_TRIBUTAVEL",
        "VIGENCIA_INI", "VIGENCIA_FIM", "OBS_TRIBUT_REFORMA"};
    // The source is read from the database, so edits to it that are still open in another window
    // are not seen.
    const TProdutoEmEdicao fonte = LerProduto(d, origem);
    const QSet<QString> colunas = ColunasDoProduto(d);
    int copiadas = 0;
    for (const char* c : kColunas) {
        const QString col = QLatin1String(c);
        // A name the connected database does not have is passed over, so an older table gets the
        // part of the taxation it can hold.
        if (!colunas.contains(col) || !fonte.Campos.contains(col)) continue;
        // Changes the product in memory alone; it reaches the database with GravarProduto, which
        // writes the columns that really differ. The count returned includes columns whose value
        // was already the same, and nulls are copied too, so a value the source lacks is cleared
        // in the target.
        p.Definir(col, fonte.Campos.value(col));
        ++copiadas;
    }
    return copiadas;
}
