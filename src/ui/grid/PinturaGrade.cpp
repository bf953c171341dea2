/*
 * Decides how grid cells look and draws them. The plain rules turn a value into a field kind, a
 * kind into display text and a row's state into colours; the painting routines apply those rules
 * to the painter they receive. A cell takes two steps: a background routine first, which also sets
 * the pen and the font weight, then a text, label or icon routine on top. Nothing about a grid is
 * remembered between calls, so the current row and the mouse position are asked of the view each
 * time.
 */
#include "ui/grid/PinturaGrade.h"

#include "platform/base/Decimal.h"

#include <QAbstractItemView>
#include <QCursor>
#include <QDateTime>
#include <QHeaderView>
#include <QPainter>
#include <QTableView>
#include <algorithm>
#include <cmath>

TTipoCampo TipoDoValor(const QVariant& v) {
    if (!v.isValid()) return TTipoCampo::Desconhecido;
    // Decimal is not a built-in Qt type, so it has no constant to use as a case label and is
    // compared before the switch. A null that carries a type still gets its kind; only an invalid
    // value is Desconhecido.
    if (v.metaType() == QMetaType::fromType<Decimal>()) return TTipoCampo::Decimal;
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::UShort: return TTipoCampo::Inteiro;
    case QMetaType::Double:
    case QMetaType::Float: return TTipoCampo::Flutuante;
    case QMetaType::QDate: return TTipoCampo::Data;
    case QMetaType::QDateTime: return TTipoCampo::DataHora;
    case QMetaType::QTime: return TTipoCampo::Hora;
    case QMetaType::Bool: return TTipoCampo::Booleano;
    default: return TTipoCampo::Texto;
    }
}

bool EhCampoDecimal(TTipoCampo t) { return t == TTipoCampo::Decimal || t == TTipoCampo::Flutuante; }

bool EhCampoAlinhavel(TTipoCampo t) {
    return EhCampoDecimal(t) || t == TTipoCampo::Inteiro || t == TTipoCampo::Data || t == TTipoCampo::DataHora ||
           t == TTipoCampo::Hora;
}

// Name and kind must both match: an integer field called VALOR is not money, while " valor "
// holding a decimal is, since the name is trimmed and upper-cased first.
bool EhCampoMonetario(const QString& nome, TTipoCampo t) {
    static const QStringList nomes = {
        "TOTAL", "TOTAL_GERAL", "TOTAL_PRODUTOS", "TOTAL_SERVICOS", "VALOR", "VALOR_ITEM", "VALOR_PARCELA",
        "VALOR_RECEBIDO", "VALOR_SERVICOS", "VALOR_ISS", "VRECEBIDO", "VLPAGO", "VL_RESTANTE", "VL_DESCONTO",
        "VDESCONTO", "DESCONTO", "JUROS", "ACRESCIMO", "TROCO", "PRECO", "PRECO_VENDA", "PR_VENDA", "PR_CUSTO",
        "PR_CUSTO_ANTERIOR", "CUSTO_MEDIO", "ENTRADA", "SAIDA", "SALDO"};
    return EhCampoDecimal(t) && nomes.contains(nome.trimmed().toUpper());
}

namespace {
// Digits of |value| with `casas` decimals, Brazilian separators.
QString Digitos(const Decimal& d, int casas, bool milhares) {
    // The sign is dropped here, so callers put the "-" in front themselves.
    const Decimal r = d.ComEscala(casas);
    // Adding 1 before negating and again afterwards keeps the smallest signed value from
    // overflowing.
    const uint64_t m = r.Mantissa() < 0 ? uint64_t(-(r.Mantissa() + 1)) + 1 : uint64_t(r.Mantissa());
    // Zeros on the left guarantee one digit before the comma: mantissa 5 with 2 decimals becomes
    // "005", shown as "0,05".
    QString s = QString::number(m).rightJustified(casas + 1, QLatin1Char('0'));
    QString inteiro = s.left(s.size() - casas), fracao = s.right(casas);
    // Going from right to left keeps the remaining positions valid after each insert: "1234567"
    // becomes "1234.567", then "1.234.567".
    if (milhares)
        for (int i = int(inteiro.size()) - 3; i > 0; i -= 3) inteiro.insert(i, QLatin1Char('.'));
    return casas > 0 ? inteiro + QLatin1Char(',') + fracao : inteiro;
}

// Floating values are converted with 6 decimals; whatever is neither Decimal nor floating goes
// through a 64-bit integer.
Decimal ComoDecimal(const QVariant& v) {
    if (v.metaType() == QMetaType::fromType<Decimal>()) return v.value<Decimal>();
    if (v.metaType().id() == QMetaType::Double || v.metaType().id() == QMetaType::Float)
        return Decimal::DeDouble(v.toDouble(), 6);
    return Decimal::DeInteiro(v.toLongLong());
}

// Fifteen significant digits hide binary noise: 0.1 + 0.2 shows as "0,3".
QString TextoDoFlutuante(double d) {
    QString s = QString::number(d, 'g', 15);
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
}
}

// The first run of ',', '.', '0' and '#' is the number's place, and the text on both sides is
// kept. In "R$ ,0.00" the run is ",0.00", its point is at index 2 of 5 characters, so 5 - 2 - 1 =
// 2 decimals, and 1234.5 gives "R$ 1.234,50".
QString FormatarNumero(const QVariant& valor, const QString& formato) {
    if (valor.isNull() || !valor.isValid()) return {};
    const auto numerico = [](QChar c) { return c == ',' || c == '.' || c == '0' || c == '#'; };
    int ini = 0;
    while (ini < formato.size() && !numerico(formato[ini])) ++ini;
    int fim = ini;
    while (fim < formato.size() && numerico(formato[fim])) ++fim;
    const QString parte = formato.mid(ini, fim - ini);
    const int ponto = int(parte.indexOf(QLatin1Char('.')));
    const int casas = ponto < 0 ? 0 : int(parte.size()) - ponto - 1;
    const Decimal d = ComoDecimal(valor);
    // The sign is taken after scaling, so a value that becomes zero at this scale, such as -0.001
    // with two decimals, shows no minus. The minus goes before the prefix text: "-R$ 5,00".
    const Decimal r = d.ComEscala(casas);
    const QString texto = formato.left(ini) + Digitos(d, casas, parte.contains(QLatin1Char(','))) + formato.mid(fim);
    return r.Mantissa() < 0 ? QLatin1Char('-') + texto : texto;
}

QString TextoDeExibicao(const QVariant& valor, TTipoCampo t, const QString& formato) {
    if (valor.isNull() || !valor.isValid()) return {};
    switch (t) {
    case TTipoCampo::Decimal:
    case TTipoCampo::Flutuante:
    case TTipoCampo::Inteiro:
        // A format applies to the numeric kinds only; dates, times, booleans and texts ignore it.
        if (!formato.isEmpty()) return FormatarNumero(valor, formato);
        if (t == TTipoCampo::Flutuante) return TextoDoFlutuante(valor.toDouble());
        if (t == TTipoCampo::Inteiro) return QString::number(valor.toLongLong());
        {
            const Decimal d = ComoDecimal(valor);
            // The decimal keeps its own scale and gets no thousands groups: mantissa 125050 with
            // scale 2 shows "1250,50".
            return (d.Mantissa() < 0 ? QStringLiteral("-") : QString()) + Digitos(d, d.Escala(), false);
        }
    case TTipoCampo::Data: return valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case TTipoCampo::DataHora: return valor.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    case TTipoCampo::Hora: return valor.toTime().toString(QStringLiteral("HH:mm:ss"));
    case TTipoCampo::Booleano: return valor.toBool() ? QStringLiteral("Sim") : QStringLiteral("Não");
    default: return valor.toString();
    }
}

// A format that already writes "R$" is left alone and a missing one means two decimals with
// groups. Otherwise the symbol goes between sign and digits, so "-1,50" becomes "-R$ 1,50".
QString TextoMonetario(const QVariant& valor, TTipoCampo t, const QString& formato) {
    const QString texto = TextoDeExibicao(valor, t, formato);
    if (texto.isEmpty() || texto.contains(QStringLiteral("R$"))) return texto;
    if (formato.isEmpty()) return FormatarNumero(valor, QStringLiteral("R$ ,0.00"));
    if (texto.startsWith(QLatin1Char('-'))) return QStringLiteral("-R$ ") + texto.mid(1);
    return QStringLiteral("R$ ") + texto;
}

// Text that is not a number converts to 0 and counts as zero, so callers check for a decimal kind
// first.
bool NuloOuZero(const QVariant& valor) {
    if (valor.isNull() || !valor.isValid()) return true;
    if (valor.metaType() == QMetaType::fromType<Decimal>()) return valor.value<Decimal>().EhZero();
    return valor.toDouble() == 0;
}

// The current row wins over the one under the mouse, and that one over the stripes. `registro`
// counts from 1, so the first row gets the odd colour. An empty grid keeps the defaults, with no
// bar and no bold, and the bar belongs to data column 0 alone.
TFundoDaLinha FundoDaLinha(int colunaDeDados, bool vazio, bool atual, bool sobre, int registro, bool negrito) {
    TFundoDaLinha f;
    if (vazio) return f;
    f.fundo = atual ? FundoLinhaAtual : sobre ? FundoLinhaSobre : (registro % 2 == 1) ? FundoLinhaImpar : clBranco;
    f.negrito = atual && negrito;
    f.marca = atual && colunaDeDados == 0;
    return f;
}

QString TextoDoVazio(const QString& textoVazio, bool podeInserir, bool botaoIncluir) {
    if (!textoVazio.isEmpty()) return textoVazio;
    if (podeInserir && botaoIncluir) return QStringLiteral("Nenhum item: clique no + ou pressione Insert");
    if (podeInserir) return QStringLiteral("Nenhum item: pressione Insert para incluir");
    return QStringLiteral("Nenhum registro encontrado");
}

// Only the first bar splits: "A|B|C" gives the group "A" and the sub-title "B|C". Without a bar
// the whole caption is the sub-title and `dividido` stays false.
TTituloDividido SepararTitulo(const QString& titulo) {
    TTituloDividido t;
    const int i = int(titulo.indexOf(QLatin1Char('|')));
    if (i < 0) {
        t.sub = titulo;
        return t;
    }
    t.grupo = titulo.left(i);
    t.sub = titulo.mid(i + 1);
    t.dividido = true;
    return t;
}

// ---- Painting routines -------------------------------------------------

bool SemRegistros(const QAbstractItemModel* modelo) { return !modelo || modelo->rowCount() == 0; }

bool EhLinhaAtual(const QAbstractItemView* grade, const QModelIndex& indice) {
    if (!grade || SemRegistros(grade->model())) return false;
    return grade->currentIndex().isValid() && grade->currentIndex().row() == indice.row();
}

// Only the height is compared with the cell, so every cell of a row answers alike and the whole
// row lights up. `celula` must be in viewport coordinates.
bool MouseNaLinha(const QAbstractItemView* grade, const QRect& celula) {
    if (!grade) return false;
    const QPoint p = grade->viewport()->mapFromGlobal(QCursor::pos());
    return grade->viewport()->rect().contains(p) && p.y() >= celula.top() && p.y() <= celula.bottom();
}

void MarcarLinhaAtual(QPainter& p, const QRect& celula) {
    p.fillRect(QRect(celula.left(), celula.top(), 4, celula.height()), QCor(Neutro::Azul));
}

TFundoDaLinha PintarFundoDaLinha(QPainter& p, const QRect& celula, int colunaDeDados, bool vazio, bool atual,
                                 bool sobre, int registro, bool negrito) {
    const TFundoDaLinha f = FundoDaLinha(colunaDeDados, vazio, atual, sobre, registro, negrito);
    p.fillRect(celula, QCor(f.fundo));
    // The bar goes after the fill, which would otherwise cover it.
    if (f.marca) MarcarLinhaAtual(p, celula);
    p.setPen(QCor(f.texto));
    QFont fonte = p.font();
    // Set in both directions, so the bold of the current row does not carry over to the next cell
    // drawn with the same painter.
    fonte.setBold(f.negrito);
    p.setFont(fonte);
    return f;
}

TFundoDaLinha PintarLinhaDaGrade(QPainter& p, const QAbstractItemView* grade, const QModelIndex& i,
                                 const QRect& celula, int colunaDeDados) {
    // Model rows count from 0 and `registro` from 1, hence the + 1.
    return PintarFundoDaLinha(p, celula, colunaDeDados, SemRegistros(grade->model()), EhLinhaAtual(grade, i),
                              MouseNaLinha(grade, celula), i.row() + 1, true);
}

// For grids whose rows should not react to the mouse: hover is passed as false and the rest
// matches PintarLinhaDaGrade.
TFundoDaLinha PintarLinhaSemRealce(QPainter& p, const QAbstractItemView* grade, const QModelIndex& i,
                                   const QRect& celula, int colunaDeDados) {
    return PintarFundoDaLinha(p, celula, colunaDeDados, SemRegistros(grade->model()), EhLinhaAtual(grade, i), false,
                              i.row() + 1, true);
}

namespace {
// Text too long for the cell less 2 pixels a side ends in an ellipsis. The painter's pen stays
// changed afterwards.
void TextoNaCelula(QPainter& p, const QRect& celula, const QString& texto, Qt::Alignment h, TCor cor) {
    const QRect r = celula.adjusted(2, 2, -2, -2);
    p.setPen(QCor(cor));
    p.drawText(r, int(h) | Qt::AlignVCenter | Qt::TextSingleLine,
               p.fontMetrics().elidedText(texto, Qt::ElideRight, r.width()));
}
}

// Left alignment is taken as an explicit wish and turns the automatic layout off: money then loses
// its "R$" and its right alignment. Otherwise money goes to the right and other numbers, dates and
// times to the centre, whatever alignment was asked.
void DesenharCelulaFormatada(QPainter& p, const QRect& celula, const QVariant& valor, const QString& campo,
                             Qt::Alignment alinhamento, const QString& formato, TCor corTexto) {
    const TTipoCampo t = TipoDoValor(valor);
    const bool esquerda = alinhamento & Qt::AlignLeft;
    if (EhCampoAlinhavel(t) && !esquerda) {
        const bool dinheiro = EhCampoMonetario(campo, t);
        const QString texto = dinheiro ? TextoMonetario(valor, t, formato) : TextoDeExibicao(valor, t, formato);
        // Grey is for decimal kinds only; an integer zero keeps the normal colour.
        const TCor cor = EhCampoDecimal(t) && NuloOuZero(valor) ? CinzaDeZero : corTexto;
        TextoNaCelula(p, celula, texto, dinheiro ? Qt::AlignRight : Qt::AlignHCenter, cor);
        return;
    }
    TextoNaCelula(p, celula, TextoDeExibicao(valor, t, formato), alinhamento & Qt::AlignHorizontal_Mask, corTexto);
}

// Unlike DesenharCelulaFormatada, it takes no field name, so "R$" appears only if the format has
// it, and integers and dates follow the alignment given.
void DesenharCelulaNumerica(QPainter& p, const QRect& celula, const QVariant& valor, Qt::Alignment alinhamento,
                            const QString& formato, TCor corTexto) {
    const TTipoCampo t = TipoDoValor(valor);
    if (EhCampoDecimal(t) && !(alinhamento & Qt::AlignLeft)) {
        TextoNaCelula(p, celula, TextoDeExibicao(valor, t, formato), Qt::AlignRight,
                      NuloOuZero(valor) ? CinzaDeZero : corTexto);
        return;
    }
    TextoNaCelula(p, celula, TextoDeExibicao(valor, t, formato), alinhamento & Qt::AlignHorizontal_Mask, corTexto);
}

void DesenharEtiquetaNaCelula(QPainter& p, const QRect& celula, const QString& texto, TCor cor) {
    // Font, pen and brush are restored at the end, so the next cell starts from the grid's own
    // settings.
    p.save();
    const QRect r = celula.adjusted(4, 3, -4, -3);
    PintarRetanguloArredondado(p, r, 6, 1, 255, cor, cor);
    p.setFont(FonteDoTexto(10, true));
    p.setPen(Qt::white);
    p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, texto);
    p.restore();
}

void DesenharIconeNaCelula(QPainter& p, const QRect& celula, const QString& glifo, const QString& alternativa,
                           const QString& legenda, TCor cor, int tamanho, bool realce, bool mouseSobre) {
    p.save();
    // The grid's font and pen are kept because the legend is drawn with them after the icon has
    // changed both.
    const QFont fonteDaGrade = p.font();
    const QPen penDaGrade = p.pen();
    QFont fg;
    if (TemFonteDeIcones()) {
        fg = FonteDeIcones(1);
        fg.setPointSize(tamanho);
    } else {
        fg = fonteDaGrade;
    }
    // Glyph and font must be chosen by the same test: without the icon font the alternative text
    // is drawn in the grid's font.
    const QString g = TemFonteDeIcones() ? glifo : alternativa;
    const int lg = QFontMetrics(fg).horizontalAdvance(g);
    // The 6 pixels are the gap between icon and legend; without a legend both are 0 and the icon
    // alone is centred.
    const int ll = legenda.isEmpty() ? 0 : 6 + QFontMetrics(fonteDaGrade).horizontalAdvance(legenda);
    const int bloco = lg + ll;
    const int x = celula.left() + (celula.width() - bloco) / 2;
    if (realce && mouseSobre) {
        // A narrow icon still gets a 22-pixel frame and a wider one 4 pixels each side: a block of
        // 12 gives 22, one of 20 gives 28. The cell limits both measures, and a frame of 8 pixels
        // or less is not drawn.
        const int w = std::min(bloco < 14 ? 22 : bloco + 8, celula.width() - 2);
        const int h = std::min(18, celula.height() - 4);
        if (w > 8 && h > 8)
            PintarRetanguloArredondado(p, QRect(celula.center().x() - w / 2, celula.center().y() - h / 2, w, h), 2, 1,
                                       255, cor, clNenhuma);
    }
    p.setFont(fg);
    p.setPen(QCor(cor));
    const QRect rg(x, celula.top(), lg, celula.height());
    p.drawText(rg, Qt::AlignVCenter | Qt::AlignLeft, g);
    // The second pass, one pixel to the right, thickens the strokes of the glyph.
    p.drawText(rg.translated(1, 0), Qt::AlignVCenter | Qt::AlignLeft, g);
    if (ll) {
        p.setFont(fonteDaGrade);
        p.setPen(penDaGrade);
        p.drawText(QRect(x + lg + 6, celula.top(), ll, celula.height()), Qt::AlignVCenter | Qt::AlignLeft, legenda);
    }
    p.restore();
}

void EstilizarGrade(QTableView* grade) {
    grade->setFont(FonteDoTexto(13));
    grade->horizontalHeader()->setFont(FonteDoTexto(13, true));
    grade->setShowGrid(false);
    // Starts from the grid's present palette, so the roles not set here keep their colours.
    QPalette pal = grade->palette();
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Button, QCor(Neutro::Rodape));
    pal.setColor(QPalette::Text, QCor(Neutro::TextoEscuro));
    grade->setPalette(pal);
}
