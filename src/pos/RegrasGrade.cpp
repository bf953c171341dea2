/*
 * Loads a product's variations, works out how the picker should show them and carries the chosen
 * one's price to the till. CarregarVariacoes feeds MontarLayoutGrade, which goes over the rows
 * once to gather facts and then decides columns, widths, texts and weights from them.
 * TEscolhaGrade holds the outcome in idGrade, and AplicarPrecoDaGrade reads the price again from
 * the database by that code. Amounts and stock shown to the cashier share ComMilhares for their
 * Brazilian format.
 */
#include "pos/RegrasGrade.h"

#include "core/data/Dados.h"
#include "core/log/Log.h"
#include "platform/db/Consulta.h"
#include "pos/ValoresItemPDV.h"
#include "pos/VendaPDV.h"

#include <algorithm>

namespace {
const QString kPDV = QStringLiteral("PDV");
const QString kSeparador = QStringLiteral("  ·  ");

// Groups of three digits with points, the decimals after a comma.
QString ComMilhares(const QString& texto) {
    // The sign is set aside so that it isn't counted as a digit: "-123456" would otherwise become
    // "-.123.456".
    const bool negativo = texto.startsWith(QLatin1Char('-'));
    QString t = negativo ? texto.mid(1) : texto;
    const int ponto = t.indexOf(QLatin1Char('.'));
    QString inteiro = ponto < 0 ? t : t.left(ponto);
    const QString decimais = ponto < 0 ? QString() : t.mid(ponto + 1);
    // Working from the right keeps the positions still to be visited valid: "1234567" becomes
    // "1234.567", then "1.234.567".
    for (int i = inteiro.size() - 3; i > 0; i -= 3) inteiro.insert(i, QLatin1Char('.'));
    return (negativo ? QStringLiteral("-") : QString()) + inteiro +
           (decimais.isEmpty() ? QString() : QLatin1Char(',') + decimais);
}

QString TextoEstoque(const Decimal& qtd) {
    QString t = qtd.Arredondado(3).ParaTexto();
    // Zeros are stripped only after a decimal point, so "12.500" becomes "12,5" while "100" stays
    // "100".
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0'))) t.chop(1);
        if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    }
    return ComMilhares(t);
}
}

QVector<TVariacaoGrade> CarregarVariacoes(TDados& dados, int produto) {
    // Fields are read below by position, so a change in the column order must be made in both
    // places. The left join keeps variations whose product row is absent.
    TConsulta q(dados.Conexao, QStringLiteral("select G.CODIGO, G.FK_PRODUTO, G.DESCRICAO, G.COR, G.TAMANHO, G.QTD, G.PRECO, "
                                              "P.DESCRICAO as PRODUTO_NOME from PRODUTO_GRADE G left join PRODUTO P on "
                                              "P.CODIGO = G.FK_PRODUTO where G.FK_PRODUTO = :PRODUTO order by G.TAMANHO, "
                                              "G.COR, G.CODIGO"));
    q.Param(QStringLiteral("PRODUTO")).ComoInteiro(produto);
    q.Abrir();
    QVector<TVariacaoGrade> r;
    for (q.Primeiro(); !q.Eof(); q.Proximo()) {
        TVariacaoGrade v;
        v.Codigo = q.Campo(0).ComoInteiro();
        v.FkProduto = q.Campo(1).ComoInteiro();
        v.Descricao = q.Campo(2).ComoTexto();
        v.Cor = q.Campo(3).ComoTexto();
        v.Tamanho = q.Campo(4).ComoTexto();
        // An unset quantity means unknown stock, which MontarLayoutGrade neither counts as sold
        // out nor takes as a reason for the stock column.
        if (!q.Campo(5).EhNulo()) v.Qtd = q.Campo(5).ComoDecimal();
        v.Preco = q.Campo(6).ComoDecimal();
        v.ProdutoNome = q.Campo(7).ComoTexto();
        r << v;
    }
    return r;
}

TLayoutGrade MontarLayoutGrade(const QVector<TVariacaoGrade>& linhas, const std::function<int(const QString&)>& larguraTexto) {
    TLayoutGrade l;
    l.Variacoes = linhas.size();
    QString nomeProduto, primeiroNome, maiorTamanho, maiorEstoque;
    // The product code comes from the first row, so all rows are expected to belong to one
    // product.
    int produto = linhas.isEmpty() ? 0 : linhas.first().FkProduto;
    bool temNome = false, nomesDiferem = false, temTamanho = false, temCor = false, temEstoque = false;
    int larguraTamanho = 0, larguraEstoque = 0;
    for (const TVariacaoGrade& v : linhas) {
        if (v.Qtd && *v.Qtd <= Decimal()) ++l.Esgotadas;
        if (nomeProduto.isEmpty()) nomeProduto = v.ProdutoNome.trimmed();
        const QString nome = v.Descricao.trimmed();
        if (!nome.isEmpty()) {
            // Each name is compared with the first non-blank one, ignoring case; one difference is
            // enough to make the name worth a column.
            if (!temNome) primeiroNome = nome;
            else if (nome.compare(primeiroNome, Qt::CaseInsensitive) != 0) nomesDiferem = true;
            temNome = true;
        }
        if (!v.Tamanho.trimmed().isEmpty()) {
            temTamanho = true;
            larguraTamanho = std::max(larguraTamanho, larguraTexto(v.Tamanho.trimmed()));
        }
        if (!v.Cor.trimmed().isEmpty()) temCor = true;
        if (v.Qtd) {
            temEstoque = true;
            larguraEstoque = std::max(larguraEstoque, larguraTexto(TextoEstoque(*v.Qtd)));
        }
    }
    // 26 is added to the widest text before the limits apply: a size measuring 40 gives 66 and is
    // raised to 90, one measuring 100 gives 126.
    l.LarguraTamanho = std::clamp(larguraTamanho + 26, 90, 260);
    l.LarguraEstoque = std::clamp(larguraEstoque + 26, 92, 160);
    // The name column appears when names tell the rows apart, or when there is neither size nor
    // colour and nothing else could identify a row.
    const bool mostraNome = (temNome && nomesDiferem) || (!temTamanho && !temCor);
    // Without rows the column flags keep the defaults of TLayoutGrade, all true; the window has
    // MensagemVazia to show instead.
    if (l.Variacoes > 0) {
        l.ColunaVariacao = mostraNome;
        l.ColunaTamanho = temTamanho;
        l.ColunaCor = temCor;
        l.ColunaEstoque = temEstoque;
    }
    l.Titulo = nomeProduto;
    // A name common to the rows moves to the title when it has no column of its own, so it isn't
    // lost.
    if (l.Titulo.isEmpty() && !mostraNome) l.Titulo = primeiroNome;
    if (l.Titulo.isEmpty()) l.Titulo = QStringLiteral("Grade do produto");
    l.SemIdentificacao = l.Variacoes > 0 && !temNome && !temTamanho && !temCor;
    if (l.Variacoes > 0) {
        l.Subtitulo = QStringLiteral("Cód. ") + QString::number(produto) + kSeparador +
                      (l.Variacoes == 1 ? QString::fromUtf8("1 variação") : QString::number(l.Variacoes) + QString::fromUtf8(" variações"));
        if (l.Esgotadas == 1) l.Subtitulo += QStringLiteral("  ·") + QStringLiteral("  1 esgotada");
        else if (l.Esgotadas > 1) l.Subtitulo += kSeparador + QString::number(l.Esgotadas) + QStringLiteral(" esgotadas");
        if (l.SemIdentificacao) {
            l.Subtitulo += QStringLiteral("  ·") + QStringLiteral("  sem nome, tamanho ou cor cadastrados");
            LogAviso(kPDV, QString::fromUtf8("grade sem identificação da variação"),
                     QStringLiteral("produto %1 | %2 linha(s) sem DESCRICAO, TAMANHO e COR").arg(produto).arg(l.Variacoes));
        }
    } else {
        l.Subtitulo = QString::fromUtf8("nenhuma variação cadastrada para este produto");
        l.MensagemVazia = QString::fromUtf8("Este produto está marcado para venda por grade, mas nenhuma variação foi "
                                            "cadastrada.\n\nCadastre em Produtos > aba Grade, ou tire a marca de grade do "
                                            "produto.");
    }
    l.PodeSelecionar = l.Variacoes > 0;
    QStringList pesos;
    if (mostraNome) pesos << QStringLiteral("DESCRICAO=2");
    if (temCor) pesos << QStringLiteral("COR=2");
    // Size takes up the flexible space just when neither name nor colour does. One of the three
    // conditions holds in every case, so Pesos is not left empty.
    if (pesos.isEmpty() && temTamanho) pesos << QStringLiteral("TAMANHO=1");
    l.Pesos = pesos.join(QLatin1Char(';'));
    return l;
}

int AlturaJanelaGrade(int variacoes, int alturaLinhaTitulo, int alturaAreaTrabalho) {
    const int cabecalho = alturaLinhaTitulo >= 18 ? alturaLinhaTitulo + 90 : 116;
    // Five variations under a title line of 20 give 110 + 170 + 92 = 372. A title line below 18
    // uses the fixed header of 116.
    const int altura = cabecalho + 34 * std::max(variacoes, 3) + 92;
    return std::min({altura, 690, alturaAreaTrabalho - 40});
}

TPilulaEstoque PilulaEstoque(const Decimal& qtd) {
    // Limits are inclusive: 0 and below is sold out, above 0 up to 3 is low (2.5 too), the rest is
    // good. The last three numbers are red, green and blue.
    if (qtd <= Decimal()) return {QStringLiteral("Esgotado"), TNivelEstoque::Esgotado, 220, 53, 69};
    if (qtd <= Decimal::DeInteiro(3)) return {TextoEstoque(qtd), TNivelEstoque::Baixo, 185, 137, 0};
    return {TextoEstoque(qtd), TNivelEstoque::Bom, 25, 135, 84};
}

QString TextoMoedaGrade(const Decimal& valor) { return ComMilhares(valor.Arredondado(2).ParaTexto()); }

TPrecoDaVariacao PrecoDaVariacao(const Decimal& preco, const QString& qtdDoCaixa) {
    // A preview for the quantity typed at the counter; nothing is written to the sale here.
    const Decimal qtd = NumeroDoCampo(qtdDoCaixa, Decimal::DeInteiro(1));
    return {TextoMoedaGrade(preco), TextoMoedaGrade(preco * qtd)};
}

void TEscolhaGrade::Aberta(int produto, const TLayoutGrade& layout) {
    LogInfo(kPDV, QString::fromUtf8("escolha de variação da grade aberta"),
            QStringLiteral("produto %1 | %2 variação(oes) | %3 esgotada(s) | colunas: %4")
                .arg(produto)
                .arg(layout.Variacoes)
                .arg(layout.Esgotadas)
                .arg(layout.Pesos));
}

void TEscolhaGrade::Escolher(const TVariacaoGrade* linha) {
    // With no row, an earlier choice stays in idGrade.
    if (!linha) return;
    idGrade = linha->Codigo;
    LogInfo(kPDV, QString::fromUtf8("variação da grade escolhida"),
            QStringLiteral("grade %1 | produto %2 | %3 %4 %5 | preço %6")
                .arg(linha->Codigo)
                .arg(linha->FkProduto)
                .arg(linha->Descricao.trimmed(), linha->Tamanho.trimmed(), linha->Cor.trimmed(), TextoMoedaGrade(linha->Preco)));
}

void TEscolhaGrade::Sair() {
    // Clears whatever Escolher stored before, so the caller reads 0 as "no variation".
    idGrade = 0;
    LogAviso(kPDV, QString::fromUtf8("escolha de variação abandonada"),
             QString::fromUtf8("o operador saiu sem escolher a variação da grade"));
}

void AplicarPrecoDaGrade(TVendaPDV& venda, int grade, const Decimal& qtd) {
    TConsulta q(venda.Dados().Conexao, QStringLiteral("select PRECO from PRODUTO_GRADE where CODIGO = :G"));
    q.Param(QStringLiteral("G")).ComoInteiro(grade);
    q.Abrir();
    // Without a row or a price above zero the sale's fields are left untouched, keeping the price
    // they already had.
    if (q.Vazia() || q.Campo(0).ComoDecimal() <= Decimal()) return;
    const Decimal preco = q.Campo(0).ComoDecimal();
    venda.Campos.Preco = TextoDecimal(preco, 2);
    // The total is worked out from the price as read, not from the two-decimal text put in the
    // field above.
    venda.Campos.Total = TextoDecimal(TotalDoItem(qtd, preco, venda.Aba() == TAbaPDV::Caixa), 2);
}
