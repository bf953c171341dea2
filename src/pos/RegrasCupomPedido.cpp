/*
 * Builds each piece of the receipt as plain text and keeps no state between calls. Tabular lines
 * take their columns from ColunasDoItem, are padded cell by cell and joined by LinhaDeColunas;
 * header and item lines share that column list, so a receipt needs the same width and discount
 * flag in both calls. Free text (description, serial, note) goes through Quebrar, which wraps it
 * behind a prefix.
 */
#include "pos/RegrasCupomPedido.h"

#include <QList>

namespace {
// Both sets of widths add up to 32 characters, the narrowest roll ColunasDaBobina returns.
QList<TColuna> ColunasDoItem(bool comDesconto) {
    if (comDesconto)
        return {{QStringLiteral("QTD"), 6, false},
                {QStringLiteral(" UND"), 4, true},
                {QStringLiteral("VL.UN"), 8, false},
                {QStringLiteral("DESC"), 6, false},
                {QStringLiteral("TOTAL"), 8, false}};
    return {{QStringLiteral("QTD"), 8, false},
            {QStringLiteral(" UND"), 4, true},
            {QStringLiteral("VL.UN"), 10, false},
            {QStringLiteral("TOTAL"), 10, false}};
}

// A right-aligned cell: blanks in front up to the width; a left-aligned one:
// a blank, the text and blanks after it. A longer text is never cut.
QString Celula(const QString& texto, const TColuna& c) {
    if (c.Esquerda) return (QLatin1Char(' ') + texto).leftJustified(c.Largura);
    return texto.rightJustified(c.Largura);
}

QString LinhaDeColunas(const QStringList& valores, const QList<TColuna>& colunas, int largura) {
    QString junta;
    for (int i = 0; i < valores.size() && i < colunas.size(); ++i) junta += Celula(valores[i], colunas[i]);
    // Cells that outgrew their widths can make the line too long; the padding is then dropped and
    // the values joined by single blanks. If even that is too long, the line goes out wider than
    // the roll, so no digit of an amount is lost.
    if (junta.size() <= largura) return junta.rightJustified(largura);
    const QString simples = valores.join(QLatin1Char(' '));
    return simples.size() <= largura ? simples.rightJustified(largura) : simples;
}

QString SemFimEmBranco(QString t) {
    while (!t.isEmpty() && t.back().isSpace()) t.chop(1);
    return t;
}
QString SemInicioEmBranco(const QString& t) {
    int i = 0;
    while (i < t.size() && t[i].isSpace()) ++i;
    return t.mid(i);
}

// The prefix and the text, broken at blanks to the width; the lines after
// the first start with `recuo` blanks.
QStringList Quebrar(QString prefixo, QString texto, int recuo, int largura) {
    QStringList linhas;
    texto = SemFimEmBranco(texto);
    while (!texto.isEmpty()) {
        // At least one character per line, or a prefix as wide as the roll would keep the loop
        // from advancing.
        const int espaco = qMax(1, largura - int(prefixo.size()));
        QString pedaco = texto;
        texto.clear();
        if (pedaco.size() > espaco) {
            // The search starts at `espaco` itself: a blank there leaves a piece that fits
            // exactly. With no blank, or one just at the start, the word is cut at the width.
            int corte = pedaco.lastIndexOf(QLatin1Char(' '), espaco);
            if (corte <= 0) corte = espaco;
            texto = SemInicioEmBranco(pedaco.mid(corte));
            pedaco = SemFimEmBranco(pedaco.left(corte));
        }
        linhas << prefixo + pedaco;
        prefixo = QString(recuo, QLatin1Char(' '));
    }
    return linhas;
}

QString Ponto2(const Decimal& v) { return QString::number(v.ParaDouble(), 'f', 2); }
}

int ColunasDaBobina(const QString& Texto) {
    bool ok = false;
    const int n = Texto.trimmed().toInt(&ok);
    // A failed toInt also gives 0, so `ok` must be tested first or a blank setting would yield 32.
    if (!ok) return 42;
    return n <= 31 ? 32 : n;
}

QStringList CabecalhoItensCupom(int Largura, bool ComDesconto) {
    const QList<TColuna> colunas = ColunasDoItem(ComDesconto);
    QStringList titulos;
    for (const TColuna& c : colunas) titulos << c.Titulo;
    return {QStringLiteral("COD").leftJustified(7) + QStringLiteral("DESCRICAO"), LinhaDeColunas(titulos, colunas, Largura)};
}

QStringList LinhaItemCupom(const QString& Codigo, const QString& Descricao, int Largura) {
    // Six for the code plus a blank make 7, so continuation lines start under the description.
    return Quebrar(Codigo.leftJustified(6) + QLatin1Char(' '), Descricao.left(45), 7, Largura);
}

QString LinhasDoItem(const QString& Qtd, const QString& Und, int Largura, const Decimal& ValorUnitario,
                     const Decimal& Desconto, const Decimal& Total, bool ComDesconto) {
    // Values are matched to columns by position: keep the order of ColunasDoItem.
    QStringList valores{Qtd.trimmed(), Und.trimmed(), Ponto2(ValorUnitario)};
    if (ComDesconto) valores << Ponto2(Desconto);
    valores << Ponto2(Total);
    return LinhaDeColunas(valores, ColunasDoItem(ComDesconto), Largura);
}

QStringList LinhaSerieDoItem(const QString& Serie, int Largura) {
    if (Serie.trimmed().isEmpty()) return {};
    return Quebrar(QStringLiteral("     serie: "), Serie, 12, Largura);
}

QStringList LinhaObsDoItem(const QString& Obs, int Largura) {
    if (Obs.trimmed().isEmpty()) return {};
    return Quebrar(QStringLiteral("       obs: "), Obs.left(44), 12, Largura);
}

QString CentralizarEntreAsteriscos(const QString& Texto, int Largura) {
    if (Texto.size() >= Largura) return Texto;
    // An odd remainder goes to the right: width 42 and a text of 37 leave 5, so 2 asterisks before
    // and 3 after.
    const int falta = Largura - int(Texto.size());
    return QString(falta / 2, QLatin1Char('*')) + Texto + QString(falta - falta / 2, QLatin1Char('*'));
}
